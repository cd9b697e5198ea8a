/*
 * Starts a simulator process for each test, logs a complete console in to it and works the player
 * menu with the mouse. simulatorArgs() picks the game by its seed and names the file in which the
 * simulator records what it receives, open() brings the console up to a filled table, and choose()
 * picks a menu entry. An action is then followed along its whole way: the message in the record,
 * the change in the session state, and the table or status bar that shows it. Tests read the
 * record through received(), so simulatorArgs() must have been called first.
 */
#include "clc_kickplayer.h"
#include "boundedtextview.h"
#include "chatline.h"
#include "consolesettings.h"
#include "globalsettings.h"
#include "isolatedsettings.h"
#include "playerstestsupport.h"
#include "playerswindow.h"
#include "playertablewriter.h"
#include "simconsole.h"
#include "statuswindow.h"
#include "svc_authcomplete.h"
#include "teamcatalogue.h"
#include "vtrresources.h"

#include <QAction>
#include <QFile>
#include <QInputDialog>
#include <QJsonObject>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

// The players window against the simulated server over TLS: what it shows is the simulator's game, and what
// its menu does reaches the simulator and comes back.
class TestPlayersSim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void rowsAreTheSimulatorsPlayers();
    void actionsReachTheSimulatorAndComeBack();
    void playerGoneBeforeTheChoiceSendsNothing();

private:
    // The simulator's arguments: 20 players, no voice, the game of `seed`, a record of what it receives.
    QStringList simulatorArgs(const char* record, int seed);
    // Logs in, opens Players and waits for its rows.
    bool open(SimulatorProcess& sim, SimConsole& c);
    // The messages of that name the simulator has received so far, as their fields.
    QList<QJsonObject> received(const QString& name) const;
    static int rowOf(PlayersWindow* w, int slot);
    // Presses the slot's row and picks `entry` from the menu.
    static void choose(PlayersWindow* w, int slot, const QString& entry);
    // A slot in use with a fighting team, other than those in `not`.
    static int someSlot(const SessionState& s, QList<int> notThese = {});

    IsolatedSettings m_settings;
    QTemporaryDir m_dir;
    // The record of the test now running. simulatorArgs() sets it and received() reads it, so a
    // second simulator in one test would take the place of the first.
    QString m_record;
};

void TestPlayersSim::initTestCase()
{
    QVERIFY(m_settings.isValid());
    QVERIFY(m_dir.isValid());
    vtrInitResources();
    QSettings{QLatin1String(ConsoleSettings::kOrganization), QLatin1String(ConsoleSettings::kApplication)}
        .setValue(QStringLiteral("settings/statsServiceHost"), QStringLiteral("none:"));
    // Nor to the profile site, should a tooltip open.
    QSettings{QLatin1String(ConsoleSettings::kOrganization), QLatin1String(ConsoleSettings::kApplication)}
        .setValue(QStringLiteral("settings/steamCommunityHost"), QStringLiteral("none:"));
    // The console reads its options through this global pointer, so it has to exist before any
    // window is built. cleanupTestCase() deletes it and sets it back to null.
    globalSettings = new GlobalSettings;
}

void TestPlayersSim::cleanupTestCase()
{
    delete globalSettings;
    globalSettings = nullptr;
}

// Each test passes a file name of its own, so its message counts start at zero. The seed fixes the
// game, which keeps the players the same from run to run.
QStringList TestPlayersSim::simulatorArgs(const char* record, int seed)
{
    m_record = m_dir.filePath(QLatin1String(record));
    return {"--players", "20",       "--seed", QString::number(seed), "--voice", "off",
            "--quiet",   "--record", m_record};
}

// False as soon as a step fails, so the callers need only one check. The players window must sit
// in a subwindow of the main window. Ten rows of the twenty players are enough to go on; a test
// that needs the full table waits for another update itself.
bool TestPlayersSim::open(SimulatorProcess& sim, SimConsole& c)
{
    if (!c.logIn(sim))
        return false;
    c.window->findChild<QAction*>(QStringLiteral("actionPlayers"))->trigger();
    PlayersWindow* w = c.window->playersWindow();
    if (!w || !qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        return false;
    return QTest::qWaitFor([&] { return w->table()->rowCount() >= 10; }, 10000);
}

QList<QJsonObject> TestPlayersSim::received(const QString& name) const
{
    return SimulatorProcess::recordedMessages(m_record, name);
}

// The row of a slot changes with sorting and with players coming and going, so ask again after
// each wait and do not keep the number.
int TestPlayersSim::rowOf(PlayersWindow* w, int slot)
{
    for (int row = 0; row < w->table()->rowCount(); ++row)
        if (w->slotOfRow(row) == slot)
            return row;
    return -1;
}

// The pick is set up before the press, because the press opens the menu and returns only once it
// has closed. The slot must have a row, as its cell gives the place to press.
void TestPlayersSim::choose(PlayersWindow* w, int slot, const QString& entry)
{
    QTableWidget* table = w->table();
    chooseNext(entry);
    const QRect cell = table->visualItemRect(table->item(rowOf(w, slot), PlayerTableWriter::kFrags));
    QTest::mousePress(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, cell.center());
}

// Returns the lowest slot that fits, or -1. Teams 0 and 1 are left out, and the list names the
// players a test has already acted on, whose slots may be empty or taken by somebody new.
int TestPlayersSim::someSlot(const SessionState& s, QList<int> notThese)
{
    for (int slot = 0; slot < SessionState::MAX_PLAYERS; ++slot)
        if (s.players[slot].inUse && s.players[slot].team >= 2 && !notThese.contains(slot))
            return slot;
    return -1;
}

void TestPlayersSim::rowsAreTheSimulatorsPlayers()
{
    SimulatorProcess sim(simulatorArgs("rows.jsonl", 11));
    SimConsole c;
    QVERIFY(open(sim, c));
    PlayersWindow* w = c.window->playersWindow();
    // One more update so that every row has been written from a complete picture.
    QSignalSpy updates(c.window.get(), &MainWindow::playerDataUpdated);
    QVERIFY(updates.wait(10000));

    const SessionState& s = c.state;
    QTableWidget* table = w->table();
    QCOMPARE(table->rowCount(), s.countPlayers());
    QCOMPARE(w->windowTitle(), QStringLiteral("Players: %1/%2").arg(s.countPlayers()).arg(s.maxPlayers));
    // Set once any name has a character above 0xff, beyond Latin-1. The game of this seed must
    // contain such a name, or the comparison of names would prove nothing about their encoding.
    bool nonLatin = false;
    for (int row = 0; row < table->rowCount(); ++row) {
        const int slot = w->slotOfRow(row);
        QVERIFY(slot >= 0 && s.players[slot].inUse);
        QCOMPARE(table->item(row, PlayerTableWriter::kName)->text(), s.playerNames[slot]);
        QCOMPARE(table->item(row, PlayerTableWriter::kTeam)->text(),
                 s.tables->displayTeamName(s.players[slot].team));
        QCOMPARE(table->item(row, PlayerTableWriter::kSteamId)->text(),
                 QString::fromLatin1(s.players[slot].steamId3Text));
        for (QChar ch : s.playerNames[slot])
            nonLatin |= ch.unicode() > 0xff;
    }
    QVERIFY(nonLatin);
    c.connection.abortConnection();
}

void TestPlayersSim::actionsReachTheSimulatorAndComeBack()
{
    SimulatorProcess sim(simulatorArgs("actions.jsonl", 12));
    SimConsole c;
    QVERIFY(open(sim, c));
    PlayersWindow* w = c.window->playersWindow();
    const SessionState& s = c.state;

    // Kick, after its question: the player leaves the table, and the status bar says what was done.
    const int kicked = someSlot(s);
    QVERIFY(kicked >= 0);
    // ID and name are copied before the kick, because the slot may be empty or belong to somebody
    // else by the time they are compared.
    const uint64_t kickedId = s.players[kicked].steamId;
    const QString kickedName = chat::oneLine(s.playerNames[kicked]);
    answerNextModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    choose(w, kicked, QStringLiteral("actionKick"));
    QTRY_COMPARE_WITH_TIMEOUT(received(QStringLiteral("clc_kickplayer")).size(), 1, 5000);
    // Messages to the server number the players from 1, so slot 0 goes out as userId 1.
    QCOMPARE(received(QStringLiteral("clc_kickplayer"))[0].value(QStringLiteral("userId")).toInt(),
             kicked + 1);
    // An empty slot and a slot with another SteamID both mean that the player is gone. Waiting
    // only for an empty slot would fail if a newcomer took it first.
    QTRY_VERIFY_WITH_TIMEOUT(!s.players[kicked].inUse || s.players[kicked].steamId != kickedId, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(rowOf(w, kicked) < 0 || s.players[kicked].steamId != kickedId, 5000);
    QStatusBar* bar = c.window->statusBar();
    QCOMPARE(bar->currentMessage(), QStringLiteral("Kicked %1 (slot %2)").arg(kickedName).arg(kicked + 1));
    BoundedTextView* log = c.window->statusWindow()->log();
    // The log view holds lines back until it is flushed; without this the sentence from the status
    // bar might not be in its text yet.
    log->flush();
    QVERIFY(log->toPlainText().contains(bar->currentMessage()));

    // Ban by ID with a reason: asked for, sent, the player gone.
    const int banned = someSlot(s, {kicked});
    const uint64_t bannedId = s.players[banned].steamId;
    answerNextModal<QInputDialog>([](QInputDialog* d) {
        // The reason contains a letter outside ASCII, so it also shows that the text survives the
        // way through the message and the record.
        d->setTextValue(QStringLiteral("aimbot \u00e0 la carte"));
        d->accept();
    });
    choose(w, banned, QStringLiteral("actionBanID_60"));
    QTRY_COMPARE_WITH_TIMEOUT(received(QStringLiteral("clc_banplayer")).size(), 1, 5000);
    const QJsonObject ban = received(QStringLiteral("clc_banplayer"))[0];
    QCOMPARE(ban.value(QStringLiteral("userId")).toInt(), banned + 1);
    // Type 0 is a ban by SteamID. The 60 is the number of minutes from the entry's name.
    QCOMPARE(ban.value(QStringLiteral("banType")).toInt(), 0);
    QCOMPARE(ban.value(QStringLiteral("duration")).toInt(), 60);
    QCOMPARE(ban.value(QStringLiteral("reason")).toString(), QStringLiteral("aimbot \u00e0 la carte"));
    QTRY_VERIFY_WITH_TIMEOUT(!s.players[banned].inUse || s.players[banned].steamId != bannedId, 5000);
    QVERIFY2(bar->currentMessage().startsWith(QLatin1String("Banned ")), qPrintable(bar->currentMessage()));

    // Gag: struck out, and the server's own update keeps it so.
    const int gagged = someSlot(s, {kicked, banned});
    choose(w, gagged, QStringLiteral("actionGag"));
    QTRY_COMPARE_WITH_TIMEOUT(received(QStringLiteral("clc_gagplayer")).size(), 1, 5000);
    QCOMPARE(received(QStringLiteral("clc_gagplayer"))[0].value(QStringLiteral("userId")).toInt(),
             gagged + 1);
    // Created only after the gag is on record, so updates that came earlier do not count. The
    // console marks the player at once on its own, and only a later update shows that the server
    // agrees.
    QSignalSpy updates(c.window.get(), &MainWindow::playerDataUpdated);
    QVERIFY(updates.wait(5000));
    QVERIFY(s.players[gagged].gagged);
    QVERIFY(w->table()->item(rowOf(w, gagged), PlayerTableWriter::kName)->font().strikeOut());

    // Set team: the simulator moves the player, the table shows the new team.
    const int moved = someSlot(s, {kicked, banned, gagged});
    // Red and blue are swapped and everyone else goes to team 2, so the target is never the team
    // the player is on.
    const int team = s.players[moved].team == 2 ? 3 : 2;
    choose(w, moved, QStringLiteral("actionSetTeam_%1").arg(team));
    QTRY_COMPARE_WITH_TIMEOUT(received(QStringLiteral("clc_setplayerteam")).size(), 1, 5000);
    const QJsonObject move = received(QStringLiteral("clc_setplayerteam"))[0];
    QCOMPARE(move.value(QStringLiteral("userId")).toInt(), moved + 1);
    QCOMPARE(move.value(QStringLiteral("team")).toInt(), team);
    QTRY_COMPARE_WITH_TIMEOUT(w->table()->item(rowOf(w, moved), PlayerTableWriter::kTeam)->text(),
                              s.tables->displayTeamName(team), 5000);
    c.connection.abortConnection();
}

void TestPlayersSim::playerGoneBeforeTheChoiceSendsNothing()
{
    SimulatorProcess sim(simulatorArgs("stale.jsonl", 13));
    SimConsole c;
    QVERIFY(open(sim, c));
    PlayersWindow* w = c.window->playersWindow();
    SessionState& s = c.state;
    const int slot = someSlot(s);
    const uint64_t id = s.players[slot].steamId;

    // While the menu is open the player is kicked from elsewhere and the server says so.
    bool gone = false;
    // Runs inside the open menu. It sends the kick straight through the main window, past the
    // menu's own actions, and keeps the event loop going until the slot has changed hands or
    // emptied. Only then are three entries triggered, which must notice that the player they were
    // opened for is gone.
    answerNextModal<QMenu>([&](QMenu* menu) {
        CLC_KickPlayer kick;
        kick.userId = uint16_t(slot + 1);
        c.window->SendNetMessage(kick, false);
        gone = QTest::qWaitFor([&] { return !s.players[slot].inUse || s.players[slot].steamId != id; }, 5000);
        menu->close();
        menu->findChild<QAction*>(QStringLiteral("actionKick"))->trigger();
        menu->findChild<QAction*>(QStringLiteral("actionGag"))->trigger();
        menu->findChild<QAction*>(QStringLiteral("actionSetTeam_1"))->trigger();
    });
    QTableWidget* table = w->table();
    const QRect cell = table->visualItemRect(table->item(rowOf(w, slot), PlayerTableWriter::kFrags));
    // Returns after the menu has closed, so the lambda has finished by the check of its result.
    QTest::mousePress(table->viewport(), Qt::LeftButton, {}, cell.center());
    QVERIFY(gone);
    // Time for a message sent by mistake to reach the record; without the wait the counts of zero
    // could be read too early.
    QTest::qWait(300);
    QCOMPARE(received(QStringLiteral("clc_kickplayer")).size(), 1); // only the one from elsewhere
    QCOMPARE(received(QStringLiteral("clc_gagplayer")).size(), 0);
    QCOMPARE(received(QStringLiteral("clc_setplayerteam")).size(), 0);
    c.connection.abortConnection();
}

QTEST_MAIN(TestPlayersSim)
#include "tst_players_sim.moc"
