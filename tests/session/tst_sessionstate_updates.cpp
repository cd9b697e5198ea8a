/*
 * Applies server messages to a SessionState through the session::apply functions, then compares
 * the model and the returned results with what the messages held. One payload is decoded from raw
 * bytes; the other messages are filled in field by field. FakeClock sets the local time, because a
 * map update weighs its game time against the session's estimate. runSessionUpdateTests() is the
 * way in, and its caller must have created the application object first, as one test builds a
 * QPixmap.
 */
#include "tst_sessionstate_support.h"

#include "sessionstate.h"
#include "sessionupdates.h"
#include "svc_admindisconnect.h"
#include "svc_adminupdate.h"
#include "svc_mapchange.h"
#include "svc_mapplayerupdate.h"
#include "svc_playerdisconnect.h"
#include "svc_playerupdate.h"
#include "svc_serverinfo.h"
#include "teamcatalogue.h"

#include <QtTest>

#include <algorithm>

#include <cstring>
#include <vector>

Q_DECLARE_METATYPE(session::ClockStep)

namespace {

// One 'P' payload after its type byte, written from the field table: slot 5 and slot 200.
const std::vector<uint8_t> kPlayerUpdateBytes = {
    0x02,                                           // count
    0x00, 0x05,                                     // index 5
    'A',  'l',  'i',  'c',  'e',  0x00,             // name
    0x01, 0x10, 0x00, 0x01, 0x00, 0x00, 0x00, 0x07, // steamId: universe 1, individual, account 7
    0x00, 0x00, 0x00, 0x0A,                         // frags 10
    0xFF, 0xFF, 0xFF, 0xFE,                         // deaths -2
    0x00, 0x01,                                     // team 1
    0x00, 0x02,                                     // class 2
    0x04, 0x03, 0x02, 0x01,                         // address, octets reversed
    0x00, 0x00, 0x01, 0x00,                         // credits 256
    0x00, 0x00, 0x0E, 0x10,                         // 3600 s on the server
    0x01,                                           // gagged
    0x00, 0xC8,                                     // index 200: no such slot
    'B',  0x00,                                     // name
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, // steamId
    0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, // frags, deaths
    0x00, 0x02, 0x00, 0x03,                         // team, class
    0x01, 0x01, 0x01, 0x01,                         // address
    0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, // credits, time
    0x00,                                           // gagged
};

// True when the vector was read completely, no more and no less.
bool decodePlayerUpdate(SVC_PlayerUpdate& m)
{
    // Numbers of more than one byte are big-endian: 0x00 0x00 0x0E 0x10 is 14 * 256 + 16 = 3600. A
    // change to the entry layout has to be made in both entries of the table, or the read no
    // longer ends exactly at its end.
    ByteBufRead buf(kPlayerUpdateBytes.data(), int32_t(kPlayerUpdateBytes.size()));
    return m.ReadFields(buf) && buf.remaining() == 0 && !buf.overflowed;
}

// Makes entry 0 the message's sole entry. Fields not set here, such as frags and credits, keep
// what the object already held, so a reused message carries them over. The default team 2 is a
// playing team; team 1 would make the player a spectator.
void setPlayer(SVC_PlayerUpdate& m, int slot, const char* name, quint64 steamId, int team = 2)
{
    m.count = 1;
    PlayerEntry& e = m.entries[0];
    e.index = uint16_t(slot);
    std::memset(e.name, 'Z', sizeof e.name); // a reused object holds old bytes past the terminator
    std::strcpy(e.name, name);
    e.steamId = steamId;
    e.team = uint16_t(team);
}

void setServerInfo(SVC_ServerInfo& m, const char* gameDir, int port)
{
    // One Latin-1 byte for the accented letter. A hex escape takes in all hex digits that follow,
    // so a letter from a to f in place of the space would change the byte.
    std::strcpy(m.hostname, "Caf\xE9 server");
    std::strcpy(m.gameDir, gameDir);
    m.serverPort = port;
    m.maxPlayers = 24;
    m.timeLimit = 30;
    m.friendlyFire = true;
}

} // namespace

class TestSessionUpdates : public QObject
{
    Q_OBJECT

private slots:
    void init() { FakeClock::install(); }
    void cleanupTestCase() { FakeClock::restore(); }

    void playerUpdateFromWireBytes();
    void monitorStoresOnlyTheBracketSteamId();
    void playerTextsFollowTheBytes();
    void playerDisconnect();
    void serverInfoReportsAGameChangeOnce();
    void serverInfoPortAndStatsLookup();
    void mapChangeGivesOldAndNewNames();
    void gameClock_data();
    void gameClock();
    void monitorClockStepsWithoutText();
    void mapEntryWithOnlyHealthRepeatsTheLastSample();
    void timeThatIsNotANumberIsDropped_data();
    void timeThatIsNotANumberIsDropped();
    void historyStaysBoundedWhateverTheGameTimeDoes_data();
    void historyStaysBoundedWhateverTheGameTimeDoes();
    void adminUpdateRefusesAnIndexAbove31();
};

void TestSessionUpdates::playerUpdateFromWireBytes()
{
    SessionState s;
    s.reset();
    SVC_PlayerUpdate m;
    QVERIFY(decodePlayerUpdate(m));
    // The result counts the entries stored, not those received: slot 200 lies outside the table
    // and is skipped.
    QCOMPARE(session::applyPlayerUpdate(s, m), 1);

    const Player& p = s.players[5];
    QVERIFY(p.inUse);
    QCOMPARE(p.index, 5);
    QCOMPARE(QByteArray(p.name), QByteArray("Alice"));
    QCOMPARE(s.playerNames[5], QStringLiteral("Alice"));
    QCOMPARE(s.playerShortNames[5], QStringLiteral("Alice"));
    QCOMPARE(QByteArray(p.steamId3Text), QByteArray("[U:1:7]"));
    // Account 7 is 3 * 2 + 1, so this form shows the low bit 1 and then the half 3; the bracket
    // form shows 7 itself.
    QCOMPARE(QByteArray(p.steamIdText), QByteArray("STEAM_0:1:3"));
    QCOMPARE(p.frags, 10);
    QCOMPARE(p.deaths, -2);
    QCOMPARE(p.team, 1);
    // Derived from team 1; the message has no field for it.
    QVERIFY(p.isSpectator);
    QCOMPARE(p.playerClass, 2);
    QCOMPARE(QByteArray(p.ipAddress), QByteArray("1.2.3.4"));
    QCOMPARE(p.credits, 256);
    QCOMPARE(p.timeOnServer, 3600);
    QVERIFY(p.gagged);
    QVERIFY(!p.alive);             // left to the map updates
    QCOMPARE(s.countPlayers(), 1); // slot 200 touched nothing
}

void TestSessionUpdates::monitorStoresOnlyTheBracketSteamId()
{
    SessionState s(SessionState::Variant::Monitor);
    s.reset();
    SVC_PlayerUpdate m;
    QVERIFY(decodePlayerUpdate(m));
    session::applyPlayerUpdate(s, m);
    QCOMPARE(QByteArray(s.players[5].steamId3Text), QByteArray("[U:1:7]"));
    // A Monitor session leaves this form empty, although the same message fills it in
    // playerUpdateFromWireBytes(), so code that serves both variants cannot rely on it.
    QCOMPARE(s.players[5].steamIdText[0], '\0');
}

// The display texts are derived from the stored name and id, and have to be made again on changed
// bytes, after a reset and after a disconnect. "stale" is written straight into playerNames to
// make a skipped conversion visible.
void TestSessionUpdates::playerTextsFollowTheBytes()
{
    SessionState s;
    s.reset();
    SVC_PlayerUpdate m;
    setPlayer(m, 3, "Alice", 0x0110000100000007ULL);
    session::applyPlayerUpdate(s, m);
    setPlayer(m, 3, "Alice the Magnificent", 0x0110000100000008ULL, 3);
    session::applyPlayerUpdate(s, m);
    QCOMPARE(s.playerNames[3], QStringLiteral("Alice the Magnificent"));
    // The first 12 units, "Alice the Ma", plus three dots make 15.
    QCOMPARE(s.playerShortNames[3], QStringLiteral("Alice the Ma..."));
    QCOMPARE(QByteArray(s.players[3].steamIdText), QByteArray("STEAM_0:0:4"));
    QVERIFY(!s.players[3].isSpectator);

    // A new login: the same bytes as before the reset must not leave the old texts in place.
    s.playerNames[3] = QStringLiteral("stale");
    s.reset();
    // The reset has already left an empty name and id 0, so comparing new bytes with stored ones
    // finds no difference. The texts must be rebuilt all the same: id 0 has to show as INVALID,
    // not as the empty text left by the reset.
    setPlayer(m, 3, "", 0);
    session::applyPlayerUpdate(s, m);
    QCOMPARE(s.playerNames[3], QString());
    QCOMPARE(QByteArray(s.players[3].steamId3Text), QByteArray("INVALID"));

    // The same after a disconnect, when the next player of the slot has the same name.
    s.playerNames[3] = QStringLiteral("stale");
    SVC_PlayerDisconnect gone;
    gone.index = 3;
    // A disconnect keeps the stored name, so the incoming bytes equal the old ones here too, and
    // the disconnect itself has to force the rebuild.
    session::applyPlayerDisconnect(s, gone);
    session::applyPlayerUpdate(s, m);
    QCOMPARE(s.playerNames[3], QString());
}

void TestSessionUpdates::playerDisconnect()
{
    SessionState s;
    s.reset();
    SVC_PlayerUpdate m;
    setPlayer(m, 5, "Alice", 1);
    session::applyPlayerUpdate(s, m);
    s.playerAvatars[5] = std::make_unique<QPixmap>(2, 2);

    SVC_PlayerDisconnect d;
    d.index = 200;
    QVERIFY(!session::applyPlayerDisconnect(s, d));
    QCOMPARE(s.countPlayers(), 1);

    d.index = 5;
    // Besides clearing inUse this has to drop the avatar, or the slot's next player would inherit
    // it.
    QVERIFY(session::applyPlayerDisconnect(s, d));
    QVERIFY(!s.players[5].inUse);
    QVERIFY(!s.playerAvatars[5]);
    QCOMPARE(QByteArray(s.players[5].name), QByteArray("Alice")); // kept until the slot is reused
}

void TestSessionUpdates::serverInfoReportsAGameChangeOnce()
{
    SessionState s;
    s.reset();
    SVC_ServerInfo m;
    setServerInfo(m, "tf", 27015);
    QVERIFY(session::applyServerInfo(s, m).gameChanged);
    QCOMPARE(s.tables, &TeamCatalogue::teamFortress2());
    QCOMPARE(s.teamName(2), QStringLiteral("Red"));
    QCOMPARE(s.teamColor(2), QColor(255, 61, 61));
    QCOMPARE(s.className(10), QStringLiteral("Civilian"));
    QVERIFY(!session::applyServerInfo(s, m).gameChanged);

    // "tfc" begins with "tf", so the whole name has to be compared for this to count as a change.
    // The tables follow: team 2 was Red and is now Blue.
    setServerInfo(m, "tfc", 27015);
    QVERIFY(session::applyServerInfo(s, m).gameChanged);
    QCOMPARE(s.teamName(2), QStringLiteral("Blue"));
    QCOMPARE(s.teamName(6), QString());
    QVERIFY(!s.teamColor(-1).isValid());

    // The single byte E9 becomes U+00E9, which is C3 A9 in UTF-8.
    QCOMPARE(s.hostname, QString::fromUtf8("Caf\xC3\xA9 server"));
    QCOMPARE(session::mainWindowTitle(s),
             QString::fromUtf8("Caf\xC3\xA9 server - Vantor Administration Control Panel"));
    QCOMPARE(session::statusWindowTitle(s), QString::fromUtf8("Status: Caf\xC3\xA9 server"));
    QCOMPARE(s.maxPlayers, 24);
    QCOMPARE(s.timeLimit, 30);
    QVERIFY(s.friendlyFire);

    // After a reset the stored game is empty again, so the same game counts as a change once more.
    s.reset();
    QVERIFY(session::applyServerInfo(s, m).gameChanged);
}

void TestSessionUpdates::serverInfoPortAndStatsLookup()
{
    SessionState console;
    console.reset();
    SVC_ServerInfo m;
    setServerInfo(m, "cstrike", 0);
    // Port 0 in the message is replaced by 27015. The call also sets statsLookupStarted, so the
    // request to start is given once: the second message changes the port but gets false.
    QVERIFY(session::applyServerInfo(console, m).startStatsLookup);
    QCOMPARE(console.serverPort, 27015);
    QVERIFY(console.statsLookupStarted);
    setServerInfo(m, "cstrike", 27016);
    QVERIFY(!session::applyServerInfo(console, m).startStatsLookup);
    QCOMPARE(console.serverPort, 27016);

    SessionState monitor(SessionState::Variant::Monitor);
    monitor.reset();
    // The Monitor variant takes the game but ignores the message's port, 27016, and asks for no
    // lookup.
    const session::ServerInfoResult r = session::applyServerInfo(monitor, m);
    QVERIFY(r.gameChanged);
    QVERIFY(!r.startStatsLookup);
    QVERIFY(!monitor.statsLookupStarted);
    QCOMPARE(monitor.serverPort, 0);
}

void TestSessionUpdates::mapChangeGivesOldAndNewNames()
{
    SessionState s;
    s.reset();
    SVC_MapChange m;
    std::strcpy(m.mapName, "de_dust");
    QCOMPARE(session::applyMapChange(s, m).oldMap, QString());
    std::strcpy(m.mapName, "cp_gr\xFCn");
    const session::MapChangeResult r = session::applyMapChange(s, m);
    QCOMPARE(r.oldMap, QStringLiteral("de_dust"));
    QCOMPARE(r.newMap, QString::fromUtf8("cp_gr\xC3\xBCn"));
    // The model keeps the raw byte FC, while the result holds converted text; mapName needs the
    // same conversion before it is displayed.
    QCOMPARE(QByteArray(s.mapName), QByteArray("cp_gr\xFCn"));
}

// The estimate may be off by twice the average ping, and by at least 0.05 s, before the clock is
// moved. At 10 ms twice the ping is 0.02, so 0.05 applies and 0.06 is too much; at 100 ms the
// limit is 0.2, so 0.15 is kept and 0.25 is not.
void TestSessionUpdates::gameClock_data()
{
    QTest::addColumn<bool>("anchored");
    QTest::addColumn<double>("averagePing");
    QTest::addColumn<double>("ahead"); // estimate minus the message's game time
    QTest::addColumn<session::ClockStep>("step");
    QTest::addColumn<QString>("text");

    using session::ClockStep;
    QTest::newRow("first update anchors silently") << false << 0.0 << 0.0 << ClockStep::Anchored << QString();
    QTest::newRow("0.3 ahead") << true << 0.0 << 0.3 << ClockStep::TooFast
                               << QStringLiteral("Game timer clock too fast. Subtracting: 0.3s\n");
    QTest::newRow("0.04 behind, within 0.05") << true << 0.0 << -0.04 << ClockStep::Kept << QString();
    QTest::newRow("ping 10 ms, 0.06 ahead")
        << true << 0.01 << 0.06 << ClockStep::TooFast
        << QStringLiteral("Game timer clock too fast. Subtracting: 0.06s\n");
    QTest::newRow("ping 100 ms, 0.15 ahead") << true << 0.1 << 0.15 << ClockStep::Kept << QString();
    QTest::newRow("ping 100 ms, 0.25 behind") << true << 0.1 << -0.25 << ClockStep::TooSlow
                                              << QStringLiteral("Game timer clock too slow. Adding: 0.25s\n");
    // Six significant digits turn 1234567 into 1.23457e+06; they also hide the rounding in small
    // steps such as 0.3 taken from numbers near 2000050.
    QTest::newRow("large step") << true << 0.0 << -1234567.0 << ClockStep::TooSlow
                                << QStringLiteral("Game timer clock too slow. Adding: 1.23457e+06s\n");
}

void TestSessionUpdates::gameClock()
{
    QFETCH(bool, anchored);
    QFETCH(double, averagePing);
    QFETCH(double, ahead);
    QFETCH(session::ClockStep, step);
    QFETCH(QString, text);

    SessionState s;
    s.reset();
    s.addPingSample(averagePing);
    FakeClock::set(100.0);
    if (anchored) {
        s.syncLocalTime = 50.0;
        s.syncServerTime = 2000000.0; // estimate now: 2000050
    }
    SVC_MapPlayerUpdate m;
    // The estimate is 2000000 + (100 - 50) = 2000050, so an ahead of 0.3 means a game time of
    // 2000049.7. The unanchored row keeps the syncLocalTime of 0 from reset(), and the message
    // then sets the clock without a text.
    m.gameTime = 2000050.0 - ahead;
    const session::MapPlayerUpdateResult r = session::applyMapPlayerUpdate(s, m);

    QCOMPARE(r.clock, step);
    QCOMPARE(r.statusText, text);
    if (step == session::ClockStep::Kept) {
        QCOMPARE(s.syncLocalTime, 50.0);
        QCOMPARE(s.syncServerTime, 2000000.0);
    } else {
        // Readings of the fake clock may drift from the set value by up to kSlack, so values taken
        // from it get that tolerance; syncServerTime comes from the message.
        QVERIFY(qAbs(s.syncLocalTime - 100.0) < FakeClock::kSlack);
        QCOMPARE(s.syncServerTime, m.gameTime);
        QVERIFY(qAbs(s.estimatedServerTime() - m.gameTime) < FakeClock::kSlack);
    }
}

void TestSessionUpdates::monitorClockStepsWithoutText()
{
    SessionState s(SessionState::Variant::Monitor);
    s.reset();
    FakeClock::set(100.0);
    s.syncLocalTime = 50.0;
    s.syncServerTime = 1000.0;
    SVC_MapPlayerUpdate m;
    // The estimate is 1000 + (100 - 50) = 1050, which is 0.3 ahead, so the clock steps as in the
    // console.
    m.gameTime = 1049.7;
    m.count = 1;
    m.entries[0].index = 4;
    const session::MapPlayerUpdateResult r = session::applyMapPlayerUpdate(s, m);
    QCOMPARE(r.clock, session::ClockStep::TooFast);
    QVERIFY(r.statusText.isEmpty());
    QCOMPARE(s.syncServerTime, 1049.7);
    // Near 1049.7 neighbouring float values lie about 0.00012 apart, so the stored time is not the
    // message's double and must be compared through float.
    QCOMPARE(s.players[4].newestFrameTime, double(float(1049.7))); // single-precision sample times
}

void TestSessionUpdates::timeThatIsNotANumberIsDropped_data()
{
    QTest::addColumn<double>("gameTime");
    QTest::newRow("NaN") << qQNaN();
    QTest::newRow("+inf") << qInf();
    QTest::newRow("-inf") << -qInf();
}

void TestSessionUpdates::timeThatIsNotANumberIsDropped()
{
    QFETCH(double, gameTime);
    SessionState s;
    s.reset();
    FakeClock::set(100.0);
    s.syncLocalTime = 50.0;
    s.syncServerTime = 1000.0;
    SVC_MapPlayerUpdate m;
    m.gameTime = gameTime;
    m.count = 1;
    m.entries[0].index = 4;
    m.entries[0].flags = kMapPosition;
    const session::MapPlayerUpdateResult r = session::applyMapPlayerUpdate(s, m);
    // The message is refused whole, leaving both clock and samples alone. A NaN stored in
    // syncServerTime would turn the estimates computed from it into NaN as well.
    QCOMPARE(r.playersUpdated, 0);
    QVERIFY(r.statusText.isEmpty());
    QCOMPARE(s.syncServerTime, 1000.0);
    QVERIFY(s.players[4].frames.empty());
    // The next good message is taken as ever.
    m.gameTime = 1050.0;
    QCOMPARE(session::applyMapPlayerUpdate(s, m).playersUpdated, 1);
    QCOMPARE(s.players[4].GetLastFrame().time, 1050.0);
}

void TestSessionUpdates::mapEntryWithOnlyHealthRepeatsTheLastSample()
{
    SessionState s;
    s.reset();
    FakeClock::set(1.0);
    SVC_MapPlayerUpdate m;
    m.gameTime = 300.0;
    m.count = 2;
    MapPlayerEntry& e = m.entries[0];
    e.index = 6;
    e.flags = kMapAlive | kMapPosition | kMapVelocity | kMapMaxHealth;
    e.alive = true;
    e.x = -120;
    e.y = 45;
    e.vx = 30;
    e.vy = -10;
    e.maxHealth = 125;
    m.entries[1].index = 300; // skipped
    QCOMPARE(session::applyMapPlayerUpdate(s, m).playersUpdated, 1);

    FakeClock::set(1.05);
    m.gameTime = 300.05;
    m.count = 1;
    e.flags = kMapHealth;
    e.health = 80;
    e.alive = false; // stale values the bits do not announce
    e.x = e.y = e.vx = e.vy = 999;
    session::applyMapPlayerUpdate(s, m);

    const Player& p = s.players[6];
    // A message without a position still adds a sample, at the new time and with the last known
    // position and velocity. Values whose flag is not set, 999 here, are ignored.
    QCOMPARE(p.frames.size(), size_t(2));
    const playerframe_s last = p.GetLastFrame();
    QCOMPARE(last.time, 300.05);
    QCOMPARE(last.x, -120.0f);
    QCOMPARE(last.y, 45.0f);
    QCOMPARE(last.vx, 30.0f);
    QCOMPARE(last.vy, -10.0f);
    QCOMPARE(p.health, 80);
    QCOMPARE(p.maxHealth, 125);
    QVERIFY(p.alive);
}

void TestSessionUpdates::historyStaysBoundedWhateverTheGameTimeDoes_data()
{
    QTest::addColumn<bool>("monitor");
    QTest::addColumn<double>("gameStep"); // game time added per update; the local clock runs 50 ms
    QTest::addColumn<int>("atMost");      // samples a player may hold after an hour of updates
    // With a frozen time the new sample takes the place of the last one, so a paused server leaves
    // one sample in either variant.
    for (bool monitor : {false, true}) {
        const char* who = monitor ? "monitor" : "console";
        // The clock re-anchors to the frozen time again and again, so no sample ever counts as old.
        QTest::addRow("%s, paused server", who) << monitor << 0.0 << 1;
        // Times that creep on too little for the estimate to leave any behind.
        // The monitor draws no map: it keeps the newest sample alone.
        QTest::addRow("%s, creeping time", who) << monitor << 1e-4 << (monitor ? 1 : int(Player::kMaxFrames));
        // Game and local time run alike, so age limits the console's list: five samples within
        // 0.25 s plus the new one make 6.
        QTest::addRow("%s, running server", who) << monitor << 0.05 << (monitor ? 1 : 6);
    }
}

void TestSessionUpdates::historyStaysBoundedWhateverTheGameTimeDoes()
{
    QFETCH(bool, monitor);
    QFETCH(double, gameStep);
    QFETCH(int, atMost);
    SessionState s(monitor ? SessionState::Variant::Monitor : SessionState::Variant::Console);
    s.reset();
    s.averagePing = 0.3; // a slow link widens the clock's tolerance to 0.6 s
    SVC_MapPlayerUpdate m;
    m.count = 1;
    m.entries[0].index = 3;
    m.entries[0].flags = kMapPosition;
    m.gameTime = 500.0;
    size_t most = 0;
    for (int i = 0; i < 72000; ++i) { // 20 updates a second for an hour
        // Starting at 1.0 keeps the first local anchor off 0, the value that marks a clock not yet
        // anchored.
        FakeClock::set(1.0 + i * 0.05);
        m.gameTime += gameStep;
        m.entries[0].x = int16_t(i % 1000);
        session::applyMapPlayerUpdate(s, m);
        // Taken inside the loop, because a list that grew too long and was trimmed later would
        // pass a check made at the end.
        most = std::max(most, s.players[3].frames.size());
    }
    const Player& p = s.players[3];
    QVERIFY2(int(most) <= atMost, qPrintable(QString::number(most)));
    QCOMPARE(p.GetLastFrame().x, float(71999 % 1000)); // the newest position always wins
    // The stored bounds have to match the list, since lookup uses them to decide whether a time
    // lies inside the history.
    QCOMPARE(p.oldestFrameTime, double(p.frames.front().time));
    QVERIFY(p.newestFrameTime - p.oldestFrameTime <= Player::kMaxHistorySpan);
}

void TestSessionUpdates::adminUpdateRefusesAnIndexAbove31()
{
    SessionState s;
    s.reset();
    SVC_AdminUpdate m;
    m.count = 4;
    const int adminSlots[] = {2, 31, 40, 5};
    for (int i = 0; i < 4; ++i) {
        m.entries[i].index = uint16_t(adminSlots[i]);
        std::strcpy(m.entries[i].name, "admin");
        std::strcpy(m.entries[i].status, "watching");
        m.entries[i].flag = true;
    }
    // Entries are applied in order until one is out of range, and nothing is rolled back: 2 and 31
    // stay, 40 ends the call with false, and 5 is not reached. Player updates differ, as they skip
    // a bad slot and go on.
    QVERIFY(!session::applyAdminUpdate(s, m));
    QVERIFY(s.admins[2].inUse && s.admins[31].inUse);
    QCOMPARE(QByteArray(s.admins[31].status), QByteArray("watching"));
    QVERIFY(s.admins[31].flag);
    QVERIFY(!s.admins[5].inUse); // after the bad entry
    QCOMPARE(s.countAdmins(), 2);

    SVC_AdminDisconnect d;
    d.index = 40;
    QVERIFY(!session::applyAdminDisconnect(s, d));
    d.index = 2;
    QVERIFY(session::applyAdminDisconnect(s, d));
    QVERIFY(!s.admins[2].inUse);

    // An empty message is valid; the entries still in the object, 40 among them, do not count.
    m.count = 0;
    QVERIFY(session::applyAdminUpdate(s, m));
}

int runSessionUpdateTests(int argc, char** argv)
{
    TestSessionUpdates updates;
    return QTest::qExec(&updates, argc, argv);
}

#include "tst_sessionstate_updates.moc"
