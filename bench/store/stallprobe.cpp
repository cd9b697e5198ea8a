/*
 * Measures how long a thread's event loop is held up while it feeds a store whose database replies
 * slowly. A frequent timer acts as the heartbeat: the extra gap between two beats is a stall, and
 * each store call is also timed on its own. The same loop runs first without a store, then against
 * a throwaway database reached through a proxy on a second thread. After the writers stop, the
 * loop keeps running until the commits catch up with the calls. The proxy must be listening before
 * the store is built and must outlive it.
 */
#include "stallprobe.h"

#include "playerstore.h"
#include "storebackend.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kServers = 20;
constexpr int kPlayersPerServer = 32;
constexpr int kDelayMs = 200;
constexpr int kTickMs = 5;
// The low 32 bits are zero, so OR-ing in a small number is the same as adding it.
constexpr quint64 kBase = 0x0110000100000000ULL;

// Forwards TCP to the real server; what the server sends comes back kDelayMs late. Runs on its own thread.
class DelayProxy : public QObject
{
public:
    DelayProxy(quint16 upstream) : m_upstream(upstream) {}
    quint16 listen()
    {
        // Created here rather than in the constructor so that the server belongs to the thread
        // that runs listen(), as the sockets it hands out do.
        m_server = new QTcpServer(this);
        connect(m_server, &QTcpServer::newConnection, this, &DelayProxy::accept);
        // Port 0 lets the system choose a free port, which the caller gets back.
        m_server->listen(QHostAddress::LocalHost, 0);
        return m_server->serverPort();
    }

private:
    void accept()
    {
        while (QTcpSocket* client = m_server->nextPendingConnection()) {
            // As a child of the client socket, the upstream socket is deleted along with it.
            auto* upstream = new QTcpSocket(client);
            upstream->connectToHost(QHostAddress::LocalHost, m_upstream);
            connect(client, &QTcpSocket::readyRead, upstream,
                    [client, upstream] { upstream->write(client->readAll()); });
            connect(upstream, &QTcpSocket::readyRead, client, [client, upstream] {
                const QByteArray data = upstream->readAll();
                // Each chunk waits on a timer of its own, so this adds latency without limiting
                // throughput: chunks read 10 ms apart also go out about 10 ms apart. With client
                // as the context, a pending chunk is dropped if the client is deleted first.
                QTimer::singleShot(kDelayMs, client, [client, data] { client->write(data); });
            });
            connect(upstream, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
            connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        }
    }

    quint16 m_upstream;
    QTcpServer* m_server = nullptr;
};

struct Figures
{
    qint64 longestStallMs = 0;
    qint64 longestCallMs = 0;
    long calls = 0;
};

// Runs the event loop for `seconds` with a kTickMs timer, and the servers' writes when a store is given.
Figures drive(PlayerStore* store, int seconds)
{
    Figures f;
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        // The time beyond the expected interval: beats at 100 and 135 ms give 35 - 5 = 30 ms. The
        // store calls run on this same thread, so a slow one delays the next beat and shows up
        // here.
        f.longestStallMs = std::max(f.longestStallMs, now - last - kTickMs);
        last = now;
    });
    tick.start(kTickMs);
    // Times one call in whole milliseconds and counts it; the count later tells the drain how many
    // writes to wait for.
    const auto timed = [&](auto call) {
        QElapsedTimer t;
        t.start();
        call();
        f.longestCallMs = std::max(f.longestCallMs, t.elapsed());
        ++f.calls;
    };
    int round = 0;
    QTimer servers;
    QObject::connect(&servers, &QTimer::timeout, [&] {
        // Without a store the timer still fires, so both runs carry the same timers and differ
        // just in the writes.
        if (!store)
            return;
        for (int s = 0; s < kServers; ++s) {
            const QString server = QStringLiteral("10.0.0.%1:27015").arg(s + 1);
            // Round 0: everyone joins at once (a map change, a restart); then chat, and now and then a
            // player leaves and another joins.
            if (round == 0) {
                for (int p = 0; p < kPlayersPerServer; ++p) {
                    SeenPlayer seen;
                    // Servers are 1000 ids apart and have 32 players each, so ids don't overlap:
                    // server 3 has 3001 to 3032. Round 0 makes 640 joins and 20 chat calls in one
                    // timer callback, the heaviest burst of the run.
                    seen.steamId = kBase | quint64(s * 1000 + p + 1);
                    seen.name = QStringLiteral("Player %1-%2").arg(s).arg(p);
                    seen.address = QStringLiteral("203.0.113.%1").arg(p + 1);
                    seen.server = server;
                    timed([&] { store->recordJoin(seen); });
                }
            }
            ChatRecord line;
            line.steamId = kBase | quint64(s * 1000 + round % kPlayersPerServer + 1);
            line.name = QStringLiteral("Player");
            line.server = server;
            line.text = QStringLiteral("chat line %1 of server %2").arg(round).arg(s);
            timed([&] { store->recordChat(line); });
            // Every 20th round, about two seconds apart: round 19 picks player 1, round 39 player
            // 2. The same id leaves and at once joins again under a new name.
            if (round % 20 == 19) {
                const quint64 id = kBase | quint64(s * 1000 + (round / 20) % kPlayersPerServer + 1);
                timed([&] { store->recordLeave(id, server); });
                SeenPlayer seen;
                seen.steamId = id;
                seen.name = QStringLiteral("Back again");
                seen.server = server;
                timed([&] { store->recordJoin(seen); });
            }
        }
        ++round;
    });
    servers.start(100);
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    return f;
}

} // namespace

// Returns 2 when the database can't be had, 1 when the longest stall with the store reaches 20 ms,
// and 0 below that. The run without a store is printed for comparison and doesn't affect the
// result.
int runStallProbe(int seconds)
{
    if (!StoreBackend::postgresAvailable()) {
        std::fprintf(stderr, "--stall needs a PostgreSQL server: VTR_TEST_PG_HOST/PORT/USER/PASSWORD/DB "
                             "(run it under the test services)\n");
        return 2;
    }
    // A fresh database for the run, made as the store tests make theirs (directly, not through the proxy)
    // and dropped again at the end.
    const StoreBackend fresh(QStringLiteral("postgresql"));
    if (!fresh.error().isEmpty()) {
        std::fprintf(stderr, "--stall: %s\n", qPrintable(fresh.error()));
        return 2;
    }
    QThread proxyThread;
    // Has no parent because moveToThread() refuses an object with one; it is deleted by hand at
    // the end.
    auto* proxy = new DelayProxy(quint16(fresh.config().port));
    proxy->moveToThread(&proxyThread);
    proxyThread.start();
    quint16 port = 0;
    // Runs listen() on the proxy's thread and waits for it, so port is set before it is read
    // below. The thread must already be started, or this would wait forever.
    QMetaObject::invokeMethod(
        proxy, [&] { port = proxy->listen(); }, Qt::BlockingQueuedConnection);

    const Figures bare = drive(nullptr, seconds);
    StoreConfig config = fresh.config();
    config.host = QStringLiteral("127.0.0.1");
    config.port = port;
    Figures withStore;
    long batches = 0, written = 0;
    int queuedAtEnd = 0;
    QElapsedTimer drain;
    {
        PlayerStore store(config);
        QObject::connect(&store, &PlayerStore::batchCommitted, [&](int n) {
            ++batches;
            written += n;
        });
        withStore = drive(&store, seconds);
        queuedAtEnd = store.queuedWrites();
        drain.start();
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // Stops once the committed writes add up to the calls made, or after two minutes, so
            // that a lost write can't hang the run.
            if (written >= withStore.calls || drain.elapsed() > 120000)
                loop.quit();
        });
        poll.start(50);
        loop.exec();
    }
    std::printf("GUI thread, %d servers writing into PostgreSQL answering %d ms late, %d s:\n", kServers,
                kDelayMs, seconds);
    std::printf("  longest stall with the store: %lld ms (longest store call %lld ms, %ld calls)\n",
                withStore.longestStallMs, withStore.longestCallMs, withStore.calls);
    std::printf("  longest stall, same loop without a store: %lld ms\n", bare.longestStallMs);
    std::printf(
        "  writes: %ld committed in %ld batches; %d were queued when the writers stopped, all in %.1f s "
        "later\n",
        written, batches, queuedAtEnd, drain.elapsed() / 1000.0);
    // The thread has to be finished before its object is deleted from here; the listening server
    // goes with the proxy as its child.
    proxyThread.quit();
    proxyThread.wait();
    delete proxy;
    return withStore.longestStallMs < 20 ? 0 : 1;
}
