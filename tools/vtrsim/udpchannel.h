#pragma once

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QUdpSocket>

#include <cstdint>

class ByteBufRead;
class ConsoleLink;
class IVTRNetMessage;

// The UDP side channel shared by all consoles. A datagram opens with the udpKey of one login; datagrams with
// no known key, or too short to be a message, are dropped without a word.
class UdpChannel : public QObject
{
    Q_OBJECT

public:
    explicit UdpChannel(QObject* parent = nullptr);

    // Binds 127.0.0.1, on preferredPort when that is free, else on any port.
    bool open(quint16 preferredPort, QString* error);
    quint16 port() const { return m_socket.localPort(); }

    // A fresh random key, nonzero and used by no other login.
    uint32_t newKey() const;
    void registerKey(uint32_t key, ConsoleLink* link);
    void unregisterKey(uint32_t key);

    void sendTo(uint32_t key, const IVTRNetMessage& msg, const QHostAddress& address, quint16 port);

private:
    void readPending();

    QUdpSocket m_socket;
    QHash<uint32_t, ConsoleLink*> m_links;
};
