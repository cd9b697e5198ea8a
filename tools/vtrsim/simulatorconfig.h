#pragma once

#include <QList>
#include <QString>

struct SimulatorAccount
{
    QString user;
    QString password;
};

// Everything the command line can change, with the defaults a demo run uses.
struct SimulatorConfig
{
    static constexpr int kMaxPlayers = 128;

    quint16 port = 2375; // 0 picks a free port
    QList<SimulatorAccount> accounts{{QStringLiteral("demo"), QStringLiteral("demo")}};
    QString certFile; // both empty: a fresh self-signed certificate
    QString keyFile;
    QString game = QStringLiteral("tf"); // game directory reported in the server information
    QString hostname = QStringLiteral("Vantor Demo Server");
    QString startMap = QStringLiteral("cp_saltworks");
    int players = 24;              // players on the server at start, 0..kMaxPlayers
    int mapPlayerUpdateType = 'F'; // 'M' for the monitor
    QString recordFile;            // empty: no record
    bool voice = true;
    int talkers = 3; // players talking at once at most; more than 3 keeps that many talking all the time
    double dropAfter = 0.0; // seconds after a login the link is closed; 0 = never
    double eventRate = 1.0; // multiplies how often game events happen
    int chatFlood = 0;      // chat lines a second sent to each logged-in console on top of the game; 0 = none
    quint32 seed = 0;       // 0: a different game every run
    bool quiet = false;

    bool accepts(const QString& user, const QString& password) const;
};
