#pragma once

#include <QCoreApplication>
#include <QString>

// The player store from the command line, without a window: each call opens the program's store, asks,
// prints the answer on standard output (problems on standard error) and returns the exit code:
// 0 answered, 1 nothing found, 2 the store could not be used or the file could not be read or written.
class StoreCommands
{
    Q_DECLARE_TR_FUNCTIONS(StoreCommands)

public:
    static int findPlayer(const QString& text, bool json);
    static int showPlayer(const QString& steamId, bool json);
    static int exportHistory(const QString& fileName);
    static int importHistory(const QString& fileName);
    // Reads one line from standard input and keeps it in the credential store as the password of the
    // PostgreSQL store the settings name (never in the settings file).
    static int setStorePassword();

private:
    // Export (out) or import, with their messages.
    static int moveHistory(bool out, const QString& fileName);
};
