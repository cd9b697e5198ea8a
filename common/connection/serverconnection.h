#pragma once

#include "framereassembler.h"
#include "ivtrnetchannel.h"
#include "knownhosts.h"

#include <QAbstractSocket>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSslCertificate>
#include <QSslError>
#include <QString>

#include <functional>

class QIODevice;
class QSslSocket;
class QUdpSocket;
class SVC_AuthComplete;

// One console's link to one server plugin: the TLS stream with the login exchange and frame reassembly, and
// the UDP side channel opened by a successful login. Everything runs on the GUI thread.
class ServerConnection : public QObject, public IVTRNetChannel
{
    Q_OBJECT

public:
    // What the owner decides about a certificate that neither verifies nor matches a pin.
    enum class CertificateTrust
    {
        Refuse,
        TrustOnce,
        TrustAndPin
    };

    struct UnknownCertificate
    {
        QString host;
        int port = 0;
        QString fingerprint; // in the pinned form, "sha256:" + hex
        QSslCertificate certificate;
        QList<QSslError> errors; // why normal verification failed
    };

    // Called synchronously while the handshake is paused, so it may open a modal dialog.
    using CertificateDecider = std::function<CertificateTrust(const UnknownCertificate&)>;

    ServerConnection();
    ~ServerConnection() override;

    void connectToServer();
    void abortConnection();
    void closeConnection();
    QAbstractSocket::SocketState socketState() const;
    QHostAddress peerAddress() const;
    // The host text of the current or last attempt, as it was entered.
    QString peerHost() const { return m_peerHost; }

    // Without a decider every unknown certificate is refused.
    void setCertificateDecider(CertificateDecider decider) { m_decider = std::move(decider); }

    void SendDatagram(ByteBufWrite& payload) override;
    void SendFrame(ByteBufWrite& payload) override;
    void SendNetMessage(IVTRNetMessage& msg, bool overUdp) override;

    // Takes everything the source holds as the next bytes of the TLS stream and hands out the frames that
    // are complete; the socket's readyRead lands here. Also lets a recorded stream be replayed.
    void receiveStream(QIODevice& source);
    // Bytes of the TLS stream received and not yet taken as frames.
    int bufferedBytes() const { return receiveBuffer.buffered(); }

public slots:
    void setIP(const QString& ip) { m_ip = ip; }
    void setPort(int port) { m_port = port; }
    void setUsername(const QString& user) { m_username = user; }
    void setPassword(const QString& pass) { m_password = pass; }

signals:
    void socketStateChanged(QAbstractSocket::SocketState state);
    void statusUpdated(const QString& status);
    void sendError(const QString& status);
    void authenticationSuccessful(SVC_AuthComplete* authcomplete);
    void authenticationFailed();
    void bufferReady();
    void messageReady(int type, ByteBufRead& buf);
    // The server presented another certificate than the one pinned for it; the connection has been aborted.
    void certificateChanged(const QString& host, int port, const QString& pinned, const QString& presented);

private slots:
    void socketStateHasChanged(QAbstractSocket::SocketState state);
    void socketEncrypted();
    void sslErrors(const QList<QSslError>& errors);
    void socketReadyRead();
    void unknownError(QAbstractSocket::SocketError error);
    void udpSocketReadyRead();

private:
    QSslSocket* createSocket();
    void reassemble();
    void handleLoginReply(SVC_AuthComplete& reply);
    void decideCertificate(QSslSocket* socket, const QList<QSslError>& errors);

    FrameReassembler receiveBuffer; // the 131072-byte receive buffer and its fill level
    QString m_ip;
    int m_port = 0;
    QString m_username;
    QString m_password;
    QSslSocket* m_socket = nullptr;
    QString lastError;
    QUdpSocket* m_udpSocket = nullptr;
    QHostAddress m_udpAddress;
    QMutex m_mutex;
    unsigned m_aborts = 0; // streams ended by abortConnection or an overflow
    int32_t udpPort = 0;
    uint32_t udpKey = 0;

    // Where the current attempt goes; setIP/setPort only take effect at the next connectToServer.
    QString m_peerHost;
    int m_peerPort = 0;
    KnownHosts m_knownHosts;
    CertificateDecider m_decider;
};
