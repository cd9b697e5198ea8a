#pragma once

#include <QByteArray>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QUdpSocket>

// A TLS peer the test drives by hand: it listens on 127.0.0.1 with a freshly generated self-signed
// certificate, keeps everything the client sends and writes exactly the bytes the test gives it, in the
// pieces the test chooses. A UDP socket on 127.0.0.1 stands in for the side channel.
class TlsTestServer : public QTcpServer
{
    Q_OBJECT

public:
    explicit TlsTestServer(QObject* parent = nullptr);
    ~TlsTestServer() override;

    // Makes a certificate and starts listening on a free port. False with *error set on failure.
    bool start(QString* error);
    // A new key pair and certificate for the connections accepted from now on.
    bool renewCertificate(QString* error);
    QString fingerprint() const { return m_fingerprint; }
    QSslCertificate certificate() const { return m_certificate; }

    // The last accepted client, once its handshake has completed (null before).
    QSslSocket* client() const { return m_client; }
    bool waitForClient(int timeoutMs = 5000);
    // Lets the next waitForClient() wait for a new connection.
    void forgetClient();
    // Every byte the client has sent so far on the TLS stream.
    const QByteArray& received() const { return m_received; }
    bool waitForReceived(int bytes, int timeoutMs = 5000);

    // Writes raw bytes to the client and pushes them onto the wire at once.
    void send(const QByteArray& bytes);
    void sendFrame(const QByteArray& payload) { send(frame(payload)); }
    // The login reply frame: '0', success, udpPort, udpKey.
    void sendLoginReply(bool success, quint32 udpPort, quint32 udpKey);

    static QByteArray frame(const QByteArray& payload);
    static QByteArray loginReply(bool success, quint32 udpPort, quint32 udpKey);

    QUdpSocket& udp() { return m_udp; }
    quint16 udpPort() const { return m_udp.localPort(); }
    // Waits for one datagram from the client and remembers where it came from, so datagrams can go back.
    QByteArray waitForDatagram(int timeoutMs = 5000);
    void sendDatagram(const QByteArray& bytes);

protected:
    void incomingConnection(qintptr handle) override;

private:
    QSslCertificate m_certificate;
    QSslKey m_key;
    QString m_fingerprint;
    QPointer<QSslSocket> m_client;
    QByteArray m_received;
    QUdpSocket m_udp;
    QHostAddress m_clientUdpAddress;
    quint16 m_clientUdpPort = 0;
};
