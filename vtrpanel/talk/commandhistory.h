#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// The rcon commands the user ran, newest last, for Up/Down recall, kept across runs in the settings store
// (group "windows/rcon", key "history"). A command that sets the rcon password, or contains a password
// seen in such a command, is never kept, in memory or on disk.
class CommandHistory
{
public:
    static constexpr int kMaxEntries = 200;

    // Reads the stored history.
    CommandHistory();

    void add(const QString& command);
    const QStringList& entries() const { return m_entries; }

    // Walking the history from the line being typed: previous() goes to older entries, next() back to
    // newer ones and finally to what was typed before the walk began. Both return the line to show; outside
    // a walk next() leaves `current` as it is.
    QString previous(const QString& typed);
    QString next(const QString& current);
    void resetWalk() { m_walk = -1; }

    // True for a line that must not be stored.
    bool isSecret(const QString& command) const;

private:
    void save() const;

    QStringList m_entries;
    QSet<QString> m_secrets; // values of rcon_password commands this run
    int m_walk = -1;         // index into m_entries while walking
    QString m_typed;
};
