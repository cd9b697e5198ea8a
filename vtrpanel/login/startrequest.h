#pragma once

#include <QString>
#include <QtGlobal>

// What the console was asked at start to do with its login window: show it as it is, log in to a saved
// server at once, or show the form filled in with an address from a vtrpanel:// link.
struct StartRequest
{
    enum class Kind
    {
        Form,
        SavedServer,
        Address,
        Replay,
    };

    Kind kind = Kind::Form;
    QString serverName; // SavedServer
    QString host;       // Address
    int port = 0;       // Address, always 1..65535
    QString username;   // Address, may be empty
    QString replayPath; // Replay: the file to open, without any connection
    // With any kind: stream the whole session from login into this replay file (--record).
    QString recordPath;
    // With --server: the player to select once they are in the session (--select), 0 for none.
    quint64 selectSteamId = 0;
    // Open this console even when another one runs on the desktop (--new-instance).
    bool newInstance = false;
};
