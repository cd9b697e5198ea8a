/*
 * Accepts TLS connections and lets the test wait for, read and write single steps of the exchange.
 * Completed handshakes set m_client, and the bytes that client sends gather in m_received. The
 * waits spin the event loop, which is what lets connections, handshakes and data make progress
 * while the test function blocks. The UDP side is separate: a datagram has to be received before
 * one can be sent back.
 */
#include "tlstestserver.h"

#include "selfsignedcertificate.h"

#include <QNetworkDatagram>
#include <QtEndian>
#include <QtTest>

TlsTestServer::TlsTestServer(QObject* parent) : QTcpServer(parent) {}

TlsTestServer::~TlsTestServer()
{
    close();
    m_udp.close();
}

bool TlsTestServer::renewCertificate(QString* error)
{
    QByteArray certPem;
    QByteArray keyPem;
    if (!SelfSignedCertificate::generate(&certPem, &keyPem, error))
        return false;
    m_certificate = QSslCertificate(certPem, QSsl::Pem);
    m_key = QSslKey(keyPem, QSsl::Ec, QSsl::Pem);
    m_fingerprint = SelfSignedCertificate::fingerprint(certPem);
    if (m_certificate.isNull() || m_key.isNull()) {
        *error = QStringLiteral("generated certificate or key does not load");
        return false;
    }
    return true;
}

bool TlsTestServer::start(QString* error)
{
    if (!renewCertificate(error))
        return false;
    if (!listen(QHostAddress::LocalHost, 0)) {
        *error = errorString();
        return false;
    }
    if (!m_udp.bind(QHostAddress(QHostAddress::LocalHost), 0)) {
        *error = m_udp.errorString();
        return false;
    }
    return true;
}

void TlsTestServer::incomingConnection(qintptr handle)
{
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
        delete socket;
        return;
    }
    // The certificate is fixed per socket here, so a later renewCertificate() leaves connections
    // already accepted as they are.
    socket->setLocalCertificate(m_certificate);
    socket->setPrivateKey(m_key);
    // The newest completed handshake takes over as the client and starts with an empty buffer; a
    // failed handshake never gets this far.
    connect(socket, &QSslSocket::encrypted, this, [this, socket] {
        m_client = socket;
        m_received.clear();
    });
    connect(socket, &QSslSocket::readyRead, this, [this, socket] {
        const QByteArray bytes = socket->readAll();
        // Bytes from a connection that is no longer the current client are read and dropped, so
        // they cannot mix with the new client's.
        if (socket == m_client)
            m_received += bytes;
    });
    // Deleting the socket also nulls the QPointer m_client, so client() does not dangle after a
    // disconnect.
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    socket->startServerEncryption();
}

bool TlsTestServer::waitForClient(int timeoutMs)
{
    return QTest::qWaitFor([this] { return !m_client.isNull(); }, timeoutMs);
}

void TlsTestServer::forgetClient()
{
    // The old connection stays open; only the test's hold on it ends.
    m_client = nullptr;
    m_received.clear();
}

bool TlsTestServer::waitForReceived(int bytes, int timeoutMs)
{
    return QTest::qWaitFor([this, bytes] { return m_received.size() >= bytes; }, timeoutMs);
}

void TlsTestServer::send(const QByteArray& bytes)
{
    if (!m_client)
        return;
    m_client->write(bytes);
    m_client->flush();
}

// The prefix is the payload's size in two big-endian bytes, not counting itself: 10 bytes of
// payload go out as 00 0A plus the payload, 12 in all. The payload must not exceed 65535 bytes.
QByteArray TlsTestServer::frame(const QByteArray& payload)
{
    QByteArray out(2, Qt::Uninitialized);
    qToBigEndian<quint16>(quint16(payload.size()), out.data());
    return out + payload;
}

QByteArray TlsTestServer::loginReply(bool success, quint32 udpPort, quint32 udpKey)
{
    // 1 + 1 + 4 + 4 bytes: the character '0', a flag byte of 1 or 0, then the port at offset 2 and
    // the key at offset 6, both big-endian.
    QByteArray payload(10, Qt::Uninitialized);
    payload[0] = '0';
    payload[1] = success ? 1 : 0;
    qToBigEndian<quint32>(udpPort, payload.data() + 2);
    qToBigEndian<quint32>(udpKey, payload.data() + 6);
    return payload;
}

void TlsTestServer::sendLoginReply(bool success, quint32 udpPort, quint32 udpKey)
{
    sendFrame(loginReply(success, udpPort, udpKey));
}

QByteArray TlsTestServer::waitForDatagram(int timeoutMs)
{
    // An empty result means a timeout or an empty datagram; on a timeout the remembered sender
    // stays unchanged.
    if (!QTest::qWaitFor([this] { return m_udp.hasPendingDatagrams(); }, timeoutMs))
        return QByteArray();
    const QNetworkDatagram datagram = m_udp.receiveDatagram();
    m_clientUdpAddress = datagram.senderAddress();
    m_clientUdpPort = quint16(datagram.senderPort());
    return datagram.data();
}

void TlsTestServer::sendDatagram(const QByteArray& bytes)
{
    m_udp.writeDatagram(bytes, m_clientUdpAddress, m_clientUdpPort);
}
