/*
 * Drives the monitor's window through its menus, table headers, status bar and file dialog, with
 * servers whose players, voice and chat are put in by hand. For the talking players, joins() fills
 * a slot and startTalking() queues playback and runs a voice tick, after which the row is awaited
 * in the table. Context menus are asked for by emitting the widget's own signal. A menu or dialog
 * opened that way holds up the emit until it closes, so the timer that answers it must be armed
 * first. The last test follows servers held back by a locked password store until it is unlocked.
 */
#include "monitortestsupport.h"
#include "monitorwindowfixture.h"

#include "cwavout.h"
#include "keyringunlockaction.h"
#include "mainwindow.h"
#include "memorycredentialstore.h"
#include "monitorvoice.h"
#include "savedserverlist.h"
#include "servermenu.h"
#include "serverroster.h"
#include "sessionupdates.h"
#include "speextestvoice.h"
#include "svc_playerchat.h"
#include "svc_playerupdate.h"
#include "svc_voicedata.h"
#include "talkingplayerstable.h"

#include <QAction>
#include <QDockWidget>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QUuid>

#include <algorithm>
#include <memory>

// The monitor's menus as a user meets them: from the keyboard, and while the servers change underneath.
class TestMonitorMenus : public QObject
{
    Q_OBJECT

private slots:
    void init() { clearSettingsStores(); }

    void viewMenuShowsAndHidesEveryPanel();
    void nothingSelectedShowsNoFigures();
    void playersNotHeardAreMarkedInSight();
    void talkingPlayersReadInTheDock();
    void clipOfThePlayerChosen_data();
    void clipOfThePlayerChosen();
    void openInConsoleSelectsThePlayer();
    void unlockKeyringWhileServersWaitForIt();
};

namespace {

using Fixture = MonitorWindowFixture;

SavedServer entry(const QString& name)
{
    return monitorEntry(name, closedPort());
}

// Slot `slot` is taken by a player of that name, SteamID account and voice (messages of eight frames).
void joins(Server* server, int slot, const char* name, uint32_t account, int messages)
{
    SVC_PlayerUpdate update;
    update.count = 1;
    update.entries[0].index = uint16_t(slot);
    qstrncpy(update.entries[0].name, name, sizeof update.entries[0].name);
    // The low 32 bits of the constant are zero, so the OR adds the account: account 4 gives
    // 76561197960265732.
    update.entries[0].steamId = 0x0110000100000000ULL | account;
    update.entries[0].team = 2;
    // The player goes in before the voice, so the messages below belong to the slot's new holder.
    // Calling joins() again on the same slot with another account is how a test has the slot taken
    // over.
    session::applyPlayerUpdate(server->state, update);
    const QByteArray voice = speextest::voiceFrames(8 * messages);
    for (int i = 0; i < messages; ++i) {
        SVC_VoiceData msg;
        msg.index = uint16_t(slot);
        // Eight frames of 28 bytes, 224 in all, which is also the stride through `voice`: the
        // third message starts at byte 448.
        msg.length = 8 * 28;
        memcpy(msg.data, voice.constData() + i * msg.length, msg.length);
        session::applyVoiceData(server->state, msg);
    }
}

// Enough queued for the voice tick to start the player's playback, so the talking table shows them.
void startTalking(MainWindow& window, Server* server, int slot)
{
    const QByteArray silence(CWavOut::kQueueBytes, '\0');
    server->state.wavOutFor(slot)->append(silence.constData(), silence.size());
    // The tick is run by hand, so the playback does not depend on when the window's own timer
    // would fire.
    window.voiceFrame();
}

// A stand-in console that writes down its arguments, "a|b|", into `out`.
QString argumentRecorder(const QTemporaryDir& dir, const QString& out)
{
    const QString script = dir.filePath(QStringLiteral("console"));
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    // printf repeats its format for each argument, so the two arguments "--server" and "Beta one"
    // come out as "--server|Beta one|" and a space inside one stays visible. Writing to a .part
    // file and renaming it makes the output appear complete; takeArguments() waits for the name
    // alone and could otherwise read half of it.
    file.write(QStringLiteral("#!/bin/sh\nprintf '%s|' \"$@\" > '%1.part' && mv '%1.part' '%1'\n")
                   .arg(out)
                   .toUtf8());
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return script;
}

// Returns an empty string if nothing appears within five seconds. The file is removed after
// reading, so the next call waits for the next launch and cannot pick up an old answer.
QString takeArguments(const QString& out)
{
    if (!QTest::qWaitFor([&] { return QFile::exists(out); }, 5000))
        return QString();
    QFile file(out);
    file.open(QIODevice::ReadOnly);
    const QString args = QString::fromUtf8(file.readAll());
    file.remove();
    return args;
}

// Picks the action of that name in the next context menu.
void answerMenuWith(const char* action)
{
    // Has to be called before the signal that opens the menu, because that emit may not return
    // while the menu is up. If no menu is open after 50 ms nothing is triggered; a disabled action
    // is left alone and the menu is just closed, so the missing result fails the test.
    QTimer::singleShot(50, [action] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction* a = menu->findChild<QAction*>(QLatin1String(action));
        if (a && a->isEnabled())
            a->trigger();
        menu->close();
    });
}

} // namespace

void TestMonitorMenus::viewMenuShowsAndHidesEveryPanel()
{
    Fixture f({entry(QStringLiteral("A"))});
    f.window->show();
    // The window must be on screen: a dock in a hidden window reports itself invisible whatever
    // its toggle says, and the shortcut below needs the window active.
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    QMenu* view = nullptr;
    for (QAction* a : f.window->menuBar()->actions()) {
        if (a->text() == QLatin1String("&View"))
            view = a->menu();
    }
    QVERIFY(view);
    QCOMPARE(view->actions().size(), 4);
    for (QAction* toggle : view->actions()) {
        // A dock widget's own toggle action is its child, so the parent leads from the menu entry
        // to the panel it governs. Any other kind of entry gives null here and fails.
        auto* dock = qobject_cast<QDockWidget*>(toggle->parent());
        QVERIFY2(dock && toggle->isEnabled(), qPrintable(toggle->text()));
        // Triggered twice, to hide and to show, so each panel is back in place before the next is
        // tried.
        toggle->trigger();
        QVERIFY(!dock->isVisible());
        toggle->trigger();
        QVERIFY(dock->isVisible());
    }
    // Alt+V opens the menu, wherever the focus is in the window.
    QTest::keyClick(f.window.get(), Qt::Key_V, Qt::AltModifier);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activePopupWidget(), static_cast<QWidget*>(view), 2000);
    view->close();
}

void TestMonitorMenus::nothingSelectedShowsNoFigures()
{
    Fixture f({entry(QStringLiteral("A"))});
    const auto label = [&f](const char* name) {
        return f.window->findChild<QLabel*>(QLatin1String(name))->text();
    };
    QCOMPARE(label("lblServerName"), QStringLiteral("No server selected"));
    // Blank, and not a zero that could be read as a measured ping.
    QCOMPARE(label("lblPing"), QString());
}

void TestMonitorMenus::playersNotHeardAreMarkedInSight()
{
    Fixture f({entry(QStringLiteral("A")), entry(QStringLiteral("B"))});
    Server* a = f.window->servers().at(0);
    Server* b = f.window->servers().at(1);
    // Solo is on server A while the player talks on B, so B's player is playing back but must be
    // marked as not heard.
    f.window->voice()->setServerSolo(a, true);
    joins(b, 3, "Unheard", 3, 1);
    startTalking(*f.window, b, 3);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QTRY_COMPARE_WITH_TIMEOUT(f.talking->rowCount(), 1, 1000);

    const QString mark = f.talking->item(0, TalkingPlayersTable::ColVoice)->text();
    QCOMPARE(mark, QStringLiteral("Not heard (solo)"));
    // Whole, and in the part of the row shown without scrolling, at the window's first size.
    const QHeaderView* header = f.talking->horizontalHeader();
    const int column = TalkingPlayersTable::ColVoice;
    QVERIFY(header->sectionSize(column) > f.talking->fontMetrics().horizontalAdvance(mark));
    // The left edge must not be scrolled out of view, and the right edge, position plus width,
    // must not pass the viewport's. Together they put the whole column in sight.
    QVERIFY(header->sectionViewportPosition(column) >= 0);
    QVERIFY2(header->sectionViewportPosition(column) + header->sectionSize(column) <=
                 f.talking->viewport()->width(),
             qPrintable(QString::number(f.talking->viewport()->width())));
    testMixer()->playAll();
}

void TestMonitorMenus::talkingPlayersReadInTheDock()
{
    Fixture f({entry(QStringLiteral("A"))});
    Server* a = f.window->servers().at(0);
    a->state.hostname = QStringLiteral("Demo frontline full");
    joins(a, 3, "Kurogane #7", 3, 1);
    startTalking(*f.window, a, 3);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QTRY_COMPARE_WITH_TIMEOUT(f.talking->rowCount(), 1, 1000);

    // At the window's first size: the server first and whole, nothing to scroll sideways to.
    QHeaderView* header = f.talking->horizontalHeader();
    using T = TalkingPlayersTable;
    // Asks which column stands leftmost on screen, wherever it comes in the table's own numbering.
    QCOMPARE(header->logicalIndex(0), int(T::ColServer));
    QVERIFY(header->isSectionHidden(T::ColNumber));
    QVERIFY(header->isSectionHidden(T::ColSteamId));
    const QString why =
        QStringLiteral("columns %1 px in %2 px").arg(header->length()).arg(f.talking->viewport()->width());
    // The header's length is the sum of the columns shown, so the hidden ones do not count against
    // the room available.
    QVERIFY2(header->length() <= f.talking->viewport()->width(), qPrintable(why));
    QCOMPARE(f.talking->horizontalScrollBar()->maximum(), 0);
    const QTableWidgetItem* server = f.talking->item(0, T::ColServer);
    QVERIFY(header->sectionSize(T::ColServer) >
            QFontMetrics(server->font()).horizontalAdvance(server->text()));

    // The hidden columns come back from the table's own menu (which the keyboard opens), also with nobody
    // talking, and go again from the header's.
    const auto answerMenu = [this](const char* action) {
        // Looks every 10 ms until a menu is up, so it does not depend on how long the menu takes
        // to open.
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [timer, action] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            // Stopped before the action is triggered: if that runs an event loop, the timer must
            // not fire again and toggle the column back.
            timer->stop();
            timer->deleteLater();
            if (QAction* toggle = menu->findChild<QAction*>(QLatin1String(action)))
                toggle->trigger();
            menu->close();
        });
        timer->start(10);
    };
    // With no row left, the menu has to work without a player under the pointer.
    f.talking->setRowCount(0);
    answerMenu("actionShowColumn4");
    emit f.talking->customContextMenuRequested(QPoint(1, 1));
    QVERIFY(!header->isSectionHidden(T::ColSteamId));
    // The column must come back at a usable width, not as a sliver near the smallest size the
    // header allows.
    QVERIFY(header->sectionSize(T::ColSteamId) > 2 * header->minimumSectionSize());
    answerMenu("actionShowColumn4");
    emit header->customContextMenuRequested(QPoint(1, 1));
    QVERIFY(header->isSectionHidden(T::ColSteamId));
    QVERIFY(header->length() <= f.talking->viewport()->width());
    QTRY_COMPARE_WITH_TIMEOUT(f.talking->horizontalScrollBar()->maximum(), 0, 1000); // set when laid out
    testMixer()->playAll();
}

void TestMonitorMenus::clipOfThePlayerChosen_data()
{
    QTest::addColumn<bool>("duringDialog");  // else while the menu is open
    QTest::addColumn<bool>("serverRemoved"); // else the slot is taken by another player
    QTest::addColumn<QString>("said");       // empty: the chosen player's clip is saved
    // A change while the menu is open is noticed when the action is chosen: nothing is saved and
    // the status bar says why. Once the file dialog is open the clip is already settled, so the
    // same change must not affect what is saved.
    QTest::newRow("server removed while the menu is open") << false << true << "no longer watched";
    QTest::newRow("slot taken while the menu is open") << false << false << "Bob has left";
    QTest::newRow("server removed while the file dialog is open") << true << true << QString();
    QTest::newRow("slot taken while the file dialog is open") << true << false << QString();
}

void TestMonitorMenus::clipOfThePlayerChosen()
{
    QFETCH(bool, duringDialog);
    QFETCH(bool, serverRemoved);
    QFETCH(QString, said);
    QTemporaryDir dir;
    // Points the clip folder at a temporary one, so the rows that save nothing can check that it
    // stayed empty.
    QSettings(QStringLiteral("Vantor"), QStringLiteral("Panopta"))
        .setValue(QStringLiteral("voice/clipFolder"), dir.path());
    Fixture f({entry(QStringLiteral("A")), entry(QStringLiteral("B"))});
    Server* b = f.window->servers().at(1);
    b->state.hostname = QStringLiteral("Beta");
    joins(b, 4, "Bob", 4, 5);
    SVC_PlayerChat chat;
    chat.index = 4;
    qstrncpy(chat.text, "hello", sizeof chat.text);
    b->ProcessPlayerChat(&chat);
    startTalking(*f.window, b, 4);
    QTRY_COMPARE_WITH_TIMEOUT(f.talking->rowCount(), 1, 1000);

    // Turns null when the server object is destroyed, which later proves that the removal really
    // happened during the menu or dialog.
    const QPointer<Server> watched(b);
    const auto meanwhile = [&] {
        if (serverRemoved) {
            f.list.entries.removeLast(); // the console saved the list without it
            f.window->roster().applySavedList();
            // Objects given to deleteLater() would otherwise live on until an outer event loop
            // runs again. Flushing the deletions here destroys the server while the menu or dialog
            // is still open, which is the case under test.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else {
            joins(b, 4, "Eve", 5, 2);
        }
    };
    bool menuSeen = false;
    QTimer menuAnswer;
    connect(&menuAnswer, &QTimer::timeout, this, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // The timer goes on firing every 10 ms while the menu is open and while the key press is
        // handled, so the flag keeps the change and the choice to one time.
        if (!menu || menuSeen)
            return;
        menuSeen = true;
        if (!duringDialog)
            meanwhile();
        menu->setActiveAction(menu->findChild<QAction*>(QStringLiteral("actionSaveVoiceClip")));
        // Chosen by key press on the active entry, the way a keyboard user does it.
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QString savedAs;
    int dialogs = 0;
    QTimer dialogAnswer;
    connect(&dialogAnswer, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        ++dialogs;
        // No dialog is expected in these rows. One that opens is turned away so the test cannot
        // hang, and the count reports it afterwards.
        if (!duringDialog) {
            dialog->reject();
            return;
        }
        meanwhile();
        // Read after the change and before accepting, so it is the name the dialog proposes, still
        // Bob's.
        savedAs = dialog->selectedFiles().value(0);
        // accept() is protected in QFileDialog but is a slot, so it can be called by name.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    menuAnswer.start(10);
    dialogAnswer.start(10);
    const QRect row = f.talking->visualItemRect(f.talking->item(0, TalkingPlayersTable::ColName));
    // Returns after the menu and any file dialog have closed, with both answers given from the
    // timers; the checks below see the finished result.
    emit f.talking->customContextMenuRequested(row.center());
    menuAnswer.stop();
    dialogAnswer.stop();
    QVERIFY(menuSeen);
    QCOMPARE(watched.isNull(), serverRemoved);

    const QString status = f.window->statusBar()->currentMessage();
    if (!said.isEmpty()) {
        QCOMPARE(dialogs, 0);
        QVERIFY2(status.contains(said), qPrintable(status));
        QVERIFY(QDir(dir.path()).isEmpty());
    } else {
        // Bob's five messages under Bob's name, whatever the slot or the server became meanwhile.
        QCOMPARE(dialogs, 1);
        // Name, account 4 and host name as they were when the clip was chosen. After a takeover,
        // Eve's name or account 5 would show here.
        QVERIFY2(savedAs.startsWith(dir.filePath(QStringLiteral("Bob__U_1_4__Beta_"))), qPrintable(savedAs));
        // A 44-byte WAV header plus 5 messages of 8 frames at 320 bytes: 12844 bytes. Eve's two
        // messages, had they slipped in, would add 5120.
        QCOMPARE(QFileInfo(savedAs).size(), 44 + 5 * 8 * 320);
        // The notes lie beside the clip under the same name, with the last four characters, the
        // extension, exchanged.
        QFile text(savedAs.left(savedAs.size() - 4) + QStringLiteral(".txt"));
        QVERIFY(text.open(QIODevice::ReadOnly));
        const QByteArray notes = text.readAll();
        QVERIFY2(notes.contains("Player: Bob") && notes.contains("] Bob: hello") && !notes.contains("Eve"),
                 notes.constData());
        QVERIFY(status.contains(savedAs));
    }
    testMixer()->playAll();
}

void TestMonitorMenus::openInConsoleSelectsThePlayer()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("arguments"));
    Fixture f({entry(QStringLiteral("A")), entry(QStringLiteral("Beta one"))});
    f.window->serverMenu().launcher().setProgram(argumentRecorder(dir, out));
    Server* b = f.window->servers().at(1);
    b->state.hostname = QStringLiteral("Beta");
    joins(b, 4, "Bob", 4, 5);
    // The server goes by its saved name, "Beta one", not by the host name "Beta" it reports. The
    // player goes by the full decimal id, 76561197960265732.
    const QString expected = QStringLiteral("--server|Beta one|--select|%1|").arg(0x0110000100000000ULL | 4);

    // From the talking players.
    startTalking(*f.window, b, 4);
    QTRY_COMPARE_WITH_TIMEOUT(f.talking->rowCount(), 1, 1000);
    answerMenuWith("actionOpenInConsole");
    emit f.talking->customContextMenuRequested(
        f.talking->visualItemRect(f.talking->item(0, TalkingPlayersTable::ColName)).center());
    QCOMPARE(takeArguments(out), expected);

    // From Bob's name in the merged chat, under the server's heading.
    SVC_PlayerChat chat;
    chat.index = 4;
    qstrncpy(chat.text, "over here", sizeof chat.text);
    b->ProcessPlayerChat(&chat);
    f.chat->flush();
    const QTextBlock line = f.chat->document()->lastBlock().previous();
    QTextCursor c(line);
    // One character into the name, after the "B"; the two pixels added below move the point off
    // the gap between letters and onto the "o".
    c.setPosition(line.position() + line.text().indexOf(QLatin1String("Bob")) + 1);
    const QPoint at = f.chat->cursorRect(c).center() + QPoint(2, 0);
    answerMenuWith("actionOpenInConsole");
    // cursorRect() counts from the viewport, while the signal carries a position in the widget
    // itself, so the point is mapped across.
    emit f.chat->customContextMenuRequested(f.chat->viewport()->mapTo(f.chat, at));
    QCOMPARE(takeArguments(out), expected);

    // Text that names no player offers nothing to open.
    bool offered = true;
    QTimer::singleShot(50, [&offered] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu) {
            offered = menu->findChild<QAction*>(QStringLiteral("actionOpenInConsole"))->isEnabled();
            menu->close();
        }
    });
    c.setPosition(line.position() + line.text().indexOf(QLatin1String("here")) + 1);
    emit f.chat->customContextMenuRequested(
        f.chat->viewport()->mapTo(f.chat, f.chat->cursorRect(c).center()));
    QVERIFY(!offered);
}

void TestMonitorMenus::unlockKeyringWhileServersWaitForIt()
{
    MemoryCredentialStore store;
    {
        // Saved through a list of its own while the store is open, so the password is already
        // filed there. The second list, made after the locking, meets it as at a start with a
        // locked keyring.
        SavedServerList list(&store);
        list.entries = {entry(QStringLiteral("Locked"))};
        QVERIFY(list.save());
    }
    store.setLocked(true);
    SavedServerList list(&store);
    MainWindow window(list);
    window.show();
    Server* server = window.servers().at(0);
    QVERIFY(server->heldForPassword());

    KeyringUnlockAction* unlock = window.serverMenu().unlockKeyringAction();
    auto* button = window.statusBar()->findChild<QToolButton*>(QStringLiteral("cmdUnlockKeyring"));
    QVERIFY(button);
    QVERIFY(unlock->isVisible() && unlock->isEnabled());
    QVERIFY(button->isVisible());
    QVERIFY(!button->accessibleName().isEmpty());
    QVERIFY(window.serverMenu().contextMenu()->actions().contains(unlock));
    const QList<QAction*> menus = window.menuBar()->actions();
    // One shared action stands in the context menu and in a menu of the bar, so its visibility and
    // state agree in both. An entry of the bar without a menu gives null, hence the check before
    // looking inside.
    QVERIFY(std::any_of(menus.cbegin(), menus.cend(),
                        [unlock](QAction* m) { return m->menu() && m->menu()->actions().contains(unlock); }));
    // A service of this test's own: the real keyring holds nothing locked under it, so no prompt comes up
    // and the outcome rests on the store alone.
    unlock->setService(QUuid::createUuid().toString());

    // Still locked after the keyring's answer: the servers wait on, and the user is told.
    QSignalSpy unlocked(unlock, &KeyringUnlockAction::unlocked);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(unlocked.wait(20000));
    QVERIFY(server->heldForPassword());
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("The saved passwords are still locked."));

    store.setLocked(false);
    unlock->trigger();
    // Polled, because the action first asks the real keyring and the servers are released after
    // its answer.
    QTRY_VERIFY_WITH_TIMEOUT(!server->heldForPassword(), 20000);
    QCOMPARE(list.entries.at(0).password, QStringLiteral("demo"));
    // With no server left waiting, the action and the button both go, so the user is not offered
    // an unlock that has nothing to do.
    QVERIFY(!unlock->isVisible());
    QVERIFY(!button->isVisible());
}

MONITOR_TEST_MAIN(TestMonitorMenus)
#include "tst_monitormenus.moc"
