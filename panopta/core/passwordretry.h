#pragma once

#include <QObject>
#include <QTimer>

class SecretStoreWatcher;
class ServerRoster;

// Reads the saved passwords that could not be read again, as soon as the keyring says its collections
// changed (unlocked, most likely) and, for stores that say nothing, every kRetryMs, while any server waits
// for one.
class PasswordRetry : public QObject
{
    Q_OBJECT

public:
    static constexpr int kRetryMs = 60 * 1000;

    // The watcher is not owned and may be null.
    PasswordRetry(ServerRoster& roster, SecretStoreWatcher* keyring, QObject* parent = nullptr);

    bool retryTimerActive() const { return m_timer.isActive(); }

private:
    void retry();
    void followWaiting();

    ServerRoster& m_roster;
    QTimer m_timer;
};
