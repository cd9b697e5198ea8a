#pragma once

#include <QString>

class ICredentialStore;
class QSettings;

// Where the player store lives and what it keeps. Both programs read it from the console's settings
// store (group "playerStore"), so the console and the monitor write into the same store.
struct StoreConfig
{
    enum class Backend
    {
        SQLite,
        PostgreSQL,
    };

    static constexpr int kDefaultPort = 5432;
    static constexpr int kDefaultDays = 90;

    Backend backend = Backend::SQLite;
    // SQLite: the file; empty = playerstore.sqlite in the user's data folder (vtrpanel/).
    QString path;
    // PostgreSQL: the password comes from the credential store (passwordKey()), never from the settings.
    QString host;
    int port = kDefaultPort;
    QString database;
    QString user;
    QString password;

    bool keepAddresses = true;
    int addressDays = kDefaultDays; // addresses not seen for longer are forgotten
    int chatDays = kDefaultDays;    // chat lines older than this are forgotten

    // The settings as they are; a missing group gives the defaults (SQLite in the data folder).
    static StoreConfig load(QSettings& settings);
    // From the console's own settings store ("Vantor", "Zodizi Rovav"), the password from `secrets`
    // when given and PostgreSQL is chosen.
    static StoreConfig loadProgramConfig(ICredentialStore* secrets = nullptr);
    // Writes everything but the password.
    void save(QSettings& settings) const;

    // The file SQLite opens: path, or the default in the data folder.
    QString sqliteFile() const;
    // The credential key of the PostgreSQL password: one per user, host, port and database.
    QString passwordKey() const;
    // "SQLite: <file>" or "PostgreSQL: user@host:port/database", for status lines (never the password).
    QString describe() const;
};
