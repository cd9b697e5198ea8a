#pragma once

#include "icredentialstore.h"

#include <QHash>

// Keeps credentials in memory; used by the unit tests, which can also make it
// refuse every request to play a machine without a credential store.
class MemoryCredentialStore : public ICredentialStore
{
public:
    Result readPassword(const QString& key, QString& password) override;
    Result writePassword(const QString& key, const QString& password) override;
    Result removePassword(const QString& key) override;

    void setAvailable(bool available) { m_available = available; }
    bool isAvailable() const { return m_available; }
    // Locked like a keyring before its user unlocks it: what is stored is neither read, written nor removed.
    void setLocked(bool locked) { m_locked = locked; }

    const QHash<QString, QString>& secrets() const { return m_secrets; }
    QHash<QString, QString>& secrets() { return m_secrets; }
    int requestCount() const { return m_requests; }

private:
    QHash<QString, QString> m_secrets;
    bool m_available = true;
    bool m_locked = false;
    int m_requests = 0;
};
