#include "monitortestsupport.h"

#include "alertcenter.h"
#include "cwavout.h"
#include "knownhosts.h"
#include "signalwait.h"
#include "slowbuild.h"
#include "util.h"

#include <QElapsedTimer>
#include <QSignalSpy>

// One watched server against real simulators over TLS on loopback.
class TestServer : public QObject
{
    Q_OBJECT

private slots:
    void init() { clearSettingsStores(); }

    void unreachableServerAttemptsSpaceOut();
    void refusedLoginWaitsLongUnlessAskedOrChanged();
    void logsInPinsOnFirstSightAndPings();
    void pinnedCertificate_data();
    void pinnedCertificate();
    void droppedServerLogsInAgainWithANewUdpKey();
    void severalServersKeepSeparateState();
};

namespace {

// Every status text a server goes through, in order.
struct StatusLog
{
    explicit StatusLog(Server& server)
    {
        QObject::connect(&server, &Server::statusChanged, [this, &server](const QString& text) {
            texts << text;
            times << clock.elapsed();
            const QDateTime next = server.nextAttempt();
            scheduled << (next.isValid() ? QDateTime::currentDateTime().msecsTo(next) : -1);
        });
        clock.start();
    }
    QStringList texts;
    QList<qint64> times;
    QList<qint64> scheduled; // how far the next attempt was when the status came
    QElapsedTimer clock;
};

bool anyVoiceQueued(const Server& server)
{
    for (const auto& output : server.state.playerWavOuts) {
        if (output && (output->queued() > 0 || output->isPlaying()))
            return true;
    }
    return false;
}

const QString kConnecting = QStringLiteral("Connecting");
const QString kAuthenticated = QStringLiteral("Authenticated");
const QString kWaiting = QStringLiteral("Waiting to reconnect");
const QString kAttempting = QStringLiteral("Attempting reconnect");
const QString kRefused = QStringLiteral("Certificate changed, refused");

} // namespace

void TestServer::unreachableServerAttemptsSpaceOut()
{
    Server server(QStringLiteral("127.0.0.1"), closedPort(), QStringLiteral("demo"), QStringLiteral("demo"));
    // The default: 5 s after the first failure.
    QCOMPARE(server.retryWaits().firstMs, 5000);
    QCOMPARE(server.retryWaits().longestMs, 300000);
    server.setRetryWaits({100, 400, 60000});
    StatusLog log(server);
    server.connectToServer();

    QVERIFY(waitUntil([&] { return log.texts.count(kAttempting) >= 5; }, 5000 * kSlowBuildFactor));
    QCOMPARE(log.texts.mid(0, 4), (QStringList{kConnecting, kWaiting, kAttempting, kWaiting}));
    QCOMPARE(server.failure(), ServerConnection::Failure::ConnectionRefused);
    QCOMPARE(server.failureText(), QStringLiteral("Connection refused"));
    QVERIFY(server.failureDetail().contains(QStringLiteral("Nothing is listening")));
    QVERIFY(server.nextAttempt().isValid());

    // The waits before the attempts double up to the longest: 100, 200, 400, 400 ms. Each is set when the
    // wait begins, and no attempt comes before its time (a coarse timer may fire up to 5 % early); how late
    // one comes is up to the machine's load.
    QList<qint64> scheduled;
    QList<qint64> waited;
    for (int i = 1; i < log.texts.size(); ++i) {
        if (log.texts[i] == kAttempting && log.texts[i - 1] == kWaiting) {
            scheduled << log.scheduled[i - 1];
            waited << log.times[i] - log.times[i - 1];
        }
    }
    const qint64 expected[] = {100, 200, 400, 400};
    for (int i = 0; i < 4; ++i) {
        QVERIFY2(scheduled[i] > expected[i] / 2 && scheduled[i] <= expected[i],
                 qPrintable(QStringLiteral("wait %1 set to %2 ms").arg(i).arg(scheduled[i])));
        QVERIFY2(waited[i] >= expected[i] * 85 / 100,
                 qPrintable(QStringLiteral("wait %1: %2 ms").arg(i).arg(waited[i])));
    }
    QVERIFY(!server.pingTimerActive());
}

void TestServer::refusedLoginWaitsLongUnlessAskedOrChanged()
{
    QString error;
    auto sim = startSimulator({"--players", "2", "--voice", "off", "--event-rate", "0"}, &error);
    QVERIFY2(sim, qPrintable(error));
    Server server(QStringLiteral("127.0.0.1"), sim->port(), QStringLiteral("demo"), QStringLiteral("wrong"));
    int logins = 0;
    connect(&server.connection(), &ServerConnection::statusUpdated, this, [&](const QString& text) {
        logins += text == QLatin1String("Verifying username/password") ? 1 : 0;
    });
    StatusLog log(server);
    server.connectToServer();

    QVERIFY(waitUntil([&] { return server.statusText() == QLatin1String("Login refused"); }, 10000));
    QCOMPARE(server.failureText(), QStringLiteral("Login refused"));
    QCOMPARE(logins, 1);
    // The next try is ten minutes away, not five seconds.
    QVERIFY(server.reconnectTimerActive());
    const qint64 ahead = QDateTime::currentDateTime().msecsTo(server.nextAttempt());
    QVERIFY2(ahead > 9 * 60 * 1000 && ahead <= 10 * 60 * 1000, qPrintable(QString::number(ahead)));
    // And nothing else goes on meanwhile, even after the unreachable waits would have run out.
    server.setRetryWaits({50, 100, 60000});
    QTest::qWait(400);
    QCOMPARE(logins, 1);
    QCOMPARE(log.texts, (QStringList{kConnecting, QStringLiteral("Login refused")}));

    // The user asks: at once, and refused again.
    server.reconnectNow();
    QVERIFY(waitUntil([&] { return logins == 2 && server.statusText() == QLatin1String("Login refused"); },
                      5000));
    QVERIFY(server.reconnectTimerActive());

    // The saved entry gets the right password: at once, and in.
    QVERIFY(server.setLogin(QStringLiteral("127.0.0.1"), sim->port(), QStringLiteral("demo"),
                            QStringLiteral("demo")));
    QVERIFY(waitUntil([&] { return server.statusText() == kAuthenticated; }, 5000));
    QCOMPARE(logins, 3);
    QCOMPARE(server.failure(), ServerConnection::Failure::None);
    QVERIFY(!server.nextAttempt().isValid());
    // The same entry again changes nothing.
    QVERIFY(!server.setLogin(QStringLiteral("127.0.0.1"), sim->port(), QStringLiteral("demo"),
                             QStringLiteral("demo")));
    QCOMPARE(server.statusText(), kAuthenticated);
}

void TestServer::logsInPinsOnFirstSightAndPings()
{
    QString error;
    auto sim = startSimulator({"--players", "5", "--voice", "off", "--event-rate", "0"}, &error);
    QVERIFY2(sim, qPrintable(error));
    QVERIFY(KnownHosts().pinnedFingerprint(QStringLiteral("127.0.0.1"), sim->port()).isEmpty());

    Server server(QStringLiteral("127.0.0.1"), sim->port(), QStringLiteral("demo"), QStringLiteral("demo"));
    StatusLog log(server);
    QSignalSpy pings(&server, &Server::pingAnswered);
    server.connectToServer();
    QVERIFY(waitUntil([&] { return server.statusText() == kAuthenticated; }, 10000));
    QCOMPARE(KnownHosts().pinnedFingerprint(QStringLiteral("127.0.0.1"), sim->port()), sim->fingerprint());
    // Nobody looked at it: the console will ask before relying on this pin.
    QVERIFY(KnownHosts().isUnconfirmed(QStringLiteral("127.0.0.1"), sim->port(), sim->fingerprint()));
    QVERIFY(server.pingTimerActive());

    // A player who spoke just before the window and nobody since: the ping answer gives the clip back.
    const uint8_t voice[28] = {};
    server.state.voiceClips.record(2, voice, sizeof voice, true, getcurtime() - VoiceClips::kWindowSeconds);
    QVERIFY(server.state.voiceClips.bytesHeld() > 0);

    // No ping at once; the first answer after about 2 s fills the figures.
    QCOMPARE(server.players(), 0);
    QVERIFY(pings.wait(4000 * kSlowBuildFactor));
    // Nobody chats on a server without events, so nothing else is held.
    QCOMPARE(server.state.voiceClips.bytesHeld(), size_t(0));
    QCOMPARE(server.players(), 5);
    QVERIFY(server.maxplayers() >= 5);
    QVERIFY(server.lastPing() > 0.0);
    QVERIFY(server.averagePing() > 0.0);
    QCOMPARE(server.state.countPlayers(), 5);
    QCOMPARE(server.state.hostname, QStringLiteral("Vantor Demo Server"));
    // Map updates come under 'M' and anchor this server's clock.
    QVERIFY(waitUntil([&] { return server.state.syncLocalTime != 0.0; }, 3000 * kSlowBuildFactor));

    // After a disconnect the figures stay and no more pings go out.
    const double lastPing = server.lastPing();
    server.state.voiceClips.record(2, voice, sizeof voice, true, getcurtime());
    sim->stop();
    QVERIFY(waitUntil([&] { return server.statusText() == kWaiting; }, 5000));
    // The link's end gives back everything, chat included.
    QCOMPARE(server.state.voiceClips.bytesHeld(), size_t(0));
    QVERIFY(!server.pingTimerActive());
    QCOMPARE(server.players(), 5);
    QCOMPARE(server.lastPing(), lastPing);
}

void TestServer::pinnedCertificate_data()
{
    QTest::addColumn<bool>("pinTheSimulators");
    QTest::newRow("pin made by the console is honoured") << true;
    QTest::newRow("changed certificate is refused, and again on retry") << false;
}

void TestServer::pinnedCertificate()
{
    QFETCH(bool, pinTheSimulators);
    QString error;
    auto sim = startSimulator({"--players", "2", "--voice", "off"}, &error);
    QVERIFY2(sim, qPrintable(error));
    const QString pinned =
        pinTheSimulators ? sim->fingerprint() : QStringLiteral("sha256:") + QString(64, QLatin1Char('0'));
    QVERIFY(KnownHosts().pin(QStringLiteral("127.0.0.1"), sim->port(), pinned));

    Server server(QStringLiteral("127.0.0.1"), sim->port(), QStringLiteral("demo"), QStringLiteral("demo"));
    server.setRetryWaits({300, 600, 60000});
    StatusLog log(server);
    AlertCenter alerts(AlertRules::Thresholds{});
    QVector<AlertRules::Alert> raised;
    QObject::connect(&alerts, &AlertCenter::alertRaised,
                     [&raised](const AlertRules::Alert& alert) { raised << alert; });
    alerts.watch(&server, QStringLiteral("Pinned"));
    server.connectToServer();
    if (pinTheSimulators) {
        QVERIFY(waitUntil([&] { return server.statusText() == kAuthenticated; }, 10000));
        QVERIFY(raised.isEmpty());
    } else {
        QVERIFY(waitUntil([&] { return log.texts.count(kRefused) >= 3; }, 12000 * kSlowBuildFactor));
        QVERIFY(!log.texts.contains(kAuthenticated));
        // Each refusal is followed by the next attempt after the growing wait; nothing is sent meanwhile.
        QCOMPARE(log.texts.mid(0, 4), (QStringList{kConnecting, kRefused, kAttempting, kRefused}));
        QCOMPARE(server.failureText(), kRefused);
        QVERIFY(server.reconnectTimerActive());
        // One alert for the new certificate, however often it is met again.
        QCOMPARE(raised.size(), 1);
        QCOMPARE(raised.first().kind, AlertRules::Kind::CertificateChanged);
        QCOMPARE(raised.first().fingerprint, sim->fingerprint());
        QCOMPARE(AlertCenter::logLine(raised.first()),
                 QStringLiteral("server=\"Pinned\" event=refused reason=\"%1\" fingerprint=\"%2\"")
                     .arg(kRefused, sim->fingerprint()));
    }
    // The pin is never replaced.
    QCOMPARE(KnownHosts().pinnedFingerprint(QStringLiteral("127.0.0.1"), sim->port()), pinned);
}

void TestServer::droppedServerLogsInAgainWithANewUdpKey()
{
    QString error;
    auto sim = startSimulator(
        {"--players", "3", "--voice", "off", "--drop-after", "2.6", "--event-rate", "0"}, &error);
    QVERIFY2(sim, qPrintable(error));

    Server server(QStringLiteral("127.0.0.1"), sim->port(), QStringLiteral("demo"), QStringLiteral("demo"));
    // The first ping well before the next drop, however slow the machine.
    server.setPingPhase(300);
    StatusLog log(server);
    QList<quint32> keys;
    QList<qint64> loginTimes;
    connect(&server.connection(), &ServerConnection::authenticationSuccessful, this,
            [&](SVC_AuthComplete* reply) {
                keys << reply->udpKey;
                loginTimes << log.clock.elapsed();
            });
    int answersToSecond = 0;
    connect(&server, &Server::pingAnswered, this, [&] { answersToSecond += keys.size() == 2 ? 1 : 0; });
    server.connectToServer();

    QVERIFY(waitUntil([&] { return keys.size() >= 2; }, 14000 * kSlowBuildFactor));
    QVERIFY(keys[0] != keys[1]);
    // Dropped 2.6 s after the first login, and the next attempt set 5 s after the drop.
    const qint64 gap = loginTimes[1] - loginTimes[0];
    QVERIFY2(gap >= 7000, qPrintable(QString::number(gap)));
    const int second = log.texts.lastIndexOf(kAuthenticated);
    QVERIFY(second > 0);
    QCOMPARE(log.texts.mid(second - 2, 3), (QStringList{kWaiting, kAttempting, kAuthenticated}));
    const qint64 retry = log.scheduled[second - 2];
    QVERIFY2(retry > 4500 && retry <= 5000, qPrintable(QString::number(retry)));

    // The new login works: its state was refilled, and its first ping is answered over the new key.
    QVERIFY(waitUntil([&] { return answersToSecond > 0; }, 2000 * kSlowBuildFactor));
    QCOMPARE(server.players(), 3);
}

void TestServer::severalServersKeepSeparateState()
{
    QString error;
    auto simA =
        startSimulator({"--game", "tf", "--players", "6", "--seed", "11", "--event-rate", "0"}, &error);
    QVERIFY2(simA, qPrintable(error));
    auto simB = startSimulator(
        {"--game", "cstrike", "--players", "3", "--seed", "12", "--event-rate", "0"}, &error);
    QVERIFY2(simB, qPrintable(error));

    Server a(QStringLiteral("127.0.0.1"), simA->port(), QStringLiteral("demo"), QStringLiteral("demo"));
    Server b(QStringLiteral("127.0.0.1"), simB->port(), QStringLiteral("demo"), QStringLiteral("demo"));
    a.connectToServer();
    b.connectToServer();
    QVERIFY(waitUntil(
        [&] {
            return a.state.countPlayers() == 6 && b.state.countPlayers() == 3 &&
                   a.state.syncLocalTime != 0.0 && b.state.syncLocalTime != 0.0;
        },
        10000));

    // The same slot numbers on both servers, each with its own record and its own game's tables.
    QVERIFY(a.state.players[0].inUse && b.state.players[0].inUse);
    QVERIFY(!b.state.players[5].inUse);
    QCOMPARE(a.state.teamName(2), QStringLiteral("Red"));
    QCOMPARE(b.state.teamName(2), QStringLiteral("Blue"));

    // Each clock anchor follows its own server's game time (the simulators' clocks start far apart).
    const auto newestSample = [](const Server& s) {
        double t = 0.0;
        for (const Player& p : s.state.players)
            t = std::max(t, p.newestFrameTime);
        return t;
    };
    QVERIFY(std::abs(a.state.estimatedServerTime() - newestSample(a)) < 1.0);
    QVERIFY(std::abs(b.state.estimatedServerTime() - newestSample(b)) < 1.0);
    QVERIFY(std::abs(a.state.estimatedServerTime() - b.state.estimatedServerTime()) > 5.0);

    // Both servers' players are heard, each through that server's own outputs.
    QVERIFY(waitUntil([&] { return anyVoiceQueued(a) && anyVoiceQueued(b); }, 20000));
    for (int slot = 0; slot < SessionState::MAX_PLAYERS; ++slot) {
        const CWavOut* out = b.state.playerWavOuts[slot].get();
        if (out && (out->queued() > 0 || out->isPlaying()))
            QVERIFY2(b.state.players[slot].inUse, "voice for a slot that is free on its own server");
    }
}

MONITOR_TEST_MAIN(TestServer)
#include "tst_server.moc"
