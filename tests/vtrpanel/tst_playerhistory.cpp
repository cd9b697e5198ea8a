// Player memory in the console, on a real SQLite store: the history window's search and record, notes by
// their author, the flag, and the marks the players table, its tooltip and its menu show.

#include "../support/modalanswer.h"
#include "actionjournal.h"
#include "isolatedsettings.h"
#include "playerhistorywindow.h"
#include "playerrecordview.h"
#include "playerstestsupport.h"
#include "playerswindow.h"
#include "playertablewriter.h"
#include "playertooltip.h"
#include "storebackend.h"
#include "vtrresources.h"

#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

namespace {

// Account 4711 is odd, so its legacy form ends in :1:2355, since 2 * 2355 + 1 = 4711. The SteamID
// row of the search data depends on this pair, so change both together.
const quint64 kRenamed = PlayersSession::steamIdOf(4711);
const quint64 kOther = PlayersSession::steamIdOf(4712);
const QString kServer = QStringLiteral("127.0.0.1:2375");

// Reads a column from top to bottom as the rows stand, so comparing the result checks their order
// as well as their text. Each cell of the column must already hold an item.
QStringList column(const QTableWidget* table, int c)
{
    QStringList texts;
    for (int r = 0; r < table->rowCount(); ++r)
        texts << table->item(r, c)->text();
    return texts;
}

} // namespace

// Each test, and each data row of a test, gets its own backend, store, session and journal from
// init(). The visits, the kick and the chat lines written there are the history that the expected
// numbers below count.
class TestPlayerHistory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void searchFindsOldNamesAndShowsTheRecord_data();
    void searchFindsOldNamesAndShowsTheRecord();
    void notesChangeOnlyByTheirAuthor();
    void flagAndNotesShowInThePlayersTable();

private:
    void seen(quint64 id, const QString& name, const QString& address, int daysAgo);
    bool searchFor(PlayerHistoryWindow& w, const QString& text, int expected);

    IsolatedSettings m_settings;
    // Kept beside the store it opened, because a test can call open() again to get a second store
    // on the same data and act as another console.
    std::unique_ptr<StoreBackend> m_backend;
    std::unique_ptr<PlayerStore> m_store;
    std::unique_ptr<PlayersSession> m_s;
    std::unique_ptr<ActionJournal> m_journal;
};

// When a check fails here Qt Test skips all the test functions, so no store or window is made on
// settings that are not isolated.
void TestPlayerHistory::initTestCase()
{
    QVERIFY(m_settings.isValid());
    vtrInitResources();
}

// Builds the history from the bottom up: backend, store, session, journal, then the records. The
// backend's error is checked before open(), so a failure is reported with its own text.
void TestPlayerHistory::init()
{
    m_backend = std::make_unique<StoreBackend>(QStringLiteral("sqlite"));
    QVERIFY2(m_backend->error().isEmpty(), qPrintable(m_backend->error()));
    m_store = m_backend->open();
    QVERIFY(m_store);
    m_s = std::make_unique<PlayersSession>();
    m_journal = std::make_unique<ActionJournal>(m_s->session, m_store.get());
    // The journal's admin is alice. The notes test depends on it: a note by alice can be edited in
    // the record view, one by bob cannot.
    m_journal->setServer(QStringLiteral("alice"), kServer);

    // The same SteamID is seen first under the old name, three days ago, and then under the new
    // one today. That makes Sir Loin the current name and Grünfink one that only the history
    // knows.
    seen(kRenamed, QStringLiteral("Grünfink"), QStringLiteral("203.0.113.7"), 3);
    seen(kRenamed, QStringLiteral("Sir Loin"), QStringLiteral("203.0.113.7"), 0);
    seen(kOther, QStringLiteral("Pickle Baron"), QStringLiteral("198.51.100.9"), 1);
    ActionRecord kick;
    kick.steamId = kRenamed;
    kick.playerName = QStringLiteral("Grünfink");
    kick.admin = QStringLiteral("bob");
    kick.server = kServer;
    kick.kind = QStringLiteral("kick");
    // recordAction() returns the handle of the new record, and the result is attached through it,
    // as when the server's answer comes in after the action.
    m_store->setActionResult(m_store->recordAction(kick), QStringLiteral("The player left the server."));
    // Just the first line contains "spy", so the chat search can be seen to narrow two lines down
    // to one.
    for (const char* text : {"report the spy at our spawn", "gg"}) {
        ChatRecord line;
        line.steamId = kRenamed;
        line.name = QStringLiteral("Grünfink");
        line.server = kServer;
        line.text = QString::fromUtf8(text);
        m_store->recordChat(line);
    }
    // Waits until the store has worked through the writes above. Without it a test could search a
    // history that is still being filled.
    QVERIFY(awaitBarrier(*m_store));
}

// Takes things down against their dependencies: the journal was built on the store and the
// session, so it goes first, and the store goes before the backend that opened it.
void TestPlayerHistory::cleanup()
{
    m_journal.reset();
    m_store.reset();
    m_backend.reset();
    m_s.reset();
}

// Writes one finished visit: a join the given number of days ago and a leave 600 seconds later.
// Two calls for the same player are two visits, which is what the tooltip's "Seen 2 times" counts.
void TestPlayerHistory::seen(quint64 id, const QString& name, const QString& address, int daysAgo)
{
    SeenPlayer p;
    p.steamId = id;
    p.name = name;
    p.address = address;
    p.server = kServer;
    p.serverName = QStringLiteral("Demo");
    p.game = QStringLiteral("tf");
    p.when = QDateTime::currentDateTimeUtc().addDays(-daysAgo);
    m_store->recordJoin(p);
    m_store->recordLeave(id, kServer, p.when.addSecs(600));
}

// Types into the search field without pressing Return and waits for the search to report. The spy
// exists before the first key, and the last report is the one compared, since typing may set off
// more than one search. A timeout gives false, just as a wrong count does.
bool TestPlayerHistory::searchFor(PlayerHistoryWindow& w, const QString& text, int expected)
{
    QSignalSpy searched(&w, &PlayerHistoryWindow::searched);
    QTest::keyClicks(w.searchField(), text);
    if (!searched.wait(5000))
        return false;
    return searched.last().at(0).toInt() == expected;
}

void TestPlayerHistory::searchFindsOldNamesAndShowsTheRecord_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("old name, no accent, other case") << "GRUNF";
    QTest::newRow("SteamID, legacy form") << "STEAM_0:1:2355";
    QTest::newRow("address prefix") << "203.0.113.";
}

void TestPlayerHistory::searchFindsOldNamesAndShowsTheRecord()
{
    QFETCH(QString, text);
    PlayerHistoryWindow w(m_journal.get(), m_store.get());
    w.show();
    QVERIFY(searchFor(w, text, 1));
    // The search may have hit the old name, but the result row shows the latest one.
    QCOMPARE(w.results()->item(0, 1)->text(), QStringLiteral("Sir Loin"));
    PlayerRecordView* record = w.record();
    QSignalSpy shown(record, &PlayerRecordView::recordShown);
    // Nothing was clicked: a single result has to open its record by itself.
    QTRY_COMPARE_WITH_TIMEOUT(record->steamId(), kRenamed, 5000);
    // The record is read from the store while the event loop runs, so both the chat lines and the
    // found mark are awaited before the other tables are compared.
    QTRY_VERIFY_WITH_TIMEOUT(record->chatTable()->rowCount() == 2 && record->record().found, 5000);
    const auto* names = record->findChild<QTableWidget*>(QStringLiteral("tblNames"));
    QCOMPARE(column(names, 0), (QStringList{QStringLiteral("Sir Loin"), QStringLiteral("Grünfink")}));
    QCOMPARE(record->actionsTable()->rowCount(), 1);
    QCOMPARE(record->actionsTable()->item(0, 1)->text(), QStringLiteral("bob"));
    QCOMPARE(record->actionsTable()->item(0, 5)->text(), QStringLiteral("The player left the server."));

    // The chat search narrows to the lines with every word.
    shown.clear();
    // The words take effect on Return here, unlike in the window's search field, where typing is
    // enough.
    QTest::keyClicks(record->chatWords(), QStringLiteral("spy"));
    QTest::keyClick(record->chatWords(), Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(record->chatTable()->rowCount(), 1, 5000);
    QCOMPARE(record->chatTable()->item(0, 3)->text(), QStringLiteral("report the spy at our spawn"));
}

// Walks one note of alice's through adding, editing and deleting beside a note of bob's that must
// stay as it is.
void TestPlayerHistory::notesChangeOnlyByTheirAuthor()
{
    m_store->addNote(kRenamed, QStringLiteral("bob"), QStringLiteral("bob's note"));
    PlayerHistoryWindow w(m_journal.get(), m_store.get());
    w.show();
    w.showPlayer(kRenamed);
    PlayerRecordView* record = w.record();
    QTableWidget* notes = record->notesTable();
    QTRY_COMPARE_WITH_TIMEOUT(notes->rowCount(), 1, 5000);
    auto* add = record->findChild<QPushButton*>(QStringLiteral("cmdAddNote"));
    auto* edit = record->findChild<QPushButton*>(QStringLiteral("cmdEditNote"));
    auto* remove = record->findChild<QPushButton*>(QStringLiteral("cmdDeleteNote"));

    // The answer is set up before the click, because a modal dialog runs its own event loop and
    // click() does not return until it is closed.
    answerNextModal<QInputDialog>([](QInputDialog* d) {
        d->setTextValue(QStringLiteral("alice saw him camping"));
        d->accept();
    });
    add->click();
    QTRY_COMPARE_WITH_TIMEOUT(notes->rowCount(), 2, 5000);
    // The notes stand in the order they were added, bob's first. The row numbers 0 and 1 used from
    // here on rely on that.
    QCOMPARE(column(notes, 1), (QStringList{QStringLiteral("bob"), QStringLiteral("alice")}));

    notes->selectRow(0); // bob's
    QVERIFY(!edit->isEnabled());
    QVERIFY(!remove->isEnabled());
    notes->selectRow(1); // alice's own
    QVERIFY(edit->isEnabled());
    answerNextModal<QInputDialog>([](QInputDialog* d) {
        d->setTextValue(QStringLiteral("camping again"));
        d->accept();
    });
    edit->click();
    QTRY_COMPARE_WITH_TIMEOUT(notes->item(1, 2)->text(), QStringLiteral("camping again"), 5000);
    // Selected once more so that the deletion does not depend on whether the edit kept the
    // selection.
    notes->selectRow(1);
    answerNextModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    remove->click();
    QTRY_COMPARE_WITH_TIMEOUT(notes->rowCount(), 1, 5000);
    QCOMPARE(notes->item(0, 2)->text(), QStringLiteral("bob's note"));

    // A note written at another console on the same store shows at F5.
    auto other = m_backend->open();
    other->addNote(kRenamed, QStringLiteral("carol"), QStringLiteral("carol's note"));
    // The other store must have written the note before F5 is pressed, or the reload could read
    // the table without it and nothing would ask again.
    QVERIFY(awaitBarrier(*other));
    // Keyboard focus takes effect only in an active window, so the window is activated and waited
    // for before the key is sent.
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    notes->setFocus();
    QTest::keyClick(notes, Qt::Key_F5);
    QTRY_COMPARE_WITH_TIMEOUT(notes->rowCount(), 2, 5000);
}

void TestPlayerHistory::flagAndNotesShowInThePlayersTable()
{
    m_store->setFlag(kRenamed, PlayerFlag::Watch, QStringLiteral("bob"));
    m_store->addNote(kRenamed, QStringLiteral("bob"), QStringLiteral("kicked for spawn camping"));
    m_s->setPlayer(3, "Sir Loin", kRenamed);
    // A player the store has never seen, as the counterexample: their row must have neither an
    // icon nor a tooltip.
    m_s->setPlayer(5, "Newcomer", PlayersSession::steamIdOf(99));
    RecordingChannel channel;
    PlayersWindow w(&channel, m_s->session, nullptr);
    w.setJournal(m_journal.get());
    w.show();
    QTableWidget* table = w.table();
    // Finds the mark cell by slot on each call, because rows can move between two looks. It
    // returns null for a slot that is not shown, so the callers ask only for slots 3 and 5, which
    // are. The cell keeps the flag as a number under Qt::UserRole.
    const auto markOf = [&](int slot) -> QTableWidgetItem* {
        for (int r = 0; r < table->rowCount(); ++r) {
            if (w.slotOfRow(r) == slot)
                return table->item(r, PlayerTableWriter::kMark);
        }
        return nullptr;
    };
    QTRY_COMPARE_WITH_TIMEOUT(markOf(3)->data(Qt::UserRole).toInt(), int(PlayerFlag::Watch), 5000);
    QVERIFY(markOf(3)->toolTip().contains(QStringLiteral("kicked for spawn camping")));
    QVERIFY(!markOf(3)->icon().isNull());
    QVERIFY(markOf(5)->icon().isNull());
    QVERIFY(markOf(5)->toolTip().isEmpty());

    // The tooltip of the SteamID says what the store remembers.
    // (It closes itself from the event loop when it has no players window to follow.)
    auto tip = std::make_unique<PlayerTooltip>(3, m_s->session, nullptr, nullptr);
    // With no players window to follow, the tooltip is handed its mark directly. The text is
    // copied and the tooltip destroyed before the event loop can run again.
    tip->setMark(w.marks().value(kRenamed));
    const QString memory = tip->memoryText();
    tip.reset();
    QVERIFY2(memory.contains(QStringLiteral("Seen 2 times since")), qPrintable(memory));
    QVERIFY2(memory.contains(QStringLiteral("Last action: kick by bob")), qPrintable(memory));
    QVERIFY2(memory.contains(QStringLiteral("Other names: Grünfink")), qPrintable(memory));

    // The menu's Flag entry changes it, and the table follows the store.
    bool found = false;
    chooseNext(QStringLiteral("actionFlag_suspect"), &found);
    const QRect cell = table->visualItemRect(markOf(3));
    QTest::mousePress(table->viewport(), Qt::LeftButton, {}, cell.center());
    QVERIFY(found);
    QTRY_COMPARE_WITH_TIMEOUT(markOf(3)->data(Qt::UserRole).toInt(), int(PlayerFlag::Suspect), 5000);
    // Reads the flag back from the store itself, so a change made only in the table would not
    // pass.
    QCOMPARE(loadPlayer(*m_store, kRenamed).summary.flag, PlayerFlag::Suspect);

    // Another console on the same store trusts him: the table shows it at its next look.
    auto other = m_backend->open();
    other->setFlag(kRenamed, PlayerFlag::Trusted, QStringLiteral("carol"));
    QVERIFY(awaitBarrier(*other));
    auto* refresh = w.findChild<QTimer*>(QStringLiteral("marksRefresh"));
    QVERIFY(refresh);
    // A shorter interval restarts the running timer, so the next look comes after 50 ms and not
    // after the window's normal wait.
    refresh->setInterval(50);
    QTRY_COMPARE_WITH_TIMEOUT(markOf(3)->data(Qt::UserRole).toInt(), int(PlayerFlag::Trusted), 5000);
}

QTEST_MAIN(TestPlayerHistory)
#include "tst_playerhistory.moc"
