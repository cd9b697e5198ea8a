#pragma once

#include "framing.h"

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QUdpSocket>

#include <cstdint>
#include <vector>

class IDatagramReceiver;

// One UDP socket for the side channels of many connections, so a program that watches a thousand servers
// has the kernel poll one socket instead of a thousand. The socket is not connected to any peer, so anyone
// may send to it: a datagram reaches a receiver only when its source address, source port and key are
// exactly those of a route, and everything else is dropped without a word.
class SharedDatagramSocket : public QObject
{
    Q_OBJECT

public:
    // The most datagrams taken in one turn of the event loop.
    static constexpr int kDatagramsPerTurn = 1024;

    explicit SharedDatagramSocket(QObject* parent = nullptr);
    ~SharedDatagramSocket() override;

    // Binds to a free port of every local address, at the first route if not before. False when no port
    // could be had.
    bool open();
    quint16 localPort() const { return m_socket.localPort(); }

    // Datagrams from address:port that carry `key` go to `receiver` (not owned), which had no route or
    // loses its old one (a new login brings a new key).
    void setRoute(IDatagramReceiver* receiver, const QHostAddress& address, quint16 port, uint32_t key);
    void removeRoute(IDatagramReceiver* receiver);
    int routeCount() const { return int(m_routes.size()); }

    // One datagram to address:port; false when it could not be handed to the system.
    bool send(const QHostAddress& address, quint16 port, const uint8_t* data, int size);

    // Waits up to `milliseconds` for datagrams and takes those that come, with the time they came; they are
    // handed to their receivers at the event loop's next turn. For a loop held back to batch its work: a ping
    // answer is then timed when it came, not when the loop got to it.
    void collectFor(int milliseconds);

    // Datagrams that matched no route, since the start.
    quint64 droppedCount() const { return m_dropped; }

private:
    struct RouteKey
    {
        QByteArray address; // 16 bytes: IPv4 addresses in their IPv6-mapped form, so both spellings meet
        quint16 port = 0;
        uint32_t key = 0;
        bool operator==(const RouteKey& other) const
        {
            return port == other.port && key == other.key && address == other.address;
        }
    };
    friend uint qHash(const RouteKey& route, uint seed)
    {
        return qHash(route.address, seed) ^ (uint(route.port) * 2654435761u) ^ route.key;
    }
    static RouteKey keyOf(const QHostAddress& address, quint16 port, uint32_t key);

    struct Collected
    {
        uint8_t data[kMaxFrameSize];
        int size = 0;
        QHostAddress from;
        quint16 fromPort = 0;
        qint64 arrivedNs = 0; // on m_clock
    };
    void readPending();
    // One datagram taken off the socket; false when none could be.
    bool readOne(Collected& into);
    void route(const Collected& datagram, qint64 waitedNs);
    void handOutCollected();

    QUdpSocket m_socket;
    QElapsedTimer m_clock;
    std::vector<Collected> m_collected;
    int m_collectedCount = 0;
    bool m_collecting = false;
    bool m_handOutPosted = false;
    QHash<RouteKey, IDatagramReceiver*> m_routes;
    QHash<IDatagramReceiver*, RouteKey> m_routeOf;
    quint64 m_dropped = 0;
};
