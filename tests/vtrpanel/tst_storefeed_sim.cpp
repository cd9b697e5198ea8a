#include "boundedtextview.h"
#include "isolatedsettings.h"
#include "simconsole.h"
#include "slowbuild.h"
#include "statuswindow.h"
#include "storebackend.h"
#include "storetext.h"
#include "svc_authcomplete.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QtTest>

// A real console session with the simulator fills the player store, and the command line finds in that
// store what the session saw; on SQLite and on PostgreSQL.
class TestStoreFeedSim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data();
    void init();
    void cleanup();
    void sessionFillsTheStoreAndTheCommandLineFindsIt();
    void storeThatCannotBeUsedIsSaidInTheStatusLog();

private:
    // Runs the console's command line against the test's store; returns standard output.
    QByteArray runCommandLine(const QStringList& args, int* exitCode, const QByteArray& input = {});

    std::unique_ptr<StoreBackend> m_backend;
    QTemporaryDir m_config;
};

namespace {

int count(const StoreBackend& b, const QString& sql)
{
    return b.scalar(sql).toInt();
}

} // namespace

void TestStoreFeedSim::initTestCase_data()
{
    QTest::addColumn<QString>("backend");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("postgresql") << QStringLiteral("postgresql");
}

void TestStoreFeedSim::init()
{
    QFETCH_GLOBAL(QString, backend);
    if (backend == QLatin1String("postgresql") && !StoreBackend::postgresAvailable())
        QSKIP("no PostgreSQL server in this run");
    m_backend = std::make_unique<StoreBackend>(backend);
    QVERIFY2(m_backend->error().isEmpty(), qPrintable(m_backend->error()));
}

void TestStoreFeedSim::cleanup()
{
    m_backend.reset();
}

QByteArray TestStoreFeedSim::runCommandLine(const QStringList& args, int* exitCode, const QByteArray& input)
{
    // The command line reads the store's settings from the console's settings file, and the PostgreSQL
    // password from the desktop's credential store, as a user's run would.
    const StoreConfig config = m_backend->config();
    {
        QSettings settings(m_config.filePath(QStringLiteral("Vantor/Zodizi Rovav.conf")),
                           QSettings::IniFormat);
        config.save(settings);
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
    env.remove(QStringLiteral("DISPLAY")); // no window needed
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VTRPANEL_PROGRAM), args);
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000))
        p.kill();
    *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    const QByteArray err = p.readAllStandardError();
    if (!err.isEmpty())
        qInfo("%s", err.constData());
    return p.readAllStandardOutput();
}

void TestStoreFeedSim::sessionFillsTheStoreAndTheCommandLineFindsIt()
{
    IsolatedSettings settings;
    auto store = m_backend->open();
    PlayerStore::setProgramStore(store.get());
    SimulatorProcess sim({QStringLiteral("--players"), QStringLiteral("12"), QStringLiteral("--voice"),
                          QStringLiteral("off"), QStringLiteral("--chat-flood"), QStringLiteral("4"),
                          QStringLiteral("--seed"), QStringLiteral("11"), QStringLiteral("--quiet")});
    SimConsole console;
    QVERIFY(console.logIn(sim));
    const QString server = QStringLiteral("127.0.0.1:%1").arg(sim.port());

    // Everyone on the server is in the store with an open session, and chat arrives.
    QVERIFY(QTest::qWaitFor(
        [&] {
            awaitBarrier(*store);
            return count(*m_backend, QStringLiteral("SELECT COUNT(*) FROM sessions WHERE ended IS NULL")) >=
                       console.state.countPlayers() &&
                   console.state.countPlayers() >= 12 &&
                   count(*m_backend, QStringLiteral("SELECT COUNT(*) FROM chat WHERE steamid <> 0")) >= 4;
        },
        // Players chat every few seconds at random: four lines take some 12 s of the simulator's time, more
        // on a loaded machine.
        60000 * kSlowBuildFactor));
    const Player* someone = nullptr;
    for (const Player& p : console.state.players)
        if (p.inUse && !someone)
            someone = &p;
    QVERIFY(someone);
    const quint64 id = someone->steamId;
    const QString name = QString::fromUtf8(someone->name);
    const PlayerHistory record = loadPlayer(*store, id);
    QVERIFY(record.found);
    QCOMPARE(record.summary.lastName, name);
    QCOMPARE(record.sessions.first().server, server);
    QCOMPARE(record.sessions.first().serverName, console.state.hostname);
    QCOMPARE(record.addresses.first().address, QString::fromLatin1(someone->ipAddress));
    // Movement is never stored: only joins, names and chat made rows.
    QVERIFY(count(*m_backend, QStringLiteral("SELECT COUNT(*) FROM players")) < 200);

    // The session ends: every session there is closed.
    console.connection.abortConnection();
    QVERIFY(QTest::qWaitFor(
        [&] {
            awaitBarrier(*store);
            return count(*m_backend, QStringLiteral("SELECT COUNT(*) FROM sessions WHERE ended IS NULL")) ==
                   0;
        },
        10000 * kSlowBuildFactor));
    PlayerStore::setProgramStore(nullptr);
    store.reset();

    int exitCode = -1;
    if (m_backend->isPostgres()) { // the password goes to the credential store, never the settings file
        runCommandLine({QStringLiteral("--set-store-password")}, &exitCode,
                       m_backend->config().password.toUtf8() + '\n');
        QCOMPARE(exitCode, 0);
        QFile file(m_config.filePath(QStringLiteral("Vantor/Zodizi Rovav.conf")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains(m_backend->config().password.toUtf8()));
    }
    const QByteArray found =
        runCommandLine({QStringLiteral("--find-player"), name, QStringLiteral("--json")}, &exitCode);
    QCOMPARE(exitCode, 0);
    const QJsonArray list = QJsonDocument::fromJson(found).array();
    QVERIFY2(!list.isEmpty(), found.constData());
    bool listed = false;
    for (const QJsonValue& v : list) {
        const QJsonObject o = v.toObject();
        if (o.value("steamid").toString() != QString::number(id))
            continue;
        listed = true;
        QCOMPARE(o.value("last_name").toString(), name);
        QCOMPARE(o.value("steamid3").toString(), QString::fromLatin1(someone->steamId3Text));
        QCOMPARE(o.value("steamid2").toString(), storetext::steamId2Text(id));
        QCOMPARE(o.value("flag").toString(), QStringLiteral("none"));
        QVERIFY(o.value("last_seen").isString());
        QVERIFY(o.value("other_names").isArray());
    }
    QVERIFY(listed);

    const QByteArray one = runCommandLine(
        {QStringLiteral("--player"), QString::fromLatin1(someone->steamId3Text), QStringLiteral("--json")},
        &exitCode);
    QCOMPARE(exitCode, 0);
    const QJsonObject o = QJsonDocument::fromJson(one).object();
    QCOMPARE(o.value("steamid").toString(), QString::number(id));
    QCOMPARE(o.value("names").toArray().first().toObject().value("name").toString(), name);
    const QJsonObject session = o.value("sessions").toArray().first().toObject();
    QCOMPARE(session.value("server").toString(), server);
    QVERIFY(session.value("to").isString());
    QVERIFY(o.value("actions").isArray());
    QVERIFY(o.value("notes").isArray());

    runCommandLine({QStringLiteral("--find-player"), QStringLiteral("no such player anywhere")}, &exitCode);
    QCOMPARE(exitCode, 1);
    runCommandLine({QStringLiteral("--player"), QStringLiteral("not an id")}, &exitCode);
    QCOMPARE(exitCode, 2);
}

void TestStoreFeedSim::storeThatCannotBeUsedIsSaidInTheStatusLog()
{
    IsolatedSettings settings;
    // A store that cannot be opened: SQLite below a plain file, PostgreSQL on a port where nothing listens.
    StoreConfig config = m_backend->config();
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    config.path = blocker.fileName() + QStringLiteral("/players.sqlite");
    config.port = 1;
    PlayerStore store(config);
    QVERIFY(awaitBarrier(store));
    QCOMPARE(store.state(), PlayerStore::State::Unavailable);
    PlayerStore::setProgramStore(&store);

    // The console's window, made after the store failed, says so once in its status log.
    FakeLogin login;
    SessionState state;
    MainWindow window(&login, state);
    window.statusWindow()->log()->flush();
    const QString text = window.statusWindow()->log()->toPlainText();
    QCOMPARE(text.count(QStringLiteral("cannot be used")), 1);
    PlayerStore::setProgramStore(nullptr);
}

QTEST_MAIN(TestStoreFeedSim)
#include "tst_storefeed_sim.moc"
