#pragma once

#include <QString>

// Asks the Secret Service itself what the keychain library does not say: whether an item that the
// library reports as missing (or as removed) is in fact there, in a locked collection. Only a service
// that already runs on the session bus is asked (never one that would be started for the question), and
// each question waits at most the given time.
class SecretServiceProbe
{
public:
    static bool serviceRunning();
    // An item of `service` under `key`, as the keychain library files it, sits in a locked collection.
    static bool lockedItemExists(const QString& service, const QString& key, int timeoutMs);
    // The collection the keychain library writes new passwords to (the keyring's default one), when it is
    // locked: writing there would bring up the keyring's prompt and wait on the user. Empty when it is
    // open, when there is none, or when no Secret Service answers.
    static QString lockedWriteTarget(int timeoutMs);
};
