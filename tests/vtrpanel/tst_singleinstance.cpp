#include "consoleinstance.h"
#include "loginharness.h"
#include "mainwindow.h"
#include "replayfilewriter.h"
#include "slowbuild.h"
#include "svc_playerupdate.h"
#include "svc_serverinfo.h"
#include "vtrresources.h"

#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

// One console per desktop, on the run's private session bus: a second console started for a replay or a
// server hands its request to the first (this test process) and ends; with --new-instance it does not ask.
class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void secondStartHandsOverItsReplay();
    void secondStartHandsOverItsServerAndPlayer();
    void requestIsAnsweredBeforeItOpens();
    void argumentsCarryAbsoluteFiles();

private:
    // Runs the real console with `args` in the temporary folder; its exit code, -1 when it did not end.
    int runSecondConsole(const QStringList& args);
    QString writeReplay(const QString& name);

    QTemporaryDir m_dir;
};

void TestSingleInstance::initTestCase()
{
    vtrInitResources();
    QVERIFY(m_dir.isValid());
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "the test run provides a session bus");
}

QString TestSingleInstance::writeReplay(const QString& name)
{
    QFile file(m_dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    ReplayFileWriter writer(&file);
    writer.writeHeader({QStringLiteral("Handed over"), QString(), QStringLiteral("tf"),
                        QStringLiteral("2026-12-31T20:00:00Z")});
    SVC_ServerInfo info;
    std::strcpy(info.hostname, "Handed over");
    std::strcpy(info.gameDir, "tf");
    SVC_PlayerUpdate players;
    players.count = 1;
    std::strcpy(players.entries[0].name, "Zed");
    players.entries[0].index = 3;
    for (const IVTRNetMessage* m :
         {static_cast<const IVTRNetMessage*>(&info), static_cast<const IVTRNetMessage*>(&players)}) {
        uint8_t bytes[4096];
        ByteBufWrite w(bytes, int(sizeof bytes));
        w.writeU8(uint32_t(m->GetType()));
        m->WriteFields(w);
        writer.writeRecord(10, bytes, w.pos);
    }
    writer.finish();
    return file.fileName();
}

int TestSingleInstance::runSecondConsole(const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(m_dir.path());
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral(VTRPANEL_PROGRAM), args);
    // The hand-over is answered by this process's event loop, so wait in it.
    const bool ended =
        QTest::qWaitFor([&p] { return p.state() == QProcess::NotRunning; }, 15000 * kSlowBuildFactor);
    if (!ended) {
        p.kill();
        p.waitForFinished(2000);
        return -1;
    }
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

void TestSingleInstance::secondStartHandsOverItsReplay()
{
    LoginFixture fixture;
    LoginWindow& login = fixture.makeWindow();
    ConsoleInstance instance;
    QVERIFY(instance.registerOnBus());
    instance.setLoginWindow(&login);
    // A second one cannot take the name.
    ConsoleInstance other;
    QVERIFY(!other.registerOnBus());

    QVERIFY(!writeReplay(QStringLiteral("handed.vtrreplay")).isEmpty());
    // Relative to the second console's working directory, which is not this one's.
    QCOMPARE(runSecondConsole({QStringLiteral("--replay"), QStringLiteral("handed.vtrreplay")}), 0);
    QTRY_VERIFY_WITH_TIMEOUT(login.mainWindow() && login.mainWindow()->isVisible(), 5000 * kSlowBuildFactor);
    QVERIFY(login.mainWindow()->isReplay());
    QVERIFY(login.mainWindow()->isVisible());
    QVERIFY2(login.mainWindow()->windowTitle().contains(QStringLiteral("Handed over")),
             qPrintable(login.mainWindow()->windowTitle()));
}

void TestSingleInstance::secondStartHandsOverItsServerAndPlayer()
{
    LoginFixture fixture;
    LoginWindow& login = fixture.makeWindow();
    ConsoleInstance instance;
    QVERIFY(instance.registerOnBus());
    instance.setLoginWindow(&login);
    // No such saved server: the running console says so in its login window, and the request did arrive.
    QCOMPARE(runSecondConsole({QStringLiteral("--server"), QStringLiteral("Nowhere"),
                               QStringLiteral("--select"), QStringLiteral("[U:1:7]")}),
             0);
    QTRY_VERIFY_WITH_TIMEOUT(part<QLabel>(login, "lblStatus")->text().contains(QStringLiteral("Nowhere")),
                             5000 * kSlowBuildFactor);
}

void TestSingleInstance::requestIsAnsweredBeforeItOpens()
{
    LoginFixture fixture;
    LoginWindow& login = fixture.makeWindow();
    ConsoleInstance instance;
    instance.setLoginWindow(&login);
    const QString replay = writeReplay(QStringLiteral("answered.vtrreplay"));
    QVERIFY(!replay.isEmpty());
    QVERIFY(!instance.Open({QStringLiteral("--no-such-option")}));
    // The yes goes back to the asking console while nothing has opened yet, however long the opening takes.
    QVERIFY(instance.Open({QStringLiteral("--replay"), replay}));
    QVERIFY(!login.mainWindow());
    QTRY_VERIFY_WITH_TIMEOUT(login.mainWindow() && login.mainWindow()->isVisible(), 5000 * kSlowBuildFactor);
    QVERIFY(login.mainWindow()->isReplay());
}

void TestSingleInstance::argumentsCarryAbsoluteFiles()
{
    StartRequest replay;
    replay.kind = StartRequest::Kind::Replay;
    replay.replayPath = QStringLiteral("rel/x.vtrreplay");
    QCOMPARE(ConsoleInstance::argumentsFor(replay),
             (QStringList{QStringLiteral("--replay"),
                          QDir::current().absoluteFilePath(QStringLiteral("rel/x.vtrreplay"))}));
    StartRequest server;
    server.kind = StartRequest::Kind::SavedServer;
    server.serverName = QStringLiteral("My server");
    server.selectSteamId = 76561197960265735ull;
    QCOMPARE(ConsoleInstance::argumentsFor(server),
             (QStringList{QStringLiteral("--server"), QStringLiteral("My server"), QStringLiteral("--select"),
                          QStringLiteral("76561197960265735")}));
    StartRequest link;
    link.kind = StartRequest::Kind::Address;
    link.host = QStringLiteral("192.0.2.7");
    link.port = 2400;
    link.username = QStringLiteral("ann");
    QCOMPARE(ConsoleInstance::argumentsFor(link),
             QStringList{QStringLiteral("vtrpanel://ann@192.0.2.7:2400")});
}

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
