#include "shareddatagramsocket.h"

#include "framing.h"
#include "idatagramreceiver.h"

namespace {

uint32_t keyAtFront(const uint8_t* data)
{
    return (uint32_t(data[0]) << 24) | (uint32_t(data[1]) << 16) | (uint32_t(data[2]) << 8) |
           uint32_t(data[3]);
}

} // namespace

SharedDatagramSocket::SharedDatagramSocket(QObject* parent) : QObject(parent)
{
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
    // Looked up afresh for each datagram: a receiver may drop its route (or log in again) while handling one.
    // A turn takes a bounded share: datagrams that keep coming faster than they are handled (voice on many
    // servers, or anyone sending junk to the port) would otherwise keep the loop here for good. The rest
    // waits in the kernel; the socket reports it again at the next turn.
    for (int taken = 0; taken < kDatagramsPerTurn && m_socket.hasPendingDatagrams(); ++taken) {
        uint8_t datagram[kMaxFrameSize];
        QHostAddress from;
        quint16 fromPort = 0;
        const qint64 size =
            m_socket.readDatagram(reinterpret_cast<char*>(datagram), sizeof datagram, &from, &fromPort);
        if (size < kMinDatagramSize) {
            ++m_dropped;
            continue;
        }
        IDatagramReceiver* receiver = m_routes.value(keyOf(from, fromPort, keyAtFront(datagram)), nullptr);
        if (!receiver) {
            ++m_dropped;
            continue;
        }
        receiver->datagramArrived(datagram, int(size));
    }
}
