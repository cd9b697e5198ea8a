/*
 * Answers credential requests from a hash, checking availability before anything else, then the
 * lock and the key. Refused requests are counted too.
 */
#include "memorycredentialstore.h"

ICredentialStore::Result MemoryCredentialStore::readPassword(const QString& key, QString& password)
{
    ++m_requests;
    if (!m_available)
        return Result::Unavailable;
    const auto it = m_secrets.constFind(key);
    // Looked up before the lock is checked, so a missing key is NotFound even while locked.
    if (it == m_secrets.constEnd())
        return Result::NotFound;
    if (m_locked)
        return Result::Locked;
    password = it.value();
    return Result::Ok;
}

ICredentialStore::Result MemoryCredentialStore::writePassword(const QString& key, const QString& password)
{
    ++m_requests;
    if (!m_available)
        return Result::Unavailable;
    // Applies to new keys as well as to existing ones.
    if (m_locked)
        return Result::Locked;
    m_secrets.insert(key, password);
    return Result::Ok;
}

ICredentialStore::Result MemoryCredentialStore::removePassword(const QString& key)
{
    ++m_requests;
    if (!m_available)
        return Result::Unavailable;
    if (m_locked)
        return m_secrets.contains(key) ? Result::Locked : Result::NotFound;
    return m_secrets.remove(key) > 0 ? Result::Ok : Result::NotFound;
}
