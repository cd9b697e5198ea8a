#include "closedport.h"
#include "connectionharness.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <arpa/inet.h>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

Q_DECLARE_METATYPE(ServerConnection::Failure)

namespace {

constexpr int kLimitMs = 300; // the step time limit in these tests

// A listening socket that never accepts, with its backlog filled, so that a further connect is never
// answered: the kernel drops its handshake.
class FullBacklog
{
public:
    bool start()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(m_fd, 0) != 0 ||
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return false;
        m_port = ntohs(address.sin_port);
        for (int i = 0; i < 3; ++i) {
            auto filler = std::make_unique<QTcpSocket>();
            filler->connectToHost(QHostAddress::LocalHost, m_port);
            filler->waitForConnected(200);
            m_fillers.push_back(std::move(filler));
        }
        return true;
    }
    ~FullBacklog()
    {
        m_fillers.clear();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
    std::vector<std::unique_ptr<QTcpSocket>> m_fillers;
};

// Accepts TCP and then either stays silent or answers whatever comes with a line of plain text.
class PlainListener : public QTcpServer
{
public:
    explicit PlainListener(QByteArray answer = QByteArray()) : m_answer(std::move(answer))
    {
        listen(QHostAddress::LocalHost, 0);
    }

protected:
    void incomingConnection(qintptr handle) override
    {
        auto* socket = new QTcpSocket(this);
        socket->setSocketDescriptor(handle);
        if (m_answer.isEmpty())
            return;
        connect(socket, &QTcpSocket::readyRead, socket, [socket, this] {
            socket->readAll();
            socket->write(m_answer);
        });
    }

private:
    QByteArray m_answer;
};

} // namespace

// How an attempt ends when the server is not there, not what it should be, or stops answering: the
// reason the owner can act on, and a status text a user understands.
class TestConnectionFailures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(ConnectionHarness::isolateSettings(m_settings)); }
    void init()
    {
        h = std::make_unique<ConnectionHarness>();
        QString error;
        QVERIFY2(h->start(&error), qPrintable(error));
        h->conn.setStepTimeLimit(kLimitMs);
        // Which failure the owner sees at the moment the socket reports its end.
        connect(&h->conn, &ServerConnection::socketStateChanged, this,
                [this](QAbstractSocket::SocketState s) {
                    if (s == QAbstractSocket::UnconnectedState)
                        m_failureAtEnd = h->conn.lastFailure();
                });
        m_failureAtEnd = ServerConnection::Failure::None;
    }
    void cleanup() { h.reset(); }

    void stepTimeLimits_data();
    void stepTimeLimits();
    void plainErrorTexts_data();
    void plainErrorTexts();
    void refusedLoginEndsTheAttempt();
    void timeLimitWaitsForTheCertificateDecision();

private:
    QTemporaryDir m_settings;
    std::unique_ptr<ConnectionHarness> h;
    ServerConnection::Failure m_failureAtEnd = ServerConnection::Failure::None;
};

void TestConnectionFailures::stepTimeLimits_data()
{
    QTest::addColumn<QString>("silentAt");
    QTest::addColumn<ServerConnection::Failure>("failure");
    QTest::addColumn<QString>("text");

    QTest::newRow("connect") << "connect" << ServerConnection::Failure::ConnectTimeout
                             << "No answer from 127.0.0.1:%1 within 0.3 s while connecting";
    QTest::newRow("TLS handshake") << "handshake" << ServerConnection::Failure::HandshakeTimeout
                                   << "127.0.0.1:%1 accepted the connection but did not answer the TLS "
                                      "handshake within 0.3 s";
    QTest::newRow("login answer") << "login" << ServerConnection::Failure::LoginTimeout
                                  << "127.0.0.1:%1 did not answer the login within 0.3 s";
    QTest::newRow("frame stops half-way") << "frame" << ServerConnection::Failure::FrameTimeout
                                          << "127.0.0.1:%1 stopped sending in the middle of a message";
}

void TestConnectionFailures::stepTimeLimits()
{
    QFETCH(QString, silentAt);
    QFETCH(ServerConnection::Failure, failure);
    QFETCH(QString, text);

    FullBacklog backlog;
    PlainListener silent;
    int port = h->server.serverPort();
    if (silentAt == QLatin1String("connect")) {
        QVERIFY(backlog.start());
        port = backlog.port();
    } else if (silentAt == QLatin1String("handshake")) {
        QVERIFY(silent.isListening());
        port = silent.serverPort();
    }
    h->conn.setPort(port);

    if (silentAt == QLatin1String("frame")) {
        QVERIFY(h->login(1));
        h->server.send(TlsTestServer::frame(QByteArray("C") + QByteArray(40, 'c')).left(20));
        QTRY_COMPARE(h->conn.bufferedBytes(), 20);
    } else if (silentAt == QLatin1String("login")) {
        QVERIFY(h->connectAndAwaitLogin(13));
    } else {
        h->conn.connectToServer();
    }
    QVERIFY(h->waitForState(QAbstractSocket::UnconnectedState, 10 * kLimitMs));

    QCOMPARE(m_failureAtEnd, failure);
    QVERIFY(ServerConnection::isTimeout(failure));
    const QString expected = text.arg(port);
    QVERIFY2(h->statuses.last().startsWith(expected), qPrintable(h->statuses.last()));
    QCOMPARE(h->states.last(), QAbstractSocket::UnconnectedState);
    // Nothing fires later for an attempt that is over.
    const int said = h->statuses.size();
    QTest::qWait(2 * kLimitMs);
    QCOMPARE(h->statuses.size(), said);
}

void TestConnectionFailures::plainErrorTexts_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<ServerConnection::Failure>("failure");
    QTest::addColumn<QString>("text");

    QTest::newRow("nothing listening")
        << "closed" << ServerConnection::Failure::ConnectionRefused
        << "Nothing is listening on 127.0.0.1:%1 (is the server running, is the port right?) \u2014 ";
    QTest::newRow("a server that does not speak TLS")
        << "plain" << ServerConnection::Failure::NotTls
        << "The server at 127.0.0.1:%1 does not speak TLS: is this the administration port? \u2014 ";
}

void TestConnectionFailures::plainErrorTexts()
{
    QFETCH(QString, server);
    QFETCH(ServerConnection::Failure, failure);
    QFETCH(QString, text);

    PlainListener plain("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n");
    const int port = server == QLatin1String("closed") ? closedPort() : plain.serverPort();
    h->conn.setPort(port);
    h->conn.connectToServer();
    QVERIFY(h->waitForState(QAbstractSocket::UnconnectedState, 5000));
    QTRY_VERIFY(!h->statuses.isEmpty() && h->statuses.last().contains(QChar(0x2014)));

    QCOMPARE(m_failureAtEnd, failure);
    const QString said = h->statuses.last();
    // The plain text first, the socket's own detail after it.
    QVERIFY2(said.startsWith(text.arg(port)), qPrintable(said));
    QVERIFY2(said.size() > text.arg(port).size(), qPrintable(said));
}

void TestConnectionFailures::refusedLoginEndsTheAttempt()
{
    QVERIFY(h->connectAndAwaitLogin(13));
    h->server.sendLoginReply(false, 27015, 1);
    QVERIFY(h->waitForState(QAbstractSocket::UnconnectedState, 5000));
    QCOMPARE(h->authFailed, 1);
    QCOMPARE(m_failureAtEnd, ServerConnection::Failure::LoginRefused);
    QCOMPARE(h->conn.lastFailure(), ServerConnection::Failure::LoginRefused);
    QCOMPARE(h->statuses.last(), QStringLiteral("Invalid username or password"));
    // The server sees the link go.
    QTRY_VERIFY(!h->server.client() || h->server.client()->state() != QAbstractSocket::ConnectedState);

    // The next attempt starts clean and logs in.
    QVERIFY(h->login(2));
    QCOMPARE(h->conn.lastFailure(), ServerConnection::Failure::None);
}

void TestConnectionFailures::timeLimitWaitsForTheCertificateDecision()
{
    // A person reading the certificate dialog takes longer than the handshake's limit.
    bool asked = false;
    h->conn.setCertificateDecider([&](const ServerConnection::UnknownCertificate&) {
        asked = true;
        QTest::qWait(3 * kLimitMs);
        return ServerConnection::CertificateTrust::TrustOnce;
    });
    QVERIFY(h->connectAndAwaitLogin(13));
    QVERIFY(asked);
    h->server.sendLoginReply(true, h->server.udpPort(), 3);
    QTRY_COMPARE(h->authSucceeded, 1);
    QCOMPARE(h->conn.lastFailure(), ServerConnection::Failure::None);
}

QTEST_GUILESS_MAIN(TestConnectionFailures)
#include "tst_connectionfailures.moc"
