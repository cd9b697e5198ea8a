/*
 * The timer and the keyring's signal both lead to the same reread, and the roster's count of
 * waiting servers decides whether the timer runs.
 */
#include "passwordretry.h"

#include "secretstorewatcher.h"
#include "serverroster.h"

PasswordRetry::PasswordRetry(ServerRoster& roster, SecretStoreWatcher* keyring, QObject* parent)
    : QObject(parent), m_roster(roster)
{
    m_timer.setInterval(kRetryMs);
    connect(&m_timer, &QTimer::timeout, this, &PasswordRetry::retry);
    connect(&m_roster, &ServerRoster::passwordWaitChanged, this, &PasswordRetry::followWaiting);
    if (keyring)
        connect(keyring, &SecretStoreWatcher::changed, this, &PasswordRetry::retry);
    // Servers may be waiting already, with no signal to come for them.
    followWaiting();
}

void PasswordRetry::retry()
{
    m_roster.rereadPasswords();
}

void PasswordRetry::followWaiting()
{
    // A running timer is left alone: starting it again would begin its minute anew, and frequent
    // changes could put the retry off for good.
    if (m_roster.waitingForPasswords() == 0)
        m_timer.stop();
    else if (!m_timer.isActive())
        m_timer.start();
}
