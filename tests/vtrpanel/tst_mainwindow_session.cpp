/*
 * Drives a real main window through a session whose server side the test plays itself over
 * sockets. init() builds fresh settings, harness, state, fake login and window for each test, and
 * cleanup() takes them down. startSession() logs the harness connection in and lends it to the
 * window. From there the tests send bytes or frames, or trigger menu actions, and read the result
 * from the status log, the session state and the calls recorded by the fake login. Settings and
 * options that a test needs changed are set before startSession().
 */
#include "boundedtextview.h"
#include "connectionharness.h"
#include "consolesettings.h"
#include "consoletestsupport.h"
#include "isolatedsettings.h"
#include "mainwindow.h"
#include "sessionstate.h"
#include "statuswindow.h"
#include "svc_adminupdate.h"
#include "svc_serverinfo.h"
#include "vtrresources.h"

#include <QAction>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QtEndian>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

constexpr quint32 kUdpKey = 0x1234ABCD;

// Big-endian bytes as the datagrams carry them: be32(5) gives 00 00 00 05. The buffer can start
// uninitialized because the conversion writes all four bytes.
QByteArray be32(quint32 v)
{
    QByteArray out(4, Qt::Uninitialized);
    qToBigEndian<quint32>(v, out.data());
    return out;
}

} // namespace

// The main window over a real connection to a TLS peer that the test drives frame by frame.
class TestMainWindowSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startSessionSelectsModeAndPings();
    void serverDropReconnectsFromTheEventQueue();
    void closeDoesNotReconnect();
    void logoutHandsBackWithoutRetrying();
    void badAdminIndexOnTheWireAbortsTheConnection();
    void statsLookupAsksForThePeerAddress();

private:
    QString log() const
    {
        BoundedTextView* log = m_window->statusWindow()->log();
        log->flush(); // lines are shown once per pass of the event loop
        return log->toPlainText();
    }
    // Gives null for an unknown name, and the callers dereference the result at once, so the names
    // must match the window's object names.
    QAction* action(const char* name) const { return m_window->findChild<QAction*>(QLatin1String(name)); }
    void startSession();

    // The window holds the login pointer and the session reference, so it is declared last:
    // members die in reverse order, the same order that cleanup() uses.
    std::unique_ptr<IsolatedSettings> m_settings;
    std::unique_ptr<ConnectionHarness> h;
    std::unique_ptr<SessionState> m_session;
    std::unique_ptr<FakeLogin> m_login;
    std::unique_ptr<MainWindow> m_window;
};

void TestMainWindowSession::initTestCase()
{
    vtrInitResources();
}

void TestMainWindowSession::init()
{
    m_settings = std::make_unique<IsolatedSettings>();
    // Needs the isolated settings in place first. statsLookupAsksForThePeerAddress() later
    // overwrites this same key.
    QSettings{QLatin1String(ConsoleSettings::kOrganization), QLatin1String(ConsoleSettings::kApplication)}
        .setValue(QStringLiteral("settings/statsServiceHost"), QStringLiteral("none:"));
    h = std::make_unique<ConnectionHarness>();
    QString error;
    QVERIFY2(h->start(&error), qPrintable(error));
    m_session = std::make_unique<SessionState>();
    m_login = std::make_unique<FakeLogin>();
    m_window = std::make_unique<MainWindow>(m_login.get(), *m_session);
}

void TestMainWindowSession::cleanup()
{
    m_window.reset();
    m_login.reset();
    m_session.reset();
    h.reset();
    m_settings.reset();
}

// What the login window does on success: lend the connection, start the session.
void TestMainWindowSession::startSession()
{
    QVERIFY(h->login(kUdpKey));
    m_window->attachConnection(&h->conn);
    m_window->startSession();
}

void TestMainWindowSession::startSessionSelectsModeAndPings()
{
    startSession();
    const int loginBytes = ConnectionHarness::demoLoginRequest().size();
    QVERIFY(h->server.waitForReceived(loginBytes + 4));
    // The received bytes still begin with the login request, so it is skipped. What follows is a
    // two-byte length of 2, then '1' and a zero byte. The literal is split because "\x021" would
    // read as one hex escape, and the explicit size 4 keeps the zero bytes.
    QCOMPARE(h->server.received().mid(loginBytes), QByteArray("\x00\x02"
                                                              "1\x00",
                                                              4));
    // The first ping goes at once, as a datagram: key, length 1, 'P'.
    QCOMPARE(h->server.waitForDatagram(), be32(kUdpKey) + QByteArray("\x00\x01"
                                                                     "P",
                                                                     3));
    QVERIFY(log().startsWith(QStringLiteral("Successfully authenticated.\n")));
    QVERIFY(action("actionClose")->isVisible());
    QVERIFY(!action("actionConnect")->isVisible());

    // The answer comes back over UDP and fills the labels.
    h->server.sendDatagram(be32(kUdpKey) +
                           QByteArray("\x00\x09"
                                      "R",
                                      3) +
                           be32(5) + be32(24));
    // The reply's length 9 is one byte for 'R' plus two 32-bit numbers; 5 and 24 must come out as
    // "5/24".
    QLabel* players = m_window->statusWindow()->findChild<QLabel*>(QStringLiteral("lblPlayers"));
    QTRY_COMPARE_WITH_TIMEOUT(players->text(), QStringLiteral("Players: 5/24"), 5000);
    QCOMPARE(m_session->pingSampleCount, 1);
}

void TestMainWindowSession::serverDropReconnectsFromTheEventQueue()
{
    startSession();
    // Stays -1 if the disconnect is never signalled, so the later compare with 0 proves two
    // things: the signal came, and no login call had been made by then. A reconnect run directly
    // by an earlier slot would already have left its calls in the list.
    int callsDuringNotification = -1;
    connect(&h->conn, &ServerConnection::socketStateChanged, [&](QAbstractSocket::SocketState state) {
        if (state == QAbstractSocket::UnconnectedState)
            callsDuringNotification = m_login->calls.size();
    });

    h->server.client()->disconnectFromHost();
    QTRY_VERIFY_WITH_TIMEOUT(!m_login->calls.isEmpty(), 5000);
    QCOMPARE(callsDuringNotification, 0);
    // Order matters here: the retry flag is set and the login window is back in charge before
    // "login" starts the new attempt.
    QCOMPARE(m_login->calls, QStringList({"setAttemptingReconnect(true)", "attachToLogin", "updateControls",
                                          "show", "login"}));
    QVERIFY(log().endsWith(QStringLiteral("Connection closed.\nReconnecting.\n")));
    QCOMPARE(m_window->connection(), nullptr);
    // Given back: the connection's news no longer reach this window.
    h->conn.statusUpdated(QStringLiteral("later\n"));
    QVERIFY(!log().contains(QStringLiteral("later")));
}

void TestMainWindowSession::closeDoesNotReconnect()
{
    startSession();
    action("actionClose")->trigger();
    QVERIFY(h->waitForState(QAbstractSocket::UnconnectedState));
    QTest::qWait(20); // a queued reconnect would have run by now
    QVERIFY(log().endsWith(QStringLiteral("Connection closed.\n")));
    QCOMPARE(m_login->calls, QStringList());
    QVERIFY(action("actionConnect")->isVisible());
    QVERIFY(!action("actionClose")->isVisible());

    // The ping cycle goes on; the connection refuses, in red.
    m_window->statusWindow()->sendPing();
    QVERIFY(
        log().endsWith(QStringLiteral("Cannot send message clc_ping because socket is not connected.\n")));

    // The handover happens inside trigger(), so the calls are compared without waiting. They match
    // those of an automatic reconnect, but the "Reconnecting." line must not appear.
    action("actionConnect")->trigger();
    QCOMPARE(m_login->calls, QStringList({"setAttemptingReconnect(true)", "attachToLogin", "updateControls",
                                          "show", "login"}));
    QVERIFY(!log().contains(QStringLiteral("Reconnecting.")));
    QCOMPARE(m_window->connection(), nullptr);
}

void TestMainWindowSession::logoutHandsBackWithoutRetrying()
{
    startSession();
    QSignalSpy needReconnect(m_window.get(), &MainWindow::needReconnect);
    action("actionLogout")->trigger();

    // Checked without waiting: the link has to be down by the time trigger() returns.
    QCOMPARE(h->conn.socketState(), QAbstractSocket::UnconnectedState);
    // Differs from a reconnect at both ends: the flag is false, and the list closes with
    // "destroyMainWindow" instead of "login".
    QCOMPARE(m_login->calls, QStringList({"setAttemptingReconnect(false)", "attachToLogin", "updateControls",
                                          "show", "destroyMainWindow"}));
    QCOMPARE(needReconnect.count(), 0);
    QCOMPARE(m_window->connection(), nullptr);
    // The peer notices the disconnect later, through the event loop. By then its socket may be
    // gone or merely no longer connected, and either will do.
    QTRY_VERIFY_WITH_TIMEOUT(h->server.client() == nullptr ||
                                 h->server.client()->state() != QAbstractSocket::ConnectedState,
                             5000);
}

void TestMainWindowSession::badAdminIndexOnTheWireAbortsTheConnection()
{
    // Switched off before the session starts, so that the cut link leads to no login calls and the
    // list can be expected empty at the end.
    action("actionAuto_Reconnect")->setChecked(false);
    startSession();
    SVC_AdminUpdate update;
    update.count = 3;
    for (int i = 0; i < 3; ++i) {
        // The indexes become 0, 1 and 40: two good entries ahead of the one that must be refused.
        update.entries[i].index = uint16_t(i < 2 ? i : 40);
        std::strcpy(update.entries[i].status, "ok");
    }
    h->server.sendFrame(payloadOf(update));

    // This loop delivers the frame, so the handler must show its box without blocking; otherwise
    // control would not come back here while the box is open.
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()), 5000);
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // The hostile link is already cut while the user reads the box.
    QCOMPARE(h->conn.socketState(), QAbstractSocket::UnconnectedState);
    QCOMPARE(box->text(), QStringLiteral("Handling svc_adminupdate failed"));
    box->accept();
    // Entries ahead of the bad one stay applied; the failure does not roll them back.
    QVERIFY(m_session->admins[0].inUse && m_session->admins[1].inUse);
    QVERIFY(log().contains(QStringLiteral("Aborting connection")));
    QCOMPARE(m_login->calls, QStringList());
}

void TestMainWindowSession::statsLookupAsksForThePeerAddress()
{
    LocalHttpServer http;
    QVERIFY(http.start());
    // Replaces the value from init() after the window was built, so the window has to read it
    // later than in its constructor for the request to arrive here.
    QSettings{QLatin1String(ConsoleSettings::kOrganization), QLatin1String(ConsoleSettings::kApplication)}
        .setValue(QStringLiteral("settings/statsServiceHost"), http.baseUrl());
    startSession();

    SVC_ServerInfo info;
    std::strcpy(info.hostname, "Night");
    std::strcpy(info.gameDir, "tf");
    info.serverPort = 27016;
    h->server.sendFrame(payloadOf(info));

    QTRY_VERIFY_WITH_TIMEOUT(m_session->statsLookupDone, 5000);
    QCOMPARE(http.requestLines.size(), 1);
    // The address is that of the connected peer, while the port 27016 comes from the server info
    // message. The '&' on both sides pins the whole value, so a longer port number would not
    // match.
    QVERIFY2(http.requestLines[0].contains(QStringLiteral("&masterlist_filter=127.0.0.1:27016&")),
             qPrintable(http.requestLines[0]));
}

QTEST_MAIN(TestMainWindowSession)
#include "tst_mainwindow_session.moc"
