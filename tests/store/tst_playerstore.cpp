/*
 * Drives a PlayerStore through its public calls and compares what it reports with hand-worked
 * timelines. Global data rows name the backend, and init() builds a new StoreBackend before each
 * test function and data row, so tests share no records. The writing calls give no answer of their
 * own; a test reads back through the waiting helpers and relies on a read seeing the writes issued
 * before it. Checks made with scalar() use a separate connection, so they come after a barrier, a
 * read or a commit signal.
 */
#include "playerstore.h"
#include "storebackend.h"
#include "storejson.h"
#include "storetext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// What the store keeps and finds, run once on SQLite and once on PostgreSQL.
class TestPlayerStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data();
    void init();

    void nameHistoryAcrossRenames();
    void findPlayers_data();
    void findPlayers();
    void actionKeepsResultAndMasksPasswords();
    void notesChangeOnlyByAuthor();
    void chatSearch_data();
    void chatSearch();
    void flagsAndMarks();
    void bansInForce();
    void retentionDropsOldChatAndAddresses();
    void addressesNotKeptWhenSwitchedOff();
    void forgetPlayerLeavesNothing();
    void exportImportRoundTrip();
    void joinBurstIsOneBatch();

private:
    // Replaced by init(), which also disposes of the previous test's database. Stores are locals
    // of the test functions, so they are gone before the backend they were opened on.
    std::unique_ptr<StoreBackend> m_backend;
};

namespace {

// The 64-bit Steam ID of account number 0; the low 32 bits take the account number, so OR-ing a
// small number in gives that account's ID.
constexpr quint64 kBase = 0x0110000100000000ULL;
constexpr quint64 kAlice = kBase | 22202; // [U:1:22202], STEAM_0:0:11101
// STEAM_X:Y:Z stands for account number 2 * Z + Y. 4711 is odd, 2 * 2355 + 1, so Bob is
// STEAM_0:1:2355, while Alice's even number has Y = 0.
constexpr quint64 kBob = kBase | 4711;
constexpr quint64 kCarol = kBase | 90001;

// A fixed instant in UTC lets the tests compare exact times. The retention and ban tests take the
// current time instead, because what they check depends on the age of a record.
const QDateTime kStart = QDateTime(QDate(2026, 12, 1), QTime(12, 0), Qt::UTC);

// The time is given in minutes after kStart. The default server is the same string that the tests
// pass to recordLeave() and recordServerGone(), so that these calls find the session opened here.
SeenPlayer seen(quint64 id, const QString& name, const QString& address, int minutes,
                const QString& server = QStringLiteral("127.0.0.1:2375"))
{
    SeenPlayer p;
    p.steamId = id;
    p.name = name;
    p.address = address;
    p.server = server;
    p.serverName = QStringLiteral("Test server");
    p.game = QStringLiteral("tf");
    p.when = kStart.addSecs(minutes * 60);
    return p;
}

ChatRecord chat(quint64 id, const QString& name, const QString& text, const QDateTime& when)
{
    ChatRecord c;
    c.steamId = id;
    c.name = name;
    c.server = QStringLiteral("127.0.0.1:2375");
    c.text = text;
    c.when = when;
    return c;
}

QStringList names(const PlayerHistory& r)
{
    QStringList out;
    for (const NameRecord& n : r.names)
        out.append(n.name);
    return out;
}

// A set makes the comparison independent of order; where order matters, the test looks at the list
// itself.
QSet<quint64> ids(const PlayerSummaryList& list)
{
    QSet<quint64> out;
    for (const PlayerSummary& s : list)
        out.insert(s.steamId);
    return out;
}

} // namespace

// Rows of initTestCase_data() are global: Qt Test runs each test function once per row and
// combines them with the function's own rows. The 16 rows of findPlayers_data() thus give 32 runs.
void TestPlayerStore::initTestCase_data()
{
    QTest::addColumn<QString>("backend");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("postgresql") << QStringLiteral("postgresql");
}

void TestPlayerStore::init()
{
    QFETCH_GLOBAL(QString, backend);
    // A skip or a failure in init() keeps the test function from running, so the tests use
    // m_backend without checking it.
    if (backend == QLatin1String("postgresql") && !StoreBackend::postgresAvailable())
        QSKIP("no PostgreSQL server in this run");
    m_backend = std::make_unique<StoreBackend>(backend);
    QVERIFY2(m_backend->error().isEmpty(), qPrintable(m_backend->error()));
}

void TestPlayerStore::nameHistoryAcrossRenames()
{
    auto store = m_backend->open();
    QCOMPARE(store->state(), PlayerStore::State::Open);
    // In minutes: she joins as Alpha at 0, is seen as Beta at 10, leaves at 20, comes back as
    // Gamma at 60 and is seen as Alpha again at 70. recordJoin() opens a session and counts a
    // visit, while recordSeen() updates name and address within it. Hence two sessions and a
    // seenCount of 2, not 4.
    store->recordJoin(seen(kAlice, QStringLiteral("Alpha"), QStringLiteral("203.0.113.7"), 0));
    store->recordSeen(seen(kAlice, QStringLiteral("Beta"), QStringLiteral("203.0.113.7"), 10));
    store->recordLeave(kAlice, QStringLiteral("127.0.0.1:2375"), kStart.addSecs(20 * 60));
    store->recordJoin(seen(kAlice, QStringLiteral("Gamma"), QStringLiteral("198.51.100.2"), 60));
    store->recordSeen(seen(kAlice, QStringLiteral("Alpha"), QStringLiteral("198.51.100.2"), 70));

    const PlayerHistory r = loadPlayer(*store, kAlice);
    QVERIFY(r.found);
    QCOMPARE(r.summary.lastName, QStringLiteral("Alpha"));
    QCOMPARE(names(r), (QStringList{"Alpha", "Gamma", "Beta"})); // most recent first, each name once
    QCOMPARE(r.names.last().firstSeen, kStart.addSecs(10 * 60));
    // Alpha was used twice with other names between, yet has one record that spans both uses, from
    // 0 to 70.
    QCOMPARE(r.names.first().firstSeen, kStart);
    QCOMPARE(r.names.first().lastSeen, kStart.addSecs(70 * 60));
    QCOMPARE(r.summary.seenCount, 2);
    QCOMPARE(r.summary.firstSeen, kStart);
    QCOMPARE(r.sessions.size(), 2);
    // Sessions come newest first, so index 1 is the first visit, from 0 to 20.
    QCOMPARE(r.sessions.at(1).from, kStart);
    QCOMPARE(r.sessions.at(1).to, kStart.addSecs(20 * 60));
    QVERIFY(!r.sessions.at(0).to.isValid()); // still on the server
    QCOMPARE(r.sessions.at(0).game, QStringLiteral("tf"));
    QCOMPARE(r.addresses.size(), 2);
    QCOMPARE(r.addresses.first().address, QStringLiteral("198.51.100.2"));

    // The server went away with the player on it: the open session ends there.
    store->recordServerGone(QStringLiteral("127.0.0.1:2375"), kStart.addSecs(90 * 60));
    const PlayerHistory after = loadPlayer(*store, kAlice);
    QCOMPARE(after.sessions.at(0).to, kStart.addSecs(90 * 60));
    QCOMPARE(after.summary.lastSeen, kStart.addSecs(90 * 60));
    // Each name was in use until its player left with it, not only when it was last changed.
    QCOMPARE(names(after), (QStringList{"Alpha", "Gamma", "Beta"}));
    // The end of a session extends the name in use at that moment: Beta, last seen at 10, runs to
    // the leave at 20, and Alpha, last seen at 70, to 90. Gamma gave way to Alpha during the
    // session and keeps its own last sighting at 60.
    QCOMPARE(after.names.at(0).lastSeen, kStart.addSecs(90 * 60));
    QCOMPARE(after.names.at(1).lastSeen, kStart.addSecs(60 * 60));
    QCOMPARE(after.names.at(2).lastSeen, kStart.addSecs(20 * 60));
}

void TestPlayerStore::findPlayers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<quint64>>("expected");
    // Matches the end of "Beta", so a search ignores case, looks inside names and covers names no
    // longer in use.
    QTest::newRow("fragment of an old name") << "ETA" << QList<quint64>{kAlice};
    // A fragment as short as two letters still has to find "Zorro".
    QTest::newRow("two letters") << "zo" << QList<quint64>{kBob};
    QTest::newRow("accents ignored in the query") << "ÁLPH" << QList<quint64>{kAlice};
    QTest::newRow("accents ignored in the name") << "unicode" << QList<quint64>{kBob};
    // Carol's name is stored with "ß", which has to compare equal to "ss".
    QTest::newRow("folded letters") << "strasse" << QList<quint64>{kCarol};
    // The numeric forms from here on name one account each and must lead to the same player as a
    // name would.
    QTest::newRow("64-bit") << QString::number(kAlice) << QList<quint64>{kAlice};
    QTest::newRow("[U:1:n]") << "[U:1:22202]" << QList<quint64>{kAlice};
    QTest::newRow("U:1:n") << "U:1:4711" << QList<quint64>{kBob};
    QTest::newRow("STEAM_0") << "STEAM_0:0:11101" << QList<quint64>{kAlice};
    // The first digit may be 0 or 1 and the prefix may be in lower case. The account number is 2 *
    // 2355 + 1 = 4711.
    QTest::newRow("STEAM_1") << "steam_1:1:2355" << QList<quint64>{kBob};
    QTest::newRow("address") << "203.0.113.7" << QList<quint64>{kAlice};
    QTest::newRow("address prefix") << "203.0.113." << QList<quint64>{kAlice, kBob};
    QTest::newRow("whole address is not a prefix") << "203.0.113.1" << QList<quint64>{};
    // Carol's name contains a real percent sign. Taken as an SQL wildcard it would match all three
    // players.
    QTest::newRow("LIKE characters are plain text") << "%" << QList<quint64>{kCarol};
    QTest::newRow("quotes are plain text") << "\"x\"" << QList<quint64>{};
    QTest::newRow("nobody") << "nobody here" << QList<quint64>{};
}

void TestPlayerStore::findPlayers()
{
    QFETCH(QString, text);
    QFETCH(QList<quint64>, expected);
    auto store = m_backend->open();
    // Last sightings are at minute 5 for Alice, 1 for Bob and 2 for Carol; the check on the order
    // of results rests on these.
    store->recordJoin(seen(kAlice, QStringLiteral("Beta"), QStringLiteral("203.0.113.7"), 0));
    store->recordSeen(seen(kAlice, QStringLiteral("Alpha"), QStringLiteral("203.0.113.7"), 5));
    store->recordJoin(seen(kBob, QStringLiteral("Ünïcødé Zorro"), QStringLiteral("203.0.113.99"), 1));
    store->recordJoin(seen(kCarol, QStringLiteral("Straße 100%"), QStringLiteral("198.51.100.5"), 2));

    // The leading "::" is needed: inside the class, the test method of the same name hides the
    // helper function.
    const PlayerSummaryList found = ::findPlayers(*store, text);
    QCOMPARE(ids(found), QSet<quint64>(expected.begin(), expected.end()));
    // Two players are expected in the "address prefix" row alone; Alice, seen at 5, comes before
    // Bob, seen at 1.
    if (found.size() == 2) // most recently seen first
        QCOMPARE(found.first().steamId, kAlice);
    for (const PlayerSummary& s : found)
        if (s.steamId == kAlice) {
            QCOMPARE(s.lastName, QStringLiteral("Alpha"));
            // otherNames leaves out the current name, so Alpha must not turn up here.
            QCOMPARE(s.otherNames, QStringList{"Beta"});
        }
}

void TestPlayerStore::actionKeepsResultAndMasksPasswords()
{
    auto store = m_backend->open();
    QSignalSpy changed(store.get(), &PlayerStore::playerChanged);
    ActionRecord kick;
    kick.steamId = kAlice;
    kick.playerName = QStringLiteral("Alpha");
    kick.admin = QStringLiteral("alice");
    kick.server = QStringLiteral("127.0.0.1:2375");
    kick.kind = QStringLiteral("kick");
    kick.detail = QStringLiteral("spamming");
    // An action is stored in two steps: the record first, then the server's reply, tied to it by
    // the returned reference.
    const quint64 ref = store->recordAction(kick);
    store->setActionResult(ref, QStringLiteral("Kicked Alpha"));

    ActionRecord rcon = kick;
    // A steamId of 0 marks an action on the server as a whole, so it belongs to no player's
    // history.
    rcon.steamId = 0;
    rcon.kind = QStringLiteral("rcon");
    // One password is bare and one is quoted with a space in it. Masking has to cover the quoted
    // one up to its closing quote, stop at the semicolon and leave the command names and "status"
    // readable.
    rcon.detail = QStringLiteral("rcon_password hunter2; sv_password \"two words\"; status");
    store->recordAction(rcon);

    const PlayerHistory r = loadPlayer(*store, kAlice);
    QVERIFY(r.found);              // an action alone makes a record
    QCOMPARE(r.actions.size(), 1); // the server-wide one is not his
    QCOMPARE(r.actions.first().result, QStringLiteral("Kicked Alpha"));
    QCOMPARE(r.actions.first().admin, QStringLiteral("alice"));
    QCOMPARE(r.actions.first().server, QStringLiteral("127.0.0.1:2375"));
    QVERIFY(r.actions.first().when.isValid());
    QVERIFY(changed.contains(QVariantList{QVariant::fromValue(kAlice)}));

    // Read from the table itself to show that the password was masked before it was stored, not
    // when it is displayed. The loadPlayer() above has already waited for the earlier writes.
    const QString stored =
        m_backend->scalar(QStringLiteral("SELECT detail FROM actions WHERE kind = 'rcon'")).toString();
    QCOMPARE(stored, QStringLiteral("rcon_password ********; sv_password ********; status"));
}

void TestPlayerStore::notesChangeOnlyByAuthor()
{
    auto store = m_backend->open();
    QSignalSpy refused(store.get(), &PlayerStore::refused);
    store->addNote(kBob, QStringLiteral("alice"), QStringLiteral("first"));
    store->addNote(kBob, QStringLiteral("bob"), QStringLiteral("second"));
    PlayerHistory r = loadPlayer(*store, kBob);
    QCOMPARE(r.notes.size(), 2);
    // The store assigns note ids, so the test takes the id from a read. Notes come oldest first,
    // which puts Alice's at index 0.
    const qint64 aliceNote = r.notes.at(0).id;
    QCOMPARE(r.notes.at(0).author, QStringLiteral("alice"));
    QVERIFY(!r.notes.at(0).edited.isValid());

    // Both calls name an existing note but the wrong author. Each must be refused with a signal of
    // its own and change nothing.
    store->editNote(aliceNote, QStringLiteral("bob"), QStringLiteral("taken over"));
    store->deleteNote(aliceNote, QStringLiteral("bob"));
    // This read is also the wait that lets both refusals arrive before they are counted.
    r = loadPlayer(*store, kBob);
    QCOMPARE(refused.count(), 2);
    QCOMPARE(r.notes.at(0).text, QStringLiteral("first"));

    store->editNote(aliceNote, QStringLiteral("alice"), QStringLiteral("first, corrected"));
    r = loadPlayer(*store, kBob);
    QCOMPARE(r.notes.at(0).text, QStringLiteral("first, corrected"));
    QVERIFY(r.notes.at(0).edited.isValid());

    store->deleteNote(aliceNote, QStringLiteral("alice"));
    r = loadPlayer(*store, kBob);
    QCOMPARE(r.notes.size(), 1);
    QCOMPARE(r.notes.at(0).author, QStringLiteral("bob"));
    // Still 2: the author's own edit and deletion were accepted without a refusal.
    QCOMPARE(refused.count(), 2);
}

void TestPlayerStore::chatSearch_data()
{
    // 0 stands for chat of all speakers, another value limits the search to that player.
    QTest::addColumn<quint64>("speaker");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QStringList>("expected"); // newest first
    QTest::newRow("one word") << quint64(0) << "camping"
                              << QStringList{"stop camping there", "camping again"};
    // The words are given in a different order from the line, so they must match one by one and
    // not as a phrase.
    QTest::newRow("every word must occur")
        << quint64(0) << "camping stop" << QStringList{"stop camping there"};
    QTest::newRow("case") << quint64(0) << "HELLO" << QStringList{"Hello World"};
    QTest::newRow("of one player") << kBob << "camping" << QStringList{"camping again"};
    QTest::newRow("all of one player") << kAlice << "" << QStringList{"Hello World", "stop camping there"};
    // Quote, OR, NEAR, bracket and star have a meaning in full-text queries. As plain text this
    // asks for lines that contain "camping", "or" and "near" together, and there are none.
    QTest::newRow("query syntax is plain text") << quint64(0) << "camping\" OR NEAR(*" << QStringList{};
    // No word is left once the punctuation is dropped, so the search acts like an empty one and
    // returns Bob's single line.
    QTest::newRow("punctuation only") << kBob << "\"*:" << QStringList{"camping again"};
    QTest::newRow("no such word") << quint64(0) << "zebra" << QStringList{};
}

void TestPlayerStore::chatSearch()
{
    QFETCH(quint64, speaker);
    QFETCH(QString, words);
    QFETCH(QStringList, expected);
    auto store = m_backend->open();
    // The lines are one second apart, which makes the newest-first order of the expected lists
    // definite.
    store->recordChat(chat(kBob, QStringLiteral("Bob"), QStringLiteral("camping again"), kStart));
    store->recordChat(
        chat(kAlice, QStringLiteral("Alpha"), QStringLiteral("stop camping there"), kStart.addSecs(1)));
    // This line contains "camping" as well. The loop below passes over admin chat, so the expected
    // lists hold players' lines and say nothing on whether a search returns admin lines.
    ChatRecord admin =
        chat(0, QStringLiteral("alice"), QStringLiteral("nobody is camping in here"), kStart.addSecs(1));
    admin.adminChat = true;
    store->recordChat(admin);
    store->recordChat(
        chat(kAlice, QStringLiteral("Alpha"), QStringLiteral("Hello World"), kStart.addSecs(2)));

    QStringList texts;
    for (const ChatRecord& c : searchChat(*store, speaker, words))
        if (!c.adminChat)
            texts.append(c.text);
    QCOMPARE(texts, expected);
}

void TestPlayerStore::flagsAndMarks()
{
    auto store = m_backend->open();
    QSignalSpy flagged(store.get(), &PlayerStore::flaggedPlayerJoined);
    store->recordJoin(seen(kAlice, QStringLiteral("Old"), QString(), 0));
    store->recordSeen(seen(kAlice, QStringLiteral("New"), QString(), 1));
    // The flag is set between Alice's two joins. Her first join came before it and must not be
    // reported, her second must be. Bob is flagged before he was ever seen, so a flag has to work
    // without an earlier join.
    store->setFlag(kAlice, PlayerFlag::Watch, QStringLiteral("bob"));
    store->setFlag(kBob, PlayerFlag::Trusted, QStringLiteral("bob"));
    store->addNote(kAlice, QStringLiteral("bob"), QStringLiteral("older note"));
    store->addNote(kAlice, QStringLiteral("carol"), QStringLiteral("newest note"));
    ActionRecord gag;
    gag.steamId = kAlice;
    gag.admin = QStringLiteral("bob");
    gag.kind = QStringLiteral("gag");
    gag.when = kStart.addSecs(300);
    store->recordAction(gag);
    // Another server than in the first join, so the signal can be checked to carry the place of
    // this join.
    store->recordJoin(seen(kAlice, QStringLiteral("New"), QString(), 10, QStringLiteral("10.0.0.1:2375")));
    store->recordJoin(seen(kBob, QStringLiteral("Trusted one"), QString(), 10));

    PlayerMarkMap marks;
    // Three players are asked for; Carol has no record and must be missing from the map instead of
    // getting an empty mark.
    QVERIFY(awaitAnswer(*store, &PlayerStore::marksLoaded, store->loadMarks({kAlice, kBob, kCarol}), &marks));
    QCOMPARE(marks.size(), 2); // never seen: no mark
    const PlayerMark a = marks.value(kAlice);
    QCOMPARE(a.flag, PlayerFlag::Watch);
    // Two joins; the recordSeen() between them does not count as a visit.
    QCOMPARE(a.seenCount, 2);
    QCOMPARE(a.firstSeen, kStart);
    QCOMPARE(a.lastNote, QStringLiteral("newest note"));
    QCOMPARE(a.lastNoteAuthor, QStringLiteral("carol"));
    QCOMPARE(a.lastActionKind, QStringLiteral("gag"));
    QCOMPARE(a.lastActionAdmin, QStringLiteral("bob"));
    QCOMPARE(a.otherNames, QStringList{"Old"});
    QCOMPARE(marks.value(kBob).flag, PlayerFlag::Trusted);

    // Only the watched player's join is told, with where it happened.
    QCOMPARE(flagged.count(), 1);
    QCOMPARE(flagged.first().at(0).value<quint64>(), kAlice);
    QCOMPARE(flagged.first().at(1).value<PlayerFlag>(), PlayerFlag::Watch);
    QCOMPARE(flagged.first().at(3).toString(), QStringLiteral("10.0.0.1:2375"));

    PlayerSummaryList watched;
    // findFlagged() answers through the same signal as a player search; the request number keeps
    // the two apart.
    QVERIFY(awaitAnswer(*store, &PlayerStore::playersFound, store->findFlagged(PlayerFlag::Watch), &watched));
    QCOMPARE(ids(watched), QSet<quint64>{kAlice});

    store->setFlag(kAlice, PlayerFlag::None, QStringLiteral("bob"));
    QCOMPARE(loadPlayer(*store, kAlice).summary.flag, PlayerFlag::None);
}

void TestPlayerStore::bansInForce()
{
    auto store = m_backend->open();
    QSignalSpy changed(store.get(), &PlayerStore::bansChanged);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // No length is set, which makes the ban permanent; isPermanent() confirms it at the end of the
    // test.
    BanRecord permanent;
    permanent.steamId = kAlice;
    permanent.admin = QStringLiteral("bob");
    permanent.reason = QStringLiteral("aimbot");
    store->recordBan(permanent);
    BanRecord expired = permanent;
    expired.steamId = kBob;
    // Sixty minutes that began two hours ago, so the ban ran out an hour ago. The copy made from
    // it below starts one minute ago and has 59 minutes left.
    expired.minutes = 60;
    expired.when = now.addSecs(-2 * 3600);
    store->recordBan(expired);
    BanRecord running = expired;
    running.steamId = kCarol;
    running.when = now.addSecs(-60);
    store->recordBan(running);
    // A ban on an address alone, without a steamId.
    BanRecord byAddress;
    byAddress.address = QStringLiteral("203.0.113.9");
    byAddress.byAddress = true;
    byAddress.admin = QStringLiteral("bob");
    store->recordBan(byAddress);

    BanRecordList bans;
    // The argument true asks for bans in force. Of the four recorded, the permanent one, Carol's
    // and the one by address remain; Bob's has expired.
    QVERIFY(awaitAnswer(*store, &PlayerStore::bansLoaded, store->loadBans(true), &bans));
    QCOMPARE(bans.size(), 3);
    for (const BanRecord& b : bans) {
        QVERIFY(b.steamId != kBob);
        QVERIFY(b.inForce(now));
        if (b.steamId == kCarol)
            QCOMPARE(b.ends, running.when.addSecs(3600));
    }
    const qint64 aliceBan =
        std::find_if(bans.begin(), bans.end(), [](const BanRecord& b) { return b.steamId == kAlice; })->id;
    store->liftBan(aliceBan, QStringLiteral("carol"));
    QVERIFY(awaitAnswer(*store, &PlayerStore::bansLoaded, store->loadBans(true), &bans));
    QCOMPARE(bans.size(), 2);
    // With false the list is the full record: the lifted and the expired ban are still in it,
    // because lifting marks a ban and does not delete it.
    QVERIFY(awaitAnswer(*store, &PlayerStore::bansLoaded, store->loadBans(false), &bans));
    QCOMPARE(bans.size(), 4);
    const PlayerHistory r = loadPlayer(*store, kAlice);
    QCOMPARE(r.bans.size(), 1);
    QCOMPARE(r.bans.first().liftedBy, QStringLiteral("carol"));
    QVERIFY(r.bans.first().isPermanent());
    // A lower bound, so the test does not depend on how many changes share one signal.
    QVERIFY(changed.count() >= 2);
}

void TestPlayerStore::retentionDropsOldChatAndAddresses()
{
    StoreConfig config = m_backend->config();
    // The test records lie on both sides of these limits: chat of 31 and 29 days against 30,
    // addresses last seen 20 days and 1 day ago against 10.
    config.chatDays = 30;
    config.addressDays = 10;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    {
        // The database is still empty when this store opens, so its retention pass at start has
        // nothing to remove. The block closes the store, and the second open() below meets the old
        // records.
        auto store = m_backend->open(config);
        SeenPlayer old = seen(kAlice, QStringLiteral("Alpha"), QStringLiteral("203.0.113.7"), 0);
        old.when = now.addDays(-20);
        store->recordJoin(old);
        SeenPlayer recent = old;
        recent.address = QStringLiteral("198.51.100.1");
        recent.when = now.addDays(-1);
        store->recordSeen(recent);
        store->recordChat(
            chat(kAlice, QStringLiteral("Alpha"), QStringLiteral("ancient words"), now.addDays(-31)));
        store->recordChat(
            chat(kAlice, QStringLiteral("Alpha"), QStringLiteral("fresh words"), now.addDays(-29)));
        QVERIFY(awaitBarrier(*store));
        // Both lines are still there: recording an old line does not drop it by itself.
        QCOMPARE(searchChat(*store, kAlice, QString()).size(), 2);
    }
    // On start the store applies the settings by itself.
    auto store = m_backend->open(config);
    const ChatRecordList lines = searchChat(*store, kAlice, QString());
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.first().text, QStringLiteral("fresh words"));
    QVERIFY(searchChat(*store, 0, QStringLiteral("ancient")).isEmpty()); // gone from the word index too
    const PlayerHistory r = loadPlayer(*store, kAlice);
    QCOMPARE(r.addresses.size(), 1);
    QCOMPARE(r.addresses.first().address, QStringLiteral("198.51.100.1"));
    QCOMPARE(r.names.size(), 1); // names and sessions are kept
    QCOMPARE(r.sessions.size(), 1);

    // And on demand (the daily pass).
    store->recordChat(
        chat(kAlice, QStringLiteral("Alpha"), QStringLiteral("later ancient"), now.addDays(-40)));
    store->applyRetention();
    QCOMPARE(searchChat(*store, kAlice, QString()).size(), 1);
}

void TestPlayerStore::addressesNotKeptWhenSwitchedOff()
{
    {
        auto store = m_backend->open();
        store->recordJoin(seen(kAlice, QStringLiteral("Alpha"), QStringLiteral("203.0.113.7"), 0));
        // Makes sure the address is in the database before this store closes; otherwise the second
        // half would prove nothing about addresses kept earlier.
        QVERIFY(awaitBarrier(*store));
    }
    StoreConfig config = m_backend->config();
    config.keepAddresses = false;
    auto store = m_backend->open(config);
    store->recordSeen(seen(kAlice, QStringLiteral("Alpha"), QStringLiteral("198.51.100.1"), 5));
    // Neither the new address nor the one kept by the first store may show, and the search below
    // must not find Alice by the old one.
    QVERIFY(loadPlayer(*store, kAlice).addresses.isEmpty());
    QVERIFY(::findPlayers(*store, QStringLiteral("203.0.113.")).isEmpty());
}

void TestPlayerStore::forgetPlayerLeavesNothing()
{
    auto store = m_backend->open();
    // Both players get a row in each of the eight tables checked below. The low 16 bits of the ID
    // are the account number here, so the names are Name22202 and Name4711, and the chat text
    // carries the same number.
    for (quint64 id : {kAlice, kBob}) {
        store->recordJoin(
            seen(id, QStringLiteral("Name%1").arg(id & 0xFFFF), QStringLiteral("203.0.113.7"), 0));
        store->recordChat(
            chat(id, QStringLiteral("x"), QStringLiteral("words of %1").arg(id & 0xFFFF), kStart));
        store->addNote(id, QStringLiteral("admin"), QStringLiteral("note"));
        store->setFlag(id, PlayerFlag::Suspect, QStringLiteral("admin"));
        ActionRecord a;
        a.steamId = id;
        a.kind = QStringLiteral("kick");
        store->recordAction(a);
        BanRecord b;
        b.steamId = id;
        store->recordBan(b);
        store->recordLeave(id, QStringLiteral("127.0.0.1:2375"));
    }
    store->forgetPlayer(kAlice);
    // scalar() reads over its own connection and sees committed data, so the deletion has to be
    // finished first.
    QVERIFY(awaitBarrier(*store));

    // Signed, as SQL has no unsigned 64-bit integer here; the ID is small enough to keep its
    // value.
    const QString alice = QString::number(qint64(kAlice));
    for (const char* table :
         {"players", "names", "addresses", "sessions", "actions", "notes", "bans", "chat"}) {
        QCOMPARE(m_backend
                     ->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE steamid = %2")
                                  .arg(QLatin1String(table), alice))
                     .toInt(),
                 0);
        // Without this check a table that never received a row would pass the test above. It also
        // shows that the deletion was limited to one player.
        QVERIFY2(
            m_backend->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt() >
                0,
            table); // the other player is untouched
    }
    QVERIFY(!loadPlayer(*store, kAlice).found);
    QVERIFY(
        ::findPlayers(*store, QString::number(kAlice & 0xFFFF).prepend(QStringLiteral("Name"))).isEmpty());
    QVERIFY(searchChat(*store, 0, QString::number(kAlice & 0xFFFF)).isEmpty());
    // names_fts is a full-text table of its own beside names, and the count by steamid above does
    // not look into it. It is queried on SQLite alone.
    if (!m_backend->isPostgres()) // the text indexes hold nothing of his either
        QCOMPARE(
            m_backend
                ->scalar(QStringLiteral("SELECT COUNT(*) FROM names_fts WHERE names_fts MATCH 'name22202'"))
                .toInt(),
            0);
    QCOMPARE(::findPlayers(*store, QStringLiteral("Name4711")).size(), 1);
}

void TestPlayerStore::exportImportRoundTrip()
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.json"));
    auto store = m_backend->open();
    store->recordJoin(seen(kAlice, QStringLiteral("Alpha"), QStringLiteral("203.0.113.7"), 0));
    store->recordSeen(seen(kAlice, QStringLiteral("Ünïcødé"), QStringLiteral("203.0.113.7"), 3));
    store->recordLeave(kAlice, QStringLiteral("127.0.0.1:2375"), kStart.addSecs(600));
    // The line break and the quotes have to survive the escaping in the JSON file.
    store->addNote(kAlice, QStringLiteral("bob"), QStringLiteral("line one\nline \"two\""));
    store->setFlag(kAlice, PlayerFlag::Suspect, QStringLiteral("bob"));
    // This action and the ban below have no player, so the export has to carry them outside the
    // players' own records.
    ActionRecord map;
    map.kind = QStringLiteral("map");
    map.detail = QStringLiteral("cp_dustbowl");
    map.admin = QStringLiteral("bob");
    store->recordAction(map);
    store->recordChat(chat(kAlice, QStringLiteral("Alpha"), QStringLiteral("hi"), kStart));
    BanRecord b;
    b.address = QStringLiteral("203.0.113.8");
    b.byAddress = true;
    store->recordBan(b);
    bool ok = false;
    QString text;
    // The spy exists before the export starts, so its signal cannot be missed. Argument 1 tells
    // success, argument 2 holds the error text.
    QSignalSpy exported(store.get(), &PlayerStore::exportDone);
    store->exportHistory(first);
    QVERIFY(exported.wait(15000));
    QVERIFY2(exported.first().at(1).toBool(), qPrintable(exported.first().at(2).toString()));

    // Into an empty store of the other kind and back again: nothing lost, nothing doubled.
    StoreBackend other(m_backend->isPostgres() ? QStringLiteral("sqlite") : QStringLiteral("postgresql"));
    // Needs both backends: without a PostgreSQL server the SQLite run ends here, with just the
    // export checked.
    if (!other.error().isEmpty())
        QSKIP(qPrintable(other.error()));
    auto target = other.open();
    // The second round imports the same file over its own result. A record added twice would show
    // up as a difference in the final comparison.
    for (int round = 0; round < 2; ++round) {
        // A new spy for each round, so first() is the result of this import and not of the one
        // before.
        QSignalSpy imported(target.get(), &PlayerStore::importDone);
        target->importHistory(first);
        QVERIFY(imported.wait(15000));
        QVERIFY2(imported.first().at(1).toBool(), qPrintable(imported.first().at(2).toString()));
    }
    const QString second = dir.filePath(QStringLiteral("second.json"));
    QSignalSpy exported2(target.get(), &PlayerStore::exportDone);
    target->exportHistory(second);
    QVERIFY(exported2.wait(15000));

    // Reads an export and takes out what may differ between two stores with the same history, so
    // that the rest can be compared as a whole.
    const auto read = [](const QString& file) {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        o.remove(QStringLiteral("exported"));
        // Note ids are each store's own.
        QJsonArray players = o.value(QStringLiteral("players")).toArray();
        for (int i = 0; i < players.size(); ++i) {
            // Qt's JSON objects and arrays are values: toObject() and toArray() return copies.
            // Each changed copy has to be put back, note into notes, notes into player, player
            // into players, or the ids would still be there.
            QJsonObject p = players.at(i).toObject();
            QJsonArray notes = p.value(QStringLiteral("notes")).toArray();
            for (int n = 0; n < notes.size(); ++n) {
                QJsonObject note = notes.at(n).toObject();
                note.remove(QStringLiteral("id"));
                notes[n] = note;
            }
            p.insert(QStringLiteral("notes"), notes);
            players[i] = p;
        }
        o.insert(QStringLiteral("players"), players);
        return o;
    };
    const QJsonObject a = read(first), c = read(second);
    // Two empty exports would be equal too, so the content is checked first: one player with two
    // names.
    QCOMPARE(a.value("players").toArray().size(), 1);
    QCOMPARE(a.value("players").toArray().first().toObject().value("names").toArray().size(), 2);
    QCOMPARE(c, a);
    Q_UNUSED(ok)
    Q_UNUSED(text)
}

void TestPlayerStore::joinBurstIsOneBatch()
{
    auto store = m_backend->open();
    QSignalSpy batches(store.get(), &PlayerStore::batchCommitted);
    // 128 different players join without a return to the event loop in between, as when a full
    // server is seen for the first time.
    for (int i = 0; i < 128; ++i)
        store->recordJoin(seen(kBase | quint64(1000 + i), QStringLiteral("Player %1").arg(i),
                               QStringLiteral("203.0.113.%1").arg(i), 0));
    QVERIFY(batches.wait(15000));
    // The signal carries the number of writes in the batch. The first batch must hold all 128,
    // which shows that the joins were not committed one by one.
    QCOMPARE(batches.first().at(0).toInt(), 128);
    // Nobody has left, so each session is still open. The commit signal awaited above makes the
    // rows visible to this second connection.
    QCOMPARE(m_backend->scalar(QStringLiteral("SELECT COUNT(*) FROM sessions WHERE ended IS NULL")).toInt(),
             128);
    QCOMPARE(m_backend->scalar(QStringLiteral("SELECT COUNT(*) FROM names")).toInt(), 128);
}

QTEST_GUILESS_MAIN(TestPlayerStore)
#include "tst_playerstore.moc"
