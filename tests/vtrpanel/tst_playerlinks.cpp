/*
 * Runs the main window without a server: a fake login and a session state are enough, and the
 * server's messages are handed in through feed(). Each test builds its own window, lets
 * startWithPlayers() fill in three players with map positions, and then acts with the mouse or a
 * context menu on the chat view. pointAt() turns a character of a chat line into the point to
 * click. The outcome is read from the players table, the map and its timeline, which have to agree
 * on the same slot or moment.
 */
#include "boundedtextview.h"
#include "chatwindow.h"
#include "consolerecorder.h"
#include "consolesettings.h"
#include "consoletestsupport.h"
#include "isolatedsettings.h"
#include "mainwindow.h"
#include "mapoverview.h"
#include "playerswindow.h"
#include "rewindtimeline.h"
#include "sessionrecording.h"
#include "sessionstate.h"
#include "subwindowhost.h"
#include "svc_mapplayerupdate.h"
#include "svc_playerchat.h"
#include "svc_playerupdate.h"
#include "svc_serverinfo.h"
#include "vtrresources.h"

#include <QMenu>
#include <QSettings>
#include <QTableWidget>
#include <QTextBlock>
#include <QtTest>

#include <cstring>

// A name in a text view leads to its player: a click selects them in the players table and on the map, a
// chat line's context menu shows its moment on the map.
class TestPlayerLinks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void clickOnAChatNameSelectsThePlayer();
    void chatLineShowsItsMomentOnTheMap();
    void awaitedPlayerIsSelectedWhenTheyArrive();

private:
    void startWithPlayers(MainWindow& w);
    // The point of the viewport over character `column` of the view's line `block`.
    static QPoint pointAt(BoundedTextView* view, int block, int column);

    IsolatedSettings m_settings;
};

void TestPlayerLinks::initTestCase()
{
    QVERIFY(m_settings.isValid());
    vtrInitResources();
    // Stored before the first main window is built, so that the stats lookup does not go out to
    // the network from a test.
    QSettings{QLatin1String(ConsoleSettings::kOrganization), QLatin1String(ConsoleSettings::kApplication)}
        .setValue(QStringLiteral("settings/statsServiceHost"), QStringLiteral("none:"));
}

// Puts Alice, Bob and Bobby in slots 4, 5 and 6 with account numbers 10, 11 and 12. The index in
// these incoming messages is the slot itself. The session has to be started first, so that the
// recording behind the timeline takes the messages in.
void TestPlayerLinks::startWithPlayers(MainWindow& w)
{
    w.startSession(); // no connection: the ring starts as after a login
    SVC_PlayerUpdate players;
    players.count = 3;
    // Bob is also the beginning of Bobby, so a link that matched only part of a name would lead to
    // the wrong player.
    const char* const names[3] = {"Alice", "Bob", "Bobby"};
    for (int i = 0; i < 3; ++i) {
        PlayerEntry& e = players.entries[i];
        e.index = uint16_t(4 + i);
        std::strcpy(e.name, names[i]);
        e.steamId = 0x0110000100000000ULL + uint64_t(10 + i);
        e.team = 2;
    }
    feed(w, players);
    SVC_MapPlayerUpdate map;
    map.gameTime = 100.0;
    map.count = 3;
    for (int i = 0; i < 3; ++i) {
        map.entries[i].index = uint16_t(4 + i);
        // Both flags are set, so the entry counts as alive and as carrying a position. The players
        // stand at x = 0, 100 and 200.
        map.entries[i].flags = kMapAlive | kMapPosition;
        map.entries[i].alive = true;
        map.entries[i].x = int16_t(100 * i);
    }
    feed(w, map);
}

// Takes the cursor's place before and after the character and returns the middle: with x = 10 and
// x = 18 the click lands at 14. The character must not be the last of a wrapped line, where the
// second place would be on the next line. cursorRect() gives viewport coordinates, which is what
// the mouse events need.
QPoint TestPlayerLinks::pointAt(BoundedTextView* view, int block, int column)
{
    // Lines the view is still holding back have to be in the document before a block can be looked
    // up by number.
    view->flush();
    QTextCursor c(view->document()->findBlockByNumber(block));
    c.setPosition(c.block().position() + column);
    const QRect before = view->cursorRect(c);
    c.movePosition(QTextCursor::NextCharacter);
    const QRect after = view->cursorRect(c);
    return QPoint((before.x() + after.x()) / 2, before.center().y());
}

void TestPlayerLinks::clickOnAChatNameSelectsThePlayer()
{
    FakeLogin login;
    SessionState state;
    MainWindow w(&login, state);
    w.show();
    startWithPlayers(w);
    SVC_PlayerChat chat;
    // The sender is Bobby in slot 6 while the text names Bob in slot 5, so the two clicks must
    // lead to different players.
    chat.index = 6;
    std::strcpy(chat.text, "Bob is camping again");
    feed(w, chat);

    auto* chatWindow = w.subWindows()->windowAs<ChatWindow>(QStringLiteral("chat"));
    w.subWindows()->show(QStringLiteral("chat"));
    BoundedTextView* view = chatWindow->view();
    view->flush();
    // The newest chat line is the last but one block of the document, hence previous().
    const QString line = view->document()->lastBlock().previous().text();
    const int block = view->document()->lastBlock().previous().blockNumber();
    // The name comes isolated from the text after it.
    QVERIFY2(line.startsWith(QChar(0x2068) + QStringLiteral("Bobby")), qPrintable(line));

    // The sender's name, then the other name inside the text.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, pointAt(view, block, 2));
    auto* players = w.playersWindow();
    QVERIFY(players);
    QTableWidget* table = players->table();
    QVERIFY(table->currentRow() >= 0 || !table->selectedItems().isEmpty());
    QCOMPARE(players->slotOfRow(table->selectedItems().first()->row()), 6);
    auto* map = w.subWindows()->windowAs<MapOverview>(QStringLiteral("map"));
    QVERIFY(map);
    QCOMPARE(map->selectedPlayer(), 6);

    // Looking for "Bob" alone would find the start of Bobby at column 1; with " is" behind it the
    // match is the name inside the text. One further is its middle letter.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, pointAt(view, block, line.indexOf("Bob is") + 1));
    QCOMPARE(players->slotOfRow(table->selectedItems().first()->row()), 5);
    QCOMPARE(map->selectedPlayer(), 5);

    // Text that names nobody leaves the selection alone.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      pointAt(view, block, line.indexOf("camping") + 2));
    QCOMPARE(map->selectedPlayer(), 5);
}

void TestPlayerLinks::chatLineShowsItsMomentOnTheMap()
{
    FakeLogin login;
    SessionState state;
    MainWindow w(&login, state);
    w.show();
    startWithPlayers(w);
    // Lets the clock move on, so that the chat lines have a later time than the messages that set
    // up the players.
    QTest::qWait(50);
    SVC_PlayerChat chat;
    chat.index = 4;
    std::strcpy(chat.text, "look at this");
    // Taken just before the first of the two lines. The second is fed at least 50 ms later, so the
    // moment shown must be greater than this.
    const double said = state.localTime();
    feed(w, chat);
    QTest::qWait(50);
    feed(w, chat); // the same words later: the newest line of them is meant

    auto* chatWindow = w.subWindows()->windowAs<ChatWindow>(QStringLiteral("chat"));
    w.subWindows()->show(QStringLiteral("chat"));
    BoundedTextView* view = chatWindow->view();
    view->flush();
    const int block = view->document()->lastBlock().previous().blockNumber();

    // The context menu of the line, answered from the event loop.
    bool offered = false;
    // Has to be queued before the event is sent: the menu runs its own loop inside sendEvent(),
    // and this is called from there. A failed check in here leaves only the lambda, and the test
    // then fails because nothing was offered.
    QTimer::singleShot(0, this, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction* show = menu->findChild<QAction*>(QStringLiteral("actionShowMoment"));
        offered = show && show->isEnabled();
        if (offered)
            show->trigger();
        menu->close();
    });
    const QPoint at = pointAt(view, block, 1);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &event);
    QVERIFY(offered);
    auto* map = w.subWindows()->windowAs<MapOverview>(QStringLiteral("map"));
    QVERIFY(map && map->timeline());
    QVERIFY(map->timeline()->isRewound());
    QVERIFY(map->timeline()->position() > said);
    // The second line was the last message fed, so its moment is the end of the recording. The
    // first line's moment would lie before it.
    QCOMPARE(map->timeline()->position(), w.recorder()->recording().lastTime());
}

void TestPlayerLinks::awaitedPlayerIsSelectedWhenTheyArrive()
{
    FakeLogin login;
    SessionState state;
    MainWindow w(&login, state);
    w.show();
    // As vtrpanel --server NAME --select STEAMID asks before the login: Bobby is slot 6.
    w.selectWhenSeen(0x0110000100000000ULL + 12);
    startWithPlayers(w);
    // The map window is looked up on each try, since it may not exist until the awaited player has
    // been seen.
    QTRY_VERIFY(w.subWindows()->windowAs<MapOverview>(QStringLiteral("map")) &&
                w.subWindows()->windowAs<MapOverview>(QStringLiteral("map"))->selectedPlayer() == 6);
    PlayersWindow* players = w.playersWindow();
    QVERIFY(players && !players->table()->selectedItems().isEmpty());
    QCOMPARE(players->slotOfRow(players->table()->selectedItems().first()->row()), 6);
}

QTEST_MAIN(TestPlayerLinks)
#include "tst_playerlinks.moc"
