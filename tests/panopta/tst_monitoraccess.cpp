/*
 * Logs the monitor in to a simulator, fills its window with a ping and a chat line, and then
 * inspects that one window for clashing menu letters, unnamed controls, weak contrast and the
 * order of the Tab key. The test body runs once per palette, with the settings cleared and the
 * window built anew. main() prepares what has to stand before the application object exists, the
 * settings folder and the scale factor, and lends the voice code a test mixer for the length of
 * the run.
 */
#include "accessiblenames.h"
#include "contrastcheck.h"
#include "highdpi.h"
#include "mainwindow.h"
#include "memorycredentialstore.h"
#include "monitortestsupport.h"
#include "savedserverlist.h"
#include "server.h"
#include "servermenu.h"
#include "signalwait.h"
#include "svc_playerchat.h"

#include <QMenuBar>
#include <QStyleFactory>
#include <QTableWidget>
#include <QtTest>

// The monitor with a dark and with a light theme on a screen at scale 2, and as a screen reader walks it: one live server
// with chat, one that cannot be reached (its row on its warning background).
class TestMonitorAccess : public QObject
{
    Q_OBJECT

private slots:
    void readableAndNamed_data();
    void readableAndNamed();
};

void TestMonitorAccess::readableAndNamed_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("dark") << darkPalette();
    QTest::newRow("light") << lightPalette();
}

void TestMonitorAccess::readableAndNamed()
{
    QFETCH(QPalette, palette);
    // Set before the window is made and for the whole application, so it stays in force until the
    // next row replaces it.
    QApplication::setPalette(palette);
    QString error;
    auto sim = startSimulator({"--players", "6", "--voice", "off"}, &error);
    QVERIFY2(sim, qPrintable(error));
    clearSettingsStores();
    MemoryCredentialStore store;
    SavedServerList list(&store);
    for (const auto& [name, port] : {std::pair<QString, quint16>{QStringLiteral("Live"), sim->port()},
                                     {QStringLiteral("Down"), closedPort()}}) {
        SavedServer s;
        s.name = name;
        s.ip = QStringLiteral("127.0.0.1");
        s.port = port;
        s.username = QStringLiteral("demo");
        s.password = QStringLiteral("demo");
        list.entries << s;
    }
    {
        MainWindow window(list);
        window.resize(1200, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.devicePixelRatioF(), 2.0);
        Server* live = window.servers().at(0);
        QVERIFY(waitUntil([&] { return live->statusText() == QLatin1String("Authenticated"); }, 10000));
        // Made after the login, so the wait is for a fresh ping answer and the window is checked
        // with a figure in it.
        QSignalSpy pings(live, &Server::pingAnswered);
        QVERIFY(pings.wait(4000));
        SVC_PlayerChat chat;
        chat.index = 200;
        chat.flags = 0x10;
        qstrncpy(chat.text, "hello from the console", sizeof chat.text);
        window.handleChat(live, &chat);
        auto* servers = window.findChild<QTableWidget*>(QStringLiteral("tblServers"));
        servers->selectRow(0);
        QTest::qWait(200);

        const QStringList mnemonics =
            menuMnemonicClashes(window.menuBar(), {window.serverMenu().contextMenu()});
        QVERIFY2(mnemonics.isEmpty(), qPrintable(mnemonics.join(QLatin1Char('\n'))));
        const QStringList unnamed = unnamedControls(&window);
        // Guards the check below: a walk that found nothing would leave `unnamed` empty and pass.
        QVERIFY(walkedControls(&window).size() >= 4);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
        const QStringList low = lowContrastTexts(&window);
        QVERIFY2(low.isEmpty(), qPrintable(low.join(QLatin1Char('\n'))));

        // Tab reaches every control once and comes back round: no table keeps it cell by cell.
        QWidget* first = window.findChild<QWidget*>(QStringLiteral("cmbGroup"));
        first->setFocus(Qt::TabFocusReason);
        QStringList walked;
        // The focus starts on `first`, so the test for being back comes after the first Tab. With
        // the nine controls expected, the ninth Tab returns to cmbGroup and ends the loop. A table
        // that kept Tab for its cells would repeat its name until the limit of 30.
        do {
            QWidget* focus = QApplication::focusWidget();
            walked << (focus ? focus->objectName() : QString());
            QTest::keyClick(focus, Qt::Key_Tab);
        } while (QApplication::focusWidget() != first && walked.size() < 30);
        const QStringList order{"cmbGroup",          "txtFilter",        "tblServers",
                                "graphHistory",      "tblServerPlayers", "sldVolume",
                                "tblTalkingPlayers", "txtChat",          "txtChatFilter"};
        QCOMPARE(walked, order);
        list.entries.clear(); // nothing for the list to write back
    }
    list.load();
}

int main(int argc, char* argv[])
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    // A screen at scale 2; the test sets the desktop theme.
    qputenv("QT_SCALE_FACTOR", "2");
    enableHighDpi();
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    vtrInitResources();
    TestMixer sound;
    // The shared pointer refers to a mixer on this stack. It is withdrawn after the test object is
    // gone and before `sound` goes out of scope.
    VoiceMixer::setShared(&sound);
    int rc = 0;
    {
        TestMonitorAccess test;
        rc = QTest::qExec(&test, argc, argv);
    }
    VoiceMixer::setShared(nullptr);
    return rc;
}

#include "tst_monitoraccess.moc"
