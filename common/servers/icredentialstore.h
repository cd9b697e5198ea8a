#pragma once

#include <QString>

// Where saved-server passwords live instead of the settings file. Every call
// returns within a bounded time; a store that does not answer reports
// Unavailable rather than blocking the caller.
class ICredentialStore
{
public:
    enum class Result
    {
        Ok,
        NotFound,
        Unavailable, // no store, refused or timed out: nothing was stored or read
        // A password is stored under the key, but its collection is locked: nothing was read or removed.
        // Asking again after the user unlocked it will find it. From a write: the collection it would go
        // to is locked, and nothing was written.
        Locked,
    };

    virtual ~ICredentialStore() = default;

    virtual Result readPassword(const QString& key, QString& password) = 0;
    virtual Result writePassword(const QString& key, const QString& password) = 0;
    // Removing a key that is not there counts as success (Ok or NotFound).
    virtual Result removePassword(const QString& key) = 0;
};
