#include "guardedfetch.h"
#include "localhttpserver.h"

#include <QElapsedTimer>
#include <QtTest>

#include <memory>
#include <vector>

// The guarded fetch against a web server of the test on 127.0.0.1.
class TestGuardedFetch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void allowedAddresses_data();
    void allowedAddresses();
    void answers_data();
    void answers();
    void redirects_data();
    void redirects();
    void slowAnswerEndsAtTheDeadline();
    void fewAtOnceTheRestWait();
    void goneContextOrCancelHearsNothing();

private:
    QUrl url(const QString& path) const { return QUrl(m_http->baseUrl() + path); }
    // Runs one fetch to its end (bounded).
    GuardedFetch::Result fetch(const QUrl& u, GuardedFetch::Limits limits = {});

    std::unique_ptr<LocalHttpServer> m_http;
};

void TestGuardedFetch::init()
{
    m_http = std::make_unique<LocalHttpServer>();
    QVERIFY(m_http->start());
}

GuardedFetch::Result TestGuardedFetch::fetch(const QUrl& u, GuardedFetch::Limits limits)
{
    GuardedFetch fetcher;
    GuardedFetch::Result result;
    bool done = false;
    const quint64 id = fetcher.get(u, limits, nullptr, [&](const GuardedFetch::Result& r) {
        result = r;
        done = true;
    });
    if (id == 0) {
        result.error = QStringLiteral("refused");
        return result;
    }
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 10000)
        QTest::qWait(5);
    if (!done)
        result.error = QStringLiteral("never ended");
    return result;
}

void TestGuardedFetch::allowedAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("https") << "https://example.org/x" << true;
    QTest::newRow("http to the test host") << "http://127.0.0.1:8080/x" << true;
    QTest::newRow("http elsewhere") << "http://example.org/x" << false;
    QTest::newRow("http to localhost by name") << "http://localhost/x" << false;
    QTest::newRow("ftp") << "ftp://example.org/x" << false;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("no host") << "https:///x" << false;
    QTest::newRow("user info") << "https://me:secret@example.org/" << false;
}

void TestGuardedFetch::allowedAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, allowed);
    QCOMPARE(GuardedFetch::isAllowed(QUrl(address)), allowed);
    GuardedFetch fetcher;
    bool called = false;
    const quint64 id =
        fetcher.get(QUrl(address), {}, nullptr, [&](const GuardedFetch::Result&) { called = true; });
    QCOMPARE(id != 0, allowed);
    fetcher.cancel(id);
    QCoreApplication::processEvents();
    QVERIFY(!called);
}

void TestGuardedFetch::answers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("announce");
    QTest::addColumn<bool>("ok");
    QTest::newRow("within the limit") << 200 << 1000 << true << true;
    QTest::newRow("exactly the limit") << 200 << 4096 << true << true;
    QTest::newRow("announced over the limit") << 200 << 4097 << true << false;
    QTest::newRow("unannounced over the limit") << 200 << 100000 << false << false;
    QTest::newRow("not found") << 404 << 10 << true << false;
    QTest::newRow("server error") << 500 << 10 << true << false;
}

void TestGuardedFetch::answers()
{
    QFETCH(int, status);
    QFETCH(int, size);
    QFETCH(bool, announce);
    QFETCH(bool, ok);
    LocalHttpServer::Answer a;
    a.status = status;
    a.body = QByteArray(size, 'x');
    a.announceLength = announce;
    m_http->routes.insert(QStringLiteral("/page"), a);

    const GuardedFetch::Result r = fetch(url(QStringLiteral("/page")), {4096, 5000});
    QVERIFY2(r.error != QLatin1String("never ended"), "the fetch never ended");
    QCOMPARE(r.ok, ok);
    QCOMPARE(r.body, ok ? a.body : QByteArray());
    QCOMPARE(r.error.isEmpty(), ok);
}

void TestGuardedFetch::redirects_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("followed");
    QTest::newRow("to another allowed page") << "/target" << true;
    QTest::newRow("to plain http elsewhere") << "http://example.org/target" << false;
    QTest::newRow("to a file") << "file:///etc/passwd" << false;
}

void TestGuardedFetch::redirects()
{
    QFETCH(QString, location);
    QFETCH(bool, followed);
    LocalHttpServer::Answer moved;
    moved.status = 302;
    moved.headers.append({"Location", location.toLatin1()});
    m_http->routes.insert(QStringLiteral("/moved"), moved);
    LocalHttpServer::Answer target;
    target.body = "arrived";
    m_http->routes.insert(QStringLiteral("/target"), target);

    const GuardedFetch::Result r = fetch(url(QStringLiteral("/moved")));
    QCOMPARE(r.ok, followed);
    QCOMPARE(r.body, followed ? QByteArray("arrived") : QByteArray());
    QCOMPARE(m_http->requestsFor(QStringLiteral("/target")), followed ? 1 : 0);
}

void TestGuardedFetch::slowAnswerEndsAtTheDeadline()
{
    // One byte every 50 ms keeps the transfer alive, so only a deadline for the whole answer ends it.
    LocalHttpServer::Answer slow;
    slow.body = QByteArray(1000, 'x');
    slow.dribbleMs = 50;
    m_http->routes.insert(QStringLiteral("/slow"), slow);
    LocalHttpServer::Answer silent;
    silent.answers = false;
    m_http->routes.insert(QStringLiteral("/silent"), silent);

    for (const char* path : {"/slow", "/silent"}) {
        QElapsedTimer clock;
        clock.start();
        const GuardedFetch::Result r = fetch(url(QLatin1String(path)), {1 << 20, 400});
        QVERIFY2(!r.ok, path);
        QVERIFY2(r.error != QLatin1String("never ended"), path);
        QVERIFY2(clock.elapsed() < 3000, path);
    }
}

void TestGuardedFetch::fewAtOnceTheRestWait()
{
    LocalHttpServer::Answer silent;
    silent.answers = false;
    m_http->routes.insert(QStringLiteral("/silent"), silent);
    GuardedFetch fetcher(2);
    std::vector<quint64> ids;
    int finished = 0;
    for (int i = 0; i < 5; ++i)
        ids.push_back(fetcher.get(url(QStringLiteral("/silent")), {1024, 60000}, nullptr,
                                  [&](const GuardedFetch::Result&) { ++finished; }));
    QTRY_COMPARE_WITH_TIMEOUT(m_http->requestLines.size(), 2, 5000);
    QTest::qWait(100);
    QCOMPARE(m_http->requestLines.size(), 2);
    QCOMPARE(fetcher.runningCount(), 2);
    QCOMPARE(fetcher.waitingCount(), 3);

    // A place that frees up goes to the next one in line.
    fetcher.cancel(ids[0]);
    QTRY_COMPARE_WITH_TIMEOUT(m_http->requestLines.size(), 3, 5000);
    QCOMPARE(fetcher.waitingCount(), 2);
    QCOMPARE(finished, 0);
}

void TestGuardedFetch::goneContextOrCancelHearsNothing()
{
    m_http->body = "page";
    int heard = 0;
    {
        GuardedFetch fetcher;
        auto context = std::make_unique<QObject>();
        fetcher.get(url(QStringLiteral("/a")), {}, context.get(),
                    [&](const GuardedFetch::Result&) { ++heard; });
        const quint64 cancelled = fetcher.get(url(QStringLiteral("/b")), {}, nullptr,
                                              [&](const GuardedFetch::Result&) { ++heard; });
        context.reset();
        fetcher.cancel(cancelled);
        fetcher.get(url(QStringLiteral("/c")), {}, nullptr, [&](const GuardedFetch::Result& r) {
            QVERIFY(r.ok);
            heard += 10;
        });
        QTRY_COMPARE_WITH_TIMEOUT(heard, 10, 5000);
        // A fetch still out when the fetcher goes is aborted without a word.
        fetcher.get(url(QStringLiteral("/d")), {}, nullptr, [&](const GuardedFetch::Result&) { ++heard; });
    }
    QTest::qWait(100);
    QCOMPARE(heard, 10);
}

QTEST_MAIN(TestGuardedFetch)
#include "tst_guardedfetch.moc"
