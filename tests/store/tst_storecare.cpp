/*
 * Runs PlayerStore through failures on SQLite and on PostgreSQL, with one pass of the test
 * functions per backend row. Before each function a StoreBackend is built; it hands out stores and
 * also runs SQL of its own, which the tests use to damage, lock or count what the store wrote.
 * Writes are queued and reach the database later, so a test waits for a barrier, a state or an
 * empty queue before it counts rows. The test that stops a PostgreSQL server starts a private one
 * instead of touching the backend's.
 */
#include "playerstore.h"
#include "slowbuild.h"
#include "storebackend.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// The store when things go wrong: a crash in the middle of a batch, a database that goes away under a
// running writer and comes back, a store written by a newer version.
class TestStoreCare : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data();
    void init();

    void killedInTheMiddleOfABatchKeepsEveryCommittedRow();
    void newerStoreIsRefusedAndLeftAlone();
    void olderStoreIsUpgradedWithItsRows();
    void lockedFileThenFree();
    void postgresStoppedThenBack();

private:
    // Replaced in init() for each test function, so what one test does to its backend object is
    // not carried into the next.
    std::unique_ptr<StoreBackend> m_backend;
};

namespace {

// Only the text depends on `n`, so counting distinct texts tells how many different lines arrived.
ChatRecord line(int n)
{
    ChatRecord c;
    c.steamId = 0x0110000100000000ULL | 77;
    c.name = QStringLiteral("x");
    c.server = QStringLiteral("127.0.0.1:2375");
    c.text = QStringLiteral("line %1").arg(n);
    return c;
}

QByteArray fileHash(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Writes `n` lines and returns the longest time one call took on this thread, in milliseconds.
qint64 writeTimed(PlayerStore& store, int from, int n)
{
    // The timer starts afresh for each call, so this is the slowest single call and not the sum:
    // calls of 0, 3 and 1 ms give 3.
    qint64 longest = 0;
    for (int i = from; i < from + n; ++i) {
        QElapsedTimer t;
        t.start();
        store.recordChat(line(i));
        longest = std::max(longest, t.elapsed());
    }
    return longest;
}

// A PostgreSQL server of the test's own (scripts/lib/pgcluster.sh), so it can be stopped.
class PrivatePostgres
{
public:
    PrivatePostgres() : m_folder(m_dir.filePath(QStringLiteral("server")))
    {
        m_script = qEnvironmentVariable("VTR_SOURCE_DIR") + QStringLiteral("/scripts/lib/pgcluster.sh");
    }
    // The destructor body runs before the members are destroyed, so the server is down before
    // QTemporaryDir removes the folder it runs in.
    ~PrivatePostgres() { stop(); }
    // Can be called again after stop(), on the same folder. The script's standard output is read
    // as the port, and its standard error is passed on when it fails or takes longer than 60
    // seconds.
    bool start(QString* error)
    {
        QProcess p;
        p.start(QStringLiteral("bash"), {m_script, QStringLiteral("start"), m_folder});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            *error = QString::fromLocal8Bit(p.readAllStandardError());
            return false;
        }
        m_port = p.readAllStandardOutput().trimmed().toInt();
        QFile pw(m_folder + QStringLiteral("/password"));
        pw.open(QIODevice::ReadOnly);
        m_password = QString::fromLatin1(pw.readAll().trimmed());
        // Set before the port is checked, so that stop() still ends a server whose port could not
        // be read.
        m_running = true;
        // toInt() gives 0 for output that is not a number, which counts as a failed start.
        return m_port > 0;
    }
    void stop()
    {
        // Makes a second call harmless: the destructor calls stop() even after a test has already
        // done so.
        if (!m_running)
            return;
        QProcess p;
        p.start(QStringLiteral("bash"), {m_script, QStringLiteral("stop"), m_folder});
        p.waitForFinished(60000);
        m_running = false;
    }
    // Holds the port and password of the latest start(), so it is of use only after one has
    // succeeded.
    StoreConfig config() const
    {
        StoreConfig c;
        c.backend = StoreConfig::Backend::PostgreSQL;
        c.host = QStringLiteral("127.0.0.1");
        c.port = m_port;
        c.user = QStringLiteral("vtr");
        c.database = QStringLiteral("postgres");
        c.password = m_password;
        return c;
    }

private:
    // Must stay declared before m_folder, whose initializer asks it for a path; members are
    // constructed in the order of declaration.
    QTemporaryDir m_dir;
    QString m_folder;
    QString m_script;
    QString m_password;
    int m_port = 0;
    bool m_running = false;
};

} // namespace

// Qt Test takes these as global rows: every test function runs once for each, and init() reads the
// row with QFETCH_GLOBAL.
void TestStoreCare::initTestCase_data()
{
    QTest::addColumn<QString>("backend");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("postgresql") << QStringLiteral("postgresql");
}

void TestStoreCare::init()
{
    QFETCH_GLOBAL(QString, backend);
    if (backend == QLatin1String("postgresql") && !StoreBackend::postgresAvailable())
        QSKIP("no PostgreSQL server in this run");
    m_backend = std::make_unique<StoreBackend>(backend);
    QVERIFY2(m_backend->error().isEmpty(), qPrintable(m_backend->error()));
}

void TestStoreCare::killedInTheMiddleOfABatchKeepsEveryCommittedRow()
{
    const StoreConfig c = m_backend->config();
    { // the schema exists before the probe starts
        auto store = m_backend->open();
    }
    QStringList args;
    if (m_backend->isPostgres())
        args = QStringList{QStringLiteral("postgresql"), c.host, QString::number(c.port), c.user, c.database};
    else
        args = QStringList{QStringLiteral("sqlite"), c.path};
    QProcess probe;
    probe.start(QStringLiteral(STORE_CRASH_PROBE), args);
    QVERIFY(probe.waitForStarted());
    qint64 committed = 0;
    // qWaitFor runs the event loop, which lets the probe's output come in. canReadLine() holds
    // back a half-received line, so a cut-off number is not parsed. mid(10) drops the prefix:
    // "committed 5000" gives 5000.
    QVERIFY(QTest::qWaitFor(
        [&] {
            while (probe.canReadLine()) {
                const QByteArray l = probe.readLine().trimmed();
                if (l.startsWith("committed "))
                    committed = l.mid(10).toLongLong();
            }
            return committed >= 5000;
        },
        30000 * kSlowBuildFactor));
    probe.kill(); // SIGKILL: no clean-up of any kind
    probe.waitForFinished();
    // Reports printed before the kill may still be in the pipe; the last of them raises the number
    // of rows that must be found.
    while (probe.canReadLine()) {
        const QByteArray l = probe.readLine().trimmed();
        if (l.startsWith("committed "))
            committed = l.mid(10).toLongLong();
    }

    if (!m_backend->isPostgres())
        QCOMPARE(m_backend->scalar(QStringLiteral("PRAGMA integrity_check")).toString(),
                 QStringLiteral("ok"));
    auto store = m_backend->open();
    QCOMPARE(store->state(), PlayerStore::State::Open);
    const qint64 rows = m_backend->scalar(QStringLiteral("SELECT COUNT(*) FROM chat")).toLongLong();
    // More rows than reported is fine, since the kill can fall between a commit and its report.
    // Fewer would mean a committed row was lost.
    QVERIFY2(rows >= committed, qPrintable(QStringLiteral("%1 rows, %2 committed").arg(rows).arg(committed)));
    // Whole batches or nothing: the lines kept are exactly the first ones written, without a gap.
    QCOMPARE(m_backend->scalar(QStringLiteral("SELECT COUNT(DISTINCT text) FROM chat")).toLongLong(), rows);
    QVERIFY(m_backend->scalar(QStringLiteral("SELECT COUNT(*) FROM chat WHERE text = 'line %1'").arg(rows))
                .toInt() == 1);
    // And the store goes on.
    store->recordChat(line(1));
    QVERIFY(awaitBarrier(*store));
    QCOMPARE(m_backend->scalar(QStringLiteral("SELECT COUNT(*) FROM chat")).toLongLong(), rows + 1);
}

void TestStoreCare::newerStoreIsRefusedAndLeftAlone()
{
    {
        auto store = m_backend->open();
        store->recordChat(line(1));
        QVERIFY(awaitBarrier(*store));
    }
    QByteArray before;
    if (m_backend->isPostgres()) {
        // The version that counts is kept in a different place per backend: a row of store_meta
        // for PostgreSQL, user_version in the file itself for SQLite.
        QVERIFY(m_backend->exec(QStringLiteral("UPDATE store_meta SET value = '99' WHERE key = 'schema'")));
    } else {
        QVERIFY(m_backend->exec(QStringLiteral("PRAGMA user_version = 99")));
        // Moves what is still in the write-ahead log into the main file, the only one hashed. A
        // later checkpoint could otherwise change the hash without the store having written
        // anything.
        QVERIFY(m_backend->exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
        before = fileHash(m_backend->config().path);
    }

    PlayerStore store(m_backend->config());
    QSignalSpy said(&store, &PlayerStore::statusMessage);
    QVERIFY(awaitBarrier(store));
    QCOMPARE(store.state(), PlayerStore::State::Refused);
    // The message may already have come during the barrier; wait() then sees no new one and the
    // second half decides.
    QVERIFY(said.wait(5000) || !said.isEmpty());
    QCOMPARE(said.count(), 1);
    const QString text = said.first().first().toString();
    QVERIFY2(text.contains(QLatin1String("newer version")) && text.contains(QLatin1String("99")),
             qPrintable(text));
    store.recordChat(line(2));
    store.recordJoin(
        SeenPlayer{0x0110000100000000ULL | 5, QStringLiteral("n"), {}, QStringLiteral("s"), {}, {}, {}});
    QVERIFY(awaitBarrier(store));
    QVERIFY(findPlayers(store, QStringLiteral("n")).isEmpty());
    QCOMPARE(said.count(), 1); // said once, not per write

    QCOMPARE(m_backend->scalar(QStringLiteral("SELECT COUNT(*) FROM chat")).toInt(), 1);
    // Stricter than the row count: the refused store may not have changed one byte of the file.
    if (!m_backend->isPostgres())
        QCOMPARE(fileHash(m_backend->config().path), before);
}

void TestStoreCare::olderStoreIsUpgradedWithItsRows()
{
    {
        auto store = m_backend->open();
        store->recordChat(line(1));
        QVERIFY(awaitBarrier(*store));
    }
    // As version 2 left it: without the index of chat lines by server, speaker and time.
    QVERIFY(m_backend->exec(QStringLiteral("DROP INDEX chat_line")));
    QVERIFY(m_backend->exec(QStringLiteral("UPDATE store_meta SET value = '2' WHERE key = 'schema'")));
    if (!m_backend->isPostgres())
        QVERIFY(m_backend->exec(QStringLiteral("PRAGMA user_version = 2")));

    auto store = m_backend->open(); // another program, so the line it sees again is another's
    QCOMPARE(store->state(), PlayerStore::State::Open);
    QCOMPARE(
        m_backend->scalar(QStringLiteral("SELECT value FROM store_meta WHERE key = 'schema'")).toString(),
        QStringLiteral("3"));
    QCOMPARE(
        m_backend
            ->scalar(m_backend->isPostgres()
                         ? QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname = 'chat_line'")
                         : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'chat_line'"))
            .toInt(),
        1);
    store->recordChat(line(1));
    store->recordChat(line(2));
    QVERIFY(awaitBarrier(*store));
    QCOMPARE(m_backend->scalar(QStringLiteral("SELECT COUNT(*) FROM chat")).toInt(), 2);
}

void TestStoreCare::lockedFileThenFree()
{
    if (m_backend->isPostgres())
        QSKIP("a file lock is SQLite's; PostgreSQL goes away in postgresStoppedThenBack");
    auto store = m_backend->open();
    QSignalSpy said(store.get(), &PlayerStore::statusMessage);
    // Another program holds the write lock for longer than the store waits.
    QVERIFY(m_backend->exec(QStringLiteral("BEGIN EXCLUSIVE")));
    // A call only queues its line, so the lock must not be felt on the calling thread.
    QVERIFY(writeTimed(*store, 1, 100) < 100);
    QVERIFY(QTest::qWaitFor([&] { return store->state() == PlayerStore::State::Unavailable; }, 15000));
    QVERIFY(QTest::qWaitFor([&] { return said.count() == 1; }, 5000));
    QVERIFY2(said.first().first().toString().contains(QLatin1String("cannot be used")),
             qPrintable(said.first().first().toString()));
    QVERIFY(writeTimed(*store, 101, 100) < 100);
    // Both hundreds are still waiting, including whatever the writer had already tried to store
    // when it met the lock.
    QCOMPARE(store->queuedWrites(), 200);
    QVERIFY(m_backend->exec(QStringLiteral("COMMIT")));

    QVERIFY(QTest::qWaitFor(
        [&] { return store->queuedWrites() == 0 && store->state() == PlayerStore::State::Open; }, 20000));
    QVERIFY(awaitBarrier(*store));
    QCOMPARE(m_backend->scalar(QStringLiteral("SELECT COUNT(*) FROM chat")).toInt(), 200);
    QCOMPARE(said.count(), 2); // away once, back once

    // Freed just before the program ends, before the next try: the writes that waited are kept at the end.
    QVERIFY(m_backend->exec(QStringLiteral("BEGIN EXCLUSIVE")));
    QVERIFY(writeTimed(*store, 201, 50) < 100);
    QVERIFY(QTest::qWaitFor([&] { return store->state() == PlayerStore::State::Unavailable; }, 15000));
    QVERIFY(m_backend->exec(QStringLiteral("COMMIT")));
    store.reset();
    QCOMPARE(m_backend->scalar(QStringLiteral("SELECT COUNT(*) FROM chat")).toInt(), 250);
}

void TestStoreCare::postgresStoppedThenBack()
{
    if (!m_backend->isPostgres())
        QSKIP("SQLite has no server to stop; a locked file is lockedFileThenFree");
    // Declared before the store, so the store is destroyed first, while the server can still be
    // reached.
    PrivatePostgres server;
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    PlayerStore store(server.config());
    QSignalSpy said(&store, &PlayerStore::statusMessage);
    QVERIFY(awaitBarrier(store));
    QCOMPARE(store.state(), PlayerStore::State::Open);
    store.recordChat(line(0));
    QVERIFY(awaitBarrier(store));

    server.stop();
    // Writes go on at once; the store notices, says so once, and keeps them.
    qint64 longest = 0;
    QElapsedTimer spell;
    spell.start();
    int written = 1;
    while (store.state() != PlayerStore::State::Unavailable && spell.elapsed() < 20000) {
        longest = std::max(longest, writeTimed(store, written, 20));
        written += 20;
        // Runs the event loop between bursts and gives the writer time to meet the lost
        // connection.
        QTest::qWait(20);
    }
    QCOMPARE(store.state(), PlayerStore::State::Unavailable);
    longest = std::max(longest, writeTimed(store, written, 500));
    written += 500;
    QVERIFY2(longest < 100, qPrintable(QString::number(longest)));
    QVERIFY(QTest::qWaitFor([&] { return said.count() >= 1; }, 5000));
    const QString text = said.first().first().toString();
    QVERIFY2(text.contains(QLatin1String("PostgreSQL")) && text.contains(QLatin1String("cannot be used")),
             qPrintable(text));
    QVERIFY(!text.contains(server.config().password));
    // Reads answer (empty) instead of waiting.
    QElapsedTimer read;
    read.start();
    QVERIFY(searchChat(store, 0, QString()).isEmpty());
    QVERIFY(read.elapsed() < 5000);
    QVERIFY(store.queuedWrites() > 0);

    // The store keeps the configuration it was built with, so it can return only if the script
    // brings the server up on the same port with the same password.
    QVERIFY2(server.start(&error), qPrintable(error));
    QVERIFY(QTest::qWaitFor(
        [&] { return store.state() == PlayerStore::State::Open && store.queuedWrites() == 0; }, 30000));
    QVERIFY(awaitBarrier(store));
    QCOMPARE(said.count(), 2);
    QVERIFY(said.last().first().toString().contains(QLatin1String("is back")));
    // Every line, the ones written while it was away included, once. (A batch the server took just as it
    // stopped may have been committed before its answer was lost: then it comes twice, never missing.)
    ChatRecordList lines;
    // The limit is far above what can be written: at most about 1000 bursts of 20 fit in 20
    // seconds, plus 501 lines.
    QVERIFY(awaitAnswer(store, &PlayerStore::chatFound, store.searchChat(0, QString(), 100000), &lines));
    QSet<QString> texts;
    for (const ChatRecord& c : lines)
        texts.insert(c.text);
    QCOMPARE(texts.size(), written);
}

// Provides a QCoreApplication without a GUI: the spies, waits and processes need its event loop,
// but no display.
QTEST_GUILESS_MAIN(TestStoreCare)
#include "tst_storecare.moc"
