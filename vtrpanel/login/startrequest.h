#pragma once

#include <QString>

// What the console was asked at start to do with its login window: show it as it is, log in to a saved
// server at once, or show the form filled in with an address from a vtrpanel:// link.
struct StartRequest
{
    enum class Kind
    {
        Form,
        SavedServer,
        Address,
    };

    Kind kind = Kind::Form;
    QString serverName; // SavedServer
    QString host;       // Address
    int port = 0;       // Address, always 1..65535
    QString username;   // Address, may be empty
};
