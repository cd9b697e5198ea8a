#include "consolesettings.h"
#include "consoletestsupport.h"
#include "isolatedsettings.h"
#include "mainwindow.h"
#include "serverconnection.h"
#include "sessionstate.h"
#include "simulatorprocess.h"
#include "statuswindow.h"
#include "svc_authcomplete.h"
#include "testsoundsystem.h"
#include "vtrresources.h"

#include <QLabel>
#include <QSettings>
#include <QTextEdit>
#include <QtTest>

#include <memory>

// The main window fed by the simulated server: every message it sends must be understood, and the state and
// the status window must show its game.
class TestMainWindowSim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void liveGame();
    void simulatorDropStartsReconnect();

private:
    struct Session
    {
        FakeLogin login;
        TestSoundSystem sound;
        SessionState state;
        ServerConnection connection;
        std::unique_ptr<MainWindow> window;
    };
    // Logs in to the simulator and, on success, does what the login window does.
    bool logIn(SimulatorProcess& sim, Session& s);
    static QString log(const MainWindow& w)
    {
        return w.statusWindow()->findChild<QTextEdit*>(QStringLiteral("textEdit"))->toPlainText();
    }

    IsolatedSettings m_settings;
};

void TestMainWindowSim::initTestCase()
{
    QVERIFY(m_settings.isValid());
    vtrInitResources();
    QSettings{QLatin1String(ConsoleSettings::kOrganization), QLatin1String(ConsoleSettings::kApplication)}
        .setValue(QStringLiteral("settings/statsServiceHost"), QStringLiteral("none:"));
}

bool TestMainWindowSim::logIn(SimulatorProcess& sim, Session& s)
{
    if (!sim.start()) {
        qWarning("%s", qPrintable(sim.errorString()));
        return false;
    }
    s.state.setSoundDeviceFactory(&s.sound);
    s.window = std::make_unique<MainWindow>(&s.login, s.state);
    const QString fingerprint = sim.fingerprint();
    s.connection.setCertificateDecider([fingerprint](const ServerConnection::UnknownCertificate& c) {
        return c.fingerprint == fingerprint ? ServerConnection::CertificateTrust::TrustOnce
                                            : ServerConnection::CertificateTrust::Refuse;
    });
    s.connection.setIP(QStringLiteral("127.0.0.1"));
    s.connection.setPort(sim.port());
    s.connection.setUsername(QStringLiteral("demo"));
    s.connection.setPassword(QStringLiteral("demo"));
    bool loggedIn = false;
    QObject::connect(&s.connection, &ServerConnection::authenticationSuccessful, [&s, &loggedIn] {
        QObject::disconnect(&s.connection, &ServerConnection::authenticationSuccessful, nullptr, nullptr);
        s.window->attachConnection(&s.connection);
        s.window->startSession();
        loggedIn = true;
    });
    s.connection.connectToServer();
    return QTest::qWaitFor([&] { return loggedIn; }, 10000);
}

void TestMainWindowSim::liveGame()
{
    SimulatorProcess sim({QStringLiteral("--players"), QStringLiteral("24"), QStringLiteral("--seed"),
                          QStringLiteral("7"), QStringLiteral("--quiet")});
    Session s;
    QVERIFY(logIn(sim, s));
    MainWindow& w = *s.window;

    QTRY_COMPARE_WITH_TIMEOUT(
        w.windowTitle(), QStringLiteral("Vantor Demo Server - Vantor Administration Control Panel"), 10000);
    QLabel* map = w.statusWindow()->findChild<QLabel*>(QStringLiteral("lblMap"));
    QTRY_COMPARE_WITH_TIMEOUT(map->text(), QStringLiteral("Map: cp_saltworks"), 10000);
    QCOMPARE(QString::fromLatin1(s.state.gameDir), QStringLiteral("tf"));
    QTRY_VERIFY_WITH_TIMEOUT(s.state.countPlayers() > 0, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(s.state.syncLocalTime != 0.0, 10000); // map updates arrive and anchor the clock
    QLabel* players = w.statusWindow()->findChild<QLabel*>(QStringLiteral("lblPlayers"));
    QTRY_VERIFY_WITH_TIMEOUT(
        players->text().startsWith(QStringLiteral("Players: ")) && players->text().size() > 9, 10000);
    // Voice reaches the outputs and the voice tick starts playback.
    QTRY_VERIFY_WITH_TIMEOUT(s.sound.devicesCreated > 0, 20000);

    QVERIFY2(!log(w).contains(QStringLiteral("Unhandled message")), qPrintable(log(w)));
    QVERIFY2(!log(w).contains(QStringLiteral("Aborting")), qPrintable(log(w)));
    QCOMPARE(s.connection.socketState(), QAbstractSocket::ConnectedState);
    s.connection.abortConnection();
}

void TestMainWindowSim::simulatorDropStartsReconnect()
{
    SimulatorProcess sim({QStringLiteral("--drop-after"), QStringLiteral("0.5"), QStringLiteral("--voice"),
                          QStringLiteral("off"), QStringLiteral("--quiet")});
    Session s;
    QVERIFY(logIn(sim, s));
    QTRY_VERIFY_WITH_TIMEOUT(!s.login.calls.isEmpty(), 10000);
    QCOMPARE(s.login.calls, QStringList({"setAttemptingReconnect(true)", "attachToLogin", "updateControls",
                                         "show", "login"}));
    QVERIFY(log(*s.window).endsWith(QStringLiteral("Connection closed.\nReconnecting.\n")));
    QCOMPARE(s.window->connection(), nullptr);
}

QTEST_MAIN(TestMainWindowSim)
#include "tst_mainwindow_sim.moc"
