#include "savedserverlist.h"
#include "selfsignedcertificate.h"
#include "simulatorprocess.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

// The monitor as a service: `panopta --headless --metrics …` against simulators, read the way its users
// read it, through its log lines, its figures page, and a real scraper.
namespace {

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A blocking GET of http://127.0.0.1:port/path; the body, or an empty array.
QByteArray httpGet(quint16 port, const QByteArray& path)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(2000))
        return QByteArray();
    socket.write("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    QByteArray answer;
    while (socket.waitForReadyRead(5000))
        answer += socket.readAll();
    const int body = answer.indexOf("\r\n\r\n");
    return body < 0 || !answer.startsWith("HTTP/1.1 200") ? QByteArray() : answer.mid(body + 4);
}

// The value of one series of the page ("name{labels}"), or NaN when it is not there.
double valueOf(const QByteArray& page, const QByteArray& series)
{
    for (const QByteArray& line : page.split('\n')) {
        if (line.startsWith(series + ' '))
            return line.mid(series.size() + 1).toDouble();
    }
    return qQNaN();
}

SavedServer entry(const QString& name, quint16 port, const QString& password = QStringLiteral("demo"))
{
    SavedServer s;
    s.name = name;
    s.ip = QStringLiteral("127.0.0.1");
    s.port = port;
    s.username = QStringLiteral("demo");
    s.password = password;
    return s;
}

// The monitor as a process with its standard output read line by line.
struct Monitor
{
    QProcess process;
    QStringList lines;
    quint16 metricsPort = freePort();

    bool start()
    {
        QObject::connect(&process, &QProcess::readyReadStandardOutput, [this] {
            while (process.canReadLine())
                lines << QString::fromUtf8(process.readLine()).trimmed();
        });
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(PANOPTA_BIN), {QStringLiteral("--headless"), QStringLiteral("--metrics"),
                                                    QStringLiteral("127.0.0.1:%1").arg(metricsPort)});
        return process.waitForStarted(5000);
    }
    QByteArray page() const { return httpGet(metricsPort, "/metrics"); }
    QStringList linesOf(const QString& server) const
    {
        return lines.filter(QStringLiteral("server=\"%1\" ").arg(server));
    }
    ~Monitor()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
};

std::unique_ptr<SimulatorProcess> simulator(QStringList args, QString* error)
{
    args << QStringLiteral("--map-type") << QStringLiteral("M") << QStringLiteral("--quiet")
         << QStringLiteral("--event-rate") << QStringLiteral("0") << QStringLiteral("--voice")
         << QStringLiteral("off");
    auto sim = std::make_unique<SimulatorProcess>(args);
    if (!sim->start()) {
        *error = sim->errorString();
        return nullptr;
    }
    return sim;
}

} // namespace

class TstHeadless : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void figuresAlertsAndACleanStop();
    void aRealScraperReadsEveryServer();

private:
    void saveServers(const QVector<SavedServer>& entries);
};

void TstHeadless::init()
{
    QSettings(QStringLiteral("Vantor"), QStringLiteral("Zodizi Rovav")).clear();
    QSettings panopta(QStringLiteral("Vantor"), QStringLiteral("Panopta"));
    panopta.clear();
    // A short time for "down" so the test sees the one alert without waiting a minute.
    panopta.setValue(QStringLiteral("alerts/downAfterSeconds"), 1);
}

void TstHeadless::saveServers(const QVector<SavedServer>& entries)
{
    SavedServerList list;
    list.entries = entries;
    QVERIFY(list.save());
}

void TstHeadless::figuresAlertsAndACleanStop()
{
    // Beta comes back with the certificate it had: the monitor would refuse any other one.
    QByteArray certPem, keyPem;
    QVERIFY(SelfSignedCertificate::generate(&certPem, &keyPem, nullptr));
    QTemporaryDir keys;
    QFile cert(keys.filePath(QStringLiteral("cert.pem"))), key(keys.filePath(QStringLiteral("key.pem")));
    QVERIFY(cert.open(QIODevice::WriteOnly) && cert.write(certPem) == certPem.size());
    QVERIFY(key.open(QIODevice::WriteOnly) && key.write(keyPem) == keyPem.size());
    cert.close();
    key.close();
    const QStringList betaCert{QStringLiteral("--cert"), cert.fileName(), QStringLiteral("--key"),
                               key.fileName()};

    QString error;
    auto alpha = simulator({"--players", "5", "--game", "tf"}, &error);
    QVERIFY2(alpha, qPrintable(error));
    auto beta = simulator(QStringList{"--players", "3", "--game", "cstrike"} + betaCert, &error);
    QVERIFY2(beta, qPrintable(error));
    const quint16 betaPort = beta->port();
    const QString alphaName = QStringLiteral("Alpha \"1\"");
    saveServers({entry(alphaName, alpha->port()), entry(QStringLiteral("Beta"), betaPort),
                 entry(QStringLiteral("Gamma"), alpha->port(), QStringLiteral("not the password"))});

    Monitor monitor;
    QVERIFY(monitor.start());
    const QByteArray alphaUp = "vtr_server_up{server=\"Alpha \\\"1\\\"\"}";
    QByteArray page;
    // Up, and a ping answered on each (the figures come with the answer).
    QTRY_VERIFY_WITH_TIMEOUT(
        (page = monitor.page(), valueOf(page, alphaUp) == 1 &&
                                    valueOf(page, "vtr_server_up{server=\"Beta\"}") == 1 &&
                                    valueOf(page, "vtr_server_max_players{server=\"Beta\"}") > 0 &&
                                    valueOf(page, "vtr_server_max_players{server=\"Alpha \\\"1\\\"\"}") > 0),
        15000);
    // What the simulators report.
    QCOMPARE(valueOf(page, "vtr_server_players{server=\"Alpha \\\"1\\\"\"}"), 5.0);
    QCOMPARE(valueOf(page, "vtr_server_players{server=\"Beta\"}"), 3.0);
    QCOMPARE(valueOf(page, "vtr_server_max_players{server=\"Beta\"}"), 32.0);
    QVERIFY(valueOf(page, "vtr_server_ping_seconds{server=\"Beta\"}") > 0);
    QVERIFY(page.contains("vtr_server_info{server=\"Beta\",game=\"cstrike\",map=\""));
    QCOMPARE(valueOf(page, "vtr_server_up{server=\"Gamma\"}"), 0.0);
    QCOMPARE(valueOf(page, "vtr_login_failures_total{server=\"Gamma\"}"), 1.0);
    QCOMPARE(valueOf(page, "vtr_monitor_servers"), 3.0);
    QTRY_VERIFY2_WITH_TIMEOUT(monitor.linesOf(QStringLiteral("Gamma")) ==
                                  QStringList{"server=\"Gamma\" event=refused reason=\"Login refused\""},
                              qPrintable(monitor.lines.join("\n")), 5000);

    // Beta goes away: down on the page at once, one alert after the set second, and no more after that.
    QElapsedTimer sinceStop;
    sinceStop.start();
    beta->stop();
    QTRY_COMPARE_WITH_TIMEOUT(valueOf(monitor.page(), "vtr_server_up{server=\"Beta\"}"), 0.0, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(monitor.linesOf(QStringLiteral("Beta")).size(), 1, 5000);
    QVERIFY(sinceStop.elapsed() >= 1000);
    QVERIFY2(
        QRegularExpression(QStringLiteral("^server=\"Beta\" event=down down_seconds=\\d+ reason=\".+\"$"))
            .match(monitor.linesOf(QStringLiteral("Beta")).first())
            .hasMatch(),
        qPrintable(monitor.linesOf(QStringLiteral("Beta")).first()));

    // Back on its port: one "up" at the next attempt (5 s after the drop).
    auto betaAgain =
        simulator(QStringList{"--port", QString::number(betaPort), "--players", "3"} + betaCert, &error);
    QVERIFY2(betaAgain, qPrintable(error));
    QTRY_VERIFY2_WITH_TIMEOUT(monitor.linesOf(QStringLiteral("Beta")).size() == 2,
                              qPrintable(monitor.lines.join(QLatin1Char(10)) + QLatin1Char(10) +
                                         QString::fromUtf8(monitor.page())
                                             .split(QLatin1Char(10))
                                             .filter(QStringLiteral("Beta"))
                                             .join(QLatin1Char(10))),
                              15000);
    QVERIFY(
        monitor.linesOf(QStringLiteral("Beta")).last().startsWith("server=\"Beta\" event=up down_seconds="));
    QTRY_COMPARE_WITH_TIMEOUT(valueOf(monitor.page(), "vtr_server_up{server=\"Beta\"}"), 1.0, 5000);
    QCOMPARE(valueOf(monitor.page(), "vtr_reconnects_total{server=\"Beta\"}"), 1.0);

    // Nothing was said about the server that stayed up, and each alert was said once.
    QTest::qWait(1500);
    QVERIFY(monitor.lines.filter(QStringLiteral("Alpha")).isEmpty());
    QCOMPARE(monitor.lines.size(), 3);

    ::kill(pid_t(monitor.process.processId()), SIGTERM);
    QVERIFY(monitor.process.waitForFinished(10000));
    QCOMPARE(monitor.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(monitor.process.exitCode(), 0);
}

void TstHeadless::aRealScraperReadsEveryServer()
{
    const QString prometheus = QStandardPaths::findExecutable(QStringLiteral("prometheus"));
    if (prometheus.isEmpty())
        QSKIP("prometheus is not installed (scripts/install-deps.sh test)");
    QString error;
    auto a = simulator({"--players", "2"}, &error);
    QVERIFY2(a, qPrintable(error));
    auto b = simulator({"--players", "4"}, &error);
    QVERIFY2(b, qPrintable(error));
    saveServers({entry(QStringLiteral("First"), a->port()), entry(QStringLiteral("Second"), b->port())});
    Monitor monitor;
    QVERIFY(monitor.start());

    QTemporaryDir data;
    QFile config(data.filePath(QStringLiteral("prometheus.yml")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(QStringLiteral("global:\n  scrape_interval: 1s\n  scrape_timeout: 1s\n"
                                "scrape_configs:\n  - job_name: panopta\n    static_configs:\n"
                                "      - targets: ['127.0.0.1:%1']\n")
                     .arg(monitor.metricsPort)
                     .toUtf8());
    config.close();
    const quint16 apiPort = freePort();
    QProcess scraper;
    scraper.setProcessChannelMode(QProcess::MergedChannels);
    scraper.start(prometheus, {QStringLiteral("--config.file=") + config.fileName(),
                               QStringLiteral("--storage.tsdb.path=") + data.filePath(QStringLiteral("tsdb")),
                               QStringLiteral("--web.listen-address=127.0.0.1:%1").arg(apiPort)});
    QVERIFY(scraper.waitForStarted(5000));

    // Its query API answers vtr_server_up with a 1 for each simulator.
    QMap<QString, QString> up;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000) {
        const QJsonObject answer =
            QJsonDocument::fromJson(httpGet(apiPort, "/api/v1/query?query=vtr_server_up")).object();
        up.clear();
        for (const QJsonValue& result :
             answer.value(QStringLiteral("data")).toObject().value(QStringLiteral("result")).toArray()) {
            const QJsonObject r = result.toObject();
            up.insert(r.value(QStringLiteral("metric")).toObject().value(QStringLiteral("server")).toString(),
                      r.value(QStringLiteral("value")).toArray().at(1).toString());
        }
        if (up.value(QStringLiteral("First")) == QLatin1String("1") &&
            up.value(QStringLiteral("Second")) == QLatin1String("1"))
            break;
        QTest::qWait(500);
    }
    const QByteArray scraperLog = scraper.readAll();
    scraper.terminate();
    QVERIFY(scraper.waitForFinished(15000));
    QCOMPARE(up.value(QStringLiteral("First")), QStringLiteral("1"));
    QVERIFY2(up.value(QStringLiteral("Second")) == QLatin1String("1"), scraperLog.right(2000).constData());
    QCOMPARE(up.size(), 2);
}

int main(int argc, char* argv[])
{
    // Settings of their own for this test and the monitor it starts.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    TstHeadless test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_headless.moc"
