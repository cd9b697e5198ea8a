/*
 * Runs a metrics web server on a free loopback port, talks to it over plain sockets and has the
 * rendered page checked by an outside linter. A fresh server is made before each test function and
 * data row, with a page callback that counts its calls, so a test can tell both what was answered
 * and whether a page was rendered for it. Server and client sockets share one thread, so waiting
 * has to run the event loop; a blocking wait would keep the server from answering. The address
 * parser and the page renderer are called directly, without a connection.
 */
#include "metricshttpserver.h"
#include "monitormetrics.h"
#include "server.h"

#include <QProcess>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

// The figures' web server stays up and bounded whatever a client sends, and the page it serves is one a
// scraper accepts, whatever the servers are called.
namespace {

// Sends `request` in one piece and reads until the server closes; the status line's code, or 0. The server
// lives on this thread, so the waiting runs the event loop.
int statusOf(quint16 port, const QByteArray& request, QByteArray* whole = nullptr)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    QByteArray answer;
    QObject::connect(&socket, &QTcpSocket::connected, [&socket, &request] { socket.write(request); });
    QObject::connect(&socket, &QTcpSocket::readyRead, [&socket, &answer] { answer += socket.readAll(); });
    QElapsedTimer t;
    t.start();
    // connectToHost leaves the unconnected state at once, so the loop ends on the server's close
    // or a failed connection and not before the start. After five seconds it gives up and judges
    // whatever has arrived.
    while (socket.state() != QAbstractSocket::UnconnectedState && t.elapsed() < 5000)
        QTest::qWait(10);
    answer += socket.readAll();
    if (whole)
        *whole = answer;
    // "HTTP/1.1 404 Not Found" splits into parts whose second is "404". An empty answer splits
    // into one empty part, hence 0.
    const QList<QByteArray> parts = answer.left(answer.indexOf("\r\n")).split(' ');
    return parts.size() >= 2 ? parts.at(1).toInt() : 0;
}

// Waits in the event loop (the server lives on this thread) until the socket is closed by the server.
bool closedByServer(QTcpSocket& socket, int ms)
{
    QElapsedTimer t;
    t.start();
    while (socket.state() != QAbstractSocket::UnconnectedState && t.elapsed() < ms)
        QTest::qWait(20);
    return socket.state() == QAbstractSocket::UnconnectedState;
}

} // namespace

class TstMetricsHttp : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void answers_data();
    void answers();
    void slowAndSurplusClientsAreDropped();
    void listenAddresses_data();
    void listenAddresses();
    void pageOfAwkwardNamesPassesTheLinter();

private:
    std::unique_ptr<MetricsHttpServer> m_server;
    int m_pages = 0;
};

void TstMetricsHttp::init()
{
    m_pages = 0;
    m_server = std::make_unique<MetricsHttpServer>([this] {
        ++m_pages;
        return QByteArray("vtr_monitor_servers 0\n");
    });
    // Port 0 lets the system pick a free port, so the tests ask serverPort() for it and cannot
    // clash with something already listening.
    QVERIFY(m_server->listen(QHostAddress::LocalHost, 0));
}

void TstMetricsHttp::answers_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("withPage");
    QTest::newRow("page") << QByteArray("GET /metrics HTTP/1.1\r\nHost: x\r\n\r\n") << 200 << true;
    QTest::newRow("query ignored") << QByteArray("GET /metrics?x=1 HTTP/1.0\r\n\r\n") << 200 << true;
    QTest::newRow("head") << QByteArray("HEAD /metrics HTTP/1.1\r\n\r\n") << 200 << false;
    QTest::newRow("other path") << QByteArray("GET /secrets HTTP/1.1\r\n\r\n") << 404 << false;
    QTest::newRow("post") << QByteArray("POST /metrics HTTP/1.1\r\nContent-Length: 0\r\n\r\n") << 405
                          << false;
    QTest::newRow("garbage") << QByteArray("\x16\x03\x01\x02\xff\r\n\r\n") << 400 << false;
    QTest::newRow("no version") << QByteArray("GET /metrics\r\n\r\n") << 400 << false;
    QTest::newRow("absolute form") << QByteArray("GET http://x/metrics HTTP/1.1\r\n\r\n") << 400 << false;
    // 23 bytes of request line, 3 of header name, 20000 of value and 4 of line ends make 20030
    // bytes: well formed, refused for its size alone.
    QTest::newRow("huge header") << QByteArray("GET /metrics HTTP/1.1\r\nX: ") + QByteArray(20000, 'a') +
                                        "\r\n\r\n"
                                 << 431 << false;
}

void TstMetricsHttp::answers()
{
    QFETCH(QByteArray, request);
    QFETCH(int, status);
    QFETCH(bool, withPage);
    QByteArray answer;
    QCOMPARE(statusOf(m_server->serverPort(), request, &answer), status);
    // For HEAD this demands the 200 without the body; for the refusals, that no figures leak into
    // the error answer.
    QCOMPARE(answer.endsWith("vtr_monitor_servers 0\n"), withPage);
    if (status == 200)
        QVERIFY(answer.contains("Content-Type: text/plain; version=0.0.4"));
    // HEAD renders the page too, so it counts 1 like GET. A refused request must cost no
    // rendering.
    QCOMPARE(m_pages, status == 200 ? 1 : 0);
    // The client may see the close before the server has given up the connection's place, so the
    // count is polled.
    QTRY_COMPARE(m_server->openConnections(), 0);
}

void TstMetricsHttp::slowAndSurplusClientsAreDropped()
{
    // Also governs the idle clients further down. It has to be long enough for the count to be
    // seen at its maximum before they time out, and shorter than the waits below.
    m_server->setTimeLimit(300);
    // A client that sends half a request and then nothing loses its place after the time limit.
    QTcpSocket slow;
    slow.connectToHost(QHostAddress::LocalHost, m_server->serverPort());
    slow.write("GET /metr"); // sent once connected
    QVERIFY(closedByServer(slow, 3000));
    QTRY_COMPARE(m_server->openConnections(), 0);

    // Only a few at once: the rest are closed at once, and the page still answers once places free.
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < MetricsHttpServer::kMaxConnections + 3; ++i) {
        idle.push_back(std::make_unique<QTcpSocket>());
        idle.back()->connectToHost(QHostAddress::LocalHost, m_server->serverPort());
    }
    QTRY_COMPARE(m_server->openConnections(), MetricsHttpServer::kMaxConnections);
    QVERIFY(closedByServer(*idle.back(), 2000));
    QTRY_COMPARE(m_server->openConnections(), 0); // all of them timed out
    QCOMPARE(statusOf(m_server->serverPort(), "GET /metrics HTTP/1.1\r\n\r\n"), 200);
}

void TstMetricsHttp::listenAddresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("port");
    QTest::newRow("address and port") << "127.0.0.1:9464" << true << "127.0.0.1" << 9464;
    QTest::newRow("port only") << "9464" << true << "127.0.0.1" << 9464;
    QTest::newRow("colon port") << ":9464" << true << "127.0.0.1" << 9464;
    QTest::newRow("v6") << "[::1]:9464" << true << "::1" << 9464;
    // Without brackets the port cannot be told from the address: "::1:9464" is itself a complete
    // IPv6 address.
    QTest::newRow("v6 without brackets") << "::1:9464" << false << "" << 0;
    QTest::newRow("name") << "localhost:9464" << false << "" << 0;
    // A port ends at 65535, so 70000 has to be refused and not cut down to 16 bits (4464).
    QTest::newRow("port too big") << "127.0.0.1:70000" << false << "" << 0;
    QTest::newRow("no port") << "127.0.0.1:" << false << "" << 0;
}

void TstMetricsHttp::listenAddresses()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QHostAddress address;
    quint16 port = 0;
    QCOMPARE(MetricsHttpServer::parseListenAddress(text, &address, &port), valid);
    if (valid) {
        QFETCH(QString, address);
        QFETCH(int, port);
        QCOMPARE(address, QHostAddress(address).toString());
        QCOMPARE(int(port), port);
    }
}

void TstMetricsHttp::pageOfAwkwardNamesPassesTheLinter()
{
    const QString promtool = QStandardPaths::findExecutable(QStringLiteral("promtool"));
    if (promtool.isEmpty())
        QSKIP("promtool is not installed (scripts/install-deps.sh test)");
    const QStringList names{QStringLiteral("Plain"), QStringLiteral("Quote \" and \\ backslash"),
                            QStringLiteral("Two\nlines"), QStringLiteral("Ümlaut"), QStringLiteral("Plain")};
    QList<Server*> servers;
    std::vector<std::unique_ptr<Server>> owned;
    for (const QString& name : names) {
        // Held in `owned` for the whole test, because `servers` carries bare pointers. No event
        // loop runs between here and the rendering, so no login can complete and the expected
        // value is 0.
        owned.push_back(std::make_unique<Server>(QStringLiteral("127.0.0.1"), 1, QString(), QString()));
        owned.back()->setSavedName(name);
        servers << owned.back().get();
    }
    const QByteArray page = monitormetrics::render(servers);
    QVERIFY(page.contains("vtr_server_up{server=\"Quote \\\" and \\\\ backslash\"} 0\n"));
    QVERIFY(page.contains("vtr_server_up{server=\"Two\\nlines\"} 0\n"));
    // Two samples with the same name and labels are not allowed on one page, so the second "Plain"
    // needs a label of its own.
    QVERIFY(page.contains("vtr_server_up{server=\"Plain (2)\"} 0\n")); // a name saved twice
    QVERIFY(page.contains("vtr_monitor_servers 5\n"));

    QProcess lint;
    lint.start(promtool, {QStringLiteral("check"), QStringLiteral("metrics")});
    QVERIFY(lint.waitForStarted());
    lint.write(page);
    // promtool reads its input to the end; without closing the channel it would wait for more
    // until the time-out.
    lint.closeWriteChannel();
    QVERIFY(lint.waitForFinished(20000));
    QVERIFY2(lint.exitCode() == 0, lint.readAllStandardError().constData());
    QVERIFY2(lint.readAllStandardError().trimmed().isEmpty(), "promtool found something to say");
}

QTEST_GUILESS_MAIN(TstMetricsHttp)
#include "tst_metricshttp.moc"
