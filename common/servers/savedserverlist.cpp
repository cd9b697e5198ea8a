#include "savedserverlist.h"
#include "keychaincredentialstore.h"
#include "serverslogging.h"

#include <QSettings>

#include <algorithm>

SavedServerList* savedServers = nullptr;

const char SavedServerList::kOrganization[] = "Vantor";
const char SavedServerList::kApplication[] = "Zodizi Rovav";
const char SavedServerList::kGroup[] = "servers";

namespace {

// Index 3 and field "ip" give "3_ip". Loading and saving both build their keys here, so a change
// to the format loses sight of entries already stored.
QString entryKey(int i, const char* field)
{
    return QString::number(i) + QLatin1Char('_') + QLatin1String(field);
}

QString legacyPasswordKey(int i)
{
    return entryKey(i, "password");
}

bool sameEntryIgnoringPassword(const SavedServer& a, const SavedServer& b)
{
    return a.name == b.name && a.ip == b.ip && a.port == b.port && a.username == b.username;
}

// A missing or non-numeric count reads as 0, a negative one becomes 0 and 5000 becomes 1000.
int storedCount(const QSettings& s)
{
    return std::clamp(s.value(QStringLiteral("count"), 0).toInt(), 0, SavedServerList::kMaxEntries);
}

} // namespace

bool operator==(const SavedServer& a, const SavedServer& b)
{
    return sameEntryIgnoringPassword(a, b) && a.password == b.password && a.group == b.group;
}

SavedServerList::SavedServerList(ICredentialStore* store) : m_store(store)
{
    if (!m_store) {
        m_ownStore = std::make_unique<KeychainCredentialStore>(credentialService());
        m_store = m_ownStore.get();
    }
    load();
}

SavedServerList::~SavedServerList()
{
    if (saveIfNeeded() == WriteBack::StoreChanged)
        qCWarning(lcServers,
                  "The saved servers were changed by another program; this run's changes are not saved.");
    if (m_awaitingKeyring.isEmpty())
        return;
    storeAwaitingPasswords(); // the keyring may have opened without a word
    if (!m_awaitingKeyring.isEmpty())
        qCWarning(lcServers, "%d typed password(s) are not saved: the keyring stayed locked.",
                  int(m_awaitingKeyring.size()));
}

QString SavedServerList::credentialService()
{
    return QLatin1String(kOrganization) + QLatin1Char('/') + QLatin1String(kApplication);
}

QString SavedServerList::settingsFileName() const
{
    return QSettings(QLatin1String(kOrganization), QLatin1String(kApplication)).fileName();
}

QString SavedServerList::positionKey(const QString& settingsFile, int index)
{
    return QStringLiteral("%1/%2|%3|%4/%5")
        .arg(QLatin1String(kOrganization), QLatin1String(kApplication), settingsFile, QLatin1String(kGroup))
        .arg(index);
}

QString SavedServerList::credentialKey(const QString& settingsFile, int index, const SavedServer& entry)
{
    // Encoded, so that no user name or address can make two different logins share a key.
    const auto part = [](const QString& text) {
        return QString::fromLatin1(text.toUtf8().toPercentEncoding());
    };
    return QStringLiteral("%1|%2@%3:%4")
        .arg(positionKey(settingsFile, index), part(entry.username), part(entry.ip))
        .arg(entry.effectivePort());
}

SavedServerList::StoreSnapshot SavedServerList::readStoreSnapshot()
{
    // A fresh QSettings re-reads the file when another process changed it.
    QSettings s{QLatin1String(kOrganization), QLatin1String(kApplication)};
    s.beginGroup(QLatin1String(kGroup));
    StoreSnapshot snapshot;
    const QStringList keys = s.childKeys();
    for (const QString& key : keys)
        snapshot.insert(key, s.value(key).toString());
    return snapshot;
}

ICredentialStore::Result SavedServerList::readPassword(const QString& file, int i, const SavedServer& entry,
                                                       Held& held, QString& password)
{
    using Result = ICredentialStore::Result;
    const QString own = credentialKey(file, i, entry);
    Result result = Result::NotFound;
    // A stale key holds a deleted entry's password: never this entry's.
    if (!m_stale.contains(own))
        result = m_store->readPassword(own, password);
    if (result == Result::Ok) {
        held.own = password;
        held.position = QString(); // moved when the own key was written
        return result;
    }
    if (result != Result::NotFound)
        return result;
    held.own = QString();

    const QString old = positionKey(file, i);
    if (m_stale.contains(old)) {
        held.position = QString();
        return Result::NotFound;
    }
    result = m_store->readPassword(old, password);
    if (result == Result::NotFound)
        held.position = QString();
    if (result != Result::Ok)
        return result;
    held.position = password;
    // The store is open: the password moves to the entry's own key, so it stays with this entry.
    if (m_store->writePassword(own, password) == Result::Ok) {
        held.own = password;
        forget(old);
        held.position = QString();
    }
    return Result::Ok;
}

void SavedServerList::forget(const QString& key)
{
    const ICredentialStore::Result r = m_store->removePassword(key);
    if (r != ICredentialStore::Result::Ok && r != ICredentialStore::Result::NotFound)
        m_stale.add(key);
}

void SavedServerList::load()
{
    // Passwords that wait for the keyring are in no store yet: reading cannot bring them back.
    QMap<int, SavedServer> awaiting;
    for (const int i : qAsConst(m_awaitingKeyring)) {
        if (i < m_loadedEntries.size())
            awaiting.insert(i, m_loadedEntries.at(i));
    }
    m_awaitingKeyring.clear();
    entries.clear();
    m_held.clear();
    m_legacyKeys.clear();
    m_lockedKeys.clear();
    m_stale.load();

    QSettings s{QLatin1String(kOrganization), QLatin1String(kApplication)};
    const QString file = s.fileName();
    s.beginGroup(QLatin1String(kGroup));
    const int count = storedCount(s);
    selected = s.value(QStringLiteral("selected"), -1).toInt();

    bool storeAnswers = true;
    for (int i = 0; i < count; ++i) {
        SavedServer entry;
        entry.name = s.value(entryKey(i, "name")).toString();
        entry.ip = s.value(entryKey(i, "ip")).toString();
        entry.port = s.value(entryKey(i, "port"), 0).toInt();
        entry.username = s.value(entryKey(i, "username")).toString();
        entry.group = s.value(entryKey(i, "group")).toString();

        Held held;
        if (s.contains(legacyPasswordKey(i))) {
            // Written by an older version: still honoured until a save moves it.
            entry.password = s.value(legacyPasswordKey(i)).toString();
            m_legacyKeys.insert(i);
        } else if (storeAnswers) {
            switch (readPassword(file, i, entry, held, entry.password)) {
            case ICredentialStore::Result::Ok:
            case ICredentialStore::Result::NotFound:
                break;
            case ICredentialStore::Result::Locked:
                // Other entries may sit in collections that are open.
                m_lockedKeys.insert(i);
                break;
            case ICredentialStore::Result::Unavailable:
                storeAnswers = false;
                break;
            }
        }
        m_held.append(held);
        entries.append(entry);
    }
    s.endGroup();
    if (storeAnswers)
        m_stale.removeFrom(*m_store);
    for (auto it = awaiting.cbegin(); it != awaiting.cend(); ++it) {
        const int i = it.key();
        // Still the same entry, and nothing else was saved for it meanwhile (an old clear-text copy that
        // waits to move reads as the same password).
        if (i < entries.size() && sameEntryIgnoringPassword(entries.at(i), it.value()) &&
            (entries.at(i).password.isEmpty() || entries.at(i).password == it.value().password)) {
            entries[i].password = it.value().password;
            m_lockedKeys.remove(i);
            m_awaitingKeyring.insert(i);
        }
    }

    m_loadedSelected = selected;
    m_loadedEntries = entries;
    m_snapshot = readStoreSnapshot();
}

bool SavedServerList::passwordUnreadable(int i) const
{
    return i >= 0 && i < entries.size() && i < m_held.size() && entries.at(i).password.isEmpty() &&
           !m_held.at(i).known() && !m_legacyKeys.contains(i);
}

bool SavedServerList::passwordLocked(int i) const
{
    return passwordUnreadable(i) && m_lockedKeys.contains(i);
}

int SavedServerList::rereadUnreadablePasswords()
{
    const QString file = settingsFileName();
    int known = 0;
    bool storeAnswers = true;
    for (int i = 0; i < entries.size(); ++i) {
        // Only an entry as it was loaded: its position is the key it was saved under.
        if (!passwordUnreadable(i) || i >= m_loadedEntries.size() ||
            !sameEntryIgnoringPassword(m_loadedEntries.at(i), entries.at(i)) ||
            !m_loadedEntries.at(i).password.isEmpty())
            continue;
        QString password;
        const ICredentialStore::Result result = readPassword(file, i, entries.at(i), m_held[i], password);
        if (result == ICredentialStore::Result::Unavailable) {
            storeAnswers = false;
            break;
        }
        if (result == ICredentialStore::Result::Locked) {
            m_lockedKeys.insert(i);
            continue;
        }
        if (result == ICredentialStore::Result::NotFound)
            password.clear();
        m_lockedKeys.remove(i);
        // Read, not changed: the list stays as unmodified as it was.
        entries[i].password = password;
        m_loadedEntries[i].password = password;
        ++known;
    }
    if (storeAnswers)
        m_stale.removeFrom(*m_store);
    return known;
}

bool SavedServerList::save()
{
    using Result = ICredentialStore::Result;
    QSettings s{QLatin1String(kOrganization), QLatin1String(kApplication)};
    const QString file = s.fileName();
    s.beginGroup(QLatin1String(kGroup));

    const int n = entries.size();
    const int oldCount = std::max({storedCount(s), int(m_held.size()), int(m_loadedEntries.size())});
    // The entry each old position held, for the keys its password may sit under.
    QVector<SavedServer> old = m_loadedEntries;
    for (int i = old.size(); i < oldCount; ++i) {
        SavedServer entry;
        entry.ip = s.value(entryKey(i, "ip")).toString();
        entry.port = s.value(entryKey(i, "port"), 0).toInt();
        entry.username = s.value(entryKey(i, "username")).toString();
        old.append(entry);
    }
    // A position beyond the old ones knows nothing of what its keys hold (an earlier version may have
    // left a password there that it could not remove).
    m_held.resize(std::max(oldCount, n));

    s.setValue(QStringLiteral("count"), n);
    s.setValue(QStringLiteral("selected"), selected);
    for (int i = 0; i < n; ++i) {
        const SavedServer& e = entries.at(i);
        s.setValue(entryKey(i, "name"), e.name);
        s.setValue(entryKey(i, "ip"), e.ip);
        s.setValue(entryKey(i, "port"), e.port);
        s.setValue(entryKey(i, "username"), e.username);
        // Lists without groups stay as they were; an entry moved to this index takes no group along.
        if (e.group.isEmpty())
            s.remove(entryKey(i, "group"));
        else
            s.setValue(entryKey(i, "group"), e.group);
    }

    bool storeAnswers = true;
    bool unsaved = false;
    QSet<int> awaiting;
    auto storeCall = [&](auto&& call) {
        if (!storeAnswers)
            return Result::Unavailable;
        const Result r = call();
        if (r == Result::Unavailable)
            storeAnswers = false;
        return r;
    };
    // A password that may sit under the key and is no one's now.
    auto forgetUnlessEmpty = [&](const QString& key, const std::optional<QString>& held) {
        if (held && held->isEmpty())
            return;
        const Result r = storeCall([&] { return m_store->removePassword(key); });
        if (r != Result::Ok && r != Result::NotFound)
            m_stale.add(key);
    };

    QVector<Held> now(n);
    for (int i = 0; i < n; ++i) {
        const SavedServer& entry = entries.at(i);
        const QString& password = entry.password;
        const QString key = credentialKey(file, i, entry);
        const QString legacy = legacyPasswordKey(i);
        const bool sameAsLoaded =
            i < m_loadedEntries.size() && sameEntryIgnoringPassword(m_loadedEntries.at(i), entry);
        const QString oldKey = i < oldCount ? credentialKey(file, i, old.at(i)) : key;
        // What is known of this entry's own key.
        const std::optional<QString> own = oldKey == key ? m_held.at(i).own : std::nullopt;
        Held& held = now[i];

        if (!password.isEmpty()) {
            const Result written = own && *own == password
                                       ? Result::Ok
                                       : storeCall([&] { return m_store->writePassword(key, password); });
            if (written == Result::Ok) {
                held.own = password;
                m_stale.drop(key);
                // Only now that the store holds it may the clear-text copy go.
                s.remove(legacy);
            } else {
                if (written == Result::Locked)
                    awaiting.insert(i);
                else
                    unsaved = true;
                held.own = own;
                // Without a store an old clear-text key, or the old position key, stays as it was, unless
                // a different entry now sits at this index (deleted, renumbered).
                if (sameAsLoaded) {
                    held.position = m_held.at(i).position;
                    continue;
                }
                s.remove(legacy);
            }
        } else {
            s.remove(legacy);
            // A password we could not read at load may still sit under this entry's keys; it stays while the
            // same entry is still there, and is never handed to a different one.
            if (sameAsLoaded && m_loadedEntries.at(i).password.isEmpty() && !m_held.at(i).known()) {
                held = m_held.at(i);
                continue;
            }
            forgetUnlessEmpty(key, own);
            held.own = QString();
        }
        // Whatever the position's other keys hold belongs to no one now.
        if (oldKey != key)
            forgetUnlessEmpty(oldKey, m_held.at(i).own);
        forgetUnlessEmpty(positionKey(file, i), m_held.at(i).position);
        held.position = QString();
    }

    // Entries that are gone take their passwords with them.
    for (int i = n; i < oldCount; ++i) {
        s.remove(legacyPasswordKey(i));
        forgetUnlessEmpty(credentialKey(file, i, old.at(i)), m_held.at(i).own);
        forgetUnlessEmpty(positionKey(file, i), m_held.at(i).position);
    }
    m_held = now;
    for (auto it = m_lockedKeys.begin(); it != m_lockedKeys.end();) {
        if (*it >= n || m_held.at(*it).known())
            it = m_lockedKeys.erase(it);
        else
            ++it;
    }
    if (storeAnswers)
        m_stale.removeFrom(*m_store);

    m_legacyKeys.clear();
    for (int i = 0; i < n; ++i) {
        if (s.contains(legacyPasswordKey(i)))
            m_legacyKeys.insert(i);
    }
    s.endGroup();
    s.sync();
    if (s.status() != QSettings::NoError)
        qCWarning(lcServers, "Could not write the saved servers to %s.", qPrintable(file));

    m_unsavedPasswords = unsaved;
    m_awaitingKeyring = awaiting;
    m_loadedSelected = selected;
    m_loadedEntries = entries;
    m_snapshot = readStoreSnapshot();
    return !unsaved && awaiting.isEmpty();
}

int SavedServerList::storeAwaitingPasswords()
{
    using Result = ICredentialStore::Result;
    if (m_awaitingKeyring.isEmpty())
        return 0;
    const QString file = settingsFileName();
    // A clear-text copy from an earlier version goes once the keyring holds the password, unless another
    // program rewrote the list meanwhile (its save took care of it).
    const bool listAsSaved = !storeChangedSinceLoad();
    QStringList clearText;
    int stored = 0;
    for (auto it = m_awaitingKeyring.begin(); it != m_awaitingKeyring.end();) {
        const int i = *it;
        if (i >= m_loadedEntries.size() || i >= m_held.size()) {
            it = m_awaitingKeyring.erase(it);
            continue;
        }
        // The entry as it was saved: that is the key its password was meant for.
        const SavedServer& entry = m_loadedEntries.at(i);
        const QString key = credentialKey(file, i, entry);
        const Result r = m_store->writePassword(key, entry.password);
        if (r == Result::Unavailable)
            break;
        if (r != Result::Ok) {
            ++it;
            continue;
        }
        m_held[i].own = entry.password;
        m_stale.drop(key);
        // What the old position key may still hold is no one's now.
        if (!m_held[i].position || !m_held[i].position->isEmpty())
            forget(positionKey(file, i));
        m_held[i].position = QString();
        if (m_legacyKeys.remove(i) && listAsSaved)
            clearText.append(legacyPasswordKey(i));
        ++stored;
        it = m_awaitingKeyring.erase(it);
    }
    if (!clearText.isEmpty()) {
        QSettings s{QLatin1String(kOrganization), QLatin1String(kApplication)};
        s.beginGroup(QLatin1String(kGroup));
        for (const QString& key : qAsConst(clearText))
            s.remove(key);
        s.endGroup();
        s.sync();
        m_snapshot = readStoreSnapshot();
    }
    return stored;
}

void SavedServerList::removeAt(int i)
{
    if (i >= 0 && i < entries.size())
        entries.removeAt(i);
}

bool SavedServerList::isModified() const
{
    return selected != m_loadedSelected || entries != m_loadedEntries;
}

bool SavedServerList::hasPendingMigration() const
{
    return !m_legacyKeys.isEmpty();
}

bool SavedServerList::storeChangedSinceLoad() const
{
    return readStoreSnapshot() != m_snapshot;
}

// The check for a foreign change has to come before save(), which would overwrite the other
// program's list and take a new snapshot of its own.
SavedServerList::WriteBack SavedServerList::saveIfNeeded()
{
    if (!needsSave())
        return WriteBack::NotNeeded;
    if (storeChangedSinceLoad())
        return WriteBack::StoreChanged;
    save();
    return WriteBack::Saved;
}

// The notice is used up only when there is something to tell, so earlier saves that went well do
// not spend it.
bool SavedServerList::takeUnsavedPasswordNotice()
{
    if (!m_unsavedPasswords || m_noticeGiven)
        return false;
    m_noticeGiven = true;
    return true;
}
