#pragma once

#include "consoletestsupport.h"
#include "mainwindow.h"
#include "serverconnection.h"
#include "sessionstate.h"
#include "simulatorprocess.h"
#include "testsoundsystem.h"

#include <QtTest>

#include <memory>

// The console logged in to the simulated server as a real process, as the login window would do it: a main
// window with its own session, the connection lent to it, voice on a test sound system.
struct SimConsole
{
    FakeLogin login;
    TestSoundSystem sound;
    SessionState state;
    ServerConnection connection;
    std::unique_ptr<MainWindow> window;

    // Starts the simulator and logs in as "demo"; false (with a warning) when either fails.
    bool logIn(SimulatorProcess& sim)
    {
        if (!sim.start()) {
            qWarning("%s", qPrintable(sim.errorString()));
            return false;
        }
        state.setSoundDeviceFactory(&sound);
        window = std::make_unique<MainWindow>(&login, state);
        const QString fingerprint = sim.fingerprint();
        connection.setCertificateDecider([fingerprint](const ServerConnection::UnknownCertificate& c) {
            return c.fingerprint == fingerprint ? ServerConnection::CertificateTrust::TrustOnce
                                                : ServerConnection::CertificateTrust::Refuse;
        });
        connection.setIP(QStringLiteral("127.0.0.1"));
        connection.setPort(sim.port());
        connection.setUsername(QStringLiteral("demo"));
        connection.setPassword(QStringLiteral("demo"));
        bool loggedIn = false;
        QObject::connect(&connection, &ServerConnection::authenticationSuccessful, [this, &loggedIn] {
            QObject::disconnect(&connection, &ServerConnection::authenticationSuccessful, nullptr, nullptr);
            window->attachConnection(&connection);
            window->startSession();
            loggedIn = true;
        });
        connection.connectToServer();
        return QTest::qWaitFor([&] { return loggedIn; }, 10000);
    }
};
