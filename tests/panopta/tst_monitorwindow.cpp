#include "monitortestsupport.h"
#include "monitorwindowfixture.h"

#include "boundedtextview.h"
#include "chatline.h"
#include "clc_kickplayer.h"
#include "cwavout.h"
#include "knownhosts.h"
#include "mainwindow.h"
#include "memorycredentialstore.h"
#include "modalanswer.h"
#include "monitorvoice.h"
#include "readablecolor.h"
#include "savedserverlist.h"
#include "servereditor.h"
#include "servermenu.h"
#include "serverroster.h"
#include "servertable.h"
#include "sessionupdates.h"
#include "signalwait.h"
#include "slowbuild.h"
#include "speextestvoice.h"
#include "svc_playerchat.h"
#include "svc_voicedata.h"
#include "talkingplayerstable.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSlider>
#include <QStatusBar>
#include <QTableWidget>
#include <QTextBlock>

#include <memory>

// The monitor window over saved servers: real simulators where the table must show a live server, servers
// that cannot be reached where only the window's own rules matter.
class TestMonitorWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and before each data row, so a setting written
    // by one row, such as a chat line limit of 3, does not reach the next.
    void init() { clearSettingsStores(); }

    void noSavedServersGivesEmptyTablesAndNoConnections();
    void playersCell_data();
    void playersCell();
    void liveServerRowAndDetails();
    void playersSortByNumber();
    void offlineRowsReadOnADarkBase();
    void offlineReasons();
    void selectionStaysWithItsServer();
    void groupAndTextFilterWithCounts();
    void addAndEditThroughTheServerEditor();
    void removeAskedAndSaved();
    void followsTheConsolesEdits();
    void openInConsoleStartsTheConsoleForThatServer();
    void columnsFitOnceThenKeepTheUsersWidths();
    void layoutKeptAcrossRuns();
    void chatHeadersWhenServersAlternate();
    void chatReadsOnLightAndDarkBase_data();
    void chatReadsOnLightAndDarkBase();
    void talkingPlayersInServerAndSlotOrder();
    void everyTalkerPlaysAtOnce();
    void chatFloodFromOneServerLeavesTheOthersAlive();
    void muteSoloAndVolumeAreHeardAndKept();
    void voiceClipSavedFromTheTalkingTable();
    void chatLineLimit_data();
    void chatLineLimit();
    void savedListWriteBack_data();
    void savedListWriteBack();
};

namespace {

// Matches a whole text such as "0.0ms, Avg: 0.0". It is anchored at both ends, so a status text or
// anything after the average makes it fail.
const QRegularExpression kPingText(QStringLiteral("^\\d+\\.\\dms, Avg: \\d+\\.\\d$"));
// Compared exactly, which holds for the default light palette. The test with a dark base measures
// contrast instead.
const QColor kDownBackground(255, 229, 229);

using Fixture = MonitorWindowFixture;

SavedServer entry(const QString& name, quint16 port)
{
    return monitorEntry(name, port);
}

// Hands a chat message straight to the window, with no connection involved, so it works for a
// server that cannot be reached. The index of 200 lies past the 128 player slots of a server, so
// the message belongs to no player.
void feedChat(MainWindow& window, Server* server, const char* text)
{
    SVC_PlayerChat message;
    message.index = 200;
    message.flags = 0x10;
    // qstrncpy() cuts a long text to fit and always ends it with a zero byte.
    qstrncpy(message.text, text, sizeof message.text);
    window.handleChat(server, &message);
}

// The lines without the marks that isolate names (the line's own tests check those).
QStringList chatLines(BoundedTextView* chat)
{
    chat->flush();
    return chat->toPlainText().remove(QChar(0x2068)).remove(QChar(0x2069)).split(QLatin1Char('\n'));
}

} // namespace

void TestMonitorWindow::groupAndTextFilterWithCounts()
{
    const struct
    {
        const char* name;
        const char* group;
    } saved[] = {{"Alpha", "EU"}, {"Bravo", "EU"}, {"Charlie", "US"}, {"Delta", ""}};
    QVector<SavedServer> entries;
    for (const auto& s : saved) {
        entries << entry(QLatin1String(s.name), closedPort());
        entries.last().group = QLatin1String(s.group);
    }
    Fixture f(entries);
    auto* group = f.window->findChild<QComboBox*>(QStringLiteral("cmbGroup"));
    auto* text = f.window->findChild<QLineEdit*>(QStringLiteral("txtFilter"));
    QVERIFY(group && text);
    QCOMPARE(group->count(), 4); // all, EU, US, no group
    const auto shown = [&f] {
        QStringList names;
        for (int row = 0; row < f.servers->rowCount(); ++row) {
            if (!f.servers->isRowHidden(row))
                names << f.servers->item(row, 2)->text();
        }
        names.sort();
        return names;
    };
    QCOMPARE(shown(), (QStringList{"Alpha", "Bravo", "Charlie", "Delta"}));
    group->setCurrentIndex(group->findText(QStringLiteral("EU")));
    QCOMPARE(shown(), (QStringList{"Alpha", "Bravo"}));
    // The filter holds through refills and re-sorting.
    f.servers->sortByColumn(2, Qt::DescendingOrder);
    f.window->updateServerList();
    QCOMPARE(shown(), (QStringList{"Alpha", "Bravo"}));
    text->setText(QStringLiteral("BRA"));
    QCOMPARE(shown(), QStringList{"Bravo"});
    group->setCurrentIndex(group->findText(QStringLiteral("No group")));
    text->clear();
    QCOMPARE(shown(), QStringList{"Delta"});
    group->setCurrentIndex(0);
    text->setText(QStringLiteral("127.0.0.1"));
    QCOMPARE(shown().size(), 4);
    QTest::keyClick(text, Qt::Key_Escape);
    QVERIFY(text->text().isEmpty());

    QCOMPARE(f.window->findChild<QLabel*>(QStringLiteral("lblServerCounts"))->text(),
             QStringLiteral("EU: 0/2 up  ·  US: 0/1 up  ·  No group: 0/1 up"));

    // A selected server that the filter hides is no longer selected, and the details say so.
    f.servers->selectRow(f.rowOf(2));
    QCOMPARE(f.window->selectedServer(), f.window->servers().at(2));
    QCOMPARE(f.label("lblServerName"), QStringLiteral("Charlie"));
    text->setText(QStringLiteral("bravo"));
    QCOMPARE(f.window->selectedServer(), nullptr);
    QVERIFY(f.servers->selectedItems().isEmpty());
    QCOMPARE(f.label("lblServerName"), QStringLiteral("No server selected"));
    // A server still in view keeps its selection when the filter changes.
    f.servers->selectRow(f.rowOf(1));
    text->setText(QStringLiteral("brav"));
    QCOMPARE(f.window->selectedServer(), f.window->servers().at(1));
    f.window->updateServerList();
    QCOMPARE(f.window->selectedServer(), f.window->servers().at(1));
}

void TestMonitorWindow::noSavedServersGivesEmptyTablesAndNoConnections()
{
    Fixture f({});
    QVERIFY(f.window->servers().isEmpty());
    QCOMPARE(f.servers->rowCount(), 0);
    QCOMPARE(f.talking->rowCount(), 0);
    QCOMPARE(f.players->rowCount(), 0);
    QCOMPARE(f.servers->columnCount(), 8); // the last one shows mute and solo
    QCOMPARE(f.window->findChildren<ServerConnection*>().size(), 0);
    // A voice frame with no servers must pass without adding a talking row.
    f.window->voiceFrame();
    QCOMPARE(f.talking->rowCount(), 0);
}

void TestMonitorWindow::playersCell_data()
{
    QTest::addColumn<int>("players");
    QTest::addColumn<int>("maxplayers");
    QTest::addColumn<QColor>("colour"); // invalid: the default colour
    QTest::newRow("full") << 24 << 24 << QColor(255, 0, 0);
    // More players than the limit counts as full: red starts at the limit and does not need the
    // two figures to be equal.
    QTest::newRow("over the limit") << 30 << 24 << QColor(255, 0, 0);
    QTest::newRow("some players") << 5 << 24 << QColor(0, 128, 0);
    QTest::newRow("empty server") << 0 << 24 << QColor();
    // Never reached: no figures to show (the connected case before its first answer is in the live test).
    QTest::newRow("never reached") << 0 << 0 << QColor();
}

void TestMonitorWindow::playersCell()
{
    QFETCH(int, players);
    QFETCH(int, maxplayers);
    QFETCH(QColor, colour);
    Fixture f({entry(QStringLiteral("Down"), closedPort())});
    // The colour follows the figures; first show a server at its limit so a stale colour would show.
    f.window->servers().at(0)->pingResponse(8, 8);
    f.window->updateServerList();
    f.window->servers().at(0)->pingResponse(players, maxplayers);
    f.window->updateServerList();

    const QTableWidgetItem* cell = f.cell(0, 5);
    QCOMPARE(cell->text(), maxplayers > 0 ? QStringLiteral("%1 / %2").arg(players).arg(maxplayers)
                                          : QStringLiteral("\u2014"));
    const QVariant foreground = cell->data(Qt::ForegroundRole);
    // The design's red and green, darkened until they read on the row.
    QCOMPARE(foreground.isValid() ? foreground.value<QBrush>().color() : QColor(),
             colour.isValid() ? readablecolor::fixedOn(colour, cell->background().color()) : QColor());
    // Not connected: every cell light red and the status text in place of the ping.
    for (int c = 0; c < 7; ++c)
        QCOMPARE(f.cell(0, c)->background().color(), kDownBackground);
    QVERIFY(!kPingText.match(f.cell(0, 6)->text()).hasMatch());
    QCOMPARE(f.cell(0, 6)->text(), ServerTable::offlineText(*f.window->servers().at(0)));
}

void TestMonitorWindow::liveServerRowAndDetails()
{
    QString error;
    auto sim = startSimulator({"--players", "5", "--voice", "off", "--event-rate", "0"}, &error);
    QVERIFY2(sim, qPrintable(error));
    const quint16 down = closedPort();
    Fixture f({entry(QStringLiteral("Live"), sim->port()), entry(QStringLiteral("Down"), down)});
    Server* live = f.window->servers().at(0);

    QVERIFY(waitUntil([&] { return live->statusText() == QLatin1String("Authenticated"); }, 10000));
    f.window->updateServerList();
    // Connected before the first ping answer: both figures 0.
    QCOMPARE(f.cell(0, 5)->text(), QStringLiteral("0 / 0"));
    QCOMPARE(f.cell(0, 6)->text(), QStringLiteral("0.0ms, Avg: 0.0"));

    // A ping answer shows at once, with nothing else changing.
    QSignalSpy pings(live, &Server::pingAnswered);
    QVERIFY(pings.wait(4000));
    QCOMPARE(f.cell(0, 0)->data(Qt::DisplayRole), QVariant(0));
    QCOMPARE(f.cell(0, 1)->text(), QStringLiteral("127.0.0.1:%1").arg(sim->port()));
    QCOMPARE(f.cell(0, 2)->text(), QStringLiteral("Live"));
    QCOMPARE(f.cell(0, 3)->text(), QStringLiteral("tf"));
    QVERIFY(!f.cell(0, 4)->text().isEmpty());
    QCOMPARE(f.cell(0, 5)->text(), QStringLiteral("5 / %1").arg(live->maxplayers()));
    QCOMPARE(f.cell(0, 5)->foreground().color(), QColor(0, 128, 0));
    QVERIFY2(kPingText.match(f.cell(0, 6)->text()).hasMatch(), qPrintable(f.cell(0, 6)->text()));
    QVERIFY(!f.cell(0, 6)->data(Qt::BackgroundRole).isValid());
    // The unreachable one beside it shows why, and when it is tried next, on light red.
    QVERIFY2(f.cell(1, 6)->text().startsWith(QLatin1String("Connection refused, next attempt at")) ||
                 f.cell(1, 6)->text() == QLatin1String("Attempting reconnect"),
             qPrintable(f.cell(1, 6)->text()));
    QCOMPARE(f.cell(1, 2)->background().color(), kDownBackground);

    // Selecting the row fills both docks, and they follow the server's updates.
    f.servers->selectRow(f.rowOf(0));
    QCOMPARE(f.window->selectedServer(), live);
    QCOMPARE(f.label("lblServerName"), QStringLiteral("Vantor Demo Server"));
    QCOMPARE(f.label("lblGame"), QStringLiteral("tf"));
    QVERIFY(kPingText.match(f.label("lblPing").chopped(2)).hasMatch());
    QCOMPARE(f.players->rowCount(), 5);
    sendRcon(*live, "hostname Renamed Live");
    QVERIFY(waitUntil([&] { return f.label("lblServerName") == QLatin1String("Renamed Live"); }, 3000));
    CLC_KickPlayer kick;
    for (int slot = SessionState::MAX_PLAYERS - 1; slot >= 0; --slot) {
        if (live->state.players[slot].inUse)
            kick.userId = uint16_t(slot + 1);
    }
    live->SendNetMessage(kick, false);
    QVERIFY(waitUntil([&] { return f.players->rowCount() == 4; }, 3000));

    // Down: why and when next replace the ping figures, on light red.
    sim->stop();
    const QRegularExpression lost(QStringLiteral("^Connection lost, next attempt at \\d\\d:\\d\\d:\\d\\d$"));
    QVERIFY(waitUntil([&] { return lost.match(f.cell(0, 6)->text()).hasMatch(); }, 5000));
    QCOMPARE(f.cell(0, 2)->background().color(), kDownBackground);
    QCOMPARE(f.label("lblPing"), f.cell(0, 6)->text());
    // What the server last told stays in the details: it was reached.
    QVERIFY(f.label("lblLimits") != QLatin1String("Not known yet"));
}

void TestMonitorWindow::playersSortByNumber()
{
    Fixture f({entry(QStringLiteral("A"), closedPort()), entry(QStringLiteral("B"), closedPort()),
               entry(QStringLiteral("C"), closedPort()), entry(QStringLiteral("D"), closedPort())});
    // Two servers have 5 players, so the order between them must come from the limit: 5 of 24
    // before 5 of 32.
    const int figures[][2] = {{12, 32}, {5, 24}, {100, 128}, {5, 32}};
    for (int i = 0; i < 4; ++i)
        f.window->servers().at(i)->pingResponse(figures[i][0], figures[i][1]);
    // One refresh after all four answers, before sorting, so the sort works on complete figures.
    f.window->updateServerList();

    f.servers->sortByColumn(ServerTable::ColPlayers, Qt::AscendingOrder);
    QStringList order;
    for (int row = 0; row < f.servers->rowCount(); ++row)
        order << f.servers->item(row, ServerTable::ColPlayers)->text();
    // As text "100 / 128" and "12 / 32" would come before "5 / 24".
    QCOMPARE(order, (QStringList{"5 / 24", "5 / 32", "12 / 32", "100 / 128"}));
}

void TestMonitorWindow::offlineRowsReadOnADarkBase()
{
    Fixture f({entry(QStringLiteral("Down"), closedPort())});
    // A copy of the table's palette with only base and text replaced. All other colours stay as
    // they are.
    QPalette dark = f.servers->palette();
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    f.servers->setPalette(dark);
    // 30 of 32 stays below the limit, so the figure takes the colour for a server with some
    // players and not the red of a full one.
    f.window->servers().at(0)->pingResponse(30, 32);
    // Refreshed after the palette change, so that the colours checked below were chosen for the
    // dark base.
    f.window->updateServerList();
    // The light red of a light theme would leave the palette's light text unreadable.
    const QColor background = f.cell(0, ServerTable::ColName)->background().color();
    // The exact colour is left open. What counts is that the light text can be read on it.
    QVERIFY2(readablecolor::contrast(background, QColor(230, 230, 230)) >= 4.5,
             qPrintable(background.name()));
    // The colour of the figures is measured against the table's base, with a lower bound than the
    // one for plain text.
    QVERIFY(readablecolor::contrast(f.cell(0, ServerTable::ColPlayers)->foreground().color(),
                                    QColor(30, 30, 30)) >= 3.0);
}

void TestMonitorWindow::offlineReasons()
{
    QString error;
    auto sim = startSimulator({"--players", "2", "--voice", "off", "--event-rate", "0"}, &error);
    QVERIFY2(sim, qPrintable(error));
    // "localhost" is another pin than "127.0.0.1" for the same simulator: this one was pinned with another
    // certificate.
    QVERIFY(KnownHosts().pin(QStringLiteral("localhost"), sim->port(),
                             QStringLiteral("sha256:") + QString(64, QLatin1Char('0'))));
    SavedServer refused = entry(QStringLiteral("Refused"), sim->port());
    refused.password = QStringLiteral("wrong");
    SavedServer changed = entry(QStringLiteral("Changed"), sim->port());
    changed.ip = QStringLiteral("localhost");
    Fixture f({entry(QStringLiteral("Down"), closedPort()), refused, changed});

    const QString next = QStringLiteral(", next attempt at \\d\\d:\\d\\d:\\d\\d$");
    const QRegularExpression expected[] = {
        QRegularExpression(QStringLiteral("^Connection refused") + next),
        QRegularExpression(QStringLiteral("^Login refused") + next),
        QRegularExpression(QStringLiteral("^Certificate changed, refused") + next),
    };
    QVERIFY(waitUntil(
        [&] {
            for (int i = 0; i < 3; ++i) {
                if (!expected[i].match(f.cell(i, ServerTable::ColPing)->text()).hasMatch())
                    return false;
            }
            return true;
        },
        10000));
    for (int i = 0; i < 3; ++i) {
        const QTableWidgetItem* ping = f.cell(i, ServerTable::ColPing);
        QVERIFY(ping->toolTip().startsWith(ping->text()));
        QCOMPARE(ping->background().color(), kDownBackground);
    }
    QCOMPARE(f.window->servers().at(1)->statusText(), QStringLiteral("Login refused"));

    // A server never reached claims no figures in the details.
    f.servers->selectRow(f.rowOf(0));
    QCOMPARE(f.label("lblLimits"), QStringLiteral("Not known yet"));
    QCOMPARE(f.label("lblPlayers"), QStringLiteral("Not known yet"));
    QVERIFY(expected[0].match(f.label("lblPing")).hasMatch());
}

void TestMonitorWindow::selectionStaysWithItsServer()
{
    Fixture f({entry(QStringLiteral("A"), closedPort()), entry(QStringLiteral("B"), closedPort()),
               entry(QStringLiteral("C"), closedPort())});
    // Column 2 is the name, so descending order puts C, the entry with index 2, into row 0. Row
    // and index now differ, which a mix-up of the two would reveal.
    f.servers->sortByColumn(2, Qt::DescendingOrder);
    QCOMPARE(f.rowOf(2), 0);
    f.servers->selectRow(0);
    QCOMPARE(f.window->selectedServer(), f.window->servers().at(2));

    // Rows are rewritten by position and sorted again; the selection must not move to another server.
    f.window->updateServerList();
    // Read from the table itself, because the highlighted row and selectedServer() could drift
    // apart. Both must still mean C.
    const QList<QTableWidgetItem*> selected = f.servers->selectedItems();
    QVERIFY(!selected.isEmpty());
    QCOMPARE(f.servers->item(selected.first()->row(), 2)->text(), QStringLiteral("C"));
    QCOMPARE(f.window->selectedServer(), f.window->servers().at(2));
}

namespace {

// Reads one key of the saved server list with a fresh QSettings object. Objects for the same store
// within a process see each other's changes at once. A missing key gives an empty string, just as
// an empty value does.
QString storedServer(const QString& key)
{
    return QSettings(QStringLiteral("Vantor"), QStringLiteral("Zodizi Rovav"))
        .value("servers/" + key)
        .toString();
}

// Finds a child by name and type. A wrong name or a wrong type both give null, which the callers
// do not check.
template <typename T> T* part(QWidget* w, const char* name)
{
    return w->findChild<T*>(QLatin1String(name));
}

// Answers the server editor: fills the shown entry's fields (empty: left as they are) and presses OK.
std::shared_ptr<bool> answerEditor(const QString& ip, const QString& port, const QString& password)
{
    // The answer must be armed before the action that opens the dialog, because that call returns
    // only after the dialog is closed. The texts are captured by value, as this function has long
    // returned when the handler runs. The returned flag tells whether the dialog was really seen.
    return answerNextModal<ServerEditor>([=](ServerEditor* editor) {
        if (!ip.isEmpty())
            part<QLineEdit>(editor, "txtIP")->setText(ip);
        if (!port.isEmpty())
            part<QLineEdit>(editor, "txtPort")->setText(port);
        // User and password are filled in on every call, so a test that edits an entry must pass
        // the password it wants to keep.
        part<QLineEdit>(editor, "txtUser")->setText(QStringLiteral("demo"));
        part<QLineEdit>(editor, "txtPass")->setText(password);
        part<QDialogButtonBox>(editor, "buttonBox")->button(QDialogButtonBox::Ok)->click();
    });
}

} // namespace

void TestMonitorWindow::addAndEditThroughTheServerEditor()
{
    QString error;
    auto sim = startSimulator({"--players", "2", "--voice", "off", "--event-rate", "0"}, &error);
    QVERIFY2(sim, qPrintable(error));
    SavedServer wrong = entry(QStringLiteral("Wrong password"), sim->port());
    wrong.password = QStringLiteral("wrong");
    Fixture f({entry(QStringLiteral("Down"), closedPort()), wrong});
    QVERIFY(f.list.save());
    Server* refused = f.window->servers().at(1);
    QVERIFY(waitUntil([&] { return refused->statusText() == QLatin1String("Login refused"); }, 10000));

    // Add: the editor asks for a name first, then the user fills in the rest.
    std::shared_ptr<bool> editorSeen;
    auto nameSeen = answerNextModal<QInputDialog>([&](QInputDialog* d) {
        d->setTextValue(QStringLiteral("Added"));
        d->accept();
        editorSeen =
            answerEditor(QStringLiteral("127.0.0.1"), QString::number(sim->port()), QStringLiteral("demo"));
    });
    f.window->serverMenu().addAction()->trigger();
    QVERIFY(*nameSeen);
    QVERIFY(editorSeen && *editorSeen);
    // Saved at once, where the console reads it, and watched at once.
    QCOMPARE(storedServer("count"), QStringLiteral("3"));
    QCOMPARE(storedServer("2_name"), QStringLiteral("Added"));
    QCOMPARE(storedServer("2_port"), QString::number(sim->port()));
    QVERIFY(storedServer("2_password").isEmpty()); // the password went to the credential store
    QCOMPARE(f.window->servers().size(), 3);
    QCOMPARE(f.servers->rowCount(), 3);
    QCOMPARE(f.cell(2, ServerTable::ColName)->text(), QStringLiteral("Added"));
    Server* added = f.window->servers().at(2);
    QVERIFY(waitUntil([&] { return added->statusText() == QLatin1String("Authenticated"); }, 10000));
    // The servers that were there keep their sessions.
    QCOMPARE(f.window->servers().at(1), refused);

    // Edit: the right password, and the refused server is tried at once instead of in ten minutes.
    f.servers->selectRow(f.rowOf(1));
    QVERIFY(f.window->serverMenu().editAction()->isEnabled());
    auto edited = answerEditor(QString(), QString(), QStringLiteral("demo"));
    f.window->serverMenu().editAction()->trigger();
    QVERIFY(*edited);
    QCOMPARE(f.window->servers().at(1), refused);
    QVERIFY(waitUntil([&] { return refused->statusText() == QLatin1String("Authenticated"); }, 5000));
    QCOMPARE(f.list.entries.at(1).password, QStringLiteral("demo"));
    QCOMPARE(f.store.secrets().value(
                 SavedServerList::credentialKey(f.list.settingsFileName(), 1, f.list.entries.at(1))),
             QStringLiteral("demo"));
    // Editing here does not change which server the console offers first.
    QCOMPARE(storedServer("selected"), QStringLiteral("-1"));
}

void TestMonitorWindow::removeAskedAndSaved()
{
    Fixture f({entry(QStringLiteral("A"), closedPort()), entry(QStringLiteral("B"), closedPort()),
               entry(QStringLiteral("C"), closedPort())});
    QVERIFY(f.list.save());
    // Kept to show later that C keeps its Server object when it moves from index 2 to index 1.
    Server* c = f.window->servers().at(2);
    f.servers->selectRow(f.rowOf(1));

    // Builds the answer for one button. The check on the text makes sure that the question names
    // the selected server before anything is clicked.
    const auto answer = [](QMessageBox::StandardButton button) {
        return answerNextModal<QMessageBox>([button](QMessageBox* box) {
            QVERIFY(box->text().contains(QLatin1String("\"B\"")));
            box->button(button)->click();
        });
    };
    // The refusal is tried first, while all three servers are there: after "No" nothing may have
    // changed.
    auto no = answer(QMessageBox::No);
    f.window->serverMenu().removeAction()->trigger();
    QVERIFY(*no);
    QCOMPARE(f.window->servers().size(), 3);

    auto yes = answer(QMessageBox::Yes);
    f.window->serverMenu().removeAction()->trigger();
    QVERIFY(*yes);
    // List, settings store and table must agree after the removal, so each of them is checked.
    QCOMPARE(f.window->servers().size(), 2);
    QCOMPARE(f.window->servers().at(1), c);
    QCOMPARE(storedServer("count"), QStringLiteral("2"));
    QCOMPARE(storedServer("1_name"), QStringLiteral("C"));
    QCOMPARE(f.cell(1, ServerTable::ColName)->text(), QStringLiteral("C"));
    // Index 1 now belongs to C. The selection must end with B and not pass to the server that took
    // its place.
    QCOMPARE(f.window->selectedServer(), nullptr);
}

void TestMonitorWindow::followsTheConsolesEdits()
{
    Fixture f({entry(QStringLiteral("A"), closedPort()), entry(QStringLiteral("B"), closedPort())});
    QVERIFY(f.list.save());
    Server* a = f.window->servers().at(0);
    Server* b = f.window->servers().at(1);
    // A valid next attempt means that the first one to the old port has already failed, so A is
    // well into its retry cycle when its port changes.
    QVERIFY(waitUntil([&] { return a->nextAttempt().isValid(); }, 3000));

    // The console moves A to another port and drops B.
    const quint16 moved = closedPort();
    {
        // The block ends the life of this object before the wait begins, and its destructor writes
        // pending changes to the store.
        QSettings console(QStringLiteral("Vantor"), QStringLiteral("Zodizi Rovav"));
        console.setValue("servers/0_port", int(moved));
        // Lowering the count is enough to drop B: its own keys stay behind, but lie past the end
        // of the list.
        console.setValue("servers/count", 1);
    }
    // Nothing is called on the window here. It has to notice the changed store by itself.
    QVERIFY(waitUntil([&] { return f.window->servers().size() == 1; }, 5000));
    // A keeps its object and takes over the new port, whereas the server no longer listed is gone.
    QCOMPARE(f.window->servers().at(0), a);
    QCOMPARE(a->port(), moved);
    QCOMPARE(f.servers->rowCount(), 1);
    // The pointer must not be followed any more at this point, as the window has let go of that
    // server.
    Q_UNUSED(b);
}

void TestMonitorWindow::openInConsoleStartsTheConsoleForThatServer()
{
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("console"));
    const QString out = dir.filePath(QStringLiteral("arguments"));
    {
        // The block closes the file before it is started. Until then its content may still be
        // buffered, and Linux refuses to run a file that is open for writing.
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The script prints each argument followed by a bar. It writes to a second name and
        // renames at the end, so once the file exists it is complete. Written directly, it could
        // be seen and read while still empty.
        file.write(QStringLiteral("#!/bin/sh\nprintf '%s|' \"$@\" > '%1.part' && mv '%1.part' '%1'\n")
                       .arg(out)
                       .toUtf8());
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    }
    Fixture f(
        {entry(QStringLiteral("Alpha"), closedPort()), entry(QStringLiteral("Beta one"), closedPort())});
    // Replaces the program to be started, so that no real console is opened. It must be set before
    // the action is triggered.
    f.window->serverMenu().launcher().setProgram(script);
    // Without a selection there is no server to open, so the action is disabled until a row is
    // selected.
    QVERIFY(!f.window->serverMenu().openInConsoleAction()->isEnabled());
    f.servers->selectRow(f.rowOf(1));
    QVERIFY(f.window->serverMenu().openInConsoleAction()->isEnabled());
    f.window->serverMenu().openInConsoleAction()->trigger();
    QVERIFY(waitUntil([&] { return QFile::exists(out); }, 5000));
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The bars show where one argument ends: the name with its space arrives as a single argument,
    // not as "Beta" and "one".
    QCOMPARE(QString::fromUtf8(file.readAll()), QStringLiteral("--server|Beta one|"));
}

void TestMonitorWindow::columnsFitOnceThenKeepTheUsersWidths()
{
    const QString longName = QStringLiteral("A server with a long name that does not fit 250 pixels at all");
    Fixture f({entry(longName, closedPort())});
    QHeaderView* header = f.servers->horizontalHeader();
    QVERIFY(waitUntil([&] { return header->sectionSize(ServerTable::ColName) > 250; }, 3000));
    // An offline server's reason is not fitted (German ones would push Voice out of sight); its cell elides
    // it.
    QTableWidgetItem* ping = f.cell(0, ServerTable::ColPing);
    QVERIFY(waitUntil([&] { return ping->text().startsWith(QLatin1String("Connection refused")); }, 5000));
    f.window->updateServerList();
    QTest::qWait(1200);
    const QAbstractItemView* view = f.servers; // where the size hint is public
    QVERIFY(header->sectionSize(ServerTable::ColPing) < view->sizeHintForColumn(ServerTable::ColPing));
    // The user's width stays through later refills.
    header->resizeSection(ServerTable::ColName, 90);
    f.window->updateServerList();
    QTest::qWait(1200);
    f.window->updateServerList();
    QCOMPARE(header->sectionSize(ServerTable::ColName), 90);
}

void TestMonitorWindow::layoutKeptAcrossRuns()
{
    {
        Fixture f({entry(QStringLiteral("A"), closedPort())});
        // An odd width that neither a default nor a fit is likely to produce by chance.
        f.servers->horizontalHeader()->resizeSection(ServerTable::ColIp, 177);
        f.window->findChild<QDockWidget*>(QStringLiteral("dockActivity"))->hide();
        // Closed as a user would do it. The end of the block then destroys the window, so the next
        // one can know the layout only from the settings store.
        f.window->close();
    }
    Fixture f({entry(QStringLiteral("A"), closedPort())});
    QCOMPARE(f.servers->horizontalHeader()->sectionSize(ServerTable::ColIp), 177);
    // isHidden() asks whether the dock was hidden explicitly. isVisible() would be false in any
    // case, because this window is never shown.
    QVERIFY(f.window->findChild<QDockWidget*>(QStringLiteral("dockActivity"))->isHidden());
    // Widths from the last run are the user's: they are not fitted again.
    QTest::qWait(1200);
    QCOMPARE(f.servers->horizontalHeader()->sectionSize(ServerTable::ColIp), 177);
}

void TestMonitorWindow::chatHeadersWhenServersAlternate()
{
    QString error;
    auto simA = startSimulator({"--players", "2", "--voice", "off", "--event-rate", "0"}, &error);
    QVERIFY2(simA, qPrintable(error));
    auto simB = startSimulator({"--players", "2", "--voice", "off", "--event-rate", "0"}, &error);
    QVERIFY2(simB, qPrintable(error));
    Fixture f({entry(QStringLiteral("A"), simA->port()), entry(QStringLiteral("B"), simB->port())});
    Server* a = f.window->servers().at(0);
    Server* b = f.window->servers().at(1);
    QVERIFY(waitUntil(
        [&] {
            return a->statusText() == QLatin1String("Authenticated") &&
                   b->statusText() == QLatin1String("Authenticated");
        },
        10000));
    sendRcon(*a, "hostname Alpha");
    sendRcon(*b, "hostname Beta");
    QVERIFY(waitUntil(
        [&] {
            return a->state.hostname == QLatin1String("Alpha") && b->state.hostname == QLatin1String("Beta");
        },
        3000));

    const struct
    {
        Server* server;
        const char* text;
    } says[] = {{a, "one"}, {a, "two"}, {b, "three"}, {a, "four"}};
    for (const auto& say : says) {
        sendSay(*say.server, say.text);
        QVERIFY(waitUntil([&] { return f.chat->toPlainText().contains(QLatin1String(say.text)); }, 3000));
    }

    const QString line = QStringLiteral("^\\[\\d\\d:\\d\\d:\\d\\d\\] \\(ADMIN\\) demo:  %1$");
    const QStringList lines = chatLines(f.chat);
    const QStringList expected{QStringLiteral("Alpha"), line.arg("one"),   line.arg("two"),
                               QStringLiteral("Beta"),  line.arg("three"), QStringLiteral("Alpha"),
                               line.arg("four"),        QString()};
    QCOMPARE(lines.size(), expected.size());
    for (int i = 0; i < lines.size(); ++i) {
        if (expected[i].startsWith(QLatin1Char('^')))
            QVERIFY2(QRegularExpression(expected[i]).match(lines[i]).hasMatch(), qPrintable(lines[i]));
        else
            QCOMPARE(lines[i], expected[i]);
    }
    // Headers in the palette's text colour (black here), time stamps in a grey that reads.
    QTextCursor c(f.chat->document()->findBlockByNumber(0));
    c.movePosition(QTextCursor::NextCharacter);
    QCOMPARE(c.charFormat().foreground().color(), QColor(0, 0, 0));
    c = QTextCursor(f.chat->document()->findBlockByNumber(1));
    c.movePosition(QTextCursor::NextCharacter);
    QCOMPARE(c.charFormat().foreground().color(),
             readablecolor::fixedOn(QColor(128, 128, 128), f.chat->palette().color(QPalette::Base)));
}

void TestMonitorWindow::chatReadsOnLightAndDarkBase_data()
{
    QTest::addColumn<QColor>("base");
    QTest::addColumn<QColor>("text");
    QTest::newRow("light base") << QColor(Qt::white) << QColor(Qt::black);
    QTest::newRow("dark base") << QColor(30, 30, 30) << QColor(230, 230, 230);
}

void TestMonitorWindow::chatReadsOnLightAndDarkBase()
{
    QFETCH(QColor, base);
    QFETCH(QColor, text);
    Fixture f({entry(QStringLiteral("A"), closedPort())});
    QPalette palette = f.chat->palette();
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Text, text);
    // The palette is changed before any text arrives, because the colours under test are those
    // given to the lines on this base.
    f.chat->setPalette(palette);
    Server* a = f.window->servers().at(0);
    a->state.hostname = QStringLiteral("Alpha");
    // From the console: light green sender, orange text, the colours most at risk on a white view.
    feedChat(*f.window, a, "hello");
    // Heading, message and the empty element at the end.
    QCOMPARE(chatLines(f.chat).size(), 3);

    QTextBlock heading = f.chat->document()->findBlockByNumber(0);
    QCOMPARE(heading.text(), QStringLiteral("Alpha"));
    QCOMPARE(heading.begin().fragment().charFormat().foreground().color(), text);
    int fragments = 0;
    // A fragment is a run of text with a single format, so this visits each differently coloured
    // piece of the line.
    for (auto it = f.chat->document()->findBlockByNumber(1).begin(); !it.atEnd(); ++it, ++fragments) {
        const QColor shown = it.fragment().charFormat().foreground().color();
        QVERIFY2(
            readablecolor::contrast(shown, base) >= 3.0,
            qPrintable(QStringLiteral("%1 on %2: %3").arg(shown.name(), base.name(), it.fragment().text())));
    }
    // Guards the loop above: with no fragments, or only one, it would have proved little about the
    // separate colours.
    QVERIFY2(fragments >= 2, qPrintable(f.chat->document()->findBlockByNumber(1).text()));
    // Darkened just enough, not recoloured: the chat's orange stays orange, and stays as it is where it
    // already reads.
    const QColor orange = readablecolor::onBase(chat::chatColor(), base);
    QCOMPARE(orange.hslHue(), chat::chatColor().hslHue());
    // A colour that already reaches 3.0 on this base must come back unchanged. Otherwise it may be
    // moved only as far as needed, which the upper bound of 3.3 enforces.
    if (readablecolor::contrast(chat::chatColor(), base) >= 3.0)
        QCOMPARE(orange, chat::chatColor());
    else
        QVERIFY(readablecolor::contrast(orange, base) < 3.3);
}

void TestMonitorWindow::talkingPlayersInServerAndSlotOrder()
{
    Fixture f({entry(QStringLiteral("A"), closedPort()), entry(QStringLiteral("B"), closedPort())});
    Server* a = f.window->servers().at(0);
    Server* b = f.window->servers().at(1);
    a->state.hostname = QStringLiteral("Alpha");
    b->state.hostname = QStringLiteral("Beta");
    const struct
    {
        Server* server;
        int slot;
        const char* name;
        int team;
    } talkers[] = {{b, 0, "b0", 2}, {a, 7, "a7", 3}, {a, 2, "a2", 2}};
    QByteArray voice(CWavOut::kQueueBytes, '\0');
    for (const auto& t : talkers) {
        t.server->state.players[t.slot].inUse = true;
        t.server->state.players[t.slot].team = t.team;
        t.server->state.playerNames[t.slot] = QLatin1String(t.name);
        qstrncpy(t.server->state.players[t.slot].steamId3Text, "[U:1:2]", 24);
        t.server->state.wavOutFor(t.slot)->append(voice.constData(), voice.size());
    }

    f.window->voiceFrame();
    QTRY_COMPARE_WITH_TIMEOUT(f.talking->rowCount(), 3, 1000); // refills come at most every 50 ms
    // Numbered from 1 in server order, then slot order; the table is sorted by that number.
    const QStringList expected{QStringLiteral("1 a2 Alpha Blue"), QStringLiteral("2 a7 Alpha Red"),
                               QStringLiteral("3 b0 Beta Blue")};
    for (int row = 0; row < 3; ++row) {
        QStringList cells;
        for (int c = 0; c < 4; ++c)
            cells << f.talking->item(row, c)->text();
        QCOMPARE(cells.join(QLatin1Char(' ')), expected[row]);
        QCOMPARE(f.talking->item(row, 4)->text(), QStringLiteral("[U:1:2]"));
    }
    QCOMPARE(f.talking->item(1, 3)->foreground().color(),
             readablecolor::fixedOn(QColor(255, 61, 61), f.talking->palette().color(QPalette::Base)));

    // When playback ends the rows go.
    QVERIFY(testMixer()->playAll() > 0);
    QTRY_COMPARE_WITH_TIMEOUT(f.talking->rowCount(), 0, 1000);
}

void TestMonitorWindow::everyTalkerPlaysAtOnce()
{
    Fixture f({entry(QStringLiteral("A"), closedPort()), entry(QStringLiteral("B"), closedPort())});
    QByteArray voice(CWavOut::kQueueBytes, '\0');
    for (Server* server : f.window->servers()) {
        for (int slot = 0; slot < SessionState::MAX_PLAYERS; ++slot)
            server->state.wavOutFor(slot)->append(voice.constData(), voice.size());
    }
    const auto playing = [&f] {
        int n = 0;
        for (const Server* server : f.window->servers()) {
            for (const auto& output : server->state.playerWavOuts)
                n += output && output->isPlaying() ? 1 : 0;
        }
        return n;
    };

    // 256 talkers: all are voices of the one mixer at once.
    f.window->voiceFrame();
    QCOMPARE(playing(), 256);
    QCOMPARE(testMixer()->openVoices(), 256);
    QTRY_COMPARE_WITH_TIMEOUT(f.talking->rowCount(), 256, 1000); // refills come at most every 50 ms
    QVERIFY(testMixer()->playAll() > 0);
    QCOMPARE(playing(), 0);
    QCOMPARE(testMixer()->openVoices(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(f.talking->rowCount(), 0, 1000);
}

void TestMonitorWindow::chatFloodFromOneServerLeavesTheOthersAlive()
{
    QString error;
    auto flooding = startSimulator({"--players", "2", "--voice", "off", "--chat-flood", "20000"}, &error);
    QVERIFY2(flooding, qPrintable(error));
    auto quiet = startSimulator({"--players", "2", "--voice", "off", "--event-rate", "0"}, &error);
    QVERIFY2(quiet, qPrintable(error));
    Fixture f(
        {entry(QStringLiteral("Flood"), flooding->port()), entry(QStringLiteral("Quiet"), quiet->port())});
    Server* flood = f.window->servers().at(0);
    Server* other = f.window->servers().at(1);
    QVERIFY(waitUntil([&] { return flood->isConnected() && other->isConnected(); }, 10000));

    // From the quiet server's first answer on, eight seconds of 20 000 lines a second from the other: the
    // quiet server's pings go on being answered (every 2 s, so four; a loaded machine may delay some, an
    // event loop blocked by the flood answers none), and no pass of the event loop takes long.
    QSignalSpy answers(other, &Server::pingAnswered);
    QVERIFY(answers.wait(5000 * kSlowBuildFactor));
    answers.clear();
    QElapsedTimer clock;
    clock.start();
    qint64 longestPass = 0;
    qint64 lastTick = 0;
    QTimer tick;
    tick.setInterval(20);
    connect(&tick, &QTimer::timeout, this, [&] {
        longestPass = qMax(longestPass, clock.elapsed() - lastTick);
        lastTick = clock.elapsed();
    });
    tick.start();
    QTest::qWait(8000);
    tick.stop();
    // Also in an instrumented build, which falls behind the flood: a backlog is taken a share per turn.
    QVERIFY2(answers.count() >= 2, qPrintable(QString::number(answers.count())));
    QVERIFY2(longestPass < 2000, qPrintable(QString::number(longestPass)));
    // The flood is shown, within the line limit.
    const QStringList lines = chatLines(f.chat);
    QVERIFY(lines.size() <= BoundedTextView::kDefaultLineLimit + 1);
    QVERIFY(lines.size() > 1000);
    QVERIFY(flood->isConnected() && other->isConnected());
}

void TestMonitorWindow::muteSoloAndVolumeAreHeardAndKept()
{
    const QVector<SavedServer> entries{entry(QStringLiteral("A"), closedPort()),
                                       entry(QStringLiteral("B"), closedPort())};
    // A constant voice per talker, so each period's last sample is the sum of who is heard.
    const auto talk = [](Server* server, int slot, int16_t sample, const char* steamId) {
        server->state.players[slot].inUse = true;
        qstrncpy(server->state.players[slot].steamId3Text, steamId, 24);
        QByteArray pcm(CWavOut::kQueueBytes, '\0');
        for (int i = 0; i < pcm.size() / 2; ++i)
            memcpy(pcm.data() + 2 * i, &sample, 2);
        server->state.wavOutFor(slot)->append(pcm.constData(), pcm.size());
    };
    const auto heard = [] {
        testMixer()->playPeriods(1);
        return int(testMixer()->played.last());
    };
    {
        Fixture f(entries);
        Server* a = f.window->servers().at(0);
        Server* b = f.window->servers().at(1);
        // The entries of the server table's context menu, on the server selected in the table.
        const auto toggle = [&f](MonitorVoice*, const Server* server, const char* action) {
            f.servers->selectRow(f.rowOf(f.window->servers().indexOf(const_cast<Server*>(server))));
            QMenu* menu = f.window->serverMenu().contextMenu();
            emit menu->aboutToShow();
            menu->findChild<QAction*>(QLatin1String(action))->trigger();
        };
        MonitorVoice* voice = f.window->voice();
        talk(a, 1, 100, "[U:1:100]");
        talk(a, 3, 1000, "[U:1:1000]");
        talk(b, 2, 10, "[U:1:10]");
        emit a->playerDataUpdated();
        f.window->voiceFrame();
        QCOMPARE(heard(), 1110);

        toggle(voice, a, "actionMuteServer");
        QCOMPARE(heard(), 10);
        QCOMPARE(f.cell(0, ServerTable::ColVoice)->text(), QStringLiteral("Muted"));
        toggle(voice, a, "actionMuteServer");
        toggle(voice, b, "actionSoloServer");
        QCOMPARE(heard(), 10);
        QCOMPARE(f.cell(1, ServerTable::ColVoice)->text(), QStringLiteral("Solo"));
        QCOMPARE(f.cell(0, ServerTable::ColVoice)->text(), QStringLiteral("Not heard (solo)"));
        toggle(voice, a, "actionSoloServer");
        QCOMPARE(heard(), 1110);
        // A player is muted by SteamID, wherever they talk.
        voice->setPlayerMuted("[U:1:1000]", true);
        QCOMPARE(heard(), 110);
        QCOMPARE(f.talking->item(1, TalkingPlayersTable::ColVoice)->text(), QStringLiteral("Muted"));
        f.window->findChild<QSlider*>(QStringLiteral("sldVolume"))->setValue(50);
        QCOMPARE(heard(), 55);
        testMixer()->playAll();
    }
    // A new run hears the same.
    Fixture f(entries);
    Server* a = f.window->servers().at(0);
    Server* b = f.window->servers().at(1);
    QCOMPARE(f.window->findChild<QSlider*>(QStringLiteral("sldVolume"))->value(), 50);
    QVERIFY(f.window->voice()->isServerSolo(a) && f.window->voice()->isServerSolo(b));
    talk(a, 3, 1000, "[U:1:1000]");
    talk(b, 5, 1000, "[U:1:1000]");
    talk(b, 2, 10, "[U:1:10]");
    emit a->playerDataUpdated();
    emit b->playerDataUpdated();
    f.window->voiceFrame();
    QCOMPARE(heard(), 5);
    VoiceMixer::shared().setMasterGain(VoiceMixer::kUnity);
    testMixer()->playAll();
}

void TestMonitorWindow::voiceClipSavedFromTheTalkingTable()
{
    Fixture f({entry(QStringLiteral("A"), closedPort())});
    Server* server = f.window->servers().at(0);
    server->state.hostname = QStringLiteral("Alpha");
    server->state.players[4].inUse = true;
    server->state.playerNames[4] = QStringLiteral("Bob");
    qstrncpy(server->state.players[4].steamId3Text, "[U:1:4]", 24);
    const QByteArray voice = speextest::voiceFrames(40);
    for (int i = 0; i < 5; ++i) {
        SVC_VoiceData msg;
        msg.index = 4;
        msg.length = 8 * 28;
        memcpy(msg.data, voice.constData() + i * msg.length, msg.length);
        QVERIFY(session::applyVoiceData(server->state, msg));
    }
    SVC_PlayerChat chat;
    chat.index = 4;
    qstrncpy(chat.text, "hello", sizeof chat.text);
    server->ProcessPlayerChat(&chat);

    // The folder used last is suggested again; the file name tells whose voice, where and when.
    QTemporaryDir dir;
    QSettings(QStringLiteral("Vantor"), QStringLiteral("Panopta"))
        .setValue(QStringLiteral("voice/clipFolder"), dir.path());
    QString suggested;
    QTimer::singleShot(200, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        suggested = dialog->selectedFiles().value(0);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    auto* table = f.window->findChild<TalkingPlayersTable*>();
    emit table->saveClipRequested(server, 4, "[U:1:4]", QStringLiteral("Bob"));
    QVERIFY2(suggested.startsWith(dir.filePath(QStringLiteral("Bob__U_1_4__Alpha_"))), qPrintable(suggested));
    const QString path = suggested;
    QVERIFY2(QFileInfo::exists(path), qPrintable(f.window->statusBar()->currentMessage()));
    QCOMPARE(QFileInfo(path).size(), 44 + 5 * 8 * 320);
    QFile text(path.left(path.size() - 4) + QStringLiteral(".txt"));
    QVERIFY(text.open(QIODevice::ReadOnly));
    QVERIFY(text.readAll().contains("] Bob: hello"));
    QVERIFY(f.window->statusBar()->currentMessage().contains(path));
    testMixer()->playAll();
}

void TestMonitorWindow::chatLineLimit_data()
{
    QTest::addColumn<QVariant>("setting");
    QTest::addColumn<int>("limit");
    // An invalid QVariant means that the key is not written at all, which differs from writing an
    // empty value.
    QTest::newRow("not set") << QVariant() << 5000;
    QTest::newRow("three lines") << QVariant(3) << 3;
    QTest::newRow("zero keeps the default") << QVariant(0) << 5000;
    QTest::newRow("not a number") << QVariant(QStringLiteral("many")) << 5000;
}

void TestMonitorWindow::chatLineLimit()
{
    QFETCH(QVariant, setting);
    QFETCH(int, limit);
    // Written before the window exists, so that the limit is in place from its first line on.
    if (setting.isValid())
        QSettings(QStringLiteral("Vantor"), QStringLiteral("Panopta"))
            .setValue("settings/chatLineLimit", setting);
    Fixture f({entry(QStringLiteral("A"), closedPort())});
    Server* a = f.window->servers().at(0);
    a->state.hostname = QStringLiteral("Alpha");
    QCOMPARE(f.window->chatLineLimit(), limit);

    const char* texts[] = {"one", "two", "three", "four", "five"};
    for (const char* text : texts)
        feedChat(*f.window, a, text);
    // Header and five lines, of which the newest `limit` stay.
    const QStringList lines = chatLines(f.chat);
    // With a limit of 3 this is 4, with 5000 it is 7: the lines kept, at most six, plus the empty
    // element at the end.
    QCOMPARE(lines.size(), std::min(6, limit) + 1);
    QVERIFY(lines.at(lines.size() - 2).endsWith(QLatin1String("five")));
    // The heading counts as a line and is dropped like any other, so the oldest one left is
    // "three".
    if (limit == 3)
        QVERIFY(lines.first().endsWith(QLatin1String("three")));
}

void TestMonitorWindow::savedListWriteBack_data()
{
    QTest::addColumn<bool>("legacyPassword");
    QTest::addColumn<bool>("consoleEdits");
    QTest::newRow("nothing to write, console added a server meanwhile") << false << true;
    QTest::newRow("password to move, console added a server meanwhile") << true << true;
    QTest::newRow("password to move, store unchanged") << true << false;
}

void TestMonitorWindow::savedListWriteBack()
{
    QFETCH(bool, legacyPassword);
    QFETCH(bool, consoleEdits);
    const QString org = QStringLiteral("Vantor"), app = QStringLiteral("Zodizi Rovav");
    {
        QSettings s(org, app);
        s.beginGroup(QStringLiteral("servers"));
        s.setValue("count", 1);
        s.setValue("selected", 0);
        s.setValue("0_name", "Alpha");
        s.setValue("0_ip", "127.0.0.1");
        s.setValue("0_port", int(closedPort()));
        s.setValue("0_username", "demo");
        if (legacyPassword)
            s.setValue("0_password", "secret");
    }
    MemoryCredentialStore store;
    QString fileName;
    SavedServer entry;
    {
        SavedServerList list(&store);
        fileName = list.settingsFileName();
        QCOMPARE(list.entries.size(), 1);
        entry = list.entries.at(0);
        {
            MainWindow window(list);
            window.show();
            QTest::qWait(50);
            if (consoleEdits) {
                QSettings s(org, app);
                s.setValue("servers/count", 2);
                s.setValue("servers/1_name", "Beta");
                s.setValue("servers/1_ip", "127.0.0.2");
            }
        }
        // The start-up routine lets the list write itself back here.
    }

    QSettings s(org, app);
    s.beginGroup(QStringLiteral("servers"));
    if (consoleEdits) {
        // The console's edit survives, whatever the monitor had to write.
        QCOMPARE(s.value("count").toInt(), 2);
        QCOMPARE(s.value("1_name").toString(), QStringLiteral("Beta"));
        QCOMPARE(s.contains("0_password"), legacyPassword);
        QVERIFY(store.secrets().isEmpty());
    } else {
        // The monitor's one change: the password moves into the credential store.
        QCOMPARE(s.value("count").toInt(), 1);
        QVERIFY(!s.contains("0_password"));
        QCOMPARE(store.secrets().value(SavedServerList::credentialKey(fileName, 0, entry)),
                 QStringLiteral("secret"));
    }
}

MONITOR_TEST_MAIN(TestMonitorWindow)
#include "tst_monitorwindow.moc"
