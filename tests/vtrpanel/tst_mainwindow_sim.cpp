/*
 * Runs the main window against a simulator process, once through a live game and once through a
 * dropped link. Each test starts its own simulator and lets SimConsole log in; the checks then
 * read that console's window, state, sound and fake login. The tests do not step the server, so
 * they wait for each result with a timeout and check loosely what depends on the course of the
 * game.
 */
#include "boundedtextview.h"
#include "consolesettings.h"
#include "isolatedsettings.h"
#include "mainwindow.h"
#include "serverconnection.h"
#include "sessionstate.h"
#include "simconsole.h"
#include "simulatorprocess.h"
#include "statuswindow.h"
#include "svc_authcomplete.h"
#include "testsoundsystem.h"
#include "vtrresources.h"

#include <QLabel>
#include <QSettings>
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
    using Session = SimConsole;
    // Takes the window as an argument because each test has its own inside a local console.
    static QString log(const MainWindow& w)
    {
        BoundedTextView* log = w.statusWindow()->log();
        log->flush(); // lines are shown once per pass of the event loop
        return log->toPlainText();
    }

    // Built with the test object, so it is in place before initTestCase() writes a setting, and
    // both tests share it.
    IsolatedSettings m_settings;
};

void TestMainWindowSim::initTestCase()
{
    QVERIFY(m_settings.isValid());
    vtrInitResources();
    QSettings{QLatin1String(ConsoleSettings::kOrganization), QLatin1String(ConsoleSettings::kApplication)}
        .setValue(QStringLiteral("settings/statsServiceHost"), QStringLiteral("none:"));
}

void TestMainWindowSim::liveGame()
{
    SimulatorProcess sim({QStringLiteral("--players"), QStringLiteral("24"), QStringLiteral("--seed"),
                          QStringLiteral("7"), QStringLiteral("--quiet")});
    Session s;
    QVERIFY(s.logIn(sim));
    MainWindow& w = *s.window;

    QTRY_COMPARE_WITH_TIMEOUT(
        w.windowTitle(), QStringLiteral("Vantor Demo Server - Vantor Administration Control Panel"), 10000);
    QLabel* map = w.statusWindow()->findChild<QLabel*>(QStringLiteral("lblMap"));
    QTRY_COMPARE_WITH_TIMEOUT(map->text(), QStringLiteral("Map: cp_saltworks"), 10000);
    QCOMPARE(QString::fromLatin1(s.state.gameDir), QStringLiteral("tf"));
    QTRY_VERIFY_WITH_TIMEOUT(s.state.countPlayers() > 0, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(s.state.syncLocalTime != 0.0, 10000); // map updates arrive and anchor the clock
    QLabel* players = w.statusWindow()->findChild<QLabel*>(QStringLiteral("lblPlayers"));
    // "Players: " is 9 characters long, so a longer text means that something has been filled in
    // after it.
    QTRY_VERIFY_WITH_TIMEOUT(
        players->text().startsWith(QStringLiteral("Players: ")) && players->text().size() > 9, 10000);
    // Voice reaches the outputs and the voice tick starts playback.
    QTRY_VERIFY_WITH_TIMEOUT(s.sound.devicesCreated > 0, 20000);

    // Read only after the waits above, so the log covers the messages handled up to then. On
    // failure the whole log is printed.
    QVERIFY2(!log(w).contains(QStringLiteral("Unhandled message")), qPrintable(log(w)));
    QVERIFY2(!log(w).contains(QStringLiteral("Aborting")), qPrintable(log(w)));
    QCOMPARE(s.connection.socketState(), QAbstractSocket::ConnectedState);
    s.connection.abortConnection();
}

void TestMainWindowSim::simulatorDropStartsReconnect()
{
    // The simulator ends the link by itself, so the test only waits for the login calls that
    // follow.
    SimulatorProcess sim({QStringLiteral("--drop-after"), QStringLiteral("0.5"), QStringLiteral("--voice"),
                          QStringLiteral("off"), QStringLiteral("--quiet")});
    Session s;
    QVERIFY(s.logIn(sim));
    QTRY_VERIFY_WITH_TIMEOUT(!s.login.calls.isEmpty(), 10000);
    // A true flag first and "login" last mark a retry, and the null connection below shows that
    // the window has given the old one back.
    QCOMPARE(s.login.calls, QStringList({"setAttemptingReconnect(true)", "attachToLogin", "updateControls",
                                         "show", "login"}));
    QVERIFY(log(*s.window).endsWith(QStringLiteral("Connection closed.\nReconnecting.\n")));
    QCOMPARE(s.window->connection(), nullptr);
}

QTEST_MAIN(TestMainWindowSim)
#include "tst_mainwindow_sim.moc"
