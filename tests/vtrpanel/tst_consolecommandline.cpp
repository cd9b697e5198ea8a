#include "consolecommandline.h"
#include "knownhosts.h"
#include "loginharness.h"
#include "mainwindow.h"
#include "sessionstate.h"
#include "signalwait.h"
#include "simulatorprocess.h"
#include "vtrresources.h"

#include <QComboBox>
#include <QMessageBox>
#include <QtTest>

Q_DECLARE_METATYPE(StartRequest::Kind)

// The console's command line: what it parses into and what the login window does with it.
class TestConsoleCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { vtrInitResources(); }
    void init() { m_fixture = std::make_unique<LoginFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void parse_data();
    void parse();
    void selectReadsEverySteamIdForm_data();
    void selectReadsEverySteamIdForm();
    void savedServerByName_data();
    void savedServerByName();
    void unknownServerName();
    void linkOpensTheFormForItsAddress_data();
    void linkOpensTheFormForItsAddress();
    void logsInToTheSimulatorByName();

private:
    void saveServers();
    std::unique_ptr<LoginFixture> m_fixture;
};

void TestConsoleCommandLine::saveServers()
{
    m_fixture->list->entries = {
        {QStringLiteral("Alpha"), QStringLiteral("alpha.example"), 0, QStringLiteral("ann"),
         QStringLiteral("pa")},
        {QStringLiteral("beta"), QStringLiteral("192.0.2.7"), 27100, QStringLiteral("bob"),
         QStringLiteral("pb")},
        {QStringLiteral("Beta"), QStringLiteral("192.0.2.8"), 2375, QStringLiteral("cid"), QString()},
    };
    m_fixture->list->selected = 0;
}

void TestConsoleCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<StartRequest::Kind>("kind");
    QTest::addColumn<QString>("text"); // the server's name, or host:port:user of a link, or part of the error

    using O = ProgramCommandLine::Outcome;
    using K = StartRequest::Kind;
    const auto row = [](const char* name, QStringList args, O outcome, K kind, const char* text) {
        QTest::newRow(name) << args << int(outcome) << kind << QString::fromUtf8(text);
    };
    row("nothing", {}, O::Run, K::Form, "");
    row("help", {"--help"}, O::Help, K::Form, "");
    row("help beats an unknown option", {"--bogus", "-h"}, O::Help, K::Form, "");
    row("version", {"-v"}, O::Version, K::Form, "");
    row("server", {"--server", "My Server"}, O::Run, K::SavedServer, "My Server");
    row("server, short and joined", {"-s=alpha"}, O::Run, K::SavedServer, "alpha");
    row("link", {"vtrpanel://game.example:27100"}, O::Run, K::Address, "game.example:27100:");
    row("link without port", {"vtrpanel://game.example"}, O::Run, K::Address, "game.example:2375:");
    row("link with user, password dropped", {"vtrpanel://ann:secret@Game.Example:99/x"}, O::Run, K::Address,
        "game.example:99:ann");
    row("link to an IPv6 address", {"vtrpanel://[::1]:2400"}, O::Run, K::Address, "::1:2400:");
    row("data files", {"--data-files"}, O::Run, K::Form, "");
    row("unknown option", {"--bogus"}, O::Error, K::Form, "bogus");
    row("server without name", {"--server"}, O::Error, K::Form, "server");
    row("server with blank name", {"--server", " "}, O::Error, K::Form, "name of a saved server");
    row("two servers", {"--server", "a", "--server", "b"}, O::Error, K::Form, "Only one --server");
    row("server and link", {"--server", "a", "vtrpanel://h"}, O::Error, K::Form, "not both");
    row("two links", {"vtrpanel://a", "vtrpanel://b"}, O::Error, K::Form, "Only one link");
    row("other scheme", {"http://game.example"}, O::Error, K::Form, "is not a vtrpanel:// link");
    row("bare address", {"game.example:2375"}, O::Error, K::Form, "is not a vtrpanel:// link");
    row("no host", {"vtrpanel:///path"}, O::Error, K::Form, "names no server");
    row("port 0", {"vtrpanel://h:0"}, O::Error, K::Form, "no valid port");
    row("port too large", {"vtrpanel://h:65536"}, O::Error, K::Form, "is not a vtrpanel:// link");
    row("replay", {"--replay", "last night.vtrreplay"}, O::Run, K::Replay, "last night.vtrreplay");
    row("replay with a server", {"--replay", "f", "--server", "a"}, O::Error, K::Form, "give it alone");
    row("replay while recording", {"--replay", "f", "--record", "g"}, O::Error, K::Form, "give it alone");
    row("record a server", {"--server", "a", "--record", "whole.vtrreplay"}, O::Run, K::SavedServer, "a");
    row("replay in a console of its own", {"--replay", "f", "--new-instance"}, O::Run, K::Replay, "f");
    row("select without a server", {"--select", "[U:1:7]"}, O::Error, K::Form, "goes with --server");
    row("select something else", {"--server", "a", "--select", "Bob"}, O::Error, K::Form, "needs a SteamID");
}

void TestConsoleCommandLine::selectReadsEverySteamIdForm_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("bracket form") << "[U:1:7]";
    QTest::newRow("old form") << "STEAM_0:1:3";
    QTest::newRow("old form, other leading digit") << "STEAM_1:1:3";
    QTest::newRow("64-bit number") << "76561197960265735";
}

void TestConsoleCommandLine::selectReadsEverySteamIdForm()
{
    QFETCH(QString, id);
    ConsoleCommandLine commandLine;
    QCOMPARE(commandLine.parse({"vtrpanel", "--server", "a", "--select", id}),
             ProgramCommandLine::Outcome::Run);
    QCOMPARE(commandLine.request().selectSteamId, 76561197960265735ull);
}

void TestConsoleCommandLine::parse()
{
    QFETCH(QStringList, args);
    QFETCH(int, outcome);
    QFETCH(StartRequest::Kind, kind);
    QFETCH(QString, text);

    ConsoleCommandLine commandLine;
    QCOMPARE(int(commandLine.parse(QStringList{QStringLiteral("vtrpanel")} + args)), outcome);
    const StartRequest& request = commandLine.request();
    QCOMPARE(request.kind, kind);
    if (outcome == int(ProgramCommandLine::Outcome::Error))
        QVERIFY2(commandLine.errorText().contains(text), qPrintable(commandLine.errorText()));
    else if (kind == StartRequest::Kind::SavedServer)
        QCOMPARE(request.serverName, text);
    else if (kind == StartRequest::Kind::Replay)
        QCOMPARE(request.replayPath, text);
    else if (kind == StartRequest::Kind::Address)
        QCOMPARE(QStringLiteral("%1:%2:%3").arg(request.host).arg(request.port).arg(request.username), text);
    QCOMPARE(request.newInstance, args.contains("--new-instance"));
    QCOMPARE(request.recordPath,
             args.contains("--record") && outcome != int(ProgramCommandLine::Outcome::Error) ? args.last()
                                                                                             : QString());
}

void TestConsoleCommandLine::savedServerByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("entry");
    QTest::newRow("exact") << "beta" << 1;
    QTest::newRow("exact beats another case") << "Beta" << 2;
    QTest::newRow("case differs") << "ALPHA" << 0;
}

void TestConsoleCommandLine::savedServerByName()
{
    QFETCH(QString, name);
    QFETCH(int, entry);
    saveServers();
    LoginWindow& window = m_fixture->makeWindow();
    StartRequest request;
    request.kind = StartRequest::Kind::SavedServer;
    request.serverName = name;
    const SavedServer& saved = m_fixture->list->entries.at(entry);
    // A saved server without password fails validation; answer it so the test goes on.
    std::shared_ptr<bool> box;
    if (saved.password.isEmpty())
        box = answerNextModal<QMessageBox>([](QMessageBox* b) { b->accept(); }, 3000);
    window.startWith(request);

    QCOMPARE(part<QComboBox>(window, "cmbServers")->currentIndex(), entry);
    QCOMPARE(part<QLineEdit>(window, "txtIP")->text(), saved.ip);
    QCOMPARE(part<QLineEdit>(window, "txtUsername")->text(), saved.username);
    if (saved.password.isEmpty()) {
        QVERIFY(waitUntil([&] { return *box; }, 3000));
        QCOMPARE(window.connection().socketState(), QAbstractSocket::UnconnectedState);
    } else {
        // The login has started: the form is busy until the address fails to answer or is cancelled.
        QCOMPARE(m_fixture->loginButton()->text(), QStringLiteral("Cancel"));
        window.connection().abortConnection();
    }
}

void TestConsoleCommandLine::unknownServerName()
{
    saveServers();
    LoginWindow& window = m_fixture->makeWindow();
    StartRequest request;
    request.kind = StartRequest::Kind::SavedServer;
    request.serverName = QStringLiteral("gamma");
    window.startWith(request);
    QCOMPARE(m_fixture->status(), QStringLiteral("No saved server is called 'gamma'."));
    QVERIFY(part<QLabel>(window, "lblStatus")->isVisible());
    QCOMPARE(window.connection().socketState(), QAbstractSocket::UnconnectedState);
    // The form stays on the list's selection.
    QCOMPARE(part<QComboBox>(window, "cmbServers")->currentIndex(), 0);
}

void TestConsoleCommandLine::linkOpensTheFormForItsAddress_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("entry"); // the saved server selected, -1: none
    QTest::addColumn<QString>("focus");
    QTest::newRow("saved, port 0 means 2375") << "ALPHA.example" << 2375 << "" << 0 << "cmdLogin";
    QTest::newRow("saved, same user") << "192.0.2.7" << 27100 << "bob" << 1 << "cmdLogin";
    QTest::newRow("saved without password") << "192.0.2.8" << 2375 << "" << 2 << "txtPassword";
    QTest::newRow("saved address, other user") << "192.0.2.7" << 27100 << "eve" << -1 << "txtPassword";
    QTest::newRow("other port") << "192.0.2.7" << 27101 << "" << -1 << "txtUsername";
}

void TestConsoleCommandLine::linkOpensTheFormForItsAddress()
{
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, user);
    QFETCH(int, entry);
    QFETCH(QString, focus);
    saveServers();
    LoginWindow& window = m_fixture->makeWindow();
    window.activateWindow();
    StartRequest request;
    request.kind = StartRequest::Kind::Address;
    request.host = host;
    request.port = port;
    request.username = user;
    window.startWith(request);

    QCOMPARE(part<QComboBox>(window, "cmbServers")->currentIndex(), entry);
    if (entry < 0) {
        QCOMPARE(part<QLineEdit>(window, "txtIP")->text(), host);
        QCOMPARE(part<QSpinBox>(window, "txtPort")->value(), port);
        QCOMPARE(part<QLineEdit>(window, "txtUsername")->text(), user);
        QVERIFY(part<QLineEdit>(window, "txtPassword")->text().isEmpty());
    } else {
        QCOMPARE(part<QLineEdit>(window, "txtIP")->text(), m_fixture->list->entries.at(entry).ip);
    }
    QCOMPARE(window.focusWidget() ? window.focusWidget()->objectName() : QString(), focus);
    // A link never logs in by itself.
    QCOMPARE(window.connection().socketState(), QAbstractSocket::UnconnectedState);
    QVERIFY(!window.mainWindow());
}

void TestConsoleCommandLine::logsInToTheSimulatorByName()
{
    SimulatorProcess sim({QStringLiteral("--quiet"), QStringLiteral("--voice"), QStringLiteral("off"),
                          QStringLiteral("--user"), QStringLiteral("admin"), QStringLiteral("--password"),
                          QStringLiteral("pw")});
    QVERIFY2(sim.start(), qPrintable(sim.errorString()));
    QVERIFY(KnownHosts().pin(QStringLiteral("127.0.0.1"), sim.port(), sim.fingerprint()));
    saveServers();
    m_fixture->list->entries.append({QStringLiteral("Simulated"), QStringLiteral("127.0.0.1"), sim.port(),
                                     QStringLiteral("admin"), QStringLiteral("pw")});

    ConsoleCommandLine commandLine;
    QCOMPARE(commandLine.parse(
                 {QStringLiteral("vtrpanel"), QStringLiteral("--server"), QStringLiteral("Simulated")}),
             ProgramCommandLine::Outcome::Run);
    LoginWindow& window = m_fixture->makeWindow();
    window.startWith(commandLine.request());
    QVERIFY(waitUntil([&] { return window.mainWindow() && window.mainWindow()->isVisible(); }, 15000));
    MainWindow* main = window.mainWindow();
    QVERIFY(waitUntil([main] { return main->session().serverPort != 0; }, 15000));
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(TestConsoleCommandLine)
#include "tst_consolecommandline.moc"
