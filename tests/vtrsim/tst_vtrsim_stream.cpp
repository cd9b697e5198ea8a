// The game a joined console is sent: snapshot, map updates, and the events of a living server.

#include "signalwait.h"
#include "simclient.h"

#include "svc_mapchange.h"
#include "svc_mapplayerupdate.h"
#include "svc_playerchat.h"
#include "svc_playerdisconnect.h"
#include "svc_playerupdate.h"
#include "svc_serverinfo.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>

// Each test starts its own simulator process, joins it with a client and inspects the packets
// collected in the client's `received` list. Waiting or pumping fills that list, and a wait
// returns the index of the packet it found, which then serves as the starting point for the next
// search or for a walk over the rest. One test pins the order and content of the opening packets
// and of about a second of map updates. The other two are a pair: a high event rate must produce
// every kind of event looked for, and a rate of zero must produce no chat, departures or deaths.
class TestVtrsimStream : public QObject
{
    Q_OBJECT

private slots:
    void streamCarriesTheGame_data();
    void streamCarriesTheGame();
    void gameIsAlive();
    void eventRateZeroKeepsTheGameStill();
};

void TestVtrsimStream::streamCarriesTheGame_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("game");
    QTest::addColumn<int>("players");
    QTest::addColumn<int>("maxPlayers");
    // This is the packet type letter itself, so the test can pass it straight to `waitFor` and
    // compare it with `r.type`.
    QTest::addColumn<int>("mapType");
    QTest::addColumn<QByteArray>("hostname");
    // No options are passed here, so the expected values pin the simulator's own defaults.
    QTest::newRow("defaults") << QStringList() << QByteArray("tf") << 24 << 32 << int('F')
                              << QByteArray("Vantor Demo Server");
    // A hundred players exceed both the default 32 slots and the 64 entries allowed in one map
    // packet. The row therefore also checks that the player limit grows to 104 without being asked
    // for, and that a full set of players is spread over several packets.
    QTest::newRow("monitor, other game, many players, own name")
        << QStringList{"--game",     "hl2mp", "--players",  "100",
                       "--map-type", "M",     "--hostname", "Second Server"}
        << QByteArray("hl2mp") << 100 << 104 << int('M') << QByteArray("Second Server");
}

void TestVtrsimStream::streamCarriesTheGame()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, game);
    QFETCH(int, players);
    QFETCH(int, maxPlayers);
    QFETCH(int, mapType);
    QFETCH(QByteArray, hostname);
    args.prepend(QStringLiteral("--quiet"));
    // No events, so nobody joins or leaves while the snapshot is checked.
    args << QStringLiteral("--event-rate") << QStringLiteral("0");
    SimulatorProcess sim(args);
    QVERIFY2(sim.start(), qPrintable(sim.errorString()));
    JOIN(client, sim);

    const int info = client.waitFor(SVC_ServerInfo::kType);
    QVERIFY(info >= 0);
    const auto serverInfo = decode<SVC_ServerInfo>(client.received.at(info));
    QCOMPARE(QByteArray(serverInfo->gameDir), game);
    QCOMPARE(QByteArray(serverInfo->hostname), hostname);
    QCOMPARE(int(serverInfo->maxPlayers), maxPlayers);
    // The search begins at the server info packet, so this also proves the order: the map change
    // has to come after it.
    const int map = client.waitFor(SVC_MapChange::kType, info);
    QVERIFY(map > info);
    QCOMPARE(QByteArray(decode<SVC_MapChange>(client.received.at(map))->mapName), QByteArray("cp_saltworks"));

    // Let a second of map updates arrive.
    const int firstMap = client.waitFor(mapType, map);
    QVERIFY(firstMap > map);
    client.pump(1000);

    // With events off the set of players does not change, so the list read now is also valid for
    // the map packets that came before it.
    const QMap<int, PlayerEntry> known = knownPlayers(client);
    QCOMPARE(known.size(), players);
    bool nonAscii = false;
    for (const PlayerEntry& p : known) {
        QVERIFY(p.index < 128);
        const QByteArray name(p.name);
        QVERIFY(!name.isEmpty());
        // A name cut inside a multi-byte character would decode to a replacement character and
        // encode back to different bytes.
        QCOMPARE(QString::fromUtf8(name).toUtf8(), name); // whole characters only
        // The cast matters where `char` is signed: a byte such as 0xC3 would be negative there and
        // never reach 0x80.
        nonAscii |= std::any_of(name.begin(), name.end(), [](char c) { return uchar(c) >= 0x80; });
    }
    // Without at least one such name, the round trip above would have tested nothing but ASCII.
    QVERIFY(nonAscii);

    QSet<int> seen;
    int partial = 0;
    double firstTime = 0, lastTime = 0;
    int ticks = 0;
    for (int i = firstMap; i < client.received.size(); ++i) {
        const SimClient::Received& r = client.received.at(i);
        QVERIFY(r.type != (mapType == 'F' ? 'M' : 'F'));
        if (r.type != mapType)
            continue;
        const auto msg = decode<SVC_MapPlayerUpdate>(r);
        // This must hold before the loop below uses `count` to index `entries`.
        QVERIFY(msg->count <= 64);
        if (ticks == 0)
            firstTime = msg->gameTime;
        QVERIFY(msg->gameTime >= lastTime);
        // Packets that belong to the same tick share one game time, so only a rise in time counts
        // as a new tick. Two packets at 5.00 and one at 5.05 add two ticks, not three.
        if (msg->gameTime > lastTime)
            ++ticks;
        lastTime = msg->gameTime;
        for (int e = 0; e < msg->count; ++e) {
            const MapPlayerEntry& entry = msg->entries[e];
            QVERIFY(known.contains(entry.index));
            if (!seen.contains(entry.index)) {
                QCOMPARE(entry.flags, 0x1F); // everything on first sight
                seen.insert(entry.index);
            } else {
                // Later entries must carry some change; those that leave out at least one field
                // are counted as partial.
                QVERIFY(entry.flags != 0);
                partial += entry.flags != 0x1F ? 1 : 0;
            }
            if (entry.flags & kMapPosition) {
                QVERIFY(qAbs(int(entry.x)) <= 2000);
                QVERIFY(qAbs(int(entry.y)) <= 2000);
            }
        }
    }
    QCOMPARE(seen.size(), players);
    // Over 24 players this asks for at least 25 partial entries, so updates have to go on after
    // the first sight of everybody.
    QVERIFY(partial > players);
    // 20 per second nominally; a loaded machine may stretch that, the game clock follows real time.
    QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
    QVERIFY(lastTime - firstTime > 0.5 && lastTime - firstTime < 3.0);
}

void TestVtrsimStream::gameIsAlive()
{
    // Forty events against only twelve players make it likely that the same slots die, return,
    // leave and are filled again within the time limit.
    START_SIM(sim, "--event-rate", "40", "--players", "12");
    JOIN(client, sim);
    const QRegularExpression stamp(QStringLiteral(
        R"(^L [0-9][0-9]/[0-9][0-9]/[0-9][0-9][0-9][0-9] - [0-9][0-9]:[0-9][0-9]:[0-9][0-9]: )"));
    int chatFlags = 0;
    bool adminNamed = true, death = false, respawn = false, left = false, joined = false, scored = false;
    QSet<int> dead;
    QMap<int, int> frags;
    QSet<int> freed;
    // The index lives outside the lambda, which runs again and again while waiting. Each call goes
    // on where the last one stopped, so each packet is examined once and the results add up.
    int i = 0;
    const bool done = waitUntil(
        [&] {
            for (; i < client.received.size(); ++i) {
                const SimClient::Received& r = client.received.at(i);
                if (r.type == SVC_PlayerChat::kType) {
                    const auto chat = decode<SVC_PlayerChat>(r);
                    chatFlags |= chat->flags;
                    if (chat->flags & kChatAdmin)
                        adminNamed &= chat->adminName[0] != '\0';
                } else if (r.type == 'F') {
                    const auto msg = decode<SVC_MapPlayerUpdate>(r);
                    for (int e = 0; e < msg->count; ++e) {
                        const MapPlayerEntry& entry = msg->entries[e];
                        if (!(entry.flags & kMapAlive))
                            continue;
                        // A full entry is a first sight and may describe somebody who was already
                        // dead, so only a partial entry proves a death. Respawning then needs an
                        // index from `dead`: slot 5 reported dead and later alive sets both flags.
                        if (!entry.alive && entry.flags != 0x1F) {
                            death = true;
                            dead.insert(entry.index);
                        } else if (entry.alive && dead.contains(entry.index)) {
                            respawn = true;
                        }
                    }
                } else if (r.type == SVC_PlayerDisconnect::kType) {
                    left = true;
                    freed.insert(decode<SVC_PlayerDisconnect>(r)->index);
                } else if (r.type == SVC_PlayerUpdate::kType) {
                    const auto msg = decode<SVC_PlayerUpdate>(r);
                    for (int e = 0; e < msg->count; ++e) {
                        const PlayerEntry& p = msg->entries[e];
                        // A join is recognised by a player update for a slot that was given up
                        // earlier. The initial player list does not count, because `freed` is
                        // still empty then.
                        joined |= freed.contains(p.index);
                        // The first value seen for an index is only the baseline; a different one
                        // later means that somebody scored.
                        if (frags.contains(p.index) && frags.value(p.index) != p.frags)
                            scored = true;
                        frags.insert(p.index, p.frags);
                    }
                }
            }
            // 0x3F is the union of the six chat flags 0x01 to 0x20. They may be spread over many
            // messages, since `chatFlags` gathers them.
            return chatFlags == 0x3F && death && respawn && left && joined && scored;
        },
        15000);
    QVERIFY2(done, qPrintable(QStringLiteral("flags %1 death %2 respawn %3 left %4 joined %5 scored %6")
                                  .arg(chatFlags, 0, 16)
                                  .arg(death)
                                  .arg(respawn)
                                  .arg(left)
                                  .arg(joined)
                                  .arg(scored)));
    QVERIFY(adminNamed);

    const QStringList logs = logTexts(client);
    // This keeps the loop below from passing on an empty or nearly empty list.
    QVERIFY(logs.size() > 5);
    for (const QString& line : logs) {
        QVERIFY2(stamp.match(line).hasMatch(), qPrintable(line));
        QVERIFY(line.endsWith(QLatin1Char('\n')));
    }
}

void TestVtrsimStream::eventRateZeroKeepsTheGameStill()
{
    // Tests that compare exact chat or player lists need a world where nothing happens by chance.
    START_SIM(sim, "--event-rate", "0", "--players", "24");
    JOIN(client, sim);
    const int firstMap = client.waitFor('F');
    QVERIFY(firstMap >= 0);
    client.pump(3000);

    int moves = 0;
    for (int i = firstMap; i < client.received.size(); ++i) {
        const SimClient::Received& r = client.received.at(i);
        QVERIFY2(r.type != SVC_PlayerChat::kType && r.type != SVC_PlayerDisconnect::kType,
                 qPrintable(QString::number(r.type)));
        if (r.type != 'F')
            continue;
        const auto msg = decode<SVC_MapPlayerUpdate>(r);
        for (int e = 0; e < msg->count; ++e) {
            const MapPlayerEntry& entry = msg->entries[e];
            // Read this as an implication: if the entry reports the alive state, it must say
            // alive, unless it is a full first-sight entry. A player may thus start out dead, but
            // may not die during the test.
            QVERIFY(!(entry.flags & kMapAlive) || entry.alive || entry.flags == 0x1F);
            moves += entry.flags & kMapPosition ? 1 : 0;
        }
    }
    // Still, the players walk about.
    QVERIFY(moves > 24);
    QCOMPARE(knownPlayers(client).size(), 24);
}

QTEST_GUILESS_MAIN(TestVtrsimStream)
#include "tst_vtrsim_stream.moc"
