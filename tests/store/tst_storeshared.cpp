#include "playerstore.h"
#include "signalwait.h"
#include "slowbuild.h"
#include "storebackend.h"

#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <random>

// Several programs writing into one store at once: two consoles and a monitor on the same server, or a
// team sharing one PostgreSQL database. What one sees happen must be kept once, not once per program.
class TestStoreShared : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data();
    void init();

    void twoWatchersKeepOneSessionAndEachLineOnce();
    void anotherProgramsLineMatchesOnlyTheSameLineAboutThen_data();
    void anotherProgramsLineMatchesOnlyTheSameLineAboutThen();
    void sessionsStayOpenWhileAnotherProgramWatches();
    void concurrentBurstsLoseNothing();
    void oneProgramsActionsAndMarksShowInTheOther();

private:
    std::unique_ptr<StoreBackend> m_backend;
};

namespace {

constexpr quint64 kBase = 0x0110000100000000ULL;
const QString kServer = QStringLiteral("127.0.0.1:2375");
const QDateTime kStart = QDateTime(QDate(2026, 12, 1), QTime(12, 0), Qt::UTC);

SeenPlayer seen(quint64 id, const QString& name, qint64 ms, const QString& server = kServer)
{
    SeenPlayer p;
    p.steamId = id;
    p.name = name;
    p.address = QStringLiteral("203.0.113.%1").arg(id % 200);
    p.server = server;
    p.serverName = QStringLiteral("Test server");
    p.game = QStringLiteral("tf");
    p.when = kStart.addMSecs(ms);
    return p;
}

ChatRecord line(quint64 id, const QString& text, qint64 ms, const QString& server = kServer)
{
    ChatRecord c;
    c.steamId = id;
    c.name = QStringLiteral("Player %1").arg(id & 0xFFFF);
    c.server = server;
    c.text = text;
    c.when = kStart.addMSecs(ms);
    return c;
}

} // namespace

void TestStoreShared::initTestCase_data()
{
    QTest::addColumn<QString>("backend");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("postgresql") << QStringLiteral("postgresql");
}

void TestStoreShared::init()
{
    QFETCH_GLOBAL(QString, backend);
    if (backend == QLatin1String("postgresql") && !StoreBackend::postgresAvailable())
        QSKIP("no PostgreSQL server in this run");
    m_backend = std::make_unique<StoreBackend>(backend);
    QVERIFY2(m_backend->error().isEmpty(), qPrintable(m_backend->error()));
}

void TestStoreShared::twoWatchersKeepOneSessionAndEachLineOnce()
{
    auto a = m_backend->open();
    auto b = m_backend->open();
    const quint64 alice = kBase | 101, bob = kBase | 102;
    a->recordServerGone(kServer, kStart);
    a->recordJoin(seen(alice, QStringLiteral("Alice"), 0));
    a->recordJoin(seen(bob, QStringLiteral("Bob"), 0));
    QVERIFY(awaitBarrier(*a));
    // The second program logs in later and sees both already there.
    b->recordServerGone(kServer, kStart.addSecs(30));
    b->recordJoin(seen(alice, QStringLiteral("Alice"), 30000));
    b->recordJoin(seen(bob, QStringLiteral("Bob"), 30000));
    QVERIFY(awaitBarrier(*b));

    // Both receive the same lines, a moment apart; Alice really says "gg" twice.
    a->recordChat(line(alice, QStringLiteral("gg"), 40000));
    a->recordChat(line(alice, QStringLiteral("gg"), 41000));
    a->recordChat(line(bob, QStringLiteral("well played"), 42000));
    QVERIFY(awaitBarrier(*a));
    b->recordChat(line(alice, QStringLiteral("gg"), 40300));
    b->recordChat(line(alice, QStringLiteral("gg"), 41300));
    b->recordChat(line(bob, QStringLiteral("well played"), 42300));
    b->recordChat(line(bob, QStringLiteral("only B saw this"), 43000));
    QVERIFY(awaitBarrier(*b));

    // Both see Alice leave.
    a->recordLeave(alice, kServer, kStart.addSecs(60));
    QVERIFY(awaitBarrier(*a));
    b->recordLeave(alice, kServer, kStart.addMSecs(60400));
    QVERIFY(awaitBarrier(*b));

    const PlayerHistory r = loadPlayer(*b, alice);
    QCOMPARE(r.summary.seenCount, 1);
    QCOMPARE(r.sessions.size(), 1);
    QCOMPARE(r.sessions.first().from, kStart);
    QCOMPARE(r.sessions.first().to, kStart.addSecs(60));
    QCOMPARE(searchChat(*b, alice, QString()).size(), 2);
    QCOMPARE(searchChat(*b, bob, QString()).size(), 2);
    QCOMPARE(loadPlayer(*a, bob).sessions.size(), 1);
}

void TestStoreShared::anotherProgramsLineMatchesOnlyTheSameLineAboutThen_data()
{
    // The second program's copy of "gg", which the first kept at 0 s: how far apart, from whom, where;
    // `earlierMs` puts another line of the same player that much before it into the same batch.
    QTest::addColumn<qint64>("delayMs");
    QTest::addColumn<bool>("otherSpeaker");
    QTest::addColumn<bool>("otherServer");
    QTest::addColumn<qint64>("earlierMs");
    QTest::addColumn<int>("lines"); // of "gg" kept
    QTest::newRow("20 s later") << qint64(20000) << false << false << qint64(0) << 1;
    QTest::newRow("20 s earlier") << qint64(-20000) << false << false << qint64(0) << 1;
    QTest::newRow("just over 20 s later") << qint64(20001) << false << false << qint64(0) << 2;
    QTest::newRow("just over 20 s earlier") << qint64(-20001) << false << false << qint64(0) << 2;
    QTest::newRow("another player") << qint64(300) << true << false << qint64(0) << 2;
    QTest::newRow("another server") << qint64(300) << false << true << qint64(0) << 2;
    QTest::newRow("after a line 40 s before it") << qint64(5000) << false << false << qint64(40000) << 1;
}

void TestStoreShared::anotherProgramsLineMatchesOnlyTheSameLineAboutThen()
{
    QFETCH(qint64, delayMs);
    QFETCH(bool, otherSpeaker);
    QFETCH(bool, otherServer);
    QFETCH(qint64, earlierMs);
    QFETCH(int, lines);
    auto a = m_backend->open();
    auto b = m_backend->open();
    const quint64 alice = kBase | 101;
    a->recordChat(line(alice, QStringLiteral("gg"), 0));
    QVERIFY(awaitBarrier(*a));
    if (earlierMs > 0)
        b->recordChat(line(alice, QStringLiteral("hi"), delayMs - earlierMs));
    b->recordChat(line(otherSpeaker ? kBase | 102 : alice, QStringLiteral("gg"), delayMs,
                       otherServer ? QStringLiteral("127.0.0.1:2376") : kServer));
    QVERIFY(awaitBarrier(*b));
    QCOMPARE(m_backend->scalar(QStringLiteral("SELECT COUNT(*) FROM chat WHERE text = 'gg'")).toInt(), lines);
    QCOMPARE(m_backend->scalar(QStringLiteral("SELECT COUNT(*) FROM chat WHERE text = 'hi'")).toInt(),
             earlierMs > 0 ? 1 : 0);
}

void TestStoreShared::sessionsStayOpenWhileAnotherProgramWatches()
{
    auto a = m_backend->open();
    auto b = m_backend->open();
    const quint64 carol = kBase | 103;
    a->recordJoin(seen(carol, QStringLiteral("Carol"), 0));
    QVERIFY(awaitBarrier(*a));
    b->recordServerGone(kServer, kStart.addSecs(5)); // B logs in: A still watches
    b->recordJoin(seen(carol, QStringLiteral("Carol"), 5000));
    QVERIFY(awaitBarrier(*b));
    a->recordServerGone(kServer, kStart.addSecs(60)); // A logs out, Carol plays on
    QVERIFY(awaitBarrier(*a));
    PlayerHistory r = loadPlayer(*b, carol);
    QCOMPARE(r.sessions.size(), 1);
    QVERIFY(!r.sessions.first().to.isValid());

    b->recordServerGone(kServer, kStart.addSecs(120)); // the last one watching goes
    r = loadPlayer(*b, carol);
    QCOMPARE(r.sessions.size(), 1);
    QCOMPARE(r.sessions.first().to, kStart.addSecs(120));
}

void TestStoreShared::concurrentBurstsLoseNothing()
{
    // Two programs on one server with 64 players, each writing every join, rename and line of chat, in
    // orders of their own, at the same time: the database must neither lose a row nor refuse a batch.
    auto a = m_backend->open();
    auto b = m_backend->open();
    a->setBatchDelayMs(0);
    b->setBatchDelayMs(0);
    std::vector<quint64> ids;
    for (int i = 0; i < 64; ++i)
        ids.push_back(kBase | quint64(5000 + i));
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        for (PlayerStore* s : {a.get(), b.get()}) {
            std::shuffle(ids.begin(), ids.end(), random);
            const qint64 t = round * 1000 + (s == b.get() ? 200 : 0);
            for (quint64 id : ids) {
                if (round == 0)
                    s->recordJoin(seen(id, QStringLiteral("P%1").arg(id & 0xFFFF), t));
                else
                    s->recordSeen(seen(id, QStringLiteral("P%1 r%2").arg(id & 0xFFFF).arg(round), t));
                s->recordChat(line(id, QStringLiteral("round %1").arg(round), t));
            }
            ActionRecord act;
            act.steamId = ids.front();
            act.admin = s == a.get() ? QStringLiteral("anna") : QStringLiteral("bert");
            act.server = kServer;
            act.kind = QStringLiteral("kick");
            act.when = kStart.addMSecs(t);
            s->recordAction(act);
        }
    }
    // On a loaded machine one SQLite writer may wait longer than the busy timeout for the other's lock: it
    // keeps its writes and tries again a few seconds later. Nothing may be lost either way.
    // A barrier is answered with the writes before it done or put back, so the queues tell which.
    QVERIFY(waitUntil(
        [&] {
            return awaitBarrier(*a) && awaitBarrier(*b) && a->queuedWrites() == 0 && b->queuedWrites() == 0;
        },
        30000 * kSlowBuildFactor));
    QCOMPARE(m_backend->scalar(QStringLiteral("SELECT COUNT(*) FROM sessions")).toInt(), 64);
    QCOMPARE(m_backend->scalar(QStringLiteral("SELECT SUM(seen_count) FROM players")).toInt(), 64);
    QCOMPARE(m_backend->scalar(QStringLiteral("SELECT COUNT(*) FROM names")).toInt(), 64 * 20);
    QCOMPARE(m_backend->scalar(QStringLiteral("SELECT COUNT(*) FROM chat")).toInt(), 64 * 20);
    QCOMPARE(m_backend->scalar(QStringLiteral("SELECT COUNT(*) FROM actions")).toInt(), 40);
}

void TestStoreShared::oneProgramsActionsAndMarksShowInTheOther()
{
    auto a = m_backend->open();
    auto b = m_backend->open();
    const quint64 dave = kBase | 104;
    b->recordJoin(seen(dave, QStringLiteral("Dave"), 0));
    QVERIFY(awaitBarrier(*b));

    ActionRecord kick;
    kick.steamId = dave;
    kick.playerName = QStringLiteral("Dave");
    kick.admin = QStringLiteral("anna");
    kick.server = kServer;
    kick.kind = QStringLiteral("kick");
    a->setActionResult(a->recordAction(kick), QStringLiteral("Kicked Dave"));
    a->setFlag(dave, PlayerFlag::Suspect, QStringLiteral("anna"));
    a->addNote(dave, QStringLiteral("anna"), QStringLiteral("aimbot?"));
    QVERIFY(awaitBarrier(*a));

    PlayerMarkMap marks;
    QVERIFY(awaitAnswer(*b, &PlayerStore::marksLoaded, b->loadMarks({dave}), &marks));
    QCOMPARE(marks.value(dave).flag, PlayerFlag::Suspect);
    QCOMPARE(marks.value(dave).lastNote, QStringLiteral("aimbot?"));
    QCOMPARE(marks.value(dave).lastNoteAuthor, QStringLiteral("anna"));
    const PlayerHistory r = loadPlayer(*b, dave);
    QCOMPARE(r.actions.size(), 1);
    QCOMPARE(r.actions.first().admin, QStringLiteral("anna"));
    QCOMPARE(r.actions.first().result, QStringLiteral("Kicked Dave"));

    // Only the author may change a note, whichever program the others use.
    b->deleteNote(r.notes.first().id, QStringLiteral("bert"));
    QVERIFY(awaitBarrier(*b));
    QCOMPARE(loadPlayer(*a, dave).notes.size(), 1);
}

QTEST_GUILESS_MAIN(TestStoreShared)
#include "tst_storeshared.moc"
