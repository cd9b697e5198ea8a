#include "stalepasswords.h"
#include "icredentialstore.h"
#include "savedserverlist.h"

#include <QSettings>

namespace {

// Outside the list's own group, so that writing it is no change to the list that another program would
// have to read again.
const QString kKey = QStringLiteral("stalePasswords/keys");

} // namespace

void StalePasswords::load()
{
    const QSettings s{QLatin1String(SavedServerList::kOrganization),
                      QLatin1String(SavedServerList::kApplication)};
    m_keys = s.value(kKey).toStringList();
}

void StalePasswords::add(const QString& key)
{
    if (m_keys.contains(key))
        return;
    load(); // another program may have listed keys since
    if (!m_keys.contains(key)) {
        m_keys.append(key);
        write();
    }
}

void StalePasswords::drop(const QString& key)
{
    if (!m_keys.contains(key))
        return;
    load();
    if (m_keys.removeAll(key) > 0)
        write();
}

void StalePasswords::removeFrom(ICredentialStore& store)
{
    if (m_keys.isEmpty())
        return;
    load();
    QStringList left;
    bool answers = true;
    for (const QString& key : qAsConst(m_keys)) {
        const ICredentialStore::Result r =
            answers ? store.removePassword(key) : ICredentialStore::Result::Unavailable;
        if (r == ICredentialStore::Result::Unavailable)
            answers = false;
        if (r != ICredentialStore::Result::Ok && r != ICredentialStore::Result::NotFound)
            left.append(key);
    }
    if (left != m_keys) {
        // Keys another program listed while the store was asked are kept too.
        const QStringList before = m_keys;
        load();
        for (const QString& key : before) {
            if (!left.contains(key))
                m_keys.removeAll(key);
        }
        write();
    }
}

void StalePasswords::write() const
{
    QSettings s{QLatin1String(SavedServerList::kOrganization), QLatin1String(SavedServerList::kApplication)};
    if (m_keys.isEmpty())
        s.remove(kKey);
    else
        s.setValue(kKey, m_keys);
    s.sync();
}
