/*
 * Feeds server messages straight into a main window and triggers its actions, then checks the
 * session state, the signals, the status log, the sub-windows and the stored settings. No real
 * server takes part; where a connection is needed only for its host or for being aborted, the test
 * attaches a local one. Settings, session, login and window are built in that order for each test
 * and taken down with the window first, because a window that is destroyed still writes its state
 * to the settings. Tests use this to play a restart: they reset the window, read or change the
 * store, and build the next one. Links end up in a catcher instead of a browser or game.
 */
#include "accessiblenames.h"
#include "adminswindow.h"
#include "boundedtextview.h"
#include "consolesettings.h"
#include "consoletestsupport.h"
#include "isolatedsettings.h"
#include "mainwindow.h"
#include "mapoverview.h"
#include "playeractions.h"
#include "playerswindow.h"
#include "serverconnection.h"
#include "sessionstate.h"
#include "statuswindow.h"
#include "subwindowhost.h"
#include "svc_adminchat.h"
#include "svc_admindisconnect.h"
#include "svc_adminupdate.h"
#include "svc_logdata.h"
#include "svc_mapchange.h"
#include "svc_maplist.h"
#include "svc_mapplayerupdate.h"
#include "svc_playerchat.h"
#include "svc_playerdisconnect.h"
#include "svc_playerupdate.h"
#include "svc_serverinfo.h"
#include "svc_statusmessage.h"
#include "vtrresources.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// Opens the settings under the program's own organization and application names, so tests and
// window see the same values. Each call makes a new object; values written through one are seen by
// the next, since QSettings objects of the same name in one process share their data.
QSettings store()
{
    return QSettings{QLatin1String(ConsoleSettings::kOrganization),
                     QLatin1String(ConsoleSettings::kApplication)};
}

// Gives the whole text of the status log. Its lines each end with a line feed, so splitting the
// text at line feeds yields an empty last element, which the expected lists below include.
QString statusLog(const MainWindow& window)
{
    BoundedTextView* log = window.statusWindow()->log();
    log->flush(); // lines are shown once per pass of the event loop
    return log->toPlainText();
}

// Fills a server information message. Both names must fit the arrays of the message with their
// closing zero, as strcpy() does not check. The time left of 725 s is 12 minutes and 5 seconds,
// which serverInfo() looks for in the status window.
SVC_ServerInfo makeServerInfo(const char* host, const char* gameDir, int port)
{
    SVC_ServerInfo info;
    std::strcpy(info.hostname, host);
    std::strcpy(info.gameDir, gameDir);
    info.maxPlayers = 24;
    info.timeLimit = 30;
    info.timeLeft = 725;
    info.serverPort = port;
    return info;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // First: the counter belongs to the whole process.
    void unhandledMessagesAreCountedOnce();
    void firstMapUpdateAnchorsSilently_data();
    void firstMapUpdateAnchorsSilently();
    void clockCorrection_data();
    void clockCorrection();
    void badAdminIndexAbortsWithMessageBox_data();
    void badAdminIndexAbortsWithMessageBox();
    void playerSlotBeyondTableIsIgnored();
    void serverInfo();
    void forwardingHandlers();
    void statsLookup_data();
    void statsLookup();
    void statsLookupStartsAgainAfterLogin();
    void play();
    void onlineHelp_data();
    void onlineHelp();
    void actionsAndTheServersAnswerInTheStatusBar();
    void everyWindowsActionIsEnabled();
    void toolBarIconsAreOneSize();
    void statusOpensOnlyForAFreshProfile();
    void aboutBox();
    void linksNobodyOpensAreSaid_data();
    void linksNobodyOpensAreSaid();
    void mainWindowState();
    void closingStatusFrameKeepsWindow();
    void playersAndAdminsWindowsComeAndGo();
    void showOnMapOpensTheMapOnThePlayer();
    void windowsOpenWithTheKeyboardInThem_data();
    void windowsOpenWithTheKeyboardInThem();
    void reopenedWindowKeepsItsFocusedControl();
    void everyWindowsAltKeysAreItsOwn();
    void tilingKeepsTheWindowOnTheScreen();

private:
    void reopenWithoutDesk();

    // The members down to m_window are declared in the order they are built in, so they would also
    // be destroyed in the right order, window first.
    std::unique_ptr<IsolatedSettings> m_settings;
    std::unique_ptr<SessionState> m_session;
    std::unique_ptr<FakeLogin> m_login;
    std::unique_ptr<MainWindow> m_window;
    // Belongs to the test object and outlives the single tests, because the URL handlers
    // registered once in initTestCase() point to it.
    UrlCatcher m_urls;
};

void TestMainWindow::initTestCase()
{
    vtrInitResources();
    // Handlers are registered for the whole process. A test that removes one of them has to put it
    // back for the tests after it. The file scheme is left out here; onlineHelp() sets it for
    // itself.
    QDesktopServices::setUrlHandler(QStringLiteral("steam"), &m_urls, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_urls, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_urls, "open");
}

// Builds a fresh world for each test and each data row.
void TestMainWindow::init()
{
    m_settings = std::make_unique<IsolatedSettings>();
    QVERIFY(m_settings->isValid());
    // No test reaches out to the real stats service.
    store().setValue(QStringLiteral("settings/statsServiceHost"), QStringLiteral("none:"));
    // The catcher is not rebuilt with the rest, so links caught by the previous test have to be
    // dropped.
    m_urls.urls.clear();
    m_session = std::make_unique<SessionState>();
    m_login = std::make_unique<FakeLogin>();
    // Last, because the constructor reads the settings and is given the login and the session.
    m_window = std::make_unique<MainWindow>(m_login.get(), *m_session);
}

void TestMainWindow::cleanup()
{
    // Before everything else: the window was given the login and the session, and it writes its
    // state to the settings while it is destroyed.
    m_window.reset();
    m_login.reset();
    m_session.reset();
    FakeClock::restore();
    // Last, so that what the window wrote above still went to the test's own settings.
    m_settings.reset();
}

void TestMainWindow::unhandledMessagesAreCountedOnce()
{
    QCOMPARE(MainWindow::unhandledMessageCount(), 0);
    // A server repeating two unknown types: each is named once.
    for (int i = 0; i < 11; ++i)
        feedPayload(*m_window, QByteArray(1, i % 2 ? 'Y' : 'Z'));
    // Even steps feed Z (90) and odd ones Y (89), so Z is first. Eleven messages give two lines,
    // while the counter below goes up for every message.
    QCOMPARE(statusLog(*m_window).split(QLatin1Char('\n')),
             QStringList({"Unhandled message 90", "Unhandled message 89", QString()}));
    QCOMPARE(MainWindow::unhandledMessageCount(), 11);

    // Nine types are named in a session; then one line says that is all.
    for (char type = 'a'; type <= 'z'; ++type)
        feedPayload(*m_window, QByteArray(1, type));
    QStringList lines = statusLog(*m_window).split(QLatin1Char('\n'));
    // Z and Y were named above, so seven names are left: a to g, which are 97 to 103. The lines
    // are thus 0 and 1 for Z and Y, 2 to 8 for a to g, 9 for the closing remark, and the empty one
    // after the last line feed makes 11.
    QCOMPARE(lines.size(), 11);
    QCOMPARE(lines.at(8), QStringLiteral("Unhandled message 103"));
    QCOMPARE(lines.at(9), QStringLiteral("Further unhandled messages will not be displayed."));

    // The next login's session names them again.
    m_window->startSession();
    feedPayload(*m_window, QByteArray(1, 'Z'));
    lines = statusLog(*m_window).split(QLatin1Char('\n'));
    // Only the end of the log is compared, as the earlier lines may still stand before it.
    QCOMPARE(lines.mid(lines.size() - 2), QStringList({"Unhandled message 90", QString()}));
}

// The same message can arrive under two type codes; both have to reach the same handler.
void TestMainWindow::firstMapUpdateAnchorsSilently_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("under F") << int(SVC_MapPlayerUpdate::kType);
    QTest::newRow("under M, as the monitor's servers send it") << int(SVC_MapPlayerUpdate::kMonitorType);
}

// With the first update there is no earlier anchor to compare with, so the pair of server time and
// local time is simply stored and nothing is logged. Local time comes from the faked clock and is
// compared with a little slack, the server time is taken over exactly.
void TestMainWindow::firstMapUpdateAnchorsSilently()
{
    QFETCH(int, type);
    FakeClock::install();
    FakeClock::set(50.0);
    SVC_MapPlayerUpdate update(type);
    update.gameTime = 1234.5;
    feed(*m_window, update);
    QCOMPARE(statusLog(*m_window), QString());
    QCOMPARE(m_session->syncServerTime, 1234.5);
    QVERIFY(qAbs(m_session->syncLocalTime - 50.0) < FakeClock::kSlack);
}

void TestMainWindow::clockCorrection_data()
{
    QTest::addColumn<double>("averagePing");
    QTest::addColumn<double>("ahead"); // seconds the local estimate is ahead of the message's time
    QTest::addColumn<QString>("line");

    QTest::newRow("0.3 s fast, tolerance 0.05")
        << 0.010 << 0.3 << "Game timer clock too fast. Subtracting: 0.3s\n";
    QTest::newRow("0.3 s slow") << 0.010 << -0.3 << "Game timer clock too slow. Adding: 0.3s\n";
    QTest::newRow("0.04 s slow is within 0.05") << 0.010 << -0.04 << QString();
    QTest::newRow("0.15 s fast is within 2 x 100 ms") << 0.100 << 0.15 << QString();
    QTest::newRow("0.25 s fast is beyond 2 x 100 ms")
        << 0.100 << 0.25 << "Game timer clock too fast. Subtracting: 0.25s\n";
    // The amount is printed with six significant digits, so 123456.789 appears as 123457.
    QTest::newRow("six significant digits")
        << 0.010 << 123456.789 << "Game timer clock too fast. Subtracting: 123457s\n";
}

void TestMainWindow::clockCorrection()
{
    QFETCH(double, averagePing);
    QFETCH(double, ahead);
    QFETCH(QString, line);

    FakeClock::install();
    const double gameTime = 500.0;
    // Anchored 10 s ago at a server time that puts the estimate `ahead` of the message.
    m_session->syncLocalTime = 90.0;
    // For the row with 0.3 the anchor is 500 - 10 + 0.3 = 490.3 at local time 90. At local time
    // 100 the estimate is 490.3 + 10 = 500.3, which is 0.3 s ahead of the message's 500.
    m_session->syncServerTime = gameTime - 10.0 + ahead;
    m_session->averagePing = averagePing;
    FakeClock::set(100.0);

    SVC_MapPlayerUpdate update;
    update.gameTime = gameTime;
    feed(*m_window, update);

    QCOMPARE(statusLog(*m_window), line);
    // Within the tolerance the old anchor stays untouched, so small differences do not move the
    // clock. Beyond it the anchor is replaced as a whole by the message's time and the current
    // local time, not shifted step by step.
    if (line.isEmpty()) {
        QCOMPARE(m_session->syncLocalTime, 90.0);
        QCOMPARE(m_session->syncServerTime, gameTime - 10.0 + ahead);
    } else {
        QVERIFY(qAbs(m_session->syncLocalTime - 100.0) < FakeClock::kSlack);
        QCOMPARE(m_session->syncServerTime, gameTime);
    }
}

void TestMainWindow::badAdminIndexAbortsWithMessageBox_data()
{
    QTest::addColumn<bool>("update");
    QTest::addColumn<QString>("text");
    QTest::newRow("update, third entry names slot 40") << true << "Handling svc_adminupdate failed";
    QTest::newRow("disconnect of slot 40") << false << "Handling svc_admindisconnect failed";
}

// An admin slot outside the table ends the connection, unlike a player slot, which
// playerSlotBeyondTableIsIgnored() shows to be skipped. The failure is reported by a message box
// that names the message at fault.
void TestMainWindow::badAdminIndexAbortsWithMessageBox()
{
    QFETCH(bool, update);
    QFETCH(QString, text);

    ServerConnection connection;
    m_window->attachConnection(&connection);
    QSignalSpy adminData(m_window.get(), &MainWindow::adminDataUpdated);
    // Armed before the message is fed, so the box cannot stay open and block the test.
    auto answer = answerNextMessageBox();

    if (update) {
        SVC_AdminUpdate msg;
        msg.count = 3;
        const int indices[3] = {0, 1, 40};
        for (int i = 0; i < 3; ++i) {
            msg.entries[i].index = uint16_t(indices[i]);
            std::snprintf(msg.entries[i].name, sizeof msg.entries[i].name, "admin%d", i);
        }
        feed(*m_window, msg);
    } else {
        SVC_AdminDisconnect msg;
        msg.index = 40;
        feed(*m_window, msg);
    }

    // Aborted at once; the box is shown afterwards and the handler does not wait for its answer.
    QVERIFY(statusLog(*m_window).endsWith(QStringLiteral("Aborting connection\n")));
    QVERIFY(!answer->seen);
    // The box appears only once the event loop runs again, which this macro sees to while it
    // waits.
    QTRY_VERIFY(answer->seen);
    QCOMPARE(answer->title, QStringLiteral("Handle failure"));
    QCOMPARE(answer->text, text);
    // No signal after a failure, even though part of the update may have been applied.
    QCOMPARE(adminData.count(), 0);
    // Entries are applied one after the other, so in the update row slots 0 and 1 are filled
    // before slot 40 fails, and they stay filled. In the disconnect row nobody was there, so both
    // are unused. The flag update happens to equal the expected value in each case.
    QCOMPARE(m_session->admins[0].inUse, update);
    QCOMPARE(m_session->admins[1].inUse, update);
    if (update)
        QCOMPARE(m_session->admins[1].name, "admin1");
}

// Slot 200 lies outside the player table. An update or a disconnect for it changes no player, but
// the signal is still emitted, as the message itself was handled.
void TestMainWindow::playerSlotBeyondTableIsIgnored()
{
    QSignalSpy playerData(m_window.get(), &MainWindow::playerDataUpdated);
    SVC_PlayerUpdate update;
    update.count = 1;
    update.entries[0].index = 200;
    std::strcpy(update.entries[0].name, "ghost");
    feed(*m_window, update);
    QCOMPARE(playerData.count(), 1);
    QCOMPARE(m_session->countPlayers(), 0);

    update.entries[0].index = 7;
    feed(*m_window, update);
    QVERIFY(m_session->players[7].inUse);

    SVC_PlayerDisconnect gone;
    gone.index = 200;
    feed(*m_window, gone);
    // Two updates and one disconnect make three signals, of which only the one for slot 7 changed
    // the table.
    QCOMPARE(playerData.count(), 3);
    QVERIFY(m_session->players[7].inUse);
    QVERIFY(statusLog(*m_window).isEmpty()); // no failure, no abort
}

void TestMainWindow::serverInfo()
{
    QSignalSpy gameChanged(m_window.get(), &MainWindow::gameChanged);
    QSignalSpy serverData(m_window.get(), &MainWindow::updatedServerData);
    // The host name arrives in Latin-1, where the byte E9 is an accented e; the titles below must
    // show it decoded. Port 0 in the message means the default, so the session must hold 27015.
    const SVC_ServerInfo info = makeServerInfo("Caf\xe9 Night", "tf", 0);
    feed(*m_window, info);
    feed(*m_window, info);

    // The same message is fed twice. The game directory differs from the stored one only the first
    // time, while the server data are announced with every message.
    QCOMPARE(gameChanged.count(), 1);
    QCOMPARE(serverData.count(), 2);
    QCOMPARE(m_session->serverPort, 27015);
    QCOMPARE(m_window->windowTitle(),
             QStringLiteral("Caf\u00e9 Night - Vantor Administration Control Panel"));
    QCOMPARE(m_window->statusWindow()->windowTitle(), QStringLiteral("Status: Caf\u00e9 Night"));
    // The status window is told through updatedServerData.
    QCOMPARE(m_window->statusWindow()->findChild<QLabel*>(QStringLiteral("lblLimits"))->text(),
             QStringLiteral("Limits: 30 min (12m:05s left)"));
}

// Collects the signals in one list, so that their order is checked along with their content. For a
// map change the server data are announced first and the change itself second.
void TestMainWindow::forwardingHandlers()
{
    QStringList heard;
    connect(m_window.get(), &MainWindow::updatedServerData,
            [&] { heard << QStringLiteral("updatedServerData"); });
    connect(m_window.get(), &MainWindow::mapChanged,
            [&](const QString& from, const QString& to) { heard << from + QStringLiteral(" -> ") + to; });
    connect(m_window.get(), &MainWindow::gotMapListItem, [&](unsigned request, const QString& name) {
        heard << QString::number(request) + QLatin1Char(' ') + name;
    });
    connect(m_window.get(), &MainWindow::logTextArrived, [&](const QString& text) { heard << text; });
    SVC_PlayerChat* chat = nullptr;
    connect(m_window.get(), &MainWindow::chatArrived, [&](SVC_PlayerChat* m) { chat = m; });

    SVC_MapChange change;
    std::strcpy(change.mapName, "cp_one");
    feed(*m_window, change);
    // Map names are Latin-1: the byte F6 becomes an o with two dots in the expected list.
    std::strcpy(change.mapName, "ctf_tw\xf6");
    feed(*m_window, change);

    SVC_MapList list;
    // One message with two names becomes two signals, each with the request number, so a receiver
    // can tell which request a name answers.
    list.requestNumber = 7;
    list.count = 2;
    std::strcpy(list.mapNames[0], "cp_a");
    std::strcpy(list.mapNames[1], "cp_b");
    feed(*m_window, list);

    SVC_LogData log;
    // Log text is UTF-8, unlike map names and the host name: the two bytes C3 A9 make one accented
    // e.
    std::strcpy(log.text, "L \xc3\xa9t\xc3\xa9");
    feed(*m_window, log);

    SVC_StatusMessage status;
    // Two messages without a line end: two lines, not one run.
    std::strcpy(status.text, "no line end");
    feed(*m_window, status);
    std::strcpy(status.text, "next");
    feed(*m_window, status);
    QCOMPARE(statusLog(*m_window), QStringLiteral("no line end\nnext\n"));

    SVC_PlayerChat said;
    std::strcpy(said.text, "hello");
    feed(*m_window, said);

    // The first change has no earlier map, so the old name is empty. The status messages leave no
    // trace here, as they go to the log only.
    QCOMPARE(heard, QStringList({"updatedServerData", " -> cp_one", "updatedServerData",
                                 "cp_one -> ctf_tw\u00f6", "7 cp_a", "7 cp_b", "L \u00e9t\u00e9"}));
    QVERIFY(chat);
    QCOMPARE(chat->text, "hello");
}

void TestMainWindow::statsLookup_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("hasStats");
    QTest::addColumn<QString>("address");

    // The start marker the lookup searches for. The address is what stands between it and the next
    // piece of text that begins the title attribute.
    const QByteArray first = "<small>Webpage:</small>&nbsp;<a href=\"http://";
    QTest::newRow("both markers") << 200 << "<p>" + first + "stats.example.net\" title=\"x\">" << true
                                  << "stats.example.net";
    QTest::newRow("one trailing slash dropped")
        << 200 << "<p>" + first + "stats-1.example.net/\" title=\"x\">" << true << "stats-1.example.net";
    QTest::newRow("first marker only") << 200 << "<p>" + first + "stats.example.net\">" << false << QString();
    // An end marker in front of the start marker does not count: the search for the end begins
    // behind the start.
    QTest::newRow("second marker only before the first")
        << 200 << "\" title " + first + "stats.example.net" << false << QString();
    // The page comes from outside: only a plain host name ends up in a link.
    QTest::newRow("a path") << 200 << first + "stats.example.net/tf/42\" title" << false << QString();
    // The end marker is the quote followed by title, so the early quote does not end the address
    // and the script is part of what is found. The whole result is refused, not trimmed.
    QTest::newRow("markup") << 200 << first + "x.net\"><script>alert(1)</script\" title" << false
                            << QString();
    QTest::newRow("user info") << 200 << first + "me@evil.example.net\" title" << false << QString();
    QTest::newRow("a port") << 200 << first + "evil.example.net:8080\" title" << false << QString();
    QTest::newRow("space") << 200 << first + "a b.net\" title" << false << QString();
    QTest::newRow("non-ASCII") << 200 << first + "st\xc3\xa4ts.net\" title" << false << QString();
    // Both markers stand at the very beginning and the name is a good one, so the size of the
    // answer is the only reason to refuse it.
    QTest::newRow("over 1 MiB") << 200 << first + "big.example.net\" title" + QByteArray(1024 * 1024, ' ')
                                << false << QString();
    // The body would yield an address; the status code alone rules it out.
    QTest::newRow("service error") << 404 << first + "a\" title" << false << QString();
}

void TestMainWindow::statsLookup()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, hasStats);
    QFETCH(QString, address);

    LocalHttpServer http;
    QVERIFY(http.start());
    http.status = status;
    http.body = body;
    // Replaces the value from init(), which kept the lookup from going anywhere, with the address
    // of the local server.
    store().setValue(QStringLiteral("settings/statsServiceHost"), http.baseUrl());

    feed(*m_window, makeServerInfo("host", "tf", 27016));
    // Started is set only while the request is out. When the answer has been dealt with, done is
    // set and started is cleared, also when the answer held no usable address.
    QVERIFY(m_session->statsLookupStarted);
    QTRY_VERIFY_WITH_TIMEOUT(m_session->statsLookupDone, 5000);
    QVERIFY(!m_session->statsLookupStarted);
    QCOMPARE(m_session->hasStats, hasStats);
    QCOMPARE(m_session->statsAddress, address);

    // Once per login: another server information message asks nothing.
    feed(*m_window, makeServerInfo("host", "tf", 27016));
    // Gives a second request the time to arrive, which must not happen.
    QTest::qWait(50);
    QCOMPARE(http.requestLines.size(), 1);
    QVERIFY2(
        http.requestLines[0].startsWith(QStringLiteral(
            "GET /gameservers?masterlist_order=act_players&masterlist_order_type=desc&masterlist_filter=")),
        qPrintable(http.requestLines[0]));
    // The port comes from the server information. The blank at the end closes the request target,
    // so nothing may follow the filter type.
    QVERIFY(http.requestLines[0].contains(QStringLiteral(":27016&masterlist_filter_type=address ")));
}

void TestMainWindow::statsLookupStartsAgainAfterLogin()
{
    LocalHttpServer http;
    QVERIFY(http.start());
    // The server takes the request and stays silent, which keeps the lookup open for as long as
    // the test needs.
    http.answers = false;
    store().setValue(QStringLiteral("settings/statsServiceHost"), http.baseUrl());
    feed(*m_window, makeServerInfo("old host", "tf", 27016));
    // The new session must begin only when the first request is really on its way; otherwise there
    // would be nothing to forget.
    QTRY_COMPARE_WITH_TIMEOUT(http.requestLines.size(), 1, 5000);

    // The next login forgets the unanswered lookup and asks again for the new server.
    m_window->startSession();
    QVERIFY(!m_session->statsLookupStarted && !m_session->statsLookupDone);
    http.answers = true;
    http.body = "<small>Webpage:</small>&nbsp;<a href=\"http://new.example.net\" title";
    feed(*m_window, makeServerInfo("new host", "tf", 27017));
    QTRY_VERIFY_WITH_TIMEOUT(m_session->statsLookupDone, 5000);
    // One request of the old session, which never got its answer, and one of the new.
    QCOMPARE(http.requestLines.size(), 2);
    QCOMPARE(m_session->statsAddress, QStringLiteral("new.example.net"));

    // A window that goes while its lookup is out takes the lookup with it.
    http.answers = false;
    m_window->startSession();
    feed(*m_window, makeServerInfo("new host", "tf", 27017));
    QTRY_COMPARE_WITH_TIMEOUT(http.requestLines.size(), 3, 5000);
    m_window.reset();
    // Runs the event loop after the window is gone, so that anything still tied to the lookup
    // would be called now. The test has no check here: it passes by getting through.
    QTest::qWait(20);
}

void TestMainWindow::play()
{
    QAction* play = m_window->findChild<QAction*>(QStringLiteral("actionPlay"));
    // The window takes the host for the link from the attached connection and the game port from
    // the server information, so Play needs both.
    ServerConnection connection;
    connection.setIP(QStringLiteral("127.0.0.1"));
    connection.setPort(1); // nothing listens there; only the host text matters
    connection.connectToServer();
    m_window->attachConnection(&connection);

    play->trigger(); // no game port before the first server information
    QCOMPARE(m_urls.urls.size(), 0);

    feed(*m_window, makeServerInfo("host", "tf", 27016));
    play->trigger();
    QCOMPARE(m_urls.urls, QList<QUrl>({QUrl(QStringLiteral("steam://connect/127.0.0.1:27016"))}));
    // Ends the attempt before the connection goes out of scope.
    connection.abortConnection();
}

// Without a site in the settings the installed page is used, in German on a German desktop. A site
// that is set takes precedence even if the page is installed, but only as http or https: with a
// file address nothing is opened, not even the installed page.
void TestMainWindow::onlineHelp_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<bool>("pageInstalled");
    QTest::addColumn<QString>("opened"); // "page": the installed help page, "page_de" its German one
    QTest::addColumn<QString>("said");
    QTest::newRow("installed help page") << QString() << true << "page" << QString();
    QTest::newRow("German desktop") << QString() << true << "page_de" << QString();
    QTest::newRow("no help page installed") << QString() << false << QString() << "is not installed";
    QTest::newRow("a site of one's own") << "https://help.example.net" << true
                                         << "https://help.example.net/wiki/Remote_Client" << QString();
    QTest::newRow("plain http") << "http://127.0.0.1:8080" << false << "http://127.0.0.1:8080/wiki/Remote_Client"
                                << QString();
    QTest::newRow("not a web address") << "file:///etc" << true << QString() << QString();
}

void TestMainWindow::onlineHelp()
{
    QFETCH(QString, site);
    QFETCH(bool, pageInstalled);
    QFETCH(QString, opened);
    QFETCH(QString, said);
    // For rows without a site the key is not written at all.
    if (!site.isEmpty())
        store().setValue(QStringLiteral("settings/productSiteHost"), site);
    // The data files of the working directory, with or without the help page.
    QTemporaryDir data;
    QVERIFY(data.isValid());
    if (pageInstalled) {
        QVERIFY(QDir(data.path()).mkpath(QStringLiteral("help")));
        // The files stay empty; for choosing the page it is enough that they exist.
        for (const char* name : {"help/index.html", "help/index_de.html"}) {
            QFile page(data.filePath(QLatin1String(name)));
            QVERIFY(page.open(QIODevice::WriteOnly));
        }
    }
    // A default-constructed QLocale takes on the default in force now, which makes it a copy to
    // restore later.
    const QLocale locale;
    QLocale::setDefault(QLocale(opened == QLatin1String("page_de") ? QStringLiteral("de_DE")
                                                                 : QStringLiteral("en_GB")));
    const QString before = QDir::currentPath();
    QDir::setCurrent(data.path());
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_urls, "open");
    m_window->findChild<QAction*>(QStringLiteral("actionOnline_Help"))->trigger();
    // Handler, directory and locale belong to the whole process, so they are put back before the
    // first check. A check that fails returns at once and would otherwise leave them changed for
    // the tests that follow.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QDir::setCurrent(before);
    QLocale::setDefault(locale);
    // Both codes for the installed page begin with "page", the web addresses with "http", so the
    // prefix tells the cases apart.
    if (opened.startsWith(QLatin1String("page")))
        QCOMPARE(m_urls.urls, QList<QUrl>({QUrl::fromLocalFile(
                                  QFileInfo(data.filePath(opened == QLatin1String("page_de")
                                                              ? QStringLiteral("help/index_de.html")
                                                              : QStringLiteral("help/index.html")))
                                      .absoluteFilePath())}));
    else if (opened.isEmpty())
        QCOMPARE(m_urls.urls.size(), 0);
    else
        QCOMPARE(m_urls.urls, QList<QUrl>({QUrl(opened)}));
    if (!said.isEmpty()) {
        QVERIFY2(statusLog(*m_window).contains(said), qPrintable(statusLog(*m_window)));
        QVERIFY(m_window->statusBar()->currentMessage().contains(said));
    }
}

void TestMainWindow::actionsAndTheServersAnswerInTheStatusBar()
{
    QStatusBar* bar = m_window->statusBar();
    // A status message of its own (no action before it) stays in the log.
    SVC_StatusMessage status;
    std::strcpy(status.text, "Map cycle reloaded.\n");
    feed(*m_window, status);
    QCOMPARE(bar->currentMessage(), QString());

    m_window->findChild<QAction*>(QStringLiteral("actionPlayers"))->trigger();
    // Emitted by hand, so the report is shown without a connection or a real kick.
    emit m_window->playersWindow()->actions()->actionReported(QStringLiteral("Kicked Alice (slot 3)"));
    QCOMPARE(bar->currentMessage(), QStringLiteral("Kicked Alice (slot 3)"));
    QVERIFY(statusLog(*m_window).contains(QLatin1String("Kicked Alice (slot 3)")));
    // The server's answer right after takes the action's place there.
    std::strcpy(status.text, "Player not found.\n");
    feed(*m_window, status);
    // The answer gets the prefix "Server: " in the status bar and loses its line end there.
    QCOMPARE(bar->currentMessage(), QStringLiteral("Server: Player not found."));
}

void TestMainWindow::everyWindowsActionIsEnabled()
{
    for (const char* name :
         {"actionStatus", "actionPlayers", "actionAdmins", "actionChat", "actionAdmin_Chat", "actionShow_Map",
          "actionMap_List", "actionSettings", "actionRcon"})
        QVERIFY2(m_window->findChild<QAction*>(QLatin1String(name))->isEnabled(), name);
    // No stub windows either: only the status window, which a fresh profile opens.
    const QList<QMdiSubWindow*> frames =
        m_window->findChild<QMdiArea*>(QStringLiteral("mdiArea"))->subWindowList();
    // Checked before frames[0] is used, which would be out of range for an empty list.
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames[0]->widget(), m_window->statusWindow());
}

void TestMainWindow::toolBarIconsAreOneSize()
{
    for (QToolBar* bar : m_window->findChildren<QToolBar*>()) {
        for (QAction* action : bar->actions())
            QVERIFY2(action->icon().actualSize(bar->iconSize()) == bar->iconSize(),
                     qPrintable(action->objectName()));
    }
}

void TestMainWindow::statusOpensOnlyForAFreshProfile()
{
    QVERIFY(m_window->subWindows()->isOpen(QStringLiteral("status")));
    m_window.reset(); // remembers the status window as open; the user closes it
    // Written only after the window is gone, as the window writes the same key when it is
    // destroyed. A stored false must be respected; opening the status window by itself is for a
    // profile that holds nothing yet.
    store().setValue(QStringLiteral("windows/main/openSubWindows/status"), false);
    m_window = std::make_unique<MainWindow>(m_login.get(), *m_session);
    QVERIFY(!m_window->subWindows()->isOpen(QStringLiteral("status")));
}

void TestMainWindow::aboutBox()
{
    QCoreApplication::setApplicationVersion(QStringLiteral("0.0.0"));
    // The box is opened and closed within trigger(), so the answer must be prepared beforehand and
    // can be checked right after.
    auto answer = answerNextMessageBox();
    m_window->findChild<QAction*>(QStringLiteral("actionAbout"))->trigger();
    QVERIFY(answer->seen);
    QVERIFY2(answer->text.contains(QStringLiteral("Version 0.0.0")), qPrintable(answer->text));
    // Compared with the version of Qt the program runs on, not the one it was built with.
    QVERIFY(answer->text.contains(QStringLiteral("Qt ") + QLatin1String(qVersion())));
    QVERIFY(answer->text.contains(QRegularExpression(QStringLiteral("Speex \\d"))));
    QVERIFY2(answer->text.contains(QStringLiteral("GNU General Public License")) &&
                 answer->text.contains(QStringLiteral("version 3")),
             qPrintable(answer->text));
}

void TestMainWindow::linksNobodyOpensAreSaid_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("said");
    QTest::newRow("Play") << "steam"
                          << "actionPlay"
                          << "No program on this computer opens steam://connect/";
    QTest::newRow("Online Help") << "https"
                                 << "actionOnline_Help"
                                 << "No web browser could be started for https://";
}

// Removes the test's own handler for one scheme, so the link goes the platform's way, and expects
// this to fail and the failure to be told in the status log.
void TestMainWindow::linksNobodyOpensAreSaid()
{
    QFETCH(QString, scheme);
    QFETCH(QString, action);
    QFETCH(QString, said);
    ServerConnection connection;
    connection.setIP(QStringLiteral("127.0.0.1"));
    connection.setPort(1);
    connection.connectToServer();
    m_window->attachConnection(&connection);
    // Play does nothing without a game port, so the server information has to come first. For
    // Online Help these steps do no harm.
    feed(*m_window, makeServerInfo("host", "tf", 27016));

    // Online Help goes to the web only for a site of one's own.
    store().setValue(QStringLiteral("settings/productSiteHost"), QStringLiteral("https://help.example.net"));
    QDesktopServices::unsetUrlHandler(scheme);
    m_window->findChild<QAction*>(action)->trigger();
    // Put back before the check, so a failing row does not leave the scheme without a handler.
    QDesktopServices::setUrlHandler(scheme, &m_urls, "open");
    QVERIFY2(statusLog(*m_window).contains(said), qPrintable(statusLog(*m_window)));
    connection.abortConnection();
}

void TestMainWindow::mainWindowState()
{
    {
        // The inner block ends the life of this object, and with it the open group, before the
        // window is built.
        QSettings s = store();
        s.beginGroup(QStringLiteral("windows/main"));
        s.setValue(QStringLiteral("width"), 640);
        s.setValue(QStringLiteral("height"), 480);
        s.setValue(QStringLiteral("x"), 0); // with y set this still means "not stored"
        s.setValue(QStringLiteral("y"), 200);
        s.setValue(QStringLiteral("autoReconnect"), false);
        s.setValue(QStringLiteral("openSubWindows/status"), true);
        s.setValue(QStringLiteral("openSubWindows/map"), true);
    }
    // The new window is built, and reads the values above, before the assignment destroys the one
    // from init(). That one writes its own state afterwards, which no longer affects the window
    // under test.
    m_window = std::make_unique<MainWindow>(m_login.get(), *m_session);
    const QPoint unmoved = m_window->pos();

    QCOMPARE(m_window->size(), QSize(640, 480));
    QCOMPARE(m_window->pos(), unmoved);
    QVERIFY(!m_window->findChild<QAction*>(QStringLiteral("actionAuto_Reconnect"))->isChecked());
    const QList<QMdiSubWindow*> frames = m_window->findChild<QMdiArea*>()->subWindowList();
    QCOMPARE(frames.size(), 2); // the status window, then the map overview
    QCOMPARE(frames[0]->widget(), m_window->statusWindow());
    QVERIFY(qobject_cast<MapOverview*>(frames[1]->widget()));

    // Another size than the stored one, so the values read back can only come from this window's
    // own write when it is destroyed.
    m_window->resize(700, 500);
    m_window.reset();
    QSettings s = store();
    s.beginGroup(QStringLiteral("windows/main"));
    QCOMPARE(s.value(QStringLiteral("width")).toInt(), 700);
    QCOMPARE(s.value(QStringLiteral("height")).toInt(), 500);
    QVERIFY(!s.value(QStringLiteral("toolbars")).toByteArray().isEmpty());
    QCOMPARE(s.value(QStringLiteral("autoReconnect")).toBool(), false);
    QCOMPARE(s.value(QStringLiteral("openSubWindows/status")).toBool(), true);
    QCOMPARE(s.value(QStringLiteral("openSubWindows/map")).toBool(), true);
    QVERIFY(!s.contains(QStringLiteral("openSubWindows/maplist"))); // never remembered
}

void TestMainWindow::reopenWithoutDesk()
{
    // A profile that has been used: nothing is laid out on its own when the window is shown.
    m_window.reset();
    // The old window has to be gone by now, or its write on destruction would bring the removed
    // keys back. The single key set next makes the profile a used one with only the status window
    // open.
    store().remove(QStringLiteral("windows"));
    store().setValue(QStringLiteral("windows/main/openSubWindows/status"), true);
    m_window = std::make_unique<MainWindow>(m_login.get(), *m_session);
}

void TestMainWindow::closingStatusFrameKeepsWindow()
{
    reopenWithoutDesk();
    m_window->show();
    m_window->findChild<QAction*>(QStringLiteral("actionStatus"))->trigger();
    QMdiArea* area = m_window->findChild<QMdiArea*>();
    // The status window was already open, so its action must not add a second frame.
    QCOMPARE(area->subWindowList().size(), 1);
    QMdiSubWindow* frame = area->subWindowList()[0];
    QVERIFY(m_window->statusWindow()->isVisible());
    frame->setGeometry(10, 20, 300, 200);

    // A QPointer turns null when its object is destroyed. The two of them tell the frame, which
    // must go, from the status window, which must stay.
    QPointer<StatusWindow> status = m_window->statusWindow();
    QPointer<QMdiSubWindow> closedFrame = frame;
    frame->close();
    // The frame is deleted only when the event loop gets to it, so the test has to wait.
    QTRY_VERIFY(closedFrame.isNull());
    QVERIFY(status); // closing means hiding
    QVERIFY(!status->isVisible());
    QCOMPARE(area->subWindowList().size(), 0);
    QSettings s = store();
    // The geometry is stored when the frame closes, not only when the main window goes.
    QCOMPARE(s.value(QStringLiteral("windows/status/width")).toInt(), 300);
    QCOMPARE(s.value(QStringLiteral("windows/status/y")).toInt(), 20);

    // Shown again in a new frame, where it was.
    m_window->findChild<QAction*>(QStringLiteral("actionStatus"))->trigger();
    QCOMPARE(area->subWindowList().size(), 1);
    QCOMPARE(area->subWindowList()[0]->geometry(), QRect(10, 20, 300, 200));
    QVERIFY(status->isVisible());
}

void TestMainWindow::playersAndAdminsWindowsComeAndGo()
{
    reopenWithoutDesk();
    m_window->show();
    QVERIFY(!m_window->playersWindow());
    m_window->findChild<QAction*>(QStringLiteral("actionPlayers"))->trigger();
    PlayersWindow* players = m_window->playersWindow();
    QVERIFY(players);
    auto* frame = qobject_cast<QMdiSubWindow*>(players->parentWidget());
    QVERIFY(frame);
    // It opens with every column in view as far as the area allows, at least at the size of its form.
    QVERIFY(players->width() >= 573 && players->height() >= 291);
    // The frame takes its preferred width, or the width of the area if that is less.
    const int room = m_window->findChild<QMdiArea*>()->viewport()->width();
    QCOMPARE(frame->width(), qMin(frame->sizeHint().width(), room));

    // The window follows the player updates for as long as it lives.
    SVC_PlayerUpdate update;
    update.count = 2;
    for (int i = 0; i < 2; ++i) {
        // The players sit in slots 4 and 5, so that slot numbers and table rows differ. Slot 4 is
        // used for the gag below.
        update.entries[i].index = uint16_t(4 + i);
        std::strcpy(update.entries[i].name, i ? "Zwei" : "Eins");
        update.entries[i].steamId = 0x0110000100000010ULL + uint64_t(i);
    }
    feed(*m_window, update);
    QCOMPARE(players->table()->rowCount(), 2);

    // Closing the frame destroys the window and keeps its geometry; showing it again makes a new one.
    frame->resize(400, 250);
    frame->close();
    // The pointer players is dangling from here on; the test asks playersWindow() again for the
    // new window.
    QTRY_VERIFY(!m_window->playersWindow());
    QCOMPARE(store().value(QStringLiteral("windows/players/width")).toInt(), 400);
    m_window->findChild<QAction*>(QStringLiteral("actionPlayers"))->trigger();
    QVERIFY(m_window->playersWindow());
    // No update was fed since the window was reopened: the two rows come from the session, which
    // keeps the players while no window shows them.
    QCOMPARE(m_window->playersWindow()->table()->rowCount(), 2);
    QCOMPARE(m_window->playersWindow()->parentWidget()->width(), 400);

    // Without a connection a gag goes nowhere: the status log says so and the mark stays as the server has
    // it.
    QVERIFY(!m_window->canSend());
    m_window->playersWindow()->actions()->select(4);
    m_window->playersWindow()->actions()->playerMenu_Gag();
    // The mark is not set ahead of time in the hope that the server agrees; it follows what the
    // server reports.
    QVERIFY(!m_session->players[4].gagged);
    QVERIFY2(statusLog(*m_window).contains(QStringLiteral("Cannot send message clc_gagplayer")),
             qPrintable(statusLog(*m_window)));

    m_window->findChild<QAction*>(QStringLiteral("actionAdmins"))->trigger();
    QVERIFY(m_window->adminsWindow());
    SVC_AdminUpdate admins;
    admins.count = 1;
    admins.entries[0].index = 3;
    std::strcpy(admins.entries[0].name, "root");
    feed(*m_window, admins);
    QCOMPARE(m_window->adminsWindow()->table()->rowCount(), 1);

    // Both are remembered as open and come back with the next main window.
    m_window.reset();
    // Destroying the main window writes one key for each window it remembers, and the next one
    // opens them from there.
    QVERIFY(store().value(QStringLiteral("windows/main/openSubWindows/players")).toBool());
    QVERIFY(store().value(QStringLiteral("windows/main/openSubWindows/admins")).toBool());
    m_window = std::make_unique<MainWindow>(m_login.get(), *m_session);
    QVERIFY(m_window->playersWindow());
    QVERIFY(m_window->adminsWindow());
}

void TestMainWindow::showOnMapOpensTheMapOnThePlayer()
{
    m_window->show();
    m_window->findChild<QAction*>(QStringLiteral("actionPlayers"))->trigger();
    QVERIFY(!m_window->subWindows()->window(QStringLiteral("map")));
    // The players window's "Show on Map" reaches the map window, made for it and shown on the player.
    emit m_window->playersWindow()->requestPlayerOnMap(9);
    auto* map = m_window->subWindows()->windowAs<MapOverview>(QStringLiteral("map"));
    QVERIFY(map);
    QVERIFY(map->isVisible());
    // No player data were fed, so the map keeps the slot number as its selection even when it
    // knows nothing of a player there.
    QCOMPARE(map->selectedPlayer(), 9);
    // Again with the window open: the same window, the new player.
    emit m_window->playersWindow()->requestPlayerOnMap(3);
    // The same pointer as before: an open map is reused and not made a second time.
    QCOMPARE(m_window->subWindows()->windowAs<MapOverview>(QStringLiteral("map")), map);
    QCOMPARE(map->selectedPlayer(), 3);

    // Closing its frame destroys it; the map list opens from its action and is never remembered.
    qobject_cast<QMdiSubWindow*>(map->parentWidget())->close();
    QTRY_VERIFY(!m_window->subWindows()->window(QStringLiteral("map")));
    m_window->findChild<QAction*>(QStringLiteral("actionMap_List"))->trigger();
    QVERIFY(m_window->subWindows()->isOpen(QStringLiteral("maplist")));
    m_window.reset();
    // The map was closed before the main window went, so its key is false or absent, and both read
    // as false. For the map list the key itself must not exist.
    QVERIFY(!store().value(QStringLiteral("windows/main/openSubWindows/map")).toBool());
    QVERIFY(!store().contains(QStringLiteral("windows/main/openSubWindows/maplist")));
}

void TestMainWindow::windowsOpenWithTheKeyboardInThem_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("control"); // empty: any control of the window that takes the Tab key
    QTest::newRow("chat") << "actionChat" << "txtSayText";
    QTest::newRow("admin chat") << "actionAdmin_Chat" << "txtSayText";
    QTest::newRow("rcon") << "actionRcon" << "txtCmd";
    QTest::newRow("players") << "actionPlayers" << "tblPlayers";
    // Windows without a named control use the action's name as the name of the row.
    for (const char* action :
         {"actionStatus", "actionAdmins", "actionShow_Map", "actionMap_List", "actionSettings"})
        QTest::newRow(action) << action << QString();
}

void TestMainWindow::windowsOpenWithTheKeyboardInThem()
{
    QFETCH(QString, action);
    QFETCH(QString, control);
    reopenWithoutDesk();
    m_window->show();
    // focusWidget() gives nothing unless a window of the application is active, so the main window
    // is activated and the test waits until the system has done so.
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_window->findChild<QAction*>(action)->trigger();

    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused);
    auto* frame = m_window->findChild<QMdiArea*>()->activeSubWindow();
    QVERIFY(frame);
    // A widget does not count as its own ancestor, so the focus has to be on a control inside the
    // window; the window as a whole is not enough.
    QVERIFY2(frame->widget()->isAncestorOf(focused), qPrintable(focused->objectName()));
    // A control that takes the focus only by a click would be hard to reach by keyboard, so the
    // Tab bit must be part of its policy.
    QVERIFY2(focused->focusPolicy() & Qt::TabFocus, qPrintable(focused->objectName()));
    if (!control.isEmpty())
        QCOMPARE(focused->objectName(), control);
}

void TestMainWindow::reopenedWindowKeepsItsFocusedControl()
{
    reopenWithoutDesk();
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QAction* chat = m_window->findChild<QAction*>(QStringLiteral("actionChat"));
    chat->trigger();
    QWidget* filter =
        m_window->findChild<QMdiArea*>()->activeSubWindow()->findChild<QWidget*>(QStringLiteral("txtFilter"));
    QVERIFY(filter);
    filter->setFocus();
    // Moves the focus into another window first; otherwise the filter would have kept it and the
    // test would show nothing.
    m_window->findChild<QAction*>(QStringLiteral("actionStatus"))->trigger();
    QVERIFY(!filter->hasFocus());
    chat->trigger();
    // A chat window opened for the first time puts the focus into its text field. Triggering the
    // action on an open one must return to the control used last.
    QCOMPARE(QApplication::focusWidget(), filter);
}

void TestMainWindow::everyWindowsAltKeysAreItsOwn()
{
    reopenWithoutDesk();
    m_window->show();
    for (const char* name :
         {"actionStatus", "actionPlayers", "actionAdmins", "actionChat", "actionAdmin_Chat", "actionShow_Map",
          "actionMap_List", "actionSettings", "actionRcon", "actionPlayer_History", "actionBan_List"})
        m_window->findChild<QAction*>(QLatin1String(name))->trigger();
    // These two are reached through the Players menu and are checked by name, as an action that
    // opened nothing would let the checks below pass for less than all windows.
    QVERIFY(m_window->subWindows()->isOpen(QStringLiteral("history")));
    QVERIFY(m_window->subWindows()->isOpen(QStringLiteral("bans")));
    // This helper and the one below return a list of offenders, so an empty list is success and a
    // failing run prints each of them.
    const QStringList clashes = menuMnemonicClashes(m_window->menuBar());
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QLatin1Char('\n'))));
    // And a screen reader can name every control of them, the two windows of the Players menu too.
    m_window->findChild<QMdiArea*>()->tileSubWindows();
    const QStringList unnamed = unnamedControls(m_window.get());
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
}

// Opens eleven windows in a main window of a given size and tiles them. Neither step may make the
// main window grow, although the windows' minimum sizes together could ask for more room.
void TestMainWindow::tilingKeepsTheWindowOnTheScreen()
{
    reopenWithoutDesk();
    m_window->resize(1440, 900);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    for (const char* name :
         {"actionStatus", "actionPlayers", "actionAdmins", "actionChat", "actionAdmin_Chat", "actionShow_Map",
          "actionMap_List", "actionSettings", "actionRcon", "actionPlayer_History", "actionBan_List"})
        m_window->findChild<QAction*>(QLatin1String(name))->trigger();
    // Checked before tiling too, so a failure tells whether opening or tiling changed the size.
    QCOMPARE(m_window->size(), QSize(1440, 900));
    auto* area = m_window->findChild<QMdiArea*>();
    m_window->findChild<QAction*>(QStringLiteral("actionTile"))->trigger();
    // Lets resize events that tiling has left in the queue take effect before the sizes are
    // compared.
    QApplication::processEvents();
    QCOMPARE(m_window->size(), QSize(1440, 900));
    // Every window is still within the area, as far as the room allows side by side.
    QVERIFY(area->subWindowList().size() >= 11);
    // The geometry of a frame is relative to the area's viewport, so it can be compared directly
    // with the viewport's own rectangle.
    for (QMdiSubWindow* frame : area->subWindowList())
        QVERIFY2(area->viewport()->rect().contains(frame->geometry()), qPrintable(frame->windowTitle()));
}

// Supplies main() with a QApplication, which the windows need. The include after it brings in the
// meta-object code of the test class declared above.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
