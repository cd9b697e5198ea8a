// Who plays on the simulated server: the same accounts in every run, known players under new names, and the
// ban list that keeps banned players out.

#include "simbanlist.h"
#include "simroster.h"

#include <QHash>
#include <QTest>

// Exercises SimBanList and SimRoster directly, with no server process running. The two text tests
// are table driven: QtTest calls the matching _data function first, then runs the body once per
// row with the columns fetched by name. The roster tests draw joiners from SimRoster::next with a
// fixed random seed, and hand bans in as a predicate on account and address. The ban list takes
// the current time as a plain number of seconds, so the expiry test moves an hour ahead without
// waiting.
class TestSimPeople : public QObject
{
    Q_OBJECT

private slots:
    void steamIdTextForms_data();
    void steamIdTextForms();
    void addressTexts_data();
    void addressTexts();
    void sameAccountsEveryRunAndNamesComeBackChanged();
    void refusedPlayersNeverJoin();
    void bansEndAndCanBeRemoved();
};

void TestSimPeople::steamIdTextForms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint64>("id"); // 0: refused
    // The offset between a 64-bit id and its account number. The legacy form splits the account
    // into an odd bit and a half: STEAM_0:1:23 is 2 * 23 + 1 = 47, the same account as [U:1:47].
    const quint64 base = 76561197960265728ull;
    QTest::newRow("legacy") << "STEAM_0:1:23" << base + 47;
    // The universe digit does not change the result, only the last two numbers do: 2 * 23 + 0 =
    // 46.
    QTest::newRow("legacy universe 1") << "STEAM_1:0:23" << base + 46;
    QTest::newRow("bracketed") << "[U:1:47]" << base + 47;
    QTest::newRow("bare") << "U:1:47" << base + 47;
    QTest::newRow("64-bit") << QString::number(base + 47) << base + 47;
    QTest::newRow("spaces around") << "  [U:1:47] " << base + 47;
    QTest::newRow("legacy odd bit 2") << "STEAM_0:2:23" << quint64(0);
    QTest::newRow("half bracket") << "[U:1:47" << quint64(0);
    // 2^32, one more than a 32-bit account number can hold; it must be refused, not wrapped round
    // to account 0.
    QTest::newRow("account too big") << "[U:1:4294967296]" << quint64(0);
    QTest::newRow("64-bit below the range") << "12345678901234567" << quint64(0);
    // The whole text has to be an id. A valid beginning with something behind it is refused, not
    // cut off at the bracket.
    QTest::newRow("command after it") << "[U:1:47];quit" << quint64(0);
    QTest::newRow("empty") << "" << quint64(0);
}

void TestSimPeople::steamIdTextForms()
{
    QFETCH(QString, text);
    QFETCH(quint64, id);
    QCOMPARE(quint64(SimBanList::parseSteamId(text)), id);
}

void TestSimPeople::addressTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<quint32>("address");
    // The first octet goes into the highest byte: 203 is 0xCB, 113 is 0x71, which gives CB 00 71
    // 07.
    QTest::newRow("dotted") << "203.0.113.7" << true << 0xCB007107u;
    QTest::newRow("octet too big") << "203.0.113.256" << false << 0u;
    QTest::newRow("short") << "203.0.113" << false << 0u;
    QTest::newRow("with port") << "203.0.113.7:27005" << false << 0u;
    QTest::newRow("IPv6") << "::1" << false << 0u;
    QTest::newRow("host name") << "localhost" << false << 0u;
}

void TestSimPeople::addressTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(quint32, address);
    uint32_t parsed = 0;
    QCOMPARE(SimBanList::parseAddress(text, &parsed), valid);
    // Refused rows carry 0 only as filler, so the number is compared for valid ones alone. Those
    // must also turn back into exactly the text they came from.
    if (valid) {
        QCOMPARE(parsed, address);
        QCOMPARE(SimBanList::addressText(parsed), text);
    }
}

void TestSimPeople::sameAccountsEveryRunAndNamesComeBackChanged()
{
    // Two runs of one server with different luck: who starts is the same, and every name ever used belongs
    // to one account only, while some accounts turn up under several names.
    QHash<QString, quint64> accountOfName;
    // This map and the one from names to accounts live outside the seed loop, so the checks on
    // names hold across both runs and not just within one.
    QHash<quint64, QSet<QString>> namesOfAccount;
    QList<QSet<quint64>> starters;
    for (quint32 seed : {1u, 2u}) {
        QRandomGenerator rng(seed);
        SimRoster roster(QStringLiteral("Vantor Demo Server"));
        QSet<int> present;
        QSet<quint64> started;
        for (int turn = 0; turn < 300; ++turn) {
            // Nobody leaves during the first 24 turns, so the server fills up to 24 people. After
            // that each joiner replaces somebody and the number stays at 24.
            const bool startingUp = turn < 24;
            const SimRoster::Joiner j = roster.next(
                rng, present, [](uint64_t, uint32_t) { return false; }, startingUp);
            QVERIFY(j.person >= 0);
            QVERIFY(!present.contains(j.person));
            // The limit counts UTF-8 bytes, not characters: a name with accented letters reaches
            // it sooner.
            QVERIFY(j.name.toUtf8().size() <= 31);
            // A name not seen before falls back to the joiner's own id and passes; a known name
            // must lead to the account that used it first.
            QVERIFY2(accountOfName.value(j.name, j.steamId) == j.steamId, qPrintable(j.name));
            accountOfName.insert(j.name, j.steamId);
            namesOfAccount[j.steamId].insert(j.name);
            if (startingUp) {
                started.insert(j.steamId);
                present.insert(j.person);
            } else if (present.size() > 20) {
                present.erase(present.begin()); // someone leaves, the joiner takes the place
                present.insert(j.person);
            } else {
                present.insert(j.person);
            }
        }
        starters.append(started);
    }
    // A set drops duplicates, so 24 entries from 24 turns mean that no two starters shared an
    // account.
    QCOMPARE(starters.at(0).size(), 24);
    QCOMPARE(starters.at(0), starters.at(1));
    int renamed = 0;
    for (const QSet<QString>& names : qAsConst(namesOfAccount))
        renamed += names.size() > 1 ? 1 : 0;
    QVERIFY(renamed >= 10);
}

void TestSimPeople::refusedPlayersNeverJoin()
{
    QRandomGenerator rng(7);
    SimRoster roster;
    // A set, because with nobody marked as present the same account may be drawn more than once in
    // the ten calls.
    QSet<quint64> seen;
    for (int i = 0; i < 10; ++i)
        seen.insert(roster.next(rng, {}, [](uint64_t, uint32_t) { return false; }).steamId);
    // Everyone met so far is banned; whoever comes next, returning or new, is someone else.
    for (int i = 0; i < 200; ++i) {
        // The predicate looks at the live set, so an account added at the end of one round is
        // already banned in the next. The 200 rounds must therefore bring 200 different accounts,
        // without the roster running out.
        const SimRoster::Joiner j =
            roster.next(rng, {}, [&](uint64_t id, uint32_t) { return seen.contains(id); });
        QVERIFY(j.person >= 0);
        QVERIFY(!seen.contains(j.steamId));
        seen.insert(j.steamId);
    }
}

void TestSimPeople::bansEndAndCanBeRemoved()
{
    SimBanList bans;
    // Account 47 in its 64-bit form, which the list below prints as [U:1:47].
    const uint64_t id = 76561197960265775ull;
    // The length is in minutes and the time in seconds: 60 minutes from 100 end at 100 + 3600 =
    // 3700. The checks look at 3640 and at 3760.
    bans.banId(id, 60, 100.0);
    bans.banAddress(0xCB007107u, 0, 100.0);
    QVERIFY(bans.isBanned(id, 1, 100.0 + 59 * 60));
    QVERIFY(!bans.isBanned(id, 1, 100.0 + 61 * 60)); // the hour is over
    // Id 1 is on no list, so only the address can match here. The checks above use address 1 in
    // the same way to test the id alone.
    QVERIFY(bans.isBanned(1, 0xCB007107u, 1e9));     // permanent
    QCOMPARE(bans.idLines(100.0), QStringList{QStringLiteral("1 [U:1:47] : 60.0 min")});
    QCOMPARE(bans.addressLines(100.0), QStringList{QStringLiteral("1 203.0.113.7 : permanent")});
    QVERIFY(bans.removeAddress(0xCB007107u));
    // The result tells whether an entry was there, so removing the same address again yields
    // false.
    QVERIFY(!bans.removeAddress(0xCB007107u));
    QVERIFY(!bans.isBanned(1, 0xCB007107u, 100.0));
}

QTEST_GUILESS_MAIN(TestSimPeople)
#include "tst_simpeople.moc"
