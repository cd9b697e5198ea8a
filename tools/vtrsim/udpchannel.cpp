/*
 * Shares one UDP socket among the console logins and tells them apart by key. A key from newKey is
 * tied to a link by registerKey; from then on, datagrams opening with it are decoded and handed to
 * that link. The table holds bare pointers, so a key must be unregistered before its link is
 * destroyed.
 */
#include "udpchannel.h"

#include "consolelink.h"
#include "frameencoder.h"
#include "framing.h"

#include <QCoreApplication>
#include <QNetworkDatagram>
#include <QRandomGenerator>

UdpChannel::UdpChannel(QObject* parent) : QObject(parent)
{
    connect(&m_socket, &QUdpSocket::readyRead, this, &UdpChannel::readPending);
}

bool UdpChannel::open(quint16 preferredPort, QString* error)
{
    if (preferredPort != 0 && m_socket.bind(QHostAddress(QHostAddress::LocalHost), preferredPort))
        return true;
    if (m_socket.bind(QHostAddress(QHostAddress::LocalHost), 0))
        return true;
    *error = QCoreApplication::translate("UdpChannel", "Cannot open the UDP side channel: %1")
                 .arg(m_socket.errorString());
    return false;
}

// The key is not reserved: until registerKey is called, a further call could return the same one.
uint32_t UdpChannel::newKey() const
{
    for (;;) {
        const uint32_t key = QRandomGenerator::system()->generate();
        if (key != 0 && !m_links.contains(key))
            return key;
    }
}

void UdpChannel::registerKey(uint32_t key, ConsoleLink* link)
{
    m_links.insert(key, link);
}

void UdpChannel::unregisterKey(uint32_t key)
{
    m_links.remove(key);
}

void UdpChannel::sendTo(uint32_t key, const IVTRNetMessage& msg, const QHostAddress& address, quint16 port)
{
    const QByteArray bytes = FrameEncoder::datagram(msg, key);
    if (!bytes.isEmpty())
        m_socket.writeDatagram(bytes, address, port);
}

void UdpChannel::readPending()
{
    // One readyRead can stand for several datagrams, so the queue is emptied each time.
    while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket.receiveDatagram(kMaxFrameSize);
        const QByteArray bytes = datagram.data();
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
        if (bytes.size() < kMinDatagramSize)
            continue;
        // The key is big-endian: bytes 01 02 03 04 make 0x01020304.
        const uint32_t key = (uint32_t(data[0]) << 24) | (uint32_t(data[1]) << 16) |
                             (uint32_t(data[2]) << 8) | uint32_t(data[3]);
        ConsoleLink* link = m_links.value(key);
        int type = 0;
        ByteBufRead reader(nullptr, 0);
        // An unknown key yields a null link, which is tested first, so openDatagram runs only for
        // registered keys.
        if (!link || !openDatagram(data, bytes.size(), key, &type, &reader))
            continue;
        link->handleDatagram(type, reader, datagram.senderAddress(), quint16(datagram.senderPort()));
    }
}
