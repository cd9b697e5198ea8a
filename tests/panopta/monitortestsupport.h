#pragma once

#include "closedport.h"
#include "ivtrnetchannel.h"
#include "server.h"
#include "simulatorprocess.h"
#include "testmixer.h"
#include "vtrresources.h"

#include "clc_playerchat.h"
#include "clc_rcon.h"

#include <QApplication>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The mixer every test's voices play through: nothing is heard until the test plays it.
inline TestMixer*& testMixer()
{
    static TestMixer* sound = nullptr;
    return sound;
}

// Settings live in a temporary XDG_CONFIG_HOME set before the application exists, and voice plays into the
// test sound system, so no test touches a user's settings or sound card.
#define MONITOR_TEST_MAIN(TestClass)                                                                         \
    int main(int argc, char* argv[])                                                                         \
    {                                                                                                        \
        QTemporaryDir config;                                                                                \
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());                                             \
        QApplication app(argc, argv);                                                                        \
        vtrInitResources();                                                                                  \
        TestMixer sound;                                                                                     \
        testMixer() = &sound;                                                                                \
        VoiceMixer::setShared(&sound);                                                                       \
        int rc = 0;                                                                                          \
        {                                                                                                    \
            TestClass test;                                                                                  \
            rc = QTest::qExec(&test, argc, argv);                                                            \
        }                                                                                                    \
        VoiceMixer::setShared(nullptr);                                                                      \
        testMixer() = nullptr;                                                                               \
        return rc;                                                                                           \
    }

// Both settings stores the monitor reads: the console's (saved servers, pins) and its own.
inline void clearSettingsStores()
{
    QSettings(QStringLiteral("Vantor"), QStringLiteral("Zodizi Rovav")).clear();
    QSettings(QStringLiteral("Vantor"), QStringLiteral("Panopta")).clear();
}

// A simulator for the monitor (map updates under 'M'), quiet unless the test asks for events.
inline std::unique_ptr<SimulatorProcess> startSimulator(QStringList args, QString* error)
{
    args << QStringLiteral("--map-type") << QStringLiteral("M") << QStringLiteral("--quiet");
    auto sim = std::make_unique<SimulatorProcess>(args);
    if (!sim->start()) {
        *error = sim->errorString();
        return nullptr;
    }
    return sim;
}

// Console commands and chat through a server's own channel: what the simulator answers is what the monitor
// would see from a busy real server.
inline void sendRcon(IVTRNetChannel& channel, const char* command)
{
    CLC_Rcon rcon;
    qstrncpy(rcon.command, command, sizeof rcon.command);
    channel.SendNetMessage(rcon, false);
}

inline void sendSay(IVTRNetChannel& channel, const char* text)
{
    CLC_PlayerChat say;
    say.sayMode = 0;
    qstrncpy(say.text, text, sizeof say.text);
    channel.SendNetMessage(say, false);
}
