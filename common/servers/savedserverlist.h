#pragma once

#include "icredentialstore.h"
#include "stalepasswords.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QVector>

#include <memory>
#include <optional>

struct SavedServer
{
    static constexpr int kDefaultPort = 2375;

    QString name;
    QString ip;
    qint32 port = 0; // 0: not set, used as 2375
    QString username;
    QString password;
    // Optional; the monitor filters and counts by it. Empty: no group (and no key in the store).
    QString group = QString();

    // The port to connect to: a port that is not set or out of range means the default.
    int effectivePort() const { return port > 0 && port <= 65535 ? port : kDefaultPort; }
};

bool operator==(const SavedServer& a, const SavedServer& b);
inline bool operator!=(const SavedServer& a, const SavedServer& b)
{
    return !(a == b);
}

// The saved servers of group "servers" in the console's settings store, shared
// by both programs. Passwords go to a credential store, never to the file.
class SavedServerList
{
public:
    static const char kOrganization[];
    static const char kApplication[];
    static const char kGroup[];
    // A damaged "count" must not make us read (and ask the keyring) forever.
    static constexpr int kMaxEntries = 10000;

    enum class WriteBack
    {
        NotNeeded,
        Saved,
        StoreChanged, // someone else wrote the list since we read it; left alone
    };

    // Loads at once. The store is borrowed; without one the desktop's secret
    // store is used.
    explicit SavedServerList(ICredentialStore* store = nullptr);
    // Writes back only when something changed, and never over a list that
    // another program wrote in the meantime.
    ~SavedServerList();
    SavedServerList(const SavedServerList&) = delete;
    SavedServerList& operator=(const SavedServerList&) = delete;

    qint32 selected = -1;
    QVector<SavedServer> entries;

    void load();
    // Returns false when a password could not be put into the credential
    // store; it is then kept in memory only, for this run.
    bool save();
    void removeAt(int i);

    // The list differs from what was last loaded or saved.
    bool isModified() const;
    // Passwords read from old clear-text keys that a save would move.
    bool hasPendingMigration() const;
    bool needsSave() const { return isModified() || hasPendingMigration(); }
    // The "servers" group on disk differs from what we last read or wrote.
    bool storeChangedSinceLoad() const;
    WriteBack saveIfNeeded();

    // Entry i has no password because the credential store did not answer when it was read, or holds it
    // locked (rather than because none was saved).
    bool passwordUnreadable(int i) const;
    // Of those, the store said a password is there but locked.
    bool passwordLocked(int i) const;
    // Reads the unreadable passwords again (the store was unlocked, or answers again) without touching
    // anything else of the list. Returns how many of them are now known, read or known to be missing.
    int rereadUnreadablePasswords();

    // Entry i's password could not be written because the keyring is locked: it is kept in memory (the
    // entry still logs in with it) and written by storeAwaitingPasswords() once the keyring opens. Lost if
    // the program ends first: it is never written anywhere else.
    bool passwordAwaitingKeyring(int i) const { return m_awaitingKeyring.contains(i); }
    bool hasPasswordsAwaitingKeyring() const { return !m_awaitingKeyring.isEmpty(); }
    // Writes the passwords that wait for the keyring, as far as it lets them now (call when it may have
    // opened). Returns how many were written.
    int storeAwaitingPasswords();

    // The last save could not keep at least one password: the store is missing or did not answer (a
    // locked keyring is told by passwordAwaitingKeyring() instead).
    bool hasUnsavedPasswords() const { return m_unsavedPasswords; }
    // True exactly once per list, after a save that could not keep a
    // password, so the user is told once and not on every save.
    bool takeUnsavedPasswordNotice();

    QString settingsFileName() const;
    // What the desktop's secret store files the passwords under.
    static QString credentialService();
    // Identifies the entry (its position, server and user) and the settings file it belongs to, so that a
    // password is only ever read for the server and user it was saved for, and a second settings location
    // never sees another one's passwords.
    static QString credentialKey(const QString& settingsFile, int index, const SavedServer& entry);
    // The key of earlier versions, by position only; still read for the entry at that position unless it
    // is known to be stale, and moved to the entry's own key once it has been read.
    static QString positionKey(const QString& settingsFile, int index);

private:
    using StoreSnapshot = QMap<QString, QString>;
    static StoreSnapshot readStoreSnapshot();

    // What the credential store holds for the entry at one position: under the entry's own key, and under
    // the old position key. Empty = nothing, no value = unknown (not read, or locked).
    struct Held
    {
        std::optional<QString> own;
        std::optional<QString> position;
        bool known() const { return own && position; }
    };
    // Reads entry i's password (its own key, else the old position key, which is then moved), keeping
    // `held` up to date.
    ICredentialStore::Result readPassword(const QString& file, int i, const SavedServer& entry, Held& held,
                                          QString& password);
    // Removes a password that is no one's now; what cannot go is listed as stale.
    void forget(const QString& key);

    std::unique_ptr<ICredentialStore> m_ownStore;
    ICredentialStore* m_store;

    qint32 m_loadedSelected = -1;
    QVector<SavedServer> m_loadedEntries;
    StoreSnapshot m_snapshot;
    // Per position of the entries as last loaded or saved.
    QVector<Held> m_held;
    QSet<int> m_legacyKeys;
    QSet<int> m_lockedKeys;      // read back as locked
    QSet<int> m_awaitingKeyring; // of the entries as last saved
    StalePasswords m_stale;
    bool m_unsavedPasswords = false;
    bool m_noticeGiven = false;
};

// The program-wide list, created by each program's entry function.
extern SavedServerList* savedServers;
