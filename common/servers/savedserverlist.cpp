#include "savedserverlist.h"
#include "keychaincredentialstore.h"
#include "serverslogging.h"

#include <QSettings>

#include <algorithm>
#include <iterator>

SavedServerList* savedServers = nullptr;

const char SavedServerList::kOrganization[] = "Vantor";
const char SavedServerList::kApplication[] = "Zodizi Rovav";
const char SavedServerList::kGroup[] = "servers";

namespace {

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
        m_ownStore = std::make_unique<KeychainCredentialStore>(
            QLatin1String(kOrganization) + QLatin1Char('/') + QLatin1String(kApplication));
        m_store = m_ownStore.get();
    }
    load();
}

SavedServerList::~SavedServerList()
{
    if (saveIfNeeded() == WriteBack::StoreChanged)
        qCWarning(lcServers,
                  "The saved servers were changed by another program; this run's changes are not saved.");
}

QString SavedServerList::settingsFileName() const
{
    return QSettings(QLatin1String(kOrganization), QLatin1String(kApplication)).fileName();
}

QString SavedServerList::credentialKey(const QString& settingsFile, int index)
{
    return QStringLiteral("%1/%2|%3|%4/%5")
        .arg(QLatin1String(kOrganization), QLatin1String(kApplication), settingsFile, QLatin1String(kGroup))
        .arg(index);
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

void SavedServerList::load()
{
    entries.clear();
    m_inStore.clear();
    m_legacyKeys.clear();
    m_lockedKeys.clear();
    m_staleKeys.clear();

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

        std::optional<QString> inStore;
        if (s.contains(legacyPasswordKey(i))) {
            // Written by an older version: still honoured until a save moves it.
            entry.password = s.value(legacyPasswordKey(i)).toString();
            m_legacyKeys.insert(i);
        } else if (storeAnswers) {
            QString password;
            switch (m_store->readPassword(credentialKey(file, i), password)) {
            case ICredentialStore::Result::Ok:
                entry.password = password;
                inStore = password;
                break;
            case ICredentialStore::Result::NotFound:
                inStore = QString();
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
        m_inStore.append(inStore);
        entries.append(entry);
    }
    s.endGroup();

    m_loadedSelected = selected;
    m_loadedEntries = entries;
    m_snapshot = readStoreSnapshot();
}

bool SavedServerList::passwordUnreadable(int i) const
{
    return i >= 0 && i < entries.size() && i < m_inStore.size() && entries.at(i).password.isEmpty() &&
           !m_inStore.at(i) && !m_legacyKeys.contains(i) && !m_staleKeys.contains(i);
}

bool SavedServerList::passwordLocked(int i) const
{
    return passwordUnreadable(i) && m_lockedKeys.contains(i);
}

int SavedServerList::rereadUnreadablePasswords()
{
    const QString file = settingsFileName();
    int known = 0;
    for (int i = 0; i < entries.size(); ++i) {
        // Only an entry as it was loaded: its index is the key it was saved under.
        if (!passwordUnreadable(i) || i >= m_loadedEntries.size() ||
            !sameEntryIgnoringPassword(m_loadedEntries.at(i), entries.at(i)) ||
            !m_loadedEntries.at(i).password.isEmpty())
            continue;
        QString password;
        const ICredentialStore::Result result = m_store->readPassword(credentialKey(file, i), password);
        if (result == ICredentialStore::Result::Unavailable)
            break;
        if (result == ICredentialStore::Result::Locked) {
            m_lockedKeys.insert(i);
            continue;
        }
        if (result == ICredentialStore::Result::NotFound)
            password.clear();
        m_lockedKeys.remove(i);
        m_inStore[i] = password;
        // Read, not changed: the list stays as unmodified as it was.
        entries[i].password = password;
        m_loadedEntries[i].password = password;
        ++known;
    }
    return known;
}

bool SavedServerList::save()
{
    QSettings s{QLatin1String(kOrganization), QLatin1String(kApplication)};
    const QString file = s.fileName();
    s.beginGroup(QLatin1String(kGroup));

    const int n = entries.size();
    const int oldCount = std::max({storedCount(s), int(m_inStore.size()), int(m_loadedEntries.size())});
    m_inStore.resize(std::max(oldCount, n));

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

    auto sameEntryAsLoaded = [this](int i) {
        return i < m_loadedEntries.size() && sameEntryIgnoringPassword(m_loadedEntries.at(i), entries.at(i));
    };
    bool storeAnswers = true;
    bool unsaved = false;
    auto storeCall = [&](auto&& call) {
        if (!storeAnswers)
            return ICredentialStore::Result::Unavailable;
        const ICredentialStore::Result r = call();
        if (r == ICredentialStore::Result::Unavailable)
            storeAnswers = false;
        return r;
    };

    for (int i = 0; i < n; ++i) {
        const QString& password = entries.at(i).password;
        const QString key = credentialKey(file, i);
        const QString legacy = legacyPasswordKey(i);
        std::optional<QString>& inStore = m_inStore[i];

        if (!password.isEmpty()) {
            const bool stored = (inStore && *inStore == password) ||
                                storeCall([&] { return m_store->writePassword(key, password); }) ==
                                    ICredentialStore::Result::Ok;
            if (stored) {
                inStore = password;
                m_staleKeys.remove(i);
                // Only now that the store holds it may the clear-text copy go.
                s.remove(legacy);
            } else {
                inStore.reset();
                unsaved = true;
                // Without a store an old clear-text key stays as it was, unless a
                // different entry now sits at this index (deleted, renumbered).
                if (!sameEntryAsLoaded(i))
                    s.remove(legacy);
            }
            continue;
        }

        s.remove(legacy);
        if (inStore && inStore->isEmpty())
            continue;
        // A password we could not read at load may still sit under this index;
        // keep it only while the same entry is still there, so it can never be
        // handed to a different server after renumbering.
        if (!inStore && sameEntryAsLoaded(i) && m_loadedEntries.at(i).password.isEmpty() &&
            !m_staleKeys.contains(i))
            continue;
        const ICredentialStore::Result removed = storeCall([&] { return m_store->removePassword(key); });
        if (removed == ICredentialStore::Result::Ok || removed == ICredentialStore::Result::NotFound) {
            inStore = QString();
            m_staleKeys.remove(i);
        } else {
            // Still there, and not this entry's.
            inStore.reset();
            m_staleKeys.insert(i);
        }
    }

    // Entries that are gone take their passwords with them.
    for (int i = n; i < oldCount; ++i) {
        s.remove(legacyPasswordKey(i));
        if (m_inStore.at(i) && m_inStore.at(i)->isEmpty())
            continue;
        storeCall([&] { return m_store->removePassword(credentialKey(file, i)); });
    }
    m_inStore.resize(n);
    for (auto it = m_lockedKeys.begin(); it != m_lockedKeys.end();) {
        if (*it >= n || m_inStore.at(*it) || m_staleKeys.contains(*it))
            it = m_lockedKeys.erase(it);
        else
            ++it;
    }
    for (auto it = m_staleKeys.begin(); it != m_staleKeys.end();)
        it = *it >= n ? m_staleKeys.erase(it) : std::next(it);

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
    m_loadedSelected = selected;
    m_loadedEntries = entries;
    m_snapshot = readStoreSnapshot();
    return !unsaved;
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

SavedServerList::WriteBack SavedServerList::saveIfNeeded()
{
    if (!needsSave())
        return WriteBack::NotNeeded;
    if (storeChangedSinceLoad())
        return WriteBack::StoreChanged;
    save();
    return WriteBack::Saved;
}

bool SavedServerList::takeUnsavedPasswordNotice()
{
    if (!m_unsavedPasswords || m_noticeGiven)
        return false;
    m_noticeGiven = true;
    return true;
}
