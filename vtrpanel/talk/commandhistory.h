#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

// The rcon commands the user ran, newest last, for Up/Down recall, kept across runs in the settings store
// (group "windows/rcon", key "history"). A line that sets or asks for the rcon password, wherever in the
// line, or that holds a secret known to it (a password set in such a command, this run or an earlier one,
// and the login password of this run) is never kept, in memory or on disk. Of the secrets only salted
// hashes are stored, to recognise them after a restart.
class CommandHistory
{
public:
    static constexpr int kMaxEntries = 200;
    // Secrets remembered across runs, the newest ones.
    static constexpr int kMaxStoredSecrets = 16;

    // Reads the stored history.
    CommandHistory();

    void add(const QString& command);
    const QStringList& entries() const { return m_entries; }
    // A secret of this run only, such as the login password: not stored, not even as a hash.
    void addSessionSecret(const QString& secret);

    // Walking the history from the line being typed: previous() goes to older entries, next() back to
    // newer ones and finally to what was typed before the walk began. Both return the line to show; outside
    // a walk next() leaves `current` as it is.
    QString previous(const QString& typed);
    QString next(const QString& current);
    void resetWalk() { m_walk = -1; }

    // True for a line that must not be stored.
    bool isSecret(const QString& command) const;
    // The line as it may be shown: every rcon_password value and every known secret of this run as stars.
    QString masked(const QString& command) const;

private:
    struct StoredSecret
    {
        QByteArray salt;
        int length = 0; // in UTF-16 units, the length of the substrings to compare
        QByteArray hash;
    };

    void learn(const QString& secret, bool store);
    bool matchesStored(const QString& line) const;
    void save() const;
    void saveSecrets() const;

    QStringList m_entries;
    QSet<QString> m_secrets;              // this run, in memory only
    QVector<StoredSecret> m_storedSecrets; // oldest first
    int m_walk = -1;                      // index into m_entries while walking
    QString m_typed;
};
