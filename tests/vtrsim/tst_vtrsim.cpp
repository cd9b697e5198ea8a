/*
 * Runs the simulator as a separate process and checks it from outside, through its command line,
 * its TLS stream, its UDP port and its record file. Most tests start their own simulator, connect
 * a SimClient, join the game and then look through client.received, which only grows. To tie an
 * answer to a request, a test notes received.size() before sending and searches from that index
 * on. Tests that need a steady set of players pass a very low event rate, while gameIsAlive raises
 * it.
 */
#include "selfsignedcertificate.h"
#include "signalwait.h"
#include "simclient.h"
#include "simulatorprocess.h"

#include "clc_adminchat.h"
#include "clc_banplayer.h"
#include "clc_gagplayer.h"
#include "clc_kickplayer.h"
#include "clc_ping.h"
#include "clc_playerchat.h"
#include "clc_rcon.h"
#include "clc_requestmaplist.h"
#include "clc_setplayerteam.h"
#include "svc_adminchat.h"
#include "svc_adminupdate.h"
#include "svc_logdata.h"
#include "svc_mapchange.h"
#include "svc_maplist.h"
#include "svc_mapplayerupdate.h"
#include "svc_pingresponse.h"
#include "svc_playerchat.h"
#include "svc_playerdisconnect.h"
#include "svc_playerupdate.h"
#include "svc_serverinfo.h"
#include "svc_statusmessage.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <numeric>

namespace {

// Starts a simulator with these arguments (quiet unless asked otherwise) or fails the test.
#define START_SIM(sim, ...)                                                                                  \
    SimulatorProcess sim(QStringList{QStringLiteral("--quiet"), ##__VA_ARGS__});                             \
    QVERIFY2(sim.start(), qPrintable(sim.errorString()))

// These have to be macros, because QVERIFY returns from the function it stands in and the client
// must stay in the test's scope. The simulator must already be started, since its fingerprint and
// port are read here. The expansion is several statements, so it cannot be the body of an if
// without braces.
#define JOIN(client, sim)                                                                                    \
    SimClient client(sim.fingerprint());                                                                     \
    QVERIFY(client.connectTo(sim.port()));                                                                   \
    QVERIFY(client.joinGame())

// T appears in no parameter, so the compiler cannot deduce it and each call has to name the
// message type.
template <typename T> void setText(char* field, int capacity, const QByteArray& text)
{
    setStringField(field, capacity, text.constData(), text.size());
}

// The slots the console was told about, from every player update it received so far.
QMap<int, PlayerEntry> knownPlayers(const SimClient& client, int upTo = -1)
{
    // Holds the state as of message upTo, not a history: later updates overwrite earlier ones for
    // the same slot, and a disconnect takes the slot out again until another update fills it.
    QMap<int, PlayerEntry> players;
    // The end is exclusive: upTo 3 looks at messages 0, 1 and 2, and a negative value takes
    // everything.
    const int end = upTo < 0 ? client.received.size() : upTo;
    for (int i = 0; i < end; ++i) {
        const SimClient::Received& r = client.received.at(i);
        if (r.udp)
            continue;
        if (r.type == SVC_PlayerUpdate::kType) {
            const auto msg = decode<SVC_PlayerUpdate>(r);
            for (int e = 0; e < msg->count; ++e)
                players.insert(msg->entries[e].index, msg->entries[e]);
        } else if (r.type == SVC_PlayerDisconnect::kType) {
            players.remove(decode<SVC_PlayerDisconnect>(r)->index);
        }
    }
    return players;
}

QStringList logTexts(const SimClient& client, int from = 0)
{
    // Each text keeps its own line ending, so joining the list with an empty string gives back the
    // log as it was sent.
    QStringList texts;
    for (int i = from; i < client.received.size(); ++i) {
        if (client.received.at(i).type == SVC_LogData::kType && !client.received.at(i).udp)
            texts << QString::fromUtf8(decode<SVC_LogData>(client.received.at(i))->text);
    }
    return texts;
}

} // namespace

// Qt Test runs each slot in turn, once per row where a slot of the same name ending in _data
// supplies rows. The class has no data members, so no test depends on what another left behind.
class TestVtrsim : public QObject
{
    Q_OBJECT

private slots:
    void helpDocumentsEveryOption();
    void badOptionsAreRefused_data();
    void badOptionsAreRefused();
    void presentsTheGivenCertificate();

    void login_data();
    void login();
    void secondLoginGetsAFreshKey();
    void pingIsAnsweredOnUdpWithTheKey();
    void severalConsolesAndAdminChat();
    void dropAfterClosesTheLink();

    void streamCarriesTheGame_data();
    void streamCarriesTheGame();
    void gameIsAlive();

    void kickAndBan_data();
    void kickAndBan();
    void gagTogglesAndTeamMoves();
    void chatComesBackFromTheAdmin_data();
    void chatComesBackFromTheAdmin();
    void rconAnswersWithLogLines_data();
    void rconAnswersWithLogLines();
    void mapListComesInBatches_data();
    void mapListComesInBatches();
    void recordFileHoldsWhatConsolesSent();
};

void TestVtrsim::helpDocumentsEveryOption()
{
    QProcess process;
    process.start(qEnvironmentVariable("VTRSIM"), {QStringLiteral("--help")});
    // The output and the exit code are final only once the process has ended. The exit status is
    // checked before the code because the code means nothing after a crash.
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    const QString help = QString::fromUtf8(process.readAllStandardOutput());
    for (const char* option :
         {"--port", "--user", "--password", "--cert", "--key", "--game", "--players", "--map-type",
          "--record", "--voice", "--drop-after", "--event-rate", "--seed", "--quiet"})
        QVERIFY2(help.contains(QLatin1String(option)), option);
}

void TestVtrsim::badOptionsAreRefused_data()
{
    QTest::addColumn<QStringList>("args");
    // 129 is one more than the slot indexes 0 to 127 can hold.
    QTest::newRow("too many players") << QStringList{"--players", "129"};
    QTest::newRow("unknown map type") << QStringList{"--map-type", "X"};
    QTest::newRow("voice neither on nor off") << QStringList{"--voice", "loud"};
    QTest::newRow("user without password") << QStringList{"--user", "a"};
    QTest::newRow("cert without key") << QStringList{"--cert", "x.pem"};
    // Ports are 16 bits wide, so 65535 is the highest that exists.
    QTest::newRow("port out of range") << QStringList{"--port", "70000"};
    QTest::newRow("unknown option") << QStringList{"--frobnicate"};
}

void TestVtrsim::badOptionsAreRefused()
{
    QFETCH(QStringList, args);
    QProcess process;
    process.start(qEnvironmentVariable("VTRSIM"), args);
    // A simulator that accepted the arguments would go on running, so this wait would time out and
    // fail the test.
    QVERIFY(process.waitForFinished(10000));
    QVERIFY(process.exitCode() != 0);
    QVERIFY(!process.readAllStandardOutput().contains("listening on"));
}

void TestVtrsim::presentsTheGivenCertificate()
{
    QByteArray certPem, keyPem;
    QVERIFY(SelfSignedCertificate::generate(&certPem, &keyPem, nullptr));
    // Declared before the simulator and therefore destroyed after it, so the files exist for as
    // long as the process may read them.
    QTemporaryDir dir;
    QFile cert(dir.filePath("cert.pem")), key(dir.filePath("key.pem"));
    QVERIFY(cert.open(QIODevice::WriteOnly) && cert.write(certPem) == certPem.size());
    QVERIFY(key.open(QIODevice::WriteOnly) && key.write(keyPem) == keyPem.size());
    // Closing writes out what is still buffered. Without it the simulator could read files that
    // are empty or cut short.
    cert.close();
    key.close();

    START_SIM(sim, "--cert", cert.fileName(), "--key", key.fileName());
    // The left side is what the simulator announced and the right side is computed from the PEM,
    // so they agree only if the given certificate was loaded.
    QCOMPARE(sim.fingerprint(), SelfSignedCertificate::fingerprint(certPem));
    SimClient client(sim.fingerprint()); // pins exactly that certificate
    QVERIFY(client.connectTo(sim.port()));
}

void TestVtrsim::login_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<bool>("accepted");
    // The options are given twice to define two accounts. The escape \xe4 ends before the "s",
    // which is no hex digit, so the password is four characters long.
    const QStringList accounts{"--user", "admin", "--password", "s3cret",
                               "--user", "ops",   "--password", QString::fromLatin1("p\xe4ss")};
    QTest::newRow("default account") << QStringList() << QByteArray("demo") << QByteArray("demo") << true;
    QTest::newRow("wrong password") << QStringList() << QByteArray("demo") << QByteArray("demo2") << false;
    QTest::newRow("unknown user") << QStringList() << QByteArray("root") << QByteArray("demo") << false;
    QTest::newRow("empty credentials") << QStringList() << QByteArray() << QByteArray() << false;
    QTest::newRow("first given account") << accounts << QByteArray("admin") << QByteArray("s3cret") << true;
    // The login sends the byte E4 itself and not the two-byte UTF-8 form, so the simulator has to
    // match the password from its command line against Latin-1 bytes.
    QTest::newRow("Latin-1 password") << accounts << QByteArray("ops") << QByteArray("p\xe4ss") << true;
    QTest::newRow("passwords are per user") << accounts << QByteArray("ops") << QByteArray("s3cret") << false;
    QTest::newRow("default gone once accounts are given")
        << accounts << QByteArray("demo") << QByteArray("demo") << false;
}

void TestVtrsim::login()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, password);
    QFETCH(bool, accepted);
    // The row supplies a whole list, while START_SIM takes single strings, so the simulator is
    // started by hand here.
    args.prepend(QStringLiteral("--quiet"));
    SimulatorProcess sim(args);
    QVERIFY2(sim.start(), qPrintable(sim.errorString()));
    SimClient client(sim.fingerprint());
    QVERIFY(client.connectTo(sim.port()));
    SVC_AuthComplete reply;
    // Must hold for refused rows as well, since login reports only that a reply came. The verdict
    // is in reply.success.
    QVERIFY(client.login(user, password, &reply));
    QCOMPARE(reply.success, accepted);
    if (accepted) {
        QVERIFY(reply.udpKey != 0);
        // The field is wider than a port, and SimClient::login narrows it to 16 bits, so a larger
        // value would silently become another port.
        QVERIFY(reply.udpPort > 0 && reply.udpPort < 65536);
        // Without a mode selection the game still arrives after a moment.
        QVERIFY(client.waitFor(SVC_ServerInfo::kType, 0, 5000) >= 0);
    } else {
        // An accepted console gets the game even without choosing a mode, so a refused one is
        // watched for 1.5 seconds to show that nothing follows.
        client.pump(1500);
        QCOMPARE(client.received.size(), 1); // the reply and nothing else
        // A refusal leaves the stream open, so the console can try again on it.
        QCOMPARE(client.socket.state(), QAbstractSocket::ConnectedState);
    }
}

void TestVtrsim::secondLoginGetsAFreshKey()
{
    START_SIM(sim);
    SimClient client(sim.fingerprint());
    QVERIFY(client.connectTo(sim.port()));
    SVC_AuthComplete first, second, refused;
    QVERIFY(client.login("demo", "demo", &first));
    QVERIFY(client.login("demo", "demo", &second));
    QVERIFY(first.success && second.success);
    QVERIFY(first.udpKey != second.udpKey);

    const int from = client.received.size();
    // The old key goes first, so an answer to it would be likely to arrive first and fail the key
    // comparison below.
    client.sendDatagram(CLC_Ping(), first.udpKey);
    client.sendDatagram(CLC_Ping(), second.udpKey);
    const int answer = client.waitFor(SVC_PingResponse::kType, from, 3000, true);
    QVERIFY(answer >= 0);
    QCOMPARE(client.received.at(answer).key, second.udpKey);
    client.pump(300);
    // A timeout of 0 only looks at what the pump before it has collected.
    QCOMPARE(client.waitFor(SVC_PingResponse::kType, answer + 1, 0, true), -1); // the old key opened nothing

    // A refused login on the same stream ends the session: its key is dead too.
    QVERIFY(client.login("demo", "nope", &refused));
    QVERIFY(!refused.success);
    // Counted after the refusal, so the earlier ping answer lies before this index and cannot be
    // found again.
    const int afterRefusal = client.received.size();
    client.sendDatagram(CLC_Ping(), second.udpKey);
    client.pump(300);
    QCOMPARE(client.waitFor(SVC_PingResponse::kType, afterRefusal, 0, true), -1);
}

void TestVtrsim::pingIsAnsweredOnUdpWithTheKey()
{
    START_SIM(sim, "--players", "10");
    SimClient client(sim.fingerprint());
    QVERIFY(client.connectTo(sim.port()));
    SVC_AuthComplete reply;
    QVERIFY(client.login("demo", "demo", &reply) && reply.success);

    for (int round = 0; round < 3; ++round) {
        // Moved forward in each round, otherwise the second round would be satisfied by the first
        // round's answer.
        const int from = client.received.size();
        client.sendDatagram(CLC_Ping(), reply.udpKey);
        const int answer = client.waitFor(SVC_PingResponse::kType, from, 3000, true);
        QVERIFY(answer >= 0);
        // Answers open with the session's own key, the same one the console uses for sending.
        QCOMPARE(client.received.at(answer).key, reply.udpKey);
        const auto pong = decode<SVC_PingResponse>(client.received.at(answer));
        QVERIFY(pong->players >= 8 && pong->players <= 10); // someone may just have left
        QCOMPARE(pong->maxplayers, 32);
    }

    // A foreign key and a datagram too short to be a message are dropped without a word.
    const int from = client.received.size();
    // XOR with a constant other than zero changes the key whatever its value, so this cannot hit
    // the real one by chance.
    client.sendDatagram(CLC_Ping(), reply.udpKey ^ 0x5a5a5a5a);
    // Six bytes in all, which ends just where the type byte, at index 6, would be.
    client.sendRawDatagram(QByteArray(4, '\0') + QByteArray("\0\1", 2));
    client.pump(400);
    QCOMPARE(client.waitFor(SVC_PingResponse::kType, from, 0, true), -1);
}

void TestVtrsim::severalConsolesAndAdminChat()
{
    START_SIM(sim, "--user", "alice", "--password", "a", "--user", "bob", "--password", "b");
    SimClient alice(sim.fingerprint()), bob(sim.fingerprint());
    QVERIFY(alice.connectTo(sim.port()));
    QVERIFY(bob.connectTo(sim.port()));
    SVC_AuthComplete a, b;
    QVERIFY(alice.login("alice", "a", &a) && a.success);
    QVERIFY(bob.login("bob", "b", &b) && b.success);
    QVERIFY(a.udpKey != b.udpKey);

    CLC_AdminChat line;
    const QByteArray text = "anyone on? \xe2\x98\x83"; // with a snowman
    setText<CLC_AdminChat>(line.text, sizeof line.text, text);
    alice.send(line);
    for (SimClient* client : {&alice, &bob}) {
        // The sender gets its own line back too, so both consoles go through the same check.
        // Matching on the text passes over any other admin chat.
        const int at =
            client->waitForMatch<SVC_AdminChat>(SVC_AdminChat::kType, 0, 3000, [&](const SVC_AdminChat& m) {
                return QByteArray(m.text) == text;
            });
        QVERIFY(at >= 0);
        // Both copies must name the sender, not the console that receives them.
        QCOMPARE(QByteArray(decode<SVC_AdminChat>(client->received.at(at))->adminName), QByteArray("alice"));
    }

    // Both consoles appear in the admin list with a status text.
    QSet<QString> admins;
    // Each attempt goes through all of bob's messages again. That does no harm, because the set
    // keeps a name once however often it is found, and the two names may come in different
    // messages.
    QVERIFY(waitUntil([&] {
        for (const auto& r : bob.received) {
            if (r.type != SVC_AdminUpdate::kType)
                continue;
            const auto msg = decode<SVC_AdminUpdate>(r);
            for (int i = 0; i < msg->count; ++i) {
                // An entry without a status text does not count, so the wait goes on until both
                // admins have one.
                if (msg->entries[i].status[0] != '\0')
                    admins.insert(QString::fromUtf8(msg->entries[i].name));
            }
        }
        return admins.contains("alice") && admins.contains("bob");
    }));
}

void TestVtrsim::dropAfterClosesTheLink()
{
    // The delay has to leave JOIN time for its login reply, since a link closed before that fails
    // inside JOIN and not at the check meant to test it.
    START_SIM(sim, "--drop-after", "0.5");
    JOIN(client, sim);
    QVERIFY(waitUntil([&] { return client.socket.state() == QAbstractSocket::UnconnectedState; }, 4000));
    // The simulator itself goes on listening.
    SimClient again(sim.fingerprint());
    QVERIFY(again.connectTo(sim.port()));
}

void TestVtrsim::streamCarriesTheGame_data()
{
    // The map type is stored as an int so that it compares directly with Received::type, where the
    // letters 'F' and 'M' appear as type bytes.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("game");
    QTest::addColumn<int>("players");
    QTest::addColumn<int>("maxPlayers");
    QTest::addColumn<int>("mapType");
    // Gives no options at all, so this row pins the defaults: 24 players, 32 places and map type
    // 'F'.
    QTest::newRow("defaults") << QStringList() << QByteArray("tf") << 24 << 32 << int('F');
    QTest::newRow("monitor, other game, many players")
        << QStringList{"--game", "hl2mp", "--players", "100", "--map-type", "M"} << QByteArray("hl2mp") << 100
        << 104 << int('M');
}

void TestVtrsim::streamCarriesTheGame()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, game);
    QFETCH(int, players);
    QFETCH(int, maxPlayers);
    QFETCH(int, mapType);
    args.prepend(QStringLiteral("--quiet"));
    // Slow events, so nobody joins or leaves while the snapshot is checked.
    args << QStringLiteral("--event-rate") << QStringLiteral("0.01");
    SimulatorProcess sim(args);
    QVERIFY2(sim.start(), qPrintable(sim.errorString()));
    JOIN(client, sim);

    // The searches that follow are chained, each starting at the message found before it, and so
    // check the order too: server info, then map, then map updates.
    const int info = client.waitFor(SVC_ServerInfo::kType);
    QVERIFY(info >= 0);
    const auto serverInfo = decode<SVC_ServerInfo>(client.received.at(info));
    QCOMPARE(QByteArray(serverInfo->gameDir), game);
    QCOMPARE(QByteArray(serverInfo->hostname), QByteArray("Vantor Demo Server"));
    QCOMPARE(int(serverInfo->maxPlayers), maxPlayers);
    const int map = client.waitFor(SVC_MapChange::kType, info);
    // Also fails when nothing came, because -1 is below any valid index.
    QVERIFY(map > info);
    QCOMPARE(QByteArray(decode<SVC_MapChange>(client.received.at(map))->mapName), QByteArray("cp_saltworks"));

    // Let a second of map updates arrive.
    const int firstMap = client.waitFor(mapType, map);
    QVERIFY(firstMap > map);
    client.pump(1000);

    // Taken after the pause, so it covers the same messages that the loop below goes through.
    const QMap<int, PlayerEntry> known = knownPlayers(client);
    QCOMPARE(known.size(), players);
    bool nonAscii = false;
    for (const PlayerEntry& p : known) {
        QVERIFY(p.index < 128);
        const QByteArray name(p.name);
        QVERIFY(!name.isEmpty());
        // A sequence cut in the middle does not survive the round trip. A name ending in a lone C3
        // byte would decode to the replacement character and come back as EF BF BD.
        QCOMPARE(QString::fromUtf8(name).toUtf8(), name); // whole characters only
        nonAscii |= std::any_of(name.begin(), name.end(), [](char c) { return uchar(c) >= 0x80; });
    }
    // Without at least one such name the round trip above would prove nothing about cut
    // characters.
    QVERIFY(nonAscii);

    QSet<int> seen;
    int partial = 0;
    double firstTime = 0, lastTime = 0;
    int ticks = 0;
    for (int i = firstMap; i < client.received.size(); ++i) {
        const SimClient::Received& r = client.received.at(i);
        // The map type chosen at the start rules out the other one, so with 'F' not a single 'M'
        // may appear, and the reverse.
        QVERIFY(r.type != (mapType == 'F' ? 'M' : 'F'));
        if (r.type != mapType)
            continue;
        const auto msg = decode<SVC_MapPlayerUpdate>(r);
        // With at most 64 entries in a message, the row with 100 players needs at least two
        // messages before every player has been seen.
        QVERIFY(msg->count <= 64);
        if (ticks == 0)
            firstTime = msg->gameTime;
        QVERIFY(msg->gameTime >= lastTime);
        // Messages carrying the same game time count as one tick, so splitting an update into
        // several messages does not inflate the count.
        if (msg->gameTime > lastTime)
            ++ticks;
        lastTime = msg->gameTime;
        for (int e = 0; e < msg->count; ++e) {
            const MapPlayerEntry& entry = msg->entries[e];
            QVERIFY(known.contains(entry.index));
            if (!seen.contains(entry.index)) {
                // 0x1F has all five field bits set. The console knows nothing of this player's
                // position or state yet, so no field may be left out.
                QCOMPARE(entry.flags, 0x1F); // everything on first sight
                seen.insert(entry.index);
            } else {
                // Later entries may leave out fields that did not change, but an entry with no
                // field at all should not have been sent.
                QVERIFY(entry.flags != 0);
                partial += entry.flags != 0x1F ? 1 : 0;
            }
            // The coordinates are meaningful only when this bit is set, so the limits are checked
            // only then.
            if (entry.flags & kMapPosition) {
                QVERIFY(qAbs(int(entry.x)) <= 2000);
                QVERIFY(qAbs(int(entry.y)) <= 2000);
            }
        }
    }
    QCOMPARE(seen.size(), players);
    // More partial entries than players, at least 25 for 24 players, shows that updates go on
    // after the first full round.
    QVERIFY(partial > players);
    // 20 per second nominally; a loaded machine may stretch that, the game clock follows real time.
    QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
    QVERIFY(lastTime - firstTime > 0.5 && lastTime - firstTime < 3.0);
}

void TestVtrsim::gameIsAlive()
{
    // A high event rate makes deaths, joins, departures and scores likely to turn up within the 15
    // seconds allowed below.
    START_SIM(sim, "--event-rate", "40", "--players", "12");
    JOIN(client, sim);
    const QRegularExpression stamp(QStringLiteral(
        R"(^L [0-9][0-9]/[0-9][0-9]/[0-9][0-9][0-9][0-9] - [0-9][0-9]:[0-9][0-9]:[0-9][0-9]: )"));
    int chatFlags = 0;
    bool adminNamed = true, death = false, respawn = false, left = false, joined = false, scored = false;
    QSet<int> dead;
    QMap<int, int> frags;
    QSet<int> freed;
    // Lives outside the condition, so each call goes on where the last one stopped. Every message
    // is handled once and in order, which the dead and freed sets rely on.
    int i = 0;
    const bool done = waitUntil(
        [&] {
            for (; i < client.received.size(); ++i) {
                const SimClient::Received& r = client.received.at(i);
                if (r.type == SVC_PlayerChat::kType) {
                    const auto chat = decode<SVC_PlayerChat>(r);
                    // Flags are gathered over all chat lines. The target 0x3F means that each of
                    // the six bits was seen at least once, not all in one message.
                    chatFlags |= chat->flags;
                    // Starts out true, and a single admin line without a name makes it false for
                    // good.
                    if (chat->flags & kChatAdmin)
                        adminNamed &= chat->adminName[0] != '\0';
                } else if (r.type == 'F') {
                    const auto msg = decode<SVC_MapPlayerUpdate>(r);
                    for (int e = 0; e < msg->count; ++e) {
                        const MapPlayerEntry& entry = msg->entries[e];
                        // Without this bit the entry says nothing about alive, so the field must
                        // not be read.
                        if (!(entry.flags & kMapAlive))
                            continue;
                        // A full entry introduces a player, who may already be dead. Only a
                        // partial entry shows the change from alive to dead.
                        if (!entry.alive && entry.flags != 0x1F) {
                            death = true;
                            dead.insert(entry.index);
                        } else if (entry.alive && dead.contains(entry.index)) {
                            // Counts only for a slot seen dying before, so a player who was alive
                            // all along does not pass for a respawn.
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
                        // An update for a slot that a disconnect freed earlier means that somebody
                        // new has taken it.
                        joined |= freed.contains(p.index);
                        // The first update for a slot only sets the value to compare with. With 3
                        // stored, a later 4 counts as scoring.
                        if (frags.contains(p.index) && frags.value(p.index) != p.frags)
                            scored = true;
                        frags.insert(p.index, p.frags);
                    }
                }
            }
            return chatFlags == 0x3F && death && respawn && left && joined && scored;
        },
        15000);
    // The message lists each condition, with the chat flags in hex, so a timeout shows which kind
    // of event was missing.
    QVERIFY2(done, qPrintable(QStringLiteral("flags %1 death %2 respawn %3 left %4 joined %5 scored %6")
                                  .arg(chatFlags, 0, 16)
                                  .arg(death)
                                  .arg(respawn)
                                  .arg(left)
                                  .arg(joined)
                                  .arg(scored)));
    QVERIFY(adminNamed);

    const QStringList logs = logTexts(client);
    QVERIFY(logs.size() > 5);
    for (const QString& line : logs) {
        QVERIFY2(stamp.match(line).hasMatch(), qPrintable(line));
        // The line ending is part of each log message and is not added by the reader.
        QVERIFY(line.endsWith(QLatin1Char('\n')));
    }
}

void TestVtrsim::kickAndBan_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("kick") << int(CLC_KickPlayer::kType);
    QTest::newRow("ban") << int(CLC_BanPlayer::kType);
}

void TestVtrsim::kickAndBan()
{
    QFETCH(int, type);
    START_SIM(sim, "--event-rate", "0.01");
    JOIN(client, sim);
    // Map updates come after the player list, so once the first one is here knownPlayers has its
    // slots to pick from.
    QVERIFY(client.waitFor('F') >= 0);
    const QMap<int, PlayerEntry> before = knownPlayers(client);
    // A little below the default of 24, so the test does not depend on the exact number.
    QVERIFY(before.size() >= 20);
    const int slot = before.lastKey();

    CLC_KickPlayer kick;
    CLC_BanPlayer ban;
    // User ids are the slot number plus one: slot 23 is addressed as 24. Both messages are filled
    // in, and the row decides which one is sent.
    kick.userId = ban.userId = uint16_t(slot + 1);
    ban.duration = 60;
    setText<CLC_BanPlayer>(ban.reason, sizeof ban.reason, "spawn camping");
    const int from = client.received.size();
    // The two classes differ, so one branch is cast to the common base to give the conditional a
    // single type. The cast is to a reference, so nothing is copied or sliced.
    client.send(type == CLC_KickPlayer::kType ? static_cast<const IVTRNetMessage&>(kick) : ban);

    const int gone = client.waitForMatch<SVC_PlayerDisconnect>(
        SVC_PlayerDisconnect::kType, from, 3000,
        [&](const SVC_PlayerDisconnect& m) { return m.index == slot; });
    QVERIFY(gone >= 0);
    // Gives the simulator time for further map updates, so the loop has something in which the
    // removed player could wrongly appear.
    client.pump(300);
    for (int i = gone + 1; i < client.received.size(); ++i) {
        if (client.received.at(i).type != 'F')
            continue;
        const auto msg = decode<SVC_MapPlayerUpdate>(client.received.at(i));
        for (int e = 0; e < msg->count; ++e)
            QVERIFY(msg->entries[e].index != slot);
    }
    // Goes beyond the disconnect itself: a later player update for the slot would put it back in
    // the map and fail here.
    QVERIFY(!knownPlayers(client).contains(slot));

    // Nobody left in that slot to remove: the console is told so.
    const int again = client.received.size();
    client.send(type == CLC_KickPlayer::kType ? static_cast<const IVTRNetMessage&>(kick) : ban);
    const int status = client.waitFor(SVC_StatusMessage::kType, again, 3000);
    QVERIFY(status >= 0);
    // The text has to name the user id that was asked for, which is one above the slot.
    QVERIFY(QByteArray(decode<SVC_StatusMessage>(client.received.at(status))->text)
                .contains(QByteArray::number(slot + 1)));
}

void TestVtrsim::gagTogglesAndTeamMoves()
{
    START_SIM(sim, "--event-rate", "0.01");
    JOIN(client, sim);
    QVERIFY(client.waitFor('F') >= 0);
    const int slot = knownPlayers(client).firstKey();
    // Falls back to a default entry when the slot is not in the message. Callers pass an index
    // found by updateOf, whose only entry is the wanted slot.
    const auto entryFor = [&](int at) -> PlayerEntry {
        const auto msg = decode<SVC_PlayerUpdate>(client.received.at(at));
        for (int e = 0; e < msg->count; ++e) {
            if (msg->entries[e].index == slot)
                return msg->entries[e];
        }
        return PlayerEntry();
    };
    const auto updateOf = [&](int from) {
        // Accepts only an update with exactly one entry, this slot, so a list of many players that
        // happens to include it is not taken for the answer.
        return client.waitForMatch<SVC_PlayerUpdate>(
            SVC_PlayerUpdate::kType, from, 3000,
            [&](const SVC_PlayerUpdate& m) { return m.count == 1 && m.entries[0].index == slot; });
    };

    CLC_GagPlayer gag;
    gag.userId = uint16_t(slot + 1);
    // The message carries no on or off. Sending the same one twice has to gag the player first and
    // then lift the gag.
    for (bool expected : {true, false}) {
        const int from = client.received.size();
        client.send(gag);
        const int at = updateOf(from);
        QVERIFY(at >= 0);
        QCOMPARE(entryFor(at).gagged, expected);
    }

    CLC_SetPlayerTeam move;
    move.userId = uint16_t(slot + 1);
    // After the first move each step names another team than the one before, so a move that had no
    // effect would show as the old number.
    for (int team : {1, 3, 2}) {
        move.team = uint16_t(team);
        const int from = client.received.size();
        client.send(move);
        const int at = updateOf(from);
        QVERIFY(at >= 0);
        QCOMPARE(int(entryFor(at).team), team);
    }

    // The user id is still a valid one, so the status message expected here can only be about the
    // team.
    move.team = 9;
    const int from = client.received.size();
    client.send(move);
    QVERIFY(client.waitFor(SVC_StatusMessage::kType, from, 3000) >= 0);
}

void TestVtrsim::chatComesBackFromTheAdmin_data()
{
    QTest::addColumn<int>("sayMode");
    QTest::addColumn<int>("flags");
    // 0x20 is set in every row. The centre and bottom rows add 0x04, giving 0x24, and the team row
    // adds 0x02, giving 0x22.
    QTest::newRow("say") << 0 << 0x20;
    QTest::newRow("centre") << 1 << 0x24;
    QTest::newRow("bottom") << 2 << 0x24;
    QTest::newRow("team") << 3 << 0x22;
}

void TestVtrsim::chatComesBackFromTheAdmin()
{
    QFETCH(int, sayMode);
    QFETCH(int, flags);
    START_SIM(sim, "--event-rate", "0.01");
    JOIN(client, sim);
    QVERIFY(client.waitFor('F') >= 0);

    CLC_PlayerChat chat;
    chat.sayMode = uint8_t(sayMode);
    // Only mode 3 addresses a team, so the other modes send 0.
    chat.team = sayMode == 3 ? 2 : 0;
    const QByteArray text = "h\xc3\xa9llo from the console";
    setText<CLC_PlayerChat>(chat.text, sizeof chat.text, text);
    const int from = client.received.size();
    client.send(chat);
    // Players of the simulated game chat through the same message type, so the echo is picked out
    // by its text.
    const int at =
        client.waitForMatch<SVC_PlayerChat>(SVC_PlayerChat::kType, from, 3000, [&](const SVC_PlayerChat& m) {
            return QByteArray(m.text) == text;
        });
    QVERIFY(at >= 0);
    const auto echo = decode<SVC_PlayerChat>(client.received.at(at));
    QCOMPARE(int(echo->flags), flags);
    QCOMPARE(QByteArray(echo->adminName), QByteArray("demo"));
    // Slots run from 0 to 127, so any value outside that range, negative or larger, says that no
    // player is meant.
    QVERIFY(echo->index < 0 || echo->index > 127); // no player spoke
}

void TestVtrsim::rconAnswersWithLogLines_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QByteArray>("mapAfter"); // empty: the map stays
    // The expected text is one whole log line with its line ending, because it is compared for
    // equality and not searched for.
    QTest::newRow("echo") << QByteArray("echo hello world") << QStringLiteral("hello world\n")
                          << QByteArray();
    QTest::newRow("status") << QByteArray("status") << QStringLiteral("hostname: Vantor Demo Server\n")
                            << QByteArray();
    QTest::newRow("variable") << QByteArray("mp_timelimit")
                              << QStringLiteral("\"mp_timelimit\" = \"30\" ( def. \"30\" )\n")
                              << QByteArray();
    QTest::newRow("unknown") << QByteArray("frobnicate now")
                             << QStringLiteral("Unknown command \"frobnicate\"\n") << QByteArray();
    QTest::newRow("change map") << QByteArray("changelevel cp_ferngrit")
                                << QStringLiteral("Changing level to cp_ferngrit\n")
                                << QByteArray("cp_ferngrit");
    // A failed change has an empty last column too, so the test also checks that no map change
    // follows.
    QTest::newRow("map not installed")
        << QByteArray("changelevel de_nowhere")
        << QStringLiteral("changelevel failed: de_nowhere not found\n") << QByteArray();
}

void TestVtrsim::rconAnswersWithLogLines()
{
    QFETCH(QByteArray, command);
    QFETCH(QString, expected);
    QFETCH(QByteArray, mapAfter);
    START_SIM(sim, "--event-rate", "0.01");
    JOIN(client, sim);
    QVERIFY(client.waitFor('F') >= 0);
    CLC_Rcon rcon;
    setText<CLC_Rcon>(rcon.command, sizeof rcon.command, command);
    // JOIN has already brought one map change. Searching from here keeps it from being taken for
    // the result of the command.
    const int from = client.received.size();
    client.send(rcon);
    // Equality also means that the answer comes bare, without the leading "L" and time stamp that
    // the game's own log lines carry.
    QVERIFY(client.waitForMatch<SVC_LogData>(SVC_LogData::kType, from, 3000, [&](const SVC_LogData& m) {
        return QString::fromUtf8(m.text) == expected;
    }) >= 0);
    // Everyone's log also shows who ran what.
    QVERIFY(
        logTexts(client, from)
            .join(QString())
            .contains(QStringLiteral("rcon from \"demo\": command \"%1\"").arg(QString::fromUtf8(command))));

    // When no change is expected the wait runs its full length, so it is kept to 300 ms. When one
    // is expected, 3 seconds is only the upper limit.
    const int change = client.waitFor(SVC_MapChange::kType, from, mapAfter.isEmpty() ? 300 : 3000);
    if (mapAfter.isEmpty()) {
        QCOMPARE(change, -1);
    } else {
        QVERIFY(change >= 0);
        QCOMPARE(QByteArray(decode<SVC_MapChange>(client.received.at(change))->mapName), mapAfter);
        // After a change the order is map first and then server info, the reverse of what a
        // joining console gets.
        QVERIFY(client.waitFor(SVC_ServerInfo::kType, change, 3000) > change); // time left starts again
    }
}

void TestVtrsim::mapListComesInBatches_data()
{
    QTest::addColumn<int>("listKind");
    QTest::addColumn<QList<int>>("batches");
    QTest::newRow("map cycle") << 0 << QList<int>{12};
    // 70 maps in all, sent as two full batches of 32 and a last one with the remaining 6.
    QTest::newRow("installed maps") << 1 << QList<int>{32, 32, 6};
}

void TestVtrsim::mapListComesInBatches()
{
    QFETCH(int, listKind);
    QFETCH(QList<int>, batches);
    START_SIM(sim, "--event-rate", "0.01");
    JOIN(client, sim);
    CLC_RequestMapList request;
    request.listKind = uint8_t(listKind);
    // Four different bytes, so a dropped or swapped byte changes the number and shows in the
    // comparison below.
    request.requestNumber = 0x01020304u; // all four bytes must come back
    const int from = client.received.size();
    client.send(request);

    QList<int> sizes;
    QSet<QByteArray> names;
    QByteArray first;
    int at = from;
    while (sizes.size() < batches.size()) {
        at = client.waitFor(SVC_MapList::kType, at, 3000);
        QVERIFY(at >= 0);
        // Stepping past the batch just read keeps the next search from finding the same one again.
        const auto batch = decode<SVC_MapList>(client.received.at(at++));
        QCOMPARE(batch->listKind, listKind);
        QCOMPARE(batch->requestNumber, 0x01020304);
        sizes << batch->count;
        for (int n = 0; n < batch->count; ++n) {
            const QByteArray name(batch->mapNames[n]);
            QVERIFY(!name.isEmpty());
            QVERIFY(QRegularExpression("^[a-z0-9_]+$").match(QString::fromLatin1(name)).hasMatch());
            names.insert(name);
            // Set once only, so it stays the first name of the first batch.
            if (first.isEmpty())
                first = name;
        }
    }
    client.pump(300);
    // Here at is one past the last batch, so anything found would be a batch too many.
    QCOMPARE(client.waitFor(SVC_MapList::kType, at, 0), -1); // nothing more
    QCOMPARE(sizes, batches);
    // The set drops repeats, so its size reaches the sum, 32 + 32 + 6 = 70 for the installed maps,
    // only if all names differ.
    QCOMPARE(names.size(), std::accumulate(batches.begin(), batches.end(), 0)); // no name twice
    QCOMPARE(first, QByteArray("cp_saltworks"));
}

void TestVtrsim::recordFileHoldsWhatConsolesSent()
{
    // Destroyed after the simulator, which is declared later, so the directory outlasts the
    // process that writes into it.
    QTemporaryDir dir;
    const QString file = dir.filePath("record.jsonl");
    START_SIM(sim, "--record", file, "--event-rate", "0.01");
    SimClient client(sim.fingerprint());
    QVERIFY(client.connectTo(sim.port()));
    SVC_AuthComplete reply;
    QVERIFY(client.joinGame(&reply));
    QVERIFY(client.waitFor(SVC_ServerInfo::kType) >= 0); // the mode selection has arrived before the ping
    client.sendDatagram(CLC_Ping(), reply.udpKey);
    // The answer shows that the ping has been handled. Datagrams and the stream have no order
    // between them, so without this wait the kick could be recorded first.
    QVERIFY(client.waitFor(SVC_PingResponse::kType, 0, 3000, true) >= 0);
    CLC_KickPlayer kick;
    kick.userId = 1;
    client.send(kick);
    CLC_Rcon rcon;
    setText<CLC_Rcon>(rcon.command, sizeof rcon.command, "status");
    client.send(rcon);
    CLC_BanPlayer ban;
    ban.userId = 2;
    ban.banType = 1;
    ban.duration = 5;
    // Split in two because "a" is a hex digit: written in one piece, \xa9 would swallow it and
    // become another escape.
    setText<CLC_BanPlayer>(ban.reason, sizeof ban.reason,
                           "r\xc3\xa9"
                           "ason");
    client.send(ban);

    // One line of the record: the transport it came by, the message name and the decoded fields.
    // The list below follows the order of sending.
    struct Expected
    {
        const char* via;
        const char* name;
        QJsonObject fields;
    };
    const QList<Expected> expected{
        {"tcp", "login", {{"username", "demo"}, {"password", "demo"}}},
        {"tcp", "clc_modeselection", {{"mode", 0}}},
        {"udp", "clc_ping", {}},
        {"tcp", "clc_kickplayer", {{"userId", 1}}},
        {"tcp", "clc_rcon", {{"command", "status"}}},
        {"tcp",
         "clc_banplayer",
         {{"userId", 2}, {"banType", 1}, {"duration", 5}, {"reason", QString::fromUtf8("réason")}}},
    };
    QList<QByteArray> lines;
    QVERIFY(waitUntil([&] {
        // Opened anew on each attempt, because another process is writing the file and it may not
        // exist yet or may have grown.
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        lines = f.readAll().split('\n');
        // The line ending after the last record leaves an empty piece behind, which would
        // otherwise be counted as a line.
        lines.removeAll(QByteArray());
        return lines.size() >= expected.size();
    }));
    // The wait above accepts more lines than expected, so this is the check that catches an extra
    // record.
    QCOMPARE(lines.size(), expected.size());
    double lastTime = 0;
    for (int i = 0; i < lines.size(); ++i) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(lines.at(i), &error);
        QVERIFY2(doc.isObject(), qPrintable(error.errorString()));
        const QJsonObject o = doc.object();
        // QJsonObject returns its keys sorted, so the list has to be alphabetical, whatever the
        // order in the file.
        QCOMPARE(o.keys(), (QStringList{"fields", "name", "time", "via"}));
        QVERIFY(o.value("time").isDouble());
        // Equal times are allowed, since two messages may be recorded at the same moment, but time
        // may not run backwards.
        QVERIFY(o.value("time").toDouble() >= lastTime);
        lastTime = o.value("time").toDouble();
        QCOMPARE(o.value("via").toString(), QString::fromLatin1(expected.at(i).via));
        QCOMPARE(o.value("name").toString(), QString::fromLatin1(expected.at(i).name));
        // Compares the whole object, so a missing field, an extra one or a number written as text
        // fails here.
        QCOMPARE(o.value("fields").toObject(), expected.at(i).fields);
    }
}

// Runs with an event loop but without a GUI, which is enough for sockets and processes and needs
// no display.
QTEST_GUILESS_MAIN(TestVtrsim)
#include "tst_vtrsim.moc"
