#include "shareddatagramsocket.h"

#include "framing.h"
#include "idatagramreceiver.h"

#include <QThread>

namespace {

uint32_t keyAtFront(const uint8_t* data)
{
    return (uint32_t(data[0]) << 24) | (uint32_t(data[1]) << 16) | (uint32_t(data[2]) << 8) |
           uint32_t(data[3]);
}

} // namespace

SharedDatagramSocket::SharedDatagramSocket(QObject* parent) : QObject(parent)
{
    m_clock.start();
    connect(&m_socket, &QUdpSocket::readyRead, this, &SharedDatagramSocket::readPending);
}

SharedDatagramSocket::~SharedDatagramSocket() = default;

bool SharedDatagramSocket::open()
{
    if (m_socket.state() == QAbstractSocket::BoundState)
        return true;
    // Both address families where the machine has them; IPv4 alone where it has no IPv6.
    return m_socket.bind(QHostAddress(QHostAddress::Any), 0) ||
           m_socket.bind(QHostAddress(QHostAddress::AnyIPv4), 0);
}

SharedDatagramSocket::RouteKey SharedDatagramSocket::keyOf(const QHostAddress& address, quint16 port,
                                                           uint32_t key)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    const Q_IPV6ADDR v6 = isV4 ? QHostAddress(v4).toIPv6Address() : address.toIPv6Address();
    return RouteKey{QByteArray(reinterpret_cast<const char*>(v6.c), 16), port, key};
}

void SharedDatagramSocket::setRoute(IDatagramReceiver* receiver, const QHostAddress& address, quint16 port,
                                    uint32_t key)
{
    removeRoute(receiver);
    open();
    const RouteKey route = keyOf(address, port, key);
    // Two logins can never share a key on one channel; should a server hand one out twice, the newer
    // login owns it.
    if (IDatagramReceiver* earlier = m_routes.value(route, nullptr))
        m_routeOf.remove(earlier);
    m_routes.insert(route, receiver);
    m_routeOf.insert(receiver, route);
}

void SharedDatagramSocket::removeRoute(IDatagramReceiver* receiver)
{
    const auto it = m_routeOf.find(receiver);
    if (it == m_routeOf.end())
        return;
    m_routes.remove(it.value());
    m_routeOf.erase(it);
}

bool SharedDatagramSocket::send(const QHostAddress& address, quint16 port, const uint8_t* data, int size)
{
    return m_socket.writeDatagram(reinterpret_cast<const char*>(data), size, address, port) == size;
}

void SharedDatagramSocket::readPending()
{
    if (m_collecting) {
        // Only taken now; handed out at the next turn, after the wait.
        while (m_collectedCount < kDatagramsPerTurn && m_socket.hasPendingDatagrams()) {
            if (m_collectedCount == int(m_collected.size()))
                m_collected.emplace_back();
            if (readOne(m_collected[size_t(m_collectedCount)]))
                ++m_collectedCount;
        }
        if (m_collectedCount > 0 && !m_handOutPosted) {
            m_handOutPosted = true;
            QMetaObject::invokeMethod(this, &SharedDatagramSocket::handOutCollected, Qt::QueuedConnection);
        }
        return;
    }
    handOutCollected();
    // A turn takes a bounded share: datagrams that keep coming faster than they are handled (voice on many
    // servers, or anyone sending junk to the port) would otherwise keep the loop here for good. The rest
    // waits in the kernel; the socket reports it again at the next turn.
    Collected datagram;
    for (int taken = 0; taken < kDatagramsPerTurn && m_socket.hasPendingDatagrams(); ++taken) {
        if (readOne(datagram))
            route(datagram, 0);
    }
}

bool SharedDatagramSocket::readOne(Collected& into)
{
    const qint64 size =
        m_socket.readDatagram(reinterpret_cast<char*>(into.data), sizeof into.data, &into.from, &into.fromPort);
    into.arrivedNs = m_clock.nsecsElapsed();
    if (size < kMinDatagramSize) {
        ++m_dropped;
        return false;
    }
    into.size = int(size);
    return true;
}

void SharedDatagramSocket::route(const Collected& datagram, qint64 waitedNs)
{
    // Looked up afresh for each datagram: a receiver may drop its route (or log in again) while handling one.
    IDatagramReceiver* receiver =
        m_routes.value(keyOf(datagram.from, datagram.fromPort, keyAtFront(datagram.data)), nullptr);
    if (!receiver) {
        ++m_dropped;
        return;
    }
    receiver->datagramArrived(datagram.data, datagram.size, waitedNs);
}

void SharedDatagramSocket::handOutCollected()
{
    m_handOutPosted = false;
    if (m_collectedCount == 0)
        return;
    // Taken out first: a receiver's handler may run a nested loop that collects again.
    std::vector<Collected> batch;
    batch.swap(m_collected);
    const int count = m_collectedCount;
    m_collectedCount = 0;
    for (int i = 0; i < count; ++i) {
        const Collected& datagram = batch[size_t(i)];
        route(datagram, m_clock.nsecsElapsed() - datagram.arrivedNs);
    }
    if (m_collected.empty())
        m_collected.swap(batch); // keeps its room for the next wait
}

void SharedDatagramSocket::collectFor(int milliseconds)
{
    QElapsedTimer waited;
    waited.start();
    m_collecting = true;
    // waitForReadyRead reports what comes through readPending, which only takes it while collecting.
    for (qint64 left = milliseconds; left > 0 && m_collectedCount < kDatagramsPerTurn;
         left = milliseconds - waited.elapsed()) {
        if (m_socket.state() != QAbstractSocket::BoundState || !m_socket.waitForReadyRead(int(left)))
            break;
    }
    m_collecting = false;
    const qint64 left = milliseconds - waited.elapsed();
    if (left > 0 && m_socket.state() != QAbstractSocket::BoundState)
        QThread::msleep(quint64(left));
}
