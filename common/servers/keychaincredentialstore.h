#pragma once

#include "icredentialstore.h"

namespace QKeychain {
class Job;
}

// Credentials in the desktop's secret store (the Secret Service on Linux).
// The underlying jobs are asynchronous; each call waits for its job in a local
// event loop that ignores user input and gives up after the timeout, so a
// secret store that never answers costs one timeout per run, not a hang.
class KeychainCredentialStore : public ICredentialStore
{
public:
    static constexpr int kDefaultTimeoutMs = 10000;

    explicit KeychainCredentialStore(const QString& service, int timeoutMs = kDefaultTimeoutMs);

    Result readPassword(const QString& key, QString& password) override;
    Result writePassword(const QString& key, const QString& password) override;
    Result removePassword(const QString& key) override;

    // True while a job that timed out in this process has not finished. The
    // keychain library runs its jobs one after another, so every later job
    // would queue behind the stuck one; until it ends every call answers
    // Unavailable at once.
    static bool hasStalled();

private:
    Result run(QKeychain::Job* job, QString* text);

    QString m_service;
    int m_timeoutMs;
};
