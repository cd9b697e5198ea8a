#include "bytebuf.h"
#include "framing.h"
#include "idatagramreceiver.h"
#include "shareddatagramsocket.h"
#include "slowbuild.h"
#include "turnwatch.h"

#include <QUdpSocket>
#include <QtTest>

#include <arpa/inet.h>
#include <atomic>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

// One socket carries every server's side channel; a datagram reaches a server only when it comes from that
// server's address and port and carries that login's key.
namespace {

struct Receiver : IDatagramReceiver
{
    QList<uint32_t> keys;  // of the datagrams that arrived
    QList<qint64> waitedNs; // how long each waited before it was handed over
    void datagramArrived(const uint8_t* data, int size, qint64 waited) override
    {
        QVERIFY(size >= kMinDatagramSize);
        waitedNs << waited;
        keys << ((uint32_t(data[0]) << 24) | (uint32_t(data[1]) << 16) | (uint32_t(data[2]) << 8) | data[3]);
    }
};

// A server's side channel on 127.0.0.1: its own port, from which it sends.
struct FakeServer
{
    QUdpSocket socket;
    FakeServer() { QVERIFY(socket.bind(QHostAddress(QHostAddress::LocalHost), 0)); }
    quint16 port() const { return socket.localPort(); }
    void sendTo(quint16 port, uint32_t key, uint8_t type = 'r')
    {
        uint8_t body[1];
        ByteBufWrite payload(body, sizeof body);
        payload.writeU8(type);
        uint8_t datagram[64];
        ByteBufWrite out(datagram, sizeof datagram);
        writeDatagram(out, key, payload);
        socket.writeDatagram(reinterpret_cast<const char*>(datagram), out.pos, QHostAddress::LocalHost, port);
    }
};

} // namespace

class TstSharedDatagramSocket : public QObject
{
    Q_OBJECT

private slots:
    void routesBySourceAndKey();
    void sendsFromTheOneSocket();
    void floodIsTakenInTurns();
    void collectedWhileWaitingAndHandedOutAfter();
};

void TstSharedDatagramSocket::routesBySourceAndKey()
{
    SharedDatagramSocket shared;
    QVERIFY(shared.open());
    FakeServer one, two, spoofer;
    Receiver a, b;
    // Two servers on one address, told apart by their ports (and keys).
    shared.setRoute(&a, QHostAddress(QStringLiteral("127.0.0.1")), one.port(), 0x1111);
    shared.setRoute(&b, QHostAddress(QStringLiteral("::ffff:127.0.0.1")), two.port(), 0x2222);
    QCOMPARE(shared.routeCount(), 2);

    one.sendTo(shared.localPort(), 0x1111);
    two.sendTo(shared.localPort(), 0x2222);
    two.sendTo(shared.localPort(), 0x1111);     // right key, wrong server
    spoofer.sendTo(shared.localPort(), 0x1111); // right key from a port no server uses
    QTRY_COMPARE(a.keys.size() + b.keys.size() + int(shared.droppedCount()), 4);
    QCOMPARE(a.keys, QList<uint32_t>{0x1111});
    QCOMPARE(b.keys, QList<uint32_t>{0x2222});
    QCOMPARE(shared.droppedCount(), quint64(2));

    // A new login brings a new key: datagrams with the old one are stale and go nowhere.
    shared.setRoute(&a, QHostAddress::LocalHost, one.port(), 0x3333);
    one.sendTo(shared.localPort(), 0x1111);
    one.sendTo(shared.localPort(), 0x3333);
    QTRY_COMPARE(shared.droppedCount(), quint64(3));
    QTRY_COMPARE(a.keys, (QList<uint32_t>{0x1111, 0x3333}));

    // The session ended: nothing reaches it any more, and a datagram too short to carry a key is dropped.
    shared.removeRoute(&a);
    one.sendTo(shared.localPort(), 0x3333);
    const char tiny[3] = {0, 0, 0};
    one.socket.writeDatagram(tiny, sizeof tiny, QHostAddress::LocalHost, shared.localPort());
    QTRY_COMPARE(shared.droppedCount(), quint64(5));
    QCOMPARE(a.keys.size(), 2);
}

void TstSharedDatagramSocket::sendsFromTheOneSocket()
{
    SharedDatagramSocket shared;
    QVERIFY(shared.open());
    FakeServer one;
    const uint8_t bytes[7] = {0, 0, 0, 1, 0, 1, 'P'};
    QVERIFY(shared.send(QHostAddress::LocalHost, one.port(), bytes, sizeof bytes));
    QTRY_VERIFY(one.socket.hasPendingDatagrams());
    QHostAddress from;
    quint16 fromPort = 0;
    char got[16];
    QCOMPARE(one.socket.readDatagram(got, sizeof got, &from, &fromPort), qint64(7));
    QCOMPARE(fromPort, shared.localPort());
}

// A loop held back to batch its work waits on the socket: what comes meanwhile is taken with its arrival
// time and handed over at the next turn, so a ping answer is timed from when it came.
void TstSharedDatagramSocket::collectedWhileWaitingAndHandedOutAfter()
{
    SharedDatagramSocket shared;
    QVERIFY(shared.open());
    FakeServer one;
    Receiver a;
    shared.setRoute(&a, QHostAddress::LocalHost, one.port(), 0x1111);
    one.sendTo(shared.localPort(), 0x1111);

    constexpr int kWaitMs = 300;
    QElapsedTimer waited;
    waited.start();
    shared.collectFor(kWaitMs);
    QVERIFY(waited.elapsed() >= kWaitMs - 1); // the whole wait, not cut short by what came
    QVERIFY(a.keys.isEmpty());                // nothing handled inside the wait
    QTRY_COMPARE(a.keys, QList<uint32_t>{0x1111});
    // Came before the wait began: it waited at least as long as the wait.
    QVERIFY2(a.waitedNs.first() >= qint64(kWaitMs - 1) * 1000000, qPrintable(QString::number(a.waitedNs.first())));

    // Handled as it comes, without a wait, it did not wait.
    one.sendTo(shared.localPort(), 0x1111);
    QTRY_COMPARE(a.keys.size(), 2);
    QCOMPARE(a.waitedNs.last(), qint64(0));
}

void TstSharedDatagramSocket::floodIsTakenInTurns()
{
    SharedDatagramSocket shared;
    QVERIFY(shared.open());
    // A server of its own thread that sends without pause to a receiver that takes its time with each
    // datagram, as voice decoding does: more arrive while the ones before are handled.
    const int sender = ::socket(AF_INET, SOCK_DGRAM, 0);
    QVERIFY(sender >= 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof at;
    QVERIFY(::bind(sender, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0);
    QVERIFY(::getsockname(sender, reinterpret_cast<sockaddr*>(&at), &length) == 0);
    sockaddr_in to = at;
    to.sin_port = htons(shared.localPort());
    quint64 handled = 0;
    struct Slow : IDatagramReceiver
    {
        quint64* handled;
        void datagramArrived(const uint8_t*, int, qint64) override
        {
            QElapsedTimer spin;
            spin.start();
            while (spin.nsecsElapsed() < 20000) {
            }
            ++*handled;
        }
    } slow;
    slow.handled = &handled;
    shared.setRoute(&slow, QHostAddress::LocalHost, ntohs(at.sin_port), 9);
    std::atomic<bool> flooding{true};
    std::thread flood([&] {
        const uint8_t datagram[8] = {0, 0, 0, 9, 0, 1, 'v', 0};
        // On its own for a while at most, so that a loop which never lets go fails instead of hanging.
        const QDeadlineTimer stop(5000 * kSlowBuildFactor);
        while (flooding && !stop.hasExpired())
            ::sendto(sender, datagram, sizeof datagram, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    });

    // Each turn of the event loop takes a bounded share of the flood.
    const TurnWatch watch([&] { return qint64(handled); });
    const bool served =
        QTest::qWaitFor([&] { return watch.turns() > 20 && handled > 5000; }, 5000 * kSlowBuildFactor);
    flooding = false;
    flood.join();
    ::close(sender);
    QVERIFY2(served, qPrintable(QStringLiteral("%1 turns, %2 datagrams").arg(watch.turns()).arg(handled)));
    QVERIFY2(watch.largestTurn() <= SharedDatagramSocket::kDatagramsPerTurn,
             qPrintable(QString::number(watch.largestTurn())));
}

QTEST_GUILESS_MAIN(TstSharedDatagramSocket)
#include "tst_shareddatagramsocket.moc"
