#include "accessiblenames.h"
#include "alertcenter.h"
#include "apptranslations.h"
#include "mainwindow.h"
#include "memorycredentialstore.h"
#include "monitortestsupport.h"
#include "savedserverlist.h"
#include "servermenu.h"
#include "signalwait.h"
#include "voiceclipfile.h"
#include "voiceclipsaver.h"

#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QTableWidget>
#include <QtTest>

// The monitor as a German desktop starts it (LANG=de_DE.UTF-8): its window, docks, table headers and menus
// are German.
class TestMonitorTranslation : public QObject
{
    Q_OBJECT

private slots:
    void window_data();
    void window();
    void menus();
    void altKeysAreTheirOwn();
    void alertsCountInGerman_data();
    void alertsCountInGerman();
    void textsOfPlainFunctions();
    void teamNames();
};

void TestMonitorTranslation::window_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("column"); // of a table's header; -1: the widget's own title or text
    QTest::addColumn<QString>("text");
    QTest::newRow("player dock") << "dockPlayers" << -1 << "Spielerinformationen";
    QTest::newRow("activity dock") << "dockActivity" << -1 << "Aktivität";
    QTest::newRow("talking label") << "lblTalkingPlayers" << -1 << "Gerade sprechende Spieler:";
    QTest::newRow("server table: map") << "tblServers" << 4 << "Karte";
    QTest::newRow("player table: time") << "tblServerPlayers" << 7 << "Zeit auf dem Server";
}

void TestMonitorTranslation::window()
{
    QFETCH(QString, name);
    QFETCH(int, column);
    QFETCH(QString, text);
    clearSettingsStores();
    MemoryCredentialStore store;
    SavedServerList list(&store);
    MainWindow window(list);
    // Checked before the texts, so that a run whose locale did not take effect fails here and not
    // as a puzzling text mismatch.
    QCOMPARE(QLocale().name(), QStringLiteral("de_DE"));
    QWidget* part = window.findChild<QWidget*>(name);
    QVERIFY2(part, qPrintable(name));
    // Three ways to read the text: a column number picks a table header (4 in "tblServers" gives
    // "Karte"), -1 on a label its text, and -1 on another widget its window title.
    if (column >= 0) {
        auto* table = qobject_cast<QTableWidget*>(part);
        QVERIFY(table && table->horizontalHeaderItem(column));
        QCOMPARE(table->horizontalHeaderItem(column)->text(), text);
    } else if (auto* label = qobject_cast<QLabel*>(part)) {
        QCOMPARE(label->text(), text);
    } else {
        QCOMPARE(part->windowTitle(), text);
    }
}

void TestMonitorTranslation::menus()
{
    clearSettingsStores();
    MemoryCredentialStore store;
    SavedServerList list(&store);
    MainWindow window(list);
    QStringList titles;
    for (QAction* menu : window.menuBar()->actions())
        titles << menu->text();
    QCOMPARE(titles, (QStringList{"&Datei", "&Server", "&Ansicht", "&Hilfe"}));
}

void TestMonitorTranslation::altKeysAreTheirOwn()
{
    clearSettingsStores();
    MemoryCredentialStore store;
    SavedServerList list(&store);
    MainWindow window(list);
    window.show();
    const QStringList clashes = menuMnemonicClashes(window.menuBar(), {window.serverMenu().contextMenu()});
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QLatin1Char('\n'))));
}

void TestMonitorTranslation::alertsCountInGerman_data()
{
    QTest::addColumn<qint64>("downForMs");
    QTest::addColumn<QString>("text");
    QTest::newRow("1 s") << 1000LL << "Seit 1 Sekunde nicht erreichbar: Keine Antwort";
    QTest::newRow("30 s") << 30000LL << "Seit 30 Sekunden nicht erreichbar: Keine Antwort";
    QTest::newRow("1 min") << 60000LL << "Seit 1 Minute nicht erreichbar: Keine Antwort";
    QTest::newRow("2 min") << 150000LL << "Seit 2 Minuten nicht erreichbar: Keine Antwort";
}

void TestMonitorTranslation::alertsCountInGerman()
{
    QFETCH(qint64, downForMs);
    QFETCH(QString, text);
    AlertRules::Alert alert;
    alert.kind = AlertRules::Kind::Down;
    alert.detail = QStringLiteral("Keine Antwort");
    alert.downForMs = downForMs;
    QCOMPARE(AlertCenter::body(alert), text);
}

void TestMonitorTranslation::textsOfPlainFunctions()
{
    // Functions outside classes translate under their namespace's name, which is the catalogues' context.
    voiceclip::Clip empty;
    empty.info.playerName = QStringLiteral("Bob");
    QSettings settings;
    QCOMPARE(voiceclipsaver::saveWithDialog(nullptr, settings, empty).text,
             QStringLiteral("Keine Stimme von Bob in den letzten 30 Sekunden zum Speichern."));
    QString error;
    QVERIFY(!voiceclip::save(empty, QStringLiteral("unused.wav"), &error));
    QCOMPARE(error, QStringLiteral("Von der Stimme dieses Spielers ist nichts aufbewahrt."));
}

void TestMonitorTranslation::teamNames()
{
    QString error;
    auto sim = startSimulator({"--players", "8", "--voice", "off", "--quiet"}, &error);
    QVERIFY2(sim, qPrintable(error));
    clearSettingsStores();
    MemoryCredentialStore store;
    SavedServerList list(&store);
    SavedServer live;
    live.name = QStringLiteral("Live");
    live.ip = QStringLiteral("127.0.0.1");
    live.port = sim->port();
    live.username = QStringLiteral("demo");
    live.password = QStringLiteral("demo");
    list.entries << live;
    {
        MainWindow window(list);
        auto* servers = window.findChild<QTableWidget*>(QStringLiteral("tblServers"));
        auto* players = window.findChild<QTableWidget*>(QStringLiteral("tblServerPlayers"));
        QVERIFY(waitUntil(
            [&] {
                servers->selectRow(0);
                return players->rowCount() >= 4;
            },
            10000));
        // The game's team names, as the console shows them: German.
        const int teamColumn = 5;
        QCOMPARE(players->horizontalHeaderItem(teamColumn)->text(), QStringLiteral("Team"));
        QStringList teams;
        for (int row = 0; row < players->rowCount(); ++row)
            teams << players->item(row, teamColumn)->text();
        QVERIFY2(teams.contains(QStringLiteral("Rot")) || teams.contains(QStringLiteral("Blau")),
                 qPrintable(teams.join(QLatin1Char(','))));
        QVERIFY2(!teams.contains(QStringLiteral("Red")) && !teams.contains(QStringLiteral("Blue")),
                 qPrintable(teams.join(QLatin1Char(','))));
        list.entries.clear(); // nothing for the list to write back
    }
    list.load();
}

int main(int argc, char* argv[])
{
    // The language comes from LANG alone, as on a desktop set to German.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        qunsetenv(name);
    // Set before QApplication is created, because Qt takes the system locale from the environment.
    // LC_ALL, LC_MESSAGES and LANGUAGE would take precedence over LANG, hence their removal above.
    qputenv("LANG", "de_DE.UTF-8");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    vtrInitResources();
    // What the monitor's entry function installs.
    const AppTranslations translations({QStringLiteral("common"), QStringLiteral("panopta")});
    TestMixer sound;
    VoiceMixer::setShared(&sound);
    int rc = 0;
    {
        // The inner block destroys the test object before the shared mixer is taken away.
        TestMonitorTranslation test;
        rc = QTest::qExec(&test, argc, argv);
    }
    VoiceMixer::setShared(nullptr);
    return rc;
}

#include "tst_monitortranslation.moc"
