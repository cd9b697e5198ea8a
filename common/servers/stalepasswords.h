#pragma once

#include <QString>
#include <QStringList>

class ICredentialStore;

// Credential keys whose stored password belongs to no saved server any more: the entry was deleted, moved
// or changed while the store could not remove it (a locked keyring). Kept in the settings file, beside the
// list, so that a later run neither reads such a password for whichever entry takes the key next, nor
// forgets to remove it once the store lets it.
class StalePasswords
{
public:
    // Reads the keys kept in the settings file.
    void load();
    bool contains(const QString& key) const { return m_keys.contains(key); }
    bool isEmpty() const { return m_keys.isEmpty(); }
    // A password under `key` is no one's (it could not be removed).
    void add(const QString& key);
    // The key holds a current entry's password again.
    void drop(const QString& key);
    // Removes what the store lets go of now; the rest stays listed. Stops at a store that does not answer.
    void removeFrom(ICredentialStore& store);

private:
    void write() const;

    QStringList m_keys;
};
