/*
 * Checks the players window with everything around it replaced: each test writes players into a
 * session, has the window refresh its table, and then works the menu with mouse or keyboard.
 * Messages meant for the server end up in a recording channel and web pages in a URL catcher,
 * where the test reads them back. Dialogs and menus are modal, so their answers are always
 * registered before the action that opens them. init() renews settings, session, channel and
 * window for each data row, which lets the tests change them freely. The admins table is checked
 * in the same way at the end.
 */
#include "adminswindow.h"
#include "clc_banplayer.h"
#include "clc_gagplayer.h"
#include "clc_kickplayer.h"
#include "clc_setplayerteam.h"
#include "consolesettings.h"
#include "globalsettings.h"
#include "isolatedsettings.h"
#include "playeractions.h"
#include "playermenu.h"
#include "playerstestsupport.h"
#include "playerswindow.h"
#include "playertablewriter.h"
#include "teamcatalogue.h"
#include "vtrresources.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

#include <memory>

// The players table, the player menu and its actions, and the admins table, without a server: the session is
// written as the handlers write it and what is sent is caught by a recording channel.
class TestPlayersWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void rowsTitleAndColumns();
    void everyTeamAndClassNameFitsItsColumn_data();
    void everyTeamAndClassNameFitsItsColumn();
    void nameCellLook_data();
    void nameCellLook();
    void gagStrikesOutAndBack();
    void updateKeepsSortSelectionScrollAndCells();
    void joinAndLeaveMoveOnlyTheirRows();
    void refreshEmptiesUntilTheNextUpdate();

    void menuEntriesFollowTheGame();
    void setTeamOffersTheGamesTeams_data();
    void setTeamOffersTheGamesTeams();
    void reloginWhileAMenuDialogIsOpen();
    void actionsSendTheirMessage_data();
    void actionsSendTheirMessage();
    void customBanDurationAndReason();
    void kickAsksUnlessToldNot();
    void copyEntries_data();
    void copyEntries();
    void banReasonCutAtACharacter();
    void playerGoneSendsNothing();
    void gagWithoutConnectionLeavesTheMark();
    void keyboardOpensTheMenu();
    void aPlayerLeavingNeverMovesTheSelection_data();
    void aPlayerLeavingNeverMovesTheSelection();
    void webPages();

    void adminsTable();

private:
    QTableWidget* table() const { return m_window->table(); }
    // The row showing that slot, -1 for none.
    int rowOf(int slot) const;
    // Presses the slot's row with the mouse; `choose` is picked from the menu that opens.
    void pressRow(int slot, const QString& choose);
    // The window is given the channel and the session to work with, so both have to outlive it.
    // That is why it is declared last and cleared first.
    void makeWindow() { m_window = std::make_unique<PlayersWindow>(&m_channel, m_s->session, nullptr); }

    IsolatedSettings m_settings;
    // Stands in for the browser and collects the addresses that would have been opened.
    UrlCatcher m_urls;
    std::unique_ptr<PlayersSession> m_s;
    RecordingChannel m_channel;
    std::unique_ptr<PlayersWindow> m_window;
};

// QDesktopServices passes http and https addresses to the catcher's open() from here on, so no
// test starts a browser.
void TestPlayersWindow::initTestCase()
{
    QVERIFY(m_settings.isValid());
    vtrInitResources();
    globalSettings = new GlobalSettings;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_urls, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_urls, "open");
}

// The handlers are removed while the catcher still exists, because QDesktopServices would
// otherwise keep pointing at a destroyed object.
void TestPlayersWindow::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    delete globalSettings;
    globalSettings = nullptr;
}

void TestPlayersWindow::init()
{
    // Reads the options again, which undoes what an earlier test set only in memory, such as
    // confirmKick or showClassIcon. A value that a test wrote to the stored settings has to be
    // removed by that test.
    globalSettings->load();
    m_s = std::make_unique<PlayersSession>();
    // The second number in the window title, as in "Players: 0/24".
    m_s->session.maxPlayers = 24;
    // Assigning a new channel drops the sent messages, the refusals and the connected flag of the
    // test before.
    m_channel = RecordingChannel();
    m_urls.urls.clear();
    makeWindow();
}

// The window goes first, since it works on the session.
void TestPlayersWindow::cleanup()
{
    m_window.reset();
    m_s.reset();
}

// Looks the slot up among the rows as they are sorted now. A number kept from before a refresh can
// point at another player.
int TestPlayersWindow::rowOf(int slot) const
{
    for (int row = 0; row < table()->rowCount(); ++row)
        if (m_window->slotOfRow(row) == slot)
            return row;
    return -1;
}

// Opens the menu with a real mouse press and fails if it has no such entry. The local result is
// written while the press is still running, since the press returns only after the menu has
// closed. A failed check leaves just this helper; the calling test goes on, though it is counted
// as failed.
void TestPlayersWindow::pressRow(int slot, const QString& choose)
{
    const int row = rowOf(slot);
    QVERIFY(row >= 0);
    bool found = false;
    chooseNext(choose, &found);
    const QRect cell = table()->visualItemRect(table()->item(row, PlayerTableWriter::kFrags));
    QTest::mousePress(table()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseRelease(table()->viewport(), Qt::LeftButton, {}, cell.center());
    QVERIFY2(found, qPrintable(choose));
}

void TestPlayersWindow::everyTeamAndClassNameFitsItsColumn_data()
{
    QTest::addColumn<QString>("game");
    QTest::newRow("tf") << "tf";
    QTest::newRow("other games") << "hl2mp";
}

void TestPlayersWindow::everyTeamAndClassNameFitsItsColumn()
{
    QFETCH(QString, game);
    // The copy is limited to the size of the field and ends with a zero. The order matters: first
    // the game's directory, then the tables chosen by it, then the window told of the change.
    qstrncpy(m_s->session.gameDir, game.toLatin1().constData(), sizeof m_s->session.gameDir);
    m_s->session.selectGameTables();
    m_window->gameChanged();
    // Counts on through both loops, so each pair of team and class gets a slot of its own. The
    // product of the two counts must therefore fit into the session's slots. Account numbers start
    // at 1, one above the slot.
    int slot = 0;
    for (int team = 0; team < TeamCatalogue::kTeamCount; ++team)
        for (int playerClass = 0; playerClass < TeamCatalogue::kClassCount; ++playerClass, ++slot)
            m_s->setPlayer(slot, "Wren", PlayersSession::steamIdOf(uint32_t(slot + 1)), team, playerClass);
    m_window->updatePlayerList();
    QCOMPARE(table()->rowCount(), slot);
    for (int row = 0; row < table()->rowCount(); ++row) {
        for (int column : {int(PlayerTableWriter::kTeam), int(PlayerTableWriter::kClass)}) {
            const QTableWidgetItem* item = table()->item(row, column);
            // The text is measured in the cell's own font, so a change of font is covered too.
            const int needed = QFontMetrics(item->font()).horizontalAdvance(item->text()) + 6; // the cell's margins
            QVERIFY2(needed <= table()->columnWidth(column),
                     qPrintable(QStringLiteral("%1 needs %2 px of %3").arg(item->text()).arg(needed).arg(
                         table()->columnWidth(column))));
        }
    }
}

void TestPlayersWindow::rowsTitleAndColumns()
{
    QCOMPARE(table()->rowCount(), 0);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Players: 0/24"));

    // The players are entered with the higher slot first, so the expected order can come only from
    // sorting. Slots 6 and 2 show as 7 and 3.
    m_s->setPlayer(6, "Zo\xc3\xab", PlayersSession::steamIdOf(7), 3, 9, 12);
    m_s->setPlayer(2, "Pickle Baron", PlayersSession::steamIdOf(8), 2, 1, 4);
    m_window->updatePlayerList();
    QCOMPARE(table()->rowCount(), 2);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Players: 2/24"));
    // Sorted by the slot number, which sorts as a number.
    const QStringList expected[2] = {
        {"3", "", "Pickle Baron", "[U:1:8]", "4", "0", "Blue", "Unknown1", "127.0.0.1", "0", "00d:00h:01m:05s"},
        {"7", "", "Zo\u00eb", "[U:1:7]", "12", "0", "Red", "Unknown9", "127.0.0.1", "0", "00d:00h:01m:05s"}};
    for (int row = 0; row < 2; ++row)
        for (int c = 0; c < PlayerTableWriter::kColumnCount; ++c)
            QCOMPARE(table()->item(row, c)->text(), expected[row][c]);
    // The cell holds a number and not a text. Sorted as text, 12 frags would come before 4.
    QCOMPARE(table()->item(0, PlayerTableWriter::kFrags)->data(Qt::DisplayRole).type(), QVariant::Int);
    QCOMPARE(table()->horizontalHeaderItem(PlayerTableWriter::kTimeOnServer)->text(), QStringLiteral("Time on Server"));
}

// Each row gives the game, the player's team and class, the two display options and whether they
// are talking, followed by the icon and background that must result. The rows show which rule
// wins: a class picture before the team icon if there is one, and the voice colour before the team
// colour.
void TestPlayersWindow::nameCellLook_data()
{
    QTest::addColumn<QString>("game");
    QTest::addColumn<int>("team");
    QTest::addColumn<int>("playerClass");
    QTest::addColumn<bool>("classIcons");
    QTest::addColumn<bool>("teamColours");
    QTest::addColumn<bool>("talking");
    QTest::addColumn<QString>("icon");      // the resource the name cell's icon comes from, empty = none
    QTest::addColumn<QColor>("background"); // invalid = none

    // The team icon is the fallback wherever no class picture is shown, so most rows expect one
    // even with class icons switched on.
    const QString team = QStringLiteral(":/teams/images/guy2_%1.gif");
    const QString cls = QStringLiteral(":/class_icons/images/class_icons/%1.png");
    QTest::newRow("team icon") << "tf" << 2 << 1 << false << false << false << team.arg("red") << QColor();
    QTest::newRow("class icon") << "tf" << 3 << 5 << true << false << false << cls.arg("medic_3") << QColor();
    QTest::newRow("no class picture: team icon")
        << "tf" << 4 << 5 << true << false << false << team.arg("nocolor") << QColor();
    QTest::newRow("team 9 is team 5")
        << "tf" << 9 << 1 << false << false << false << team.arg("nocolor") << QColor();
    QTest::newRow("spectators have the camera") << "tf" << 1 << 1 << false << false << false
                                                << QStringLiteral(":/images/images/camera.gif") << QColor();
    QTest::newRow("class 11 is class 10, which has no picture")
        << "tf" << 2 << 11 << true << false << false << team.arg("red") << QColor();
    QTest::newRow("other game: no class pictures")
        << "cstrike" << 3 << 5 << true << false << false << team.arg("red") << QColor();
    QTest::newRow("team colour") << "tf" << 2 << 1 << false << true << false << team.arg("red")
                                 << QColor(255, 61, 61);
    QTest::newRow("talking beats the team colour")
        << "tf" << 2 << 1 << false << true << true << team.arg("red") << QColor(255, 225, 187);
    QTest::newRow("talking without team colours")
        << "tf" << 3 << 1 << false << false << true << team.arg("blue") << QColor(255, 225, 187);
}

void TestPlayersWindow::nameCellLook()
{
    QFETCH(QString, game);
    QFETCH(int, team);
    QFETCH(int, playerClass);
    QFETCH(bool, classIcons);
    QFETCH(bool, teamColours);
    QFETCH(bool, talking);
    QFETCH(QString, icon);
    QFETCH(QColor, background);

    qstrncpy(m_s->session.gameDir, game.toLatin1().constData(), sizeof m_s->session.gameDir);
    m_s->session.selectGameTables();
    m_window->gameChanged();
    // The options are set before the refresh, because the refresh is what reads them when it
    // writes the name cell.
    globalSettings->showClassIcon = classIcons;
    globalSettings->showTeamColor = teamColours;
    m_s->setPlayer(4, "Wren", PlayersSession::steamIdOf(9), team, playerClass);
    if (talking)
        m_s->talk(4);
    m_window->updatePlayerList();

    QTableWidgetItem* name = table()->item(0, PlayerTableWriter::kName);
    // Icons cannot be compared with each other, so both are drawn at 16 by 16 and the images are
    // compared.
    const QImage shown = name->icon().pixmap(16, 16).toImage();
    const QImage wanted = QIcon(icon).pixmap(16, 16).toImage();
    // Two empty images would be equal, so a misspelt resource name in the data would pass without
    // this check.
    QVERIFY(!wanted.isNull());
    QCOMPARE(shown, wanted);
    // A cell without a background yields the colour of a default brush. That alone could not be
    // told from a cell painted in that colour, so the next check asks whether there is a value at
    // all.
    QCOMPARE(name->data(Qt::BackgroundRole).value<QBrush>().color(),
             background.isValid() ? background : QBrush().color());
    QCOMPARE(name->data(Qt::BackgroundRole).isValid(), background.isValid());

    // The mark follows the voice: once it stops, the next refresh takes it away.
    if (talking) {
        // Ends the playback that talk() began. The colour does not go by itself: the next refresh
        // finds the player silent and removes it.
        m_s->sound.completeAll();
        QVERIFY(!m_s->session.playerWavOuts[4]->isPlaying());
        m_window->updatePlayerList();
        QVERIFY(name->data(Qt::BackgroundRole).value<QBrush>().color() != QColor(255, 225, 187));
    }
}

// Only the name is struck out, not the other cells of the row. After the gag is lifted the font
// must be the normal one again, still at 8 points.
void TestPlayersWindow::gagStrikesOutAndBack()
{
    m_s->setPlayer(1, "Quiet", PlayersSession::steamIdOf(3), 2, 1, 0, true);
    m_window->updatePlayerList();
    QVERIFY(table()->item(0, PlayerTableWriter::kName)->font().strikeOut());
    QVERIFY(!table()->item(0, PlayerTableWriter::kSteamId)->font().strikeOut());
    m_s->setPlayer(1, "Quiet", PlayersSession::steamIdOf(3), 2, 1, 0, false);
    m_window->updatePlayerList();
    QVERIFY(!table()->item(0, PlayerTableWriter::kName)->font().strikeOut());
    QCOMPARE(table()->item(0, PlayerTableWriter::kName)->font().pointSize(), 8);
}

// Guards the refresh against rebuilding the table. A refresh comes again and again while somebody
// works in the list, so sort order, selection, scroll position and the cell objects all have to
// live through it.
void TestPlayersWindow::updateKeepsSortSelectionScrollAndCells()
{
    // Low enough that forty rows do not fit, which gives the scroll bar the range it needs to
    // stand at 5.
    m_window->resize(573, 200);
    m_window->show();
    for (int slot = 0; slot < 40; ++slot)
        m_s->setPlayer(slot, "Player", PlayersSession::steamIdOf(100 + slot), 2 + slot % 2, 1, slot * 3 % 17);
    m_window->updatePlayerList();
    table()->sortByColumn(PlayerTableWriter::kFrags, Qt::DescendingOrder);
    table()->selectRow(rowOf(20));
    table()->verticalScrollBar()->setValue(5);
    // The pointer is kept to tell a cell that moved along with its row from a new cell with the
    // same text.
    QTableWidgetItem* before = table()->item(rowOf(20), PlayerTableWriter::kName);

    // Nothing changed: no cell is touched at all.
    QSignalSpy touched(table()->model(), &QAbstractItemModel::dataChanged);
    m_window->updatePlayerList();
    QCOMPARE(touched.count(), 0);

    // Frags change: the order follows them and stays descending.
    for (int slot = 0; slot < 40; ++slot)
        m_s->setPlayer(slot, "Player", PlayersSession::steamIdOf(100 + slot), 2 + slot % 2, 1,
                       (slot * 7) % 23);
    m_window->updatePlayerList();
    QCOMPARE(table()->horizontalHeader()->sortIndicatorSection(), int(PlayerTableWriter::kFrags));
    QCOMPARE(table()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    // Comparing each row with the one above it is enough to prove the descending order; equal
    // numbers may stand in either order.
    for (int row = 1; row < table()->rowCount(); ++row)
        QVERIFY(table()->item(row - 1, PlayerTableWriter::kFrags)->data(Qt::DisplayRole).toInt() >=
                table()->item(row, PlayerTableWriter::kFrags)->data(Qt::DisplayRole).toInt());
    // The same cells, the same selected player, the same place.
    QCOMPARE(table()->item(rowOf(20), PlayerTableWriter::kName), before);
    const QList<QTableWidgetItem*> selected = table()->selectedItems();
    QVERIFY(!selected.isEmpty());
    // The selection belongs to the player and not to the row number, so it must have moved with
    // slot 20.
    QCOMPARE(m_window->slotOfRow(selected.first()->row()), 20);
    QCOMPARE(table()->verticalScrollBar()->value(), 5);
}

void TestPlayersWindow::joinAndLeaveMoveOnlyTheirRows()
{
    for (int slot = 0; slot < 5; ++slot)
        m_s->setPlayer(slot, "Player", PlayersSession::steamIdOf(10 + slot));
    m_window->updatePlayerList();
    QTableWidgetItem* kept = table()->item(rowOf(4), PlayerTableWriter::kName);

    // One player leaves and another joins between two refreshes. The count stays at five, so the
    // table cannot go by the number of rows to see that something changed.
    m_s->session.clearPlayer(1);
    m_s->setPlayer(9, "Newcomer", PlayersSession::steamIdOf(99));
    m_window->updatePlayerList();
    QCOMPARE(table()->rowCount(), 5);
    QCOMPARE(rowOf(1), -1);
    QCOMPARE(table()->item(rowOf(9), PlayerTableWriter::kName)->text(), QStringLiteral("Newcomer"));
    QCOMPARE(table()->item(rowOf(4), PlayerTableWriter::kName), kept);
    // Still sorted by the slot number.
    QStringList numbers;
    for (int row = 0; row < table()->rowCount(); ++row)
        numbers << table()->item(row, 0)->text();
    // Slots 0, 2, 3, 4 and 9 show as one more each. The 10 at the end also proves the sorting by
    // number, since as text it would follow the 1.
    QCOMPARE(numbers, QStringList({"1", "3", "4", "5", "10"}));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Players: 5/24"));
}

// The button empties the session as well as the table. Whoever is missing from the next update
// therefore stays away: of the two players only slot 4 comes back.
void TestPlayersWindow::refreshEmptiesUntilTheNextUpdate()
{
    m_s->setPlayer(3, "A", PlayersSession::steamIdOf(1));
    m_s->setPlayer(4, "B", PlayersSession::steamIdOf(2));
    m_window->updatePlayerList();
    m_window->findChild<QPushButton*>(QStringLiteral("cmdRefresh"))->click();
    QCOMPARE(table()->rowCount(), 0);
    QCOMPARE(m_s->session.countPlayers(), 0);
    m_s->setPlayer(4, "B", PlayersSession::steamIdOf(2));
    m_window->updatePlayerList();
    QCOMPARE(table()->rowCount(), 1);
}

void TestPlayersWindow::menuEntriesFollowTheGame()
{
    QMenu* menu = m_window->playerMenu()->menu();
    QVERIFY(!menu->findChild<QAction*>(QStringLiteral("actionTF2Backpack")));
    // The entries name the teams as the current game does: team 2 is Blue before a game is known
    // and Red in tf.
    QCOMPARE(menu->findChild<QAction*>(QStringLiteral("actionSetTeam_2"))->text(),
             QStringLiteral("2 (Blue)"));
    qstrcpy(m_s->session.gameDir, "tf");
    m_s->session.selectGameTables();
    m_window->gameChanged();
    // Fetched again, because the change of game may have replaced the menu; the pointer from
    // before must not be used any more.
    menu = m_window->playerMenu()->menu();
    QVERIFY(menu->findChild<QAction*>(QStringLiteral("actionTF2Backpack")));
    QCOMPARE(menu->findChild<QAction*>(QStringLiteral("actionSetTeam_2"))->text(), QStringLiteral("2 (Red)"));
    QCOMPARE(menu->findChild<QAction*>(QStringLiteral("actionSetTeam_5"))->text(),
             QStringLiteral("5 (Unknown)"));
    // Ten fixed bans and a custom one in each of the two ban menus.
    for (const char* kind : {"menuBanID", "menuBanIP"}) {
        auto* sub = menu->findChild<QMenu*>(QLatin1String(kind));
        QVERIFY(sub);
        // Separators are actions too in Qt, so they are left out of the count.
        int entries = 0;
        for (QAction* a : sub->actions())
            entries += a->isSeparator() ? 0 : 1;
        QCOMPARE(entries, 11);
    }

    // From the keyboard, each entry a player is acted on with has an Alt key of its own.
    QHash<QChar, QString> keys;
    for (QAction* a : menu->actions()) {
        // Leaves out what cannot be chosen by key here: separators, hidden, disabled or empty
        // entries, and the title line with the player's name.
        if (a->isSeparator() || !a->isVisible() || !a->isEnabled() || a->text().isEmpty() ||
            a->objectName() == QLatin1String("actionPlayerName"))
            continue;
        // The letter after the ampersand is the entry's key. It is compared in lower case, since
        // Alt keys do not tell the cases apart.
        const int amp = a->text().indexOf(QLatin1Char('&'));
        QVERIFY2(amp >= 0 && amp + 1 < a->text().size(), qPrintable(a->text()));
        const QChar key = a->text().at(amp + 1).toLower();
        QVERIFY2(!keys.contains(key), qPrintable(a->text() + QStringLiteral(" and ") + keys.value(key)));
        keys.insert(key, a->text());
    }
}

// The offered teams are given by their digits in menu order. In the last row team 5 joins the list
// just because another player is on it, although the game has no name for it.
void TestPlayersWindow::setTeamOffersTheGamesTeams_data()
{
    QTest::addColumn<QString>("game");
    QTest::addColumn<int>("otherTeam"); // the team another player is on
    QTest::addColumn<QString>("offered");
    QTest::newRow("two teams") << "" << 3 << "0 1 2 3";
    QTest::newRow("two teams, tf") << "tf" << 2 << "0 1 2 3";
    QTest::newRow("a player on a team the game does not name") << "" << 5 << "0 1 2 3 5";
}

void TestPlayersWindow::setTeamOffersTheGamesTeams()
{
    QFETCH(QString, game);
    QFETCH(int, otherTeam);
    QFETCH(QString, offered);
    qstrcpy(m_s->session.gameDir, qPrintable(game));
    m_s->session.selectGameTables();
    m_window->gameChanged();
    m_s->setPlayer(1, "Chosen", PlayersSession::steamIdOf(1), 2);
    m_s->setPlayer(2, "Other", PlayersSession::steamIdOf(2), otherTeam);
    m_window->updatePlayerList();

    QStringList shown;
    // Reads the entries while the menu is open for the pressed player. Hidden teams stay in the
    // menu as actions, so only the visible ones count, and the first character of each text is the
    // team's digit.
    answerNextModal<QMenu>([&shown](QMenu* menu) {
        for (QAction* a : menu->findChild<QMenu*>(QStringLiteral("menuSetTeam"))->actions()) {
            if (a->isVisible())
                shown << a->text().left(1);
        }
        menu->close();
    });
    const QRect cell = table()->visualItemRect(table()->item(rowOf(1), PlayerTableWriter::kFrags));
    QTest::mousePress(table()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseRelease(table()->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(shown.join(QLatin1Char(' ')), offered);
}

void TestPlayersWindow::reloginWhileAMenuDialogIsOpen()
{
    m_s->setPlayer(0, "Target", PlayersSession::steamIdOf(5));
    m_window->updatePlayerList();
    // A QPointer becomes null when the menu is deleted, which is what would happen if the change
    // of game rebuilt the menu while it was still running.
    QPointer<QMenu> running = m_window->playerMenu()->menu();
    bool menuLivedThroughTheDialog = false;
    // The ban duration dialog runs inside the menu's exec(); the re-login's game change comes meanwhile.
    answerNextModal<QInputDialog>([this, running, &menuLivedThroughTheDialog](QInputDialog* d) {
        // Repeats what a new login does in the middle of the dialog: the players are gone, the
        // game is another one, and the window is told. The duration is then confirmed all the
        // same, so only the check of the player can stop the ban.
        m_s->session.reset();
        qstrcpy(m_s->session.gameDir, "tf");
        m_s->session.selectGameTables();
        m_window->gameChanged();
        // The old menu has to stay in place for now, because its exec() is still on the call stack
        // below this dialog.
        menuLivedThroughTheDialog = !running.isNull() && m_window->playerMenu()->menu() == running;
        d->setIntValue(5);
        d->accept();
    });
    pressRow(0, QStringLiteral("actionBanID_Custom"));
    QVERIFY(menuLivedThroughTheDialog);
    // The player of that slot left with the old session: nobody is banned in their place.
    QCOMPARE(m_channel.sent.size(), 0);
    // The new game's entries are there once the menu has closed.
    QMenu* menu = m_window->playerMenu()->menu();
    QVERIFY(!m_window->playerMenu()->isRunning());
    QVERIFY(menu->findChild<QAction*>(QStringLiteral("actionTF2Backpack")));
    QCOMPARE(menu->findChild<QAction*>(QStringLiteral("actionSetTeam_2"))->text(), QStringLiteral("2 (Red)"));
}

// The player sits in slot 11, so messages and reports speak of 12. The value column means minutes
// for a ban and the team number for a move: 1440 minutes are 24 hours, reported as 1 day. For
// teams the report is given only up to the name, as the test compares just the beginning.
void TestPlayersWindow::actionsSendTheirMessage_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("banType");
    QTest::addColumn<int>("value"); // ban minutes or team
    QTest::addColumn<QString>("report");
    QTest::newRow("kick") << "actionKick" << int(CLC_KickPlayer::kType) << 0 << 0
                          << "Kicked Target (slot 12)";
    QTest::newRow("gag") << "actionGag" << int(CLC_GagPlayer::kType) << 0 << 0 << "Gagged Target (slot 12)";
    QTest::newRow("ban by ID, 5 minutes") << "actionBanID_5" << int(CLC_BanPlayer::kType) << 0 << 5
                                          << "Banned Target (slot 12) by SteamID for 5 minutes";
    QTest::newRow("ban by IP, 24 hours") << "actionBanIP_1440" << int(CLC_BanPlayer::kType) << 1 << 1440
                                         << "Banned Target (slot 12) by address for 1 day";
    QTest::newRow("team 3") << "actionSetTeam_3" << int(CLC_SetPlayerTeam::kType) << 0 << 3
                            << "Moved Target (slot 12) to team ";
    QTest::newRow("team 0") << "actionSetTeam_0" << int(CLC_SetPlayerTeam::kType) << 0 << 0
                            << "Moved Target (slot 12) to team ";
}

void TestPlayersWindow::actionsSendTheirMessage()
{
    QFETCH(QString, entry);
    QFETCH(int, type);
    QFETCH(int, banType);
    QFETCH(int, value);
    QFETCH(QString, report);
    globalSettings->confirmKick = false; // the question has a test of its own
    m_s->setPlayer(11, "Target", PlayersSession::steamIdOf(5));
    m_window->updatePlayerList();
    // Listens before the entry is chosen, since the report comes while the menu is still being
    // answered.
    QSignalSpy reported(m_window->actions(), &PlayerActions::actionReported);
    pressRow(11, entry);
    QCOMPARE(reported.size(), 1);
    QVERIFY2(reported[0][0].toString().startsWith(report), qPrintable(reported[0][0].toString()));

    // Each message type is read back into its own class, so a message of another type fails in
    // only().
    switch (type) {
    case CLC_KickPlayer::kType: {
        CLC_KickPlayer m;
        QVERIFY(m_channel.only(&m));
        QCOMPARE(m.userId, 12);
        break;
    }
    case CLC_GagPlayer::kType: {
        CLC_GagPlayer m;
        QVERIFY(m_channel.only(&m));
        QCOMPARE(m.userId, 12);
        // Shown at once, before the server's next update.
        QVERIFY(m_s->session.players[11].gagged);
        QVERIFY(table()->item(rowOf(11), PlayerTableWriter::kName)->font().strikeOut());
        break;
    }
    case CLC_BanPlayer::kType: {
        CLC_BanPlayer m;
        QVERIFY(m_channel.only(&m));
        QCOMPARE(m.userId, 12);
        QCOMPARE(int(m.banType), banType);
        QCOMPARE(m.duration, value);
        QCOMPARE(m.reason[0], '\0'); // the server takes no reason: none was asked
        break;
    }
    case CLC_SetPlayerTeam::kType: {
        CLC_SetPlayerTeam m;
        QVERIFY(m_channel.only(&m));
        QCOMPARE(m.userId, 12);
        QCOMPARE(int(m.team), value);
        break;
    }
    }
}

// Follows the longest way through the ban dialogs: a custom duration, then the reason, then the
// message. Both dialogs appear only because the server is said to accept reasons.
void TestPlayersWindow::customBanDurationAndReason()
{
    m_s->session.acceptsBanReason = true;
    m_s->setPlayer(0, "Target", PlayersSession::steamIdOf(5));
    m_window->updatePlayerList();

    // The custom duration starts at an hour with Cancel as the default; zero is a permanent ban, and the
    // reason's question says who and for how long.
    int startValue = -1;
    bool cancelIsDefault = false;
    QString durationLabel, reasonLabel;
    answerNextModal<QInputDialog>([&](QInputDialog* d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Enter ban duration."));
        startValue = d->intValue();
        durationLabel = d->labelText();
        auto* buttons = d->findChild<QDialogButtonBox*>();
        // Checks both buttons, so that Return pressed by accident cancels the ban and does not
        // confirm a duration nobody chose.
        cancelIsDefault = buttons && buttons->button(QDialogButtonBox::Cancel)->isDefault() &&
                          !buttons->button(QDialogButtonBox::Ok)->isDefault();
        d->setIntValue(0);
        // Registered from inside the first dialog and before it is accepted, because the question
        // for the reason follows as soon as the duration is confirmed.
        answerNextModal<QInputDialog>([&](QInputDialog* reason) {
            reasonLabel = reason->labelText();
            reason->setTextValue(QStringLiteral("wallhack"));
            reason->accept();
        });
        d->accept();
    });
    pressRow(0, QStringLiteral("actionBanIP_Custom"));
    QCOMPARE(startValue, 60);
    QVERIFY(cancelIsDefault);
    QVERIFY2(durationLabel.contains(QLatin1String("Target")), qPrintable(durationLabel));
    QCOMPARE(reasonLabel, QStringLiteral("Ban Target by address permanently.\nBan reason:"));
    CLC_BanPlayer ban;
    QVERIFY(m_channel.only(&ban));
    // Zero minutes stand for a permanent ban, and the reason dialog has to say so in words before
    // anything is sent.
    QCOMPARE(ban.duration, 0);
    QCOMPARE(int(ban.banType), 1);
    QCOMPARE(QByteArray(ban.reason), QByteArray("wallhack"));

    // Cancelling either dialog sends nothing.
    m_channel.sent.clear();
    // The first refusal meets the question for the duration, the second the one for the reason, as
    // a fixed ban asks for nothing else.
    answerNextModal<QInputDialog>([](QInputDialog* d) { d->reject(); });
    pressRow(0, QStringLiteral("actionBanID_Custom"));
    answerNextModal<QInputDialog>([](QInputDialog* d) { d->reject(); });
    pressRow(0, QStringLiteral("actionBanID_60"));
    QTest::qWait(20);
    QCOMPARE(m_channel.sent.size(), 0);
}

// Goes through the question's three outcomes in turn: No, then Yes with the box ticked, then no
// question at all because of that tick. Each part builds on the setting the one before it left
// behind.
void TestPlayersWindow::kickAsksUnlessToldNot()
{
    globalSettings->confirmKick = true;
    m_s->setPlayer(4, "Alice", PlayersSession::steamIdOf(9));
    m_window->updatePlayerList();
    const auto kickAnswering = [this](QMessageBox::StandardButton button, bool dontAsk) {
        // Shared with the answer, which is stored elsewhere and may run or be dropped after this
        // helper has returned. A plain local captured by reference would be gone by then.
        auto question = std::make_shared<QString>();
        answerNextModal<QMessageBox>([=](QMessageBox* box) {
            *question = box->text();
            if (dontAsk)
                box->checkBox()->setChecked(true);
            box->button(button)->click();
        });
        pressRow(4, QStringLiteral("actionKick"));
        QTest::qWait(20);
        return *question;
    };

    // No sends nothing; the question names the player and defaults to No.
    QCOMPARE(kickAnswering(QMessageBox::No, false), QStringLiteral("Kick Alice?"));
    QCOMPARE(m_channel.sent.size(), 0);
    QVERIFY(globalSettings->confirmKick);
    // Yes with "Don't ask again": sent, and the setting remembers.
    QCOMPARE(kickAnswering(QMessageBox::Yes, true), QStringLiteral("Kick Alice?"));
    CLC_KickPlayer kick;
    QVERIFY(m_channel.only(&kick));
    QVERIFY(!globalSettings->confirmKick);
    // Read through a QSettings object of its own, so it sees what was stored and not just the
    // value in memory.
    QCOMPARE(QSettings(QLatin1String(ConsoleSettings::kOrganization), QLatin1String(ConsoleSettings::kApplication))
                 .value(QStringLiteral("settings/confirmKick"))
                 .toInt(),
             0); // kept at once, not only at exit
    // Removed again, since init() loads the stored settings and the next test would otherwise
    // start with the question switched off.
    QSettings(QLatin1String(ConsoleSettings::kOrganization), QLatin1String(ConsoleSettings::kApplication))
        .remove(QStringLiteral("settings/confirmKick"));
    // From now on Kick acts at once.
    m_channel.sent.clear();
    // Waits at most 300 ms for a question that must not come. The 400 ms below outlast that limit,
    // so the answer is no longer waiting when the next test opens a box.
    const auto asked = answerNextModal<QMessageBox>([](QMessageBox* box) { box->reject(); }, 300);
    pressRow(4, QStringLiteral("actionKick"));
    QTest::qWait(400);
    QVERIFY(!*asked);
    QVERIFY(m_channel.only(&kick));
}

// One row for each form a player can be copied in. All of them describe the same player, in slot 6
// with account 5.
void TestPlayersWindow::copyEntries_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("copied");
    // SteamID 5 is account 5: Y = 1, Z = 2.
    QTest::newRow("name") << "actionCopyName" << QStringLiteral("J\u00f6rg");
    QTest::newRow("SteamID [U:1:…]") << "actionCopySteamId3" << "[U:1:5]";
    QTest::newRow("SteamID STEAM_0:…") << "actionCopySteamId" << "STEAM_0:1:2";
    QTest::newRow("address") << "actionCopyAddress" << "127.0.0.1";
}

void TestPlayersWindow::copyEntries()
{
    QFETCH(QString, entry);
    QFETCH(QString, copied);
    m_s->setPlayer(6, "J\xc3\xb6rg", PlayersSession::steamIdOf(5));
    m_window->updatePlayerList();
    // Emptied first, so that text left by another row cannot pass for this one's.
    QGuiApplication::clipboard()->clear();
    pressRow(6, entry);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    // Copying is a matter for the console alone: the server must not hear of it.
    QVERIFY(m_channel.sent.isEmpty());
}

void TestPlayersWindow::banReasonCutAtACharacter()
{
    m_s->session.acceptsBanReason = true;
    m_s->setPlayer(0, "Target", PlayersSession::steamIdOf(5));
    m_window->updatePlayerList();
    // 300 bytes of two-byte characters: 255 bytes would end inside the 128th.
    const QString reason(150, QChar(0x00e9));
    answerNextModal<QInputDialog>([reason](QInputDialog* d) {
        d->setTextValue(reason);
        d->accept();
    });
    pressRow(0, QStringLiteral("actionBanID_30"));
    CLC_BanPlayer ban;
    QVERIFY(m_channel.only(&ban));
    // Built from the field as a zero-terminated string, so its size is the length of the text and
    // not of the field.
    const QByteArray sent(ban.reason);
    // 127 whole characters of two bytes each give 254; the one byte left over stays unused.
    QCOMPARE(sent.size(), 254);
    // Half a character would turn into a replacement character when decoded and come back as
    // different bytes, so the round trip reveals it.
    QCOMPARE(QString::fromUtf8(sent).toUtf8(), sent); // valid UTF-8 all through
    QCOMPARE(QString::fromUtf8(sent), reason.left(127));
}

// Covers the two moments at which a player can be lost: while the menu is open, and while a dialog
// asks for more. In both the choice was made for a certain person, not for whoever has the slot
// now.
void TestPlayersWindow::playerGoneSendsNothing()
{
    m_s->session.acceptsBanReason = true;
    m_s->setPlayer(5, "Leaver", PlayersSession::steamIdOf(5));
    m_window->updatePlayerList();

    // Gone between the press and the choice: no dialog, nothing sent.
    answerNextModal<QMenu>([this](QMenu* menu) {
        // Empties the slot under the open menu. The entries are then triggered by hand, as if they
        // had been clicked just too late.
        m_s->session.clearPlayer(5);
        menu->close();
        menu->findChild<QAction*>(QStringLiteral("actionBanID_Custom"))->trigger();
        menu->findChild<QAction*>(QStringLiteral("actionKick"))->trigger();
    });
    QTest::mousePress(table()->viewport(), Qt::LeftButton, {},
                      table()->visualItemRect(table()->item(0, 0)).center());
    QVERIFY(!QApplication::activeModalWidget());

    // Another player took the slot while the reason was asked for: they are not banned in the leaver's place.
    m_s->setPlayer(5, "Leaver", PlayersSession::steamIdOf(5));
    m_window->updatePlayerList();
    answerNextModal<QInputDialog>([this](QInputDialog* d) {
        // The slot is in use again when the dialog is confirmed, but with account 6 in place of 5.
        // A check that looked only at whether the slot is taken would ban the newcomer.
        m_s->session.clearPlayer(5);
        m_s->setPlayer(5, "Newcomer", PlayersSession::steamIdOf(6));
        d->accept();
    });
    pressRow(5, QStringLiteral("actionBanID_5"));
    QCOMPARE(m_channel.sent.size(), 0);
}

// The mark a gag sets at once depends on the message having gone out. If the channel refuses it,
// neither the session nor the name cell may change, or the table would show a gag the server knows
// nothing of.
void TestPlayersWindow::gagWithoutConnectionLeavesTheMark()
{
    m_channel.connected = false;
    m_s->setPlayer(2, "Loud", PlayersSession::steamIdOf(5));
    m_window->updatePlayerList();
    pressRow(2, QStringLiteral("actionGag"));
    QCOMPARE(m_channel.refused, 1); // the channel was asked, and says why in the status log
    QVERIFY(!m_s->session.players[2].gagged);
    QVERIFY(!table()->item(0, PlayerTableWriter::kName)->font().strikeOut());
}

void TestPlayersWindow::keyboardOpensTheMenu()
{
    globalSettings->confirmKick = false;
    m_window->show();
    m_s->setPlayer(2, "First", PlayersSession::steamIdOf(5));
    m_s->setPlayer(8, "Second", PlayersSession::steamIdOf(6));
    m_window->updatePlayerList();
    table()->setFocus();
    // The second of two rows is selected, so a menu that simply opened for the first row would
    // show the wrong name.
    table()->selectRow(rowOf(8));

    // The menu key, and Shift+F10.
    for (int way = 0; way < 2; ++way) {
        // Each round has to find its own single message, so the one from the round before is
        // dropped.
        m_channel.sent.clear();
        QString title;
        // Takes the name from the title line, then triggers Kick from the closed menu to prove
        // that the action belongs to the same player. No question comes in between, as confirmKick
        // is off.
        answerNextModal<QMenu>([&title](QMenu* menu) {
            title = menu->findChild<QAction*>(QStringLiteral("actionPlayerName"))->text();
            menu->close();
            menu->findChild<QAction*>(QStringLiteral("actionKick"))->trigger();
        });
        if (way == 0) {
            // The point lies in the corner above the selected row. With the keyboard as its
            // reason, the event has to open the menu for the selection and not for what is under
            // the point.
            QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(1, 1));
            QApplication::sendEvent(table(), &event);
        } else {
            QTest::keyClick(table(), Qt::Key_F10, Qt::ShiftModifier);
        }
        QCOMPARE(title, QStringLiteral("Second"));
        CLC_KickPlayer kick;
        QVERIFY(m_channel.only(&kick));
        // Slot 8 goes out as userId 9.
        QCOMPARE(kick.userId, 9);
    }
}

// Slots 2, 4 and 6 are in the table. If the selected player leaves, nothing may be selected
// afterwards; if another one leaves, slot 4 stays selected although its row number may change.
void TestPlayersWindow::aPlayerLeavingNeverMovesTheSelection_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("leaving");
    QTest::addColumn<int>("selectedAfter"); // -1: nothing
    QTest::newRow("the selected player, in the middle") << 4 << 4 << -1;
    QTest::newRow("the selected player, in the last row") << 6 << 6 << -1;
    QTest::newRow("a player above") << 4 << 2 << 4;
    QTest::newRow("a player below") << 4 << 6 << 4;
}

void TestPlayersWindow::aPlayerLeavingNeverMovesTheSelection()
{
    QFETCH(int, selected);
    QFETCH(int, leaving);
    QFETCH(int, selectedAfter);
    m_window->show();
    for (int slot : {2, 4, 6})
        m_s->setPlayer(slot, "Player", PlayersSession::steamIdOf(slot));
    m_window->updatePlayerList();
    table()->setFocus();
    table()->selectRow(rowOf(selected));

    // Gone as after a kick or a ban: the server's disconnect clears the slot.
    m_s->session.clearPlayer(leaving);
    m_window->updatePlayerList();
    const QList<QTableWidgetItem*> items = table()->selectedItems();
    QCOMPARE(items.isEmpty() ? -1 : m_window->slotOfRow(items.first()->row()), selectedAfter);
    // The current row is checked as well, because Qt moves it to a neighbour when its row is
    // removed. The next key press would then act on a player nobody picked.
    QCOMPARE(table()->currentRow() < 0 ? -1 : m_window->slotOfRow(table()->currentRow()), selectedAfter);
    // The Menu key opens the menu of the player still selected, or none.
    bool opened = false;
    answerNextModal<QMenu>(
        [&opened](QMenu* menu) {
            opened = true;
            menu->close();
        },
        300);
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(1, 1));
    QApplication::sendEvent(table(), &event);
    // If no menu is expected, this outlasts the 300 ms of the waiting answer, which could
    // otherwise catch a menu of a later test. If one is expected, it has already been closed when
    // sendEvent() returns.
    QTest::qWait(selectedAfter < 0 ? 350 : 0);
    QCOMPARE(opened, selectedAfter >= 0);
}

void TestPlayersWindow::webPages()
{
    QSettings store{QLatin1String(ConsoleSettings::kOrganization),
                    QLatin1String(ConsoleSettings::kApplication)};
    // Starts from an empty group of settings, so the first addresses are built from the built-in
    // hosts.
    store.remove(QStringLiteral("settings"));
    qstrcpy(m_s->session.gameDir, "tf");
    m_s->session.selectGameTables();
    m_window->gameChanged();
    m_s->setPlayer(0, "Someone", PlayersSession::steamIdOf(7));
    m_window->updatePlayerList();
    const QString id = QString::number(PlayersSession::steamIdOf(7));

    pressRow(0, QStringLiteral("actionSteamCommunityProfile"));
    pressRow(0, QStringLiteral("actionTF2Backpack"));
    // Not looked up yet: nothing happens.
    pressRow(0, QStringLiteral("actionStatsPage"));
    // From here the session has a stats page. The same entry that did nothing before now opens the
    // search there, with the legacy SteamID: account 7 is 2 * 3 + 1, hence STEAM_0:1:3.
    m_s->session.hasStats = true;
    m_s->session.statsAddress = QStringLiteral("stats.example.net");
    pressRow(0, QStringLiteral("actionStatsPage"));
    QCOMPARE(m_urls.urls,
             QList<QUrl>({QUrl("https://steamcommunity.com/profiles/" + id),
                          QUrl("https://backpack.tf/profiles/" + id),
                          QUrl("https://stats.example.net/search?q=STEAM_0:1:3&si=uniqueid&rc=all")}));

    // The hosts are settings; a host that is no web address opens nothing.
    m_urls.urls.clear();
    // This host brings a port, a path and a slash at the end. The path has to be kept, and the
    // slash must not be doubled in the finished address.
    store.setValue(QStringLiteral("settings/steamCommunityHost"), QStringLiteral("http://127.0.0.1:9/base/"));
    // Has a scheme but is no web address, so the backpack entry must open nothing; the list below
    // holds the profile page alone.
    store.setValue(QStringLiteral("settings/backpackHost"), QStringLiteral("javascript:alert(1)"));
    store.sync();
    pressRow(0, QStringLiteral("actionSteamCommunityProfile"));
    pressRow(0, QStringLiteral("actionTF2Backpack"));
    QCOMPARE(m_urls.urls, QList<QUrl>({QUrl("http://127.0.0.1:9/base/profiles/" + id)}));

    // The lookup's state explains a missing stats page.
    m_s->session.hasStats = false;
    // The first round is a lookup still under way, the second a finished one without a result.
    // Each has a message of its own, so that waiting can be told from a definite no.
    for (bool done : {false, true}) {
        m_s->session.statsLookupStarted = !done;
        m_s->session.statsLookupDone = done;
        auto box = answerNextMessageBox();
        pressRow(0, QStringLiteral("actionStatsPage"));
        // The box may come up after the menu has closed, so it is waited for and not expected at
        // once.
        QTRY_VERIFY_WITH_TIMEOUT(box->seen, 5000);
        QCOMPARE(box->title, QStringLiteral("Player Stats"));
        QCOMPARE(box->text, done ? QStringLiteral("This server doesn't have gameME stats.")
                                 : QStringLiteral("Still checking to see if this server has gameME stats."));
    }
    // Takes the changed hosts out of the store again before other tests load it.
    store.remove(QStringLiteral("settings"));
}

void TestPlayersWindow::adminsTable()
{
    SessionState& s = m_s->session;
    AdminsWindow admins(&m_channel, s);
    QCOMPARE(admins.table()->rowCount(), 0);
    const char* names[3] = {"root", "Zo\xc3\xab", "moderator"};
    // The admins are put into slots 7, 0 and 3 in that order, so the expected 0, 3, 7 proves the
    // sorting by slot number.
    const int used[3] = {7, 0, 3};
    for (int i = 0; i < 3; ++i) {
        s.admins[used[i]].inUse = true;
        qstrcpy(s.admins[used[i]].name, names[i]);
        qstrcpy(s.admins[used[i]].status, "In game");
    }
    admins.updateAdminList();
    auto column = [&admins](int c) {
        QStringList texts;
        for (int row = 0; row < admins.table()->rowCount(); ++row)
            texts << admins.table()->item(row, c)->text();
        return texts;
    };
    QCOMPARE(column(0), QStringList({"0", "3", "7"}));
    QCOMPARE(column(1), QStringList({"Zo\u00eb", "moderator", "root"}));

    // The user's sort stays; a leaving admin takes one row away.
    admins.table()->sortByColumn(1, Qt::DescendingOrder);
    s.admins[3].inUse = false;
    admins.updateAdminList();
    QCOMPARE(column(1), QStringList({"root", "Zo\u00eb"}));
    QCOMPARE(admins.table()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);

    // A window wider than the columns leaves no empty strip beside them: the status takes the room.
    admins.resize(600, 200);
    admins.show();
    // The columns get their final widths when the window is laid out on screen, so measuring has
    // to wait until it is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&admins));
    QHeaderView* header = admins.table()->horizontalHeader();
    // The header's length is the sum of its column widths. If it equals the width of the viewport
    // there is neither a gap nor a need to scroll sideways.
    QCOMPARE(header->length(), admins.table()->viewport()->width());
}

QTEST_MAIN(TestPlayersWindow)
#include "tst_playerswindow.moc"
