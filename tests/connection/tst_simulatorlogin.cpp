#include "clc_ping.h"
#include "framing.h"
#include "serverconnection.h"
#include "simulatorprocess.h"
#include "slowbuild.h"
#include "svc_authcomplete.h"
#include "turnwatch.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sys/ioctl.h>
#include <sys/socket.h>

namespace {
// Bytes of a flood waiting in the kernel, and the most of them one turn of the event loop may take.
constexpr int kBacklog = 1 << 20;
constexpr qint64 kLargestTurn = 4 * ServerConnection::kReadChunk;
} // namespace

// The login exchange against the simulated server plugin, over real TLS and UDP on loopback.
class TestSimulatorLogin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loginPinsOnFirstUseAndOpensSideChannel();
    void wrongPasswordIsRefused();
    void secondLoginReplyReplacesSideChannel();
    void floodIsTakenInTurns();

private:
    bool connectAs(const QString& user, const QString& password);
    bool pingAnswered();

    QTemporaryDir m_settings;
    std::unique_ptr<SimulatorProcess> m_sim;
    std::unique_ptr<ServerConnection> m_conn;
    QStringList m_statuses;
    QVector<SVC_AuthComplete> m_replies;
    int m_failed = 0;
    QVector<int> m_types;
    QVector<bool> m_overUdp; // per message: no bufferReady came just before it
    bool m_announced = false;
    qint64 m_bytes = 0; // of every message, a frame with its length field
};

void TestSimulatorLogin::initTestCase()
{
    QVERIFY(m_settings.isValid());
    // Must be set before a connection first opens its settings, or the pin would go into the
    // user's own store.
    qputenv("XDG_CONFIG_HOME", m_settings.path().toLocal8Bit());
}

void TestSimulatorLogin::init()
{
    m_sim = std::make_unique<SimulatorProcess>();
    QVERIFY2(m_sim->start(), qPrintable(m_sim->errorString()));
    m_conn = std::make_unique<ServerConnection>();
    m_statuses.clear();
    m_replies.clear();
    m_failed = 0;
    m_types.clear();
    m_overUdp.clear();
    m_announced = false;
    // The monitor's rule: trust and pin on first use.
    m_conn->setCertificateDecider([](const ServerConnection::UnknownCertificate&) {
        return ServerConnection::CertificateTrust::TrustAndPin;
    });
    connect(m_conn.get(), &ServerConnection::statusUpdated, this,
            [this](const QString& s) { m_statuses << s; });
    connect(m_conn.get(), &ServerConnection::authenticationSuccessful, this,
            [this](SVC_AuthComplete* reply) { m_replies << *reply; });
    connect(m_conn.get(), &ServerConnection::authenticationFailed, this, [this] { ++m_failed; });
    connect(m_conn.get(), &ServerConnection::bufferReady, this, [this] { m_announced = true; });
    connect(m_conn.get(), &ServerConnection::messageReady, this, [this](int type, ByteBufRead& reader) {
        m_bytes += reader.size;
        m_types << type;
        m_overUdp << !m_announced;
        m_announced = false;
    });
}

void TestSimulatorLogin::cleanup()
{
    // The connection goes first, while the simulator still runs, so the end of the process cannot
    // be reported to it as a lost connection.
    m_conn.reset();
    m_sim.reset();
}

bool TestSimulatorLogin::connectAs(const QString& user, const QString& password)
{
    m_conn->setIP(QStringLiteral("127.0.0.1"));
    m_conn->setPort(m_sim->port());
    m_conn->setUsername(user);
    m_conn->setPassword(password);
    m_conn->connectToServer();
    // True means that the server has answered, not that the login succeeded: a refusal ends the
    // wait too, so callers check m_failed and m_replies. False means ten seconds passed without
    // either.
    return QTest::qWaitFor([this] { return !m_replies.isEmpty() || m_failed > 0; }, 10000);
}

bool TestSimulatorLogin::pingAnswered()
{
    // Answers from before this ping do not count, so a second call cannot pass on the first call's
    // reply.
    const int before = m_types.size();
    CLC_Ping ping;
    m_conn->SendNetMessage(ping, true);
    return QTest::qWaitFor(
        [&] {
            for (int i = before; i < m_types.size(); ++i) {
                // An 'R' that came over the stream is passed over; it would say nothing about the
                // side channel.
                if (m_types[i] == 'R' && m_overUdp[i])
                    return true;
            }
            return false;
        },
        5000);
}

void TestSimulatorLogin::loginPinsOnFirstUseAndOpensSideChannel()
{
    QVERIFY(connectAs(QStringLiteral("demo"), QStringLiteral("demo")));
    QCOMPARE(m_failed, 0);
    QCOMPARE(m_replies.size(), 1);
    QVERIFY(m_replies[0].success);
    QVERIFY(m_replies[0].udpPort > 0 && m_replies[0].udpPort < 65536);
    QCOMPARE(m_statuses.mid(m_statuses.size() - 2), (QStringList{"Verifying username/password", "Success"}));
    // Pinned exactly as the simulator reports its own certificate.
    QSettings settings(QStringLiteral("Vantor"), QStringLiteral("Zodizi Rovav"));
    // Pins are kept per address and port, so the simulator's current port is part of the key.
    QCOMPARE(settings.value(QStringLiteral("knownHosts/127.0.0.1:%1").arg(m_sim->port())).toString(),
             m_sim->fingerprint());
    QVERIFY(pingAnswered());
}

void TestSimulatorLogin::wrongPasswordIsRefused()
{
    QVERIFY(connectAs(QStringLiteral("demo"), QStringLiteral("not the password")));
    QCOMPARE(m_failed, 1);
    QVERIFY(m_replies.isEmpty());
    QCOMPARE(m_statuses.last(), QString("Invalid username or password"));
    // A message arriving late, after the refusal, would show up within this time.
    QTest::qWait(300);
    QVERIFY(m_types.isEmpty());
    // Without a login there is no side channel: a ping goes nowhere and raises nothing.
    CLC_Ping ping;
    m_conn->SendNetMessage(ping, true);
    QTest::qWait(300);
    QVERIFY(m_types.isEmpty());
}

void TestSimulatorLogin::secondLoginReplyReplacesSideChannel()
{
    QVERIFY(connectAs(QStringLiteral("demo"), QStringLiteral("demo")));
    QVERIFY(pingAnswered());

    // Logging in again on the same stream makes the server answer with a new key.
    uint8_t payload[kLoginPayloadCapacity];
    ByteBufWrite request(payload, sizeof payload);
    QVERIFY(writeLoginRequest(request, "demo", "demo"));
    // The buffer holds the payload alone; SendFrame() puts the length in front. Calling
    // connectToServer() again would not test a second login on the same stream.
    m_conn->SendFrame(request);
    QVERIFY(QTest::qWaitFor([this] { return m_replies.size() == 2; }, 5000));
    QVERIFY(m_replies[1].success);
    // If both keys were equal, an answered ping could not tell the new channel from the old one.
    QVERIFY(m_replies[1].udpKey != m_replies[0].udpKey);
    // The ping now goes out on the new channel under the new key and is still answered.
    QVERIFY(pingAnswered());
}

void TestSimulatorLogin::floodIsTakenInTurns()
{
    m_sim = std::make_unique<SimulatorProcess>(
        QStringList{"--players", "2", "--voice", "off", "--chat-flood", "200000"});
    QVERIFY2(m_sim->start(10000 * kSlowBuildFactor), qPrintable(m_sim->errorString()));
    QVERIFY(connectAs(QStringLiteral("demo"), QStringLiteral("demo")));
    QVERIFY(QTest::qWaitFor([this] { return m_types.size() > 1000; }, 5000 * kSlowBuildFactor));

    // A program busy elsewhere for a while finds a backlog of the stream waiting in the kernel, in a receive
    // buffer as large as a long flood grows it to.
    const auto* socket = m_conn->findChild<QSslSocket*>();
    QVERIFY(socket);
    const int grown = 4 << 20;
    QVERIFY(setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_RCVBUF, &grown, sizeof grown) == 0);
    int waiting = 0;
    QDeadlineTimer patience(10000 * kSlowBuildFactor);
    while (waiting < kBacklog && !patience.hasExpired()) {
        QThread::msleep(10);
        QVERIFY(ioctl(int(socket->socketDescriptor()), FIONREAD, &waiting) == 0);
    }
    QVERIFY2(waiting >= kBacklog, qPrintable(QString::number(waiting)));

    // Each turn of the event loop takes a bounded share of it, so other sockets and timers are served in
    // between.
    const qint64 before = m_bytes;
    const TurnWatch watch([this] { return m_bytes; });
    const bool taken =
        QTest::qWaitFor([&] { return m_bytes - before >= kBacklog; }, 10000 * kSlowBuildFactor);
    QVERIFY2(taken, qPrintable(QString::number(m_bytes - before)));
    QVERIFY2(watch.largestTurn() <= kLargestTurn, qPrintable(QString::number(watch.largestTurn())));
}

QTEST_GUILESS_MAIN(TestSimulatorLogin)
#include "tst_simulatorlogin.moc"
