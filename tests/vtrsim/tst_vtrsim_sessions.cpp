// How consoles reach the simulator: its options, certificate, logins, UDP keys and the record it keeps.

#include "selfsignedcertificate.h"
#include "signalwait.h"
#include "simclient.h"

#include "clc_adminchat.h"
#include "clc_banplayer.h"
#include "clc_kickplayer.h"
#include "clc_ping.h"
#include "clc_rcon.h"
#include "svc_adminchat.h"
#include "svc_adminupdate.h"
#include "svc_pingresponse.h"
#include "svc_serverinfo.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

// Starts the simulator with different options and checks what a console meets on the way in: the
// command line, the TLS certificate, the login over TCP and the datagrams opened by the key which
// that login hands out. A client needs the fingerprint and port of a running simulator, so the
// process is started first, then the client connects and logs in, and only then can it send
// datagrams. The last test reads back the file in which the simulator notes what consoles sent.
// Each test has processes and clients of its own, so no state passes between them.
class TestVtrsimSessions : public QObject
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
    void recordFileHoldsWhatConsolesSent();
};

void TestVtrsimSessions::helpDocumentsEveryOption()
{
    QProcess process;
    // The path of the simulator's program comes from the environment variable VTRSIM.
    process.start(qEnvironmentVariable("VTRSIM"), {QStringLiteral("--help")});
    // Asking for help must end the program. If it went on to serve consoles, this wait would run
    // out after ten seconds and fail.
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    const QString help = QString::fromUtf8(process.readAllStandardOutput());
    for (const char* option :
         {"--port", "--user", "--password", "--cert", "--key", "--game", "--hostname", "--players", "--map-type",
          "--record", "--voice", "--drop-after", "--event-rate", "--seed", "--quiet"})
        QVERIFY2(help.contains(QLatin1String(option)), option);
}

void TestVtrsimSessions::badOptionsAreRefused_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("too many players") << QStringList{"--players", "129"};
    QTest::newRow("unknown map type") << QStringList{"--map-type", "X"};
    QTest::newRow("voice neither on nor off") << QStringList{"--voice", "loud"};
    QTest::newRow("user without password") << QStringList{"--user", "a"};
    QTest::newRow("cert without key") << QStringList{"--cert", "x.pem"};
    // The highest port number is 65535, so 70000 cannot be a port.
    QTest::newRow("port out of range") << QStringList{"--port", "70000"};
    QTest::newRow("empty host name") << QStringList{"--hostname", ""};
    QTest::newRow("negative event rate") << QStringList{"--event-rate", "-1"};
    QTest::newRow("unknown option") << QStringList{"--frobnicate"};
}

// A refusal means that the program ends by itself with a non-zero exit code and never reports that
// it is listening. Falling back to a default value and running on would fail at the wait.
void TestVtrsimSessions::badOptionsAreRefused()
{
    QFETCH(QStringList, args);
    QProcess process;
    process.start(qEnvironmentVariable("VTRSIM"), args);
    QVERIFY(process.waitForFinished(10000));
    QVERIFY(process.exitCode() != 0);
    QVERIFY(!process.readAllStandardOutput().contains("listening on"));
}

void TestVtrsimSessions::presentsTheGivenCertificate()
{
    QByteArray certPem, keyPem;
    QVERIFY(SelfSignedCertificate::generate(&certPem, &keyPem, nullptr));
    QTemporaryDir dir;
    QFile cert(dir.filePath("cert.pem")), key(dir.filePath("key.pem"));
    // The byte count is compared as well, so that a partly written file is noticed here and not as
    // a puzzling failure of the simulator.
    QVERIFY(cert.open(QIODevice::WriteOnly) && cert.write(certPem) == certPem.size());
    QVERIFY(key.open(QIODevice::WriteOnly) && key.write(keyPem) == keyPem.size());
    // Closing writes out what is still buffered. The simulator is another process and could
    // otherwise read an incomplete file.
    cert.close();
    key.close();

    START_SIM(sim, "--cert", cert.fileName(), "--key", key.fileName());
    // Compares the fingerprint reported for the running simulator with the one computed here from
    // the PEM text, so a certificate of the simulator's own making would be noticed.
    QCOMPARE(sim.fingerprint(), SelfSignedCertificate::fingerprint(certPem));
    SimClient client(sim.fingerprint()); // pins exactly that certificate
    QVERIFY(client.connectTo(sim.port()));
}

void TestVtrsimSessions::login_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<bool>("accepted");
    // The options may be repeated, each user followed by its password. The second password holds
    // the byte E4, which is one byte in Latin-1 but would be two in UTF-8; the login row sends
    // that single byte.
    const QStringList accounts{"--user", "admin", "--password", "s3cret",
                               "--user", "ops",   "--password", QString::fromLatin1("p\xe4ss")};
    QTest::newRow("default account") << QStringList() << QByteArray("demo") << QByteArray("demo") << true;
    QTest::newRow("wrong password") << QStringList() << QByteArray("demo") << QByteArray("demo2") << false;
    QTest::newRow("unknown user") << QStringList() << QByteArray("root") << QByteArray("demo") << false;
    QTest::newRow("empty credentials") << QStringList() << QByteArray() << QByteArray() << false;
    QTest::newRow("first given account") << accounts << QByteArray("admin") << QByteArray("s3cret") << true;
    QTest::newRow("Latin-1 password") << accounts << QByteArray("ops") << QByteArray("p\xe4ss") << true;
    // This password is valid, but for admin; a match with any known password is not enough.
    QTest::newRow("passwords are per user") << accounts << QByteArray("ops") << QByteArray("s3cret") << false;
    QTest::newRow("default gone once accounts are given")
        << accounts << QByteArray("demo") << QByteArray("demo") << false;
}

void TestVtrsimSessions::login()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, password);
    QFETCH(bool, accepted);
    args.prepend(QStringLiteral("--quiet"));
    // Built by hand because the arguments come from the row as a list. It has to be started before
    // the fingerprint and the port are asked for.
    SimulatorProcess sim(args);
    QVERIFY2(sim.start(), qPrintable(sim.errorString()));
    SimClient client(sim.fingerprint());
    QVERIFY(client.connectTo(sim.port()));
    SVC_AuthComplete reply;
    // The result only says that a reply came, since refused logins pass this line too. Whether the
    // login was accepted stands in the reply.
    QVERIFY(client.login(user, password, &reply));
    QCOMPARE(reply.success, accepted);
    if (accepted) {
        QVERIFY(reply.udpKey != 0);
        QVERIFY(reply.udpPort > 0 && reply.udpPort < 65536);
        // Without a mode selection the game still arrives after a moment.
        QVERIFY(client.waitFor(SVC_ServerInfo::kType, 0, 5000) >= 0);
    } else {
        // Waits long enough to catch anything sent after the refusal. A refused console gets no
        // game data, but its connection stays open.
        client.pump(1500);
        QCOMPARE(client.received.size(), 1); // the reply and nothing else
        QCOMPARE(client.socket.state(), QAbstractSocket::ConnectedState);
    }
}

// Logs in three times over one connection: twice with success, then with a wrong password. Each
// login replaces the state left by the one before, so only the key of the latest accepted login
// opens anything, and after the refusal none does.
void TestVtrsimSessions::secondLoginGetsAFreshKey()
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
    // The ping with the old key goes first. If that key still worked, a second answer would turn
    // up either here or in the check after the pause.
    client.sendDatagram(CLC_Ping(), first.udpKey);
    client.sendDatagram(CLC_Ping(), second.udpKey);
    const int answer = client.waitFor(SVC_PingResponse::kType, from, 3000, true);
    QVERIFY(answer >= 0);
    QCOMPARE(client.received.at(answer).key, second.udpKey);
    client.pump(300);
    // With a wait of 0 only messages that have already arrived are searched; the pause before it
    // gave a late answer its chance.
    QCOMPARE(client.waitFor(SVC_PingResponse::kType, answer + 1, 0, true), -1); // the old key opened nothing

    // A refused login on the same stream ends the session: its key is dead too.
    QVERIFY(client.login("demo", "nope", &refused));
    QVERIFY(!refused.success);
    // Noted after the refusal, so that the earlier ping answer is not taken for a new one.
    const int afterRefusal = client.received.size();
    client.sendDatagram(CLC_Ping(), second.udpKey);
    client.pump(300);
    QCOMPARE(client.waitFor(SVC_PingResponse::kType, afterRefusal, 0, true), -1);
}

void TestVtrsimSessions::pingIsAnsweredOnUdpWithTheKey()
{
    START_SIM(sim, "--players", "10");
    SimClient client(sim.fingerprint());
    QVERIFY(client.connectTo(sim.port()));
    SVC_AuthComplete reply;
    QVERIFY(client.login("demo", "demo", &reply) && reply.success);

    // Three rounds with one key show that it is not used up by the first datagram.
    for (int round = 0; round < 3; ++round) {
        const int from = client.received.size();
        client.sendDatagram(CLC_Ping(), reply.udpKey);
        const int answer = client.waitFor(SVC_PingResponse::kType, from, 3000, true);
        QVERIFY(answer >= 0);
        QCOMPARE(client.received.at(answer).key, reply.udpKey);
        const auto pong = decode<SVC_PingResponse>(client.received.at(answer));
        QVERIFY(pong->players >= 8 && pong->players <= 10); // someone may just have left
        // The maximum is reported as 32 although the simulator was started with 10 players: the
        // option sets how many play, not how many fit.
        QCOMPARE(pong->maxplayers, 32);
    }

    // A foreign key and a datagram too short to be a message are dropped without a word.
    const int from = client.received.size();
    // XOR with a constant other than zero always changes the value, so this key is sure to differ
    // from the real one.
    client.sendDatagram(CLC_Ping(), reply.udpKey ^ 0x5a5a5a5a);
    // Six bytes in all. The explicit length is needed because the text begins with a zero byte,
    // which would otherwise end it at once.
    client.sendRawDatagram(QByteArray(4, '\0') + QByteArray("\0\1", 2));
    client.pump(400);
    QCOMPARE(client.waitFor(SVC_PingResponse::kType, from, 0, true), -1);
}

void TestVtrsimSessions::severalConsolesAndAdminChat()
{
    START_SIM(sim, "--user", "alice", "--password", "a", "--user", "bob", "--password", "b");
    SimClient alice(sim.fingerprint()), bob(sim.fingerprint());
    QVERIFY(alice.connectTo(sim.port()));
    QVERIFY(bob.connectTo(sim.port()));
    SVC_AuthComplete a, b;
    QVERIFY(alice.login("alice", "a", &a) && a.success);
    QVERIFY(bob.login("bob", "b", &b) && b.success);
    // Both consoles are logged in at the same time, and each must have a key of its own.
    QVERIFY(a.udpKey != b.udpKey);

    CLC_AdminChat line;
    const QByteArray text = "anyone on? \xe2\x98\x83"; // with a snowman
    setText<CLC_AdminChat>(line.text, sizeof line.text, text);
    alice.send(line);
    // The sender gets its own line back as well. Both copies carry the name of the account that
    // sent it, which the message from the console did not include.
    for (SimClient* client : {&alice, &bob}) {
        const int at =
            client->waitForMatch<SVC_AdminChat>(SVC_AdminChat::kType, 0, 3000, [&](const SVC_AdminChat& m) {
                return QByteArray(m.text) == text;
            });
        QVERIFY(at >= 0);
        QCOMPARE(QByteArray(decode<SVC_AdminChat>(client->received.at(at))->adminName), QByteArray("alice"));
    }

    // Both consoles appear in the admin list with a status text.
    QSet<QString> admins;
    // The condition is tried again and again and goes through all messages each time. The set
    // makes the repeats harmless and keeps names between tries, so alice and bob may come in
    // different updates. Entries without a status text do not count.
    QVERIFY(waitUntil([&] {
        for (const auto& r : bob.received) {
            if (r.type != SVC_AdminUpdate::kType)
                continue;
            const auto msg = decode<SVC_AdminUpdate>(r);
            for (int i = 0; i < msg->count; ++i) {
                if (msg->entries[i].status[0] != '\0')
                    admins.insert(QString::fromUtf8(msg->entries[i].name));
            }
        }
        return admins.contains("alice") && admins.contains("bob");
    }));
}

void TestVtrsimSessions::dropAfterClosesTheLink()
{
    START_SIM(sim, "--drop-after", "0.5");
    JOIN(client, sim);
    // The link should be cut after half a second; four seconds leave room for a slow machine.
    QVERIFY(waitUntil([&] { return client.socket.state() == QAbstractSocket::UnconnectedState; }, 4000));
    // The simulator itself goes on listening.
    SimClient again(sim.fingerprint());
    QVERIFY(again.connectTo(sim.port()));
}

// Sends one message of each kind and compares the record line by line. The order of the lines
// matters, so the test waits wherever a message on one transport could overtake one on the other.
void TestVtrsimSessions::recordFileHoldsWhatConsolesSent()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("record.jsonl");
    START_SIM(sim, "--record", file, "--event-rate", "0");
    SimClient client(sim.fingerprint());
    QVERIFY(client.connectTo(sim.port()));
    SVC_AuthComplete reply;
    QVERIFY(client.joinGame(&reply));
    QVERIFY(client.waitFor(SVC_ServerInfo::kType) >= 0); // the mode selection has arrived before the ping
    client.sendDatagram(CLC_Ping(), reply.udpKey);
    // The ping travels over UDP and the kick over TCP, and nothing keeps the two in order. Waiting
    // for the answer makes sure that the ping was handled before the kick is sent.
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
    // The text is split because a hex escape takes in all hex digits that follow: without the gap
    // the letter a would become part of the escape after the accented letter.
    setText<CLC_BanPlayer>(ban.reason, sizeof ban.reason,
                           "r\xc3\xa9"
                           "ason");
    client.send(ban);

    // One line of the record as it should be: the transport, the message name and the complete set
    // of fields. The time is left out because it differs from run to run.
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
    // The simulator is still running and may not have written everything yet, so the file is read
    // afresh on each try until enough lines are there. The newline at the end leaves an empty
    // piece after the split, which is removed before counting.
    QVERIFY(waitUntil([&] {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        lines = f.readAll().split('\n');
        lines.removeAll(QByteArray());
        return lines.size() >= expected.size();
    }));
    // The wait above is content with more lines than expected; this check is not, so an additional
    // record fails the test.
    QCOMPARE(lines.size(), expected.size());
    double lastTime = 0;
    for (int i = 0; i < lines.size(); ++i) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(lines.at(i), &error);
        QVERIFY2(doc.isObject(), qPrintable(error.errorString()));
        const QJsonObject o = doc.object();
        // QJsonObject returns its keys sorted, so the list is alphabetical whatever order the line
        // was written in. Comparing the whole list also catches additional keys.
        QCOMPARE(o.keys(), (QStringList{"fields", "name", "time", "via"}));
        QVERIFY(o.value("time").isDouble());
        // Times may be equal but never run backwards from one line to the next.
        QVERIFY(o.value("time").toDouble() >= lastTime);
        lastTime = o.value("time").toDouble();
        QCOMPARE(o.value("via").toString(), QString::fromLatin1(expected.at(i).via));
        QCOMPARE(o.value("name").toString(), QString::fromLatin1(expected.at(i).name));
        // The objects are compared as a whole: a missing field, an additional one or a number
        // written as text all fail. The ping has to come with an empty object.
        QCOMPARE(o.value("fields").toObject(), expected.at(i).fields);
    }
}

QTEST_GUILESS_MAIN(TestVtrsimSessions)
#include "tst_vtrsim_sessions.moc"
