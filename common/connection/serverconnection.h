#pragma once

#include "framereassembler.h"
#include "idatagramreceiver.h"
#include "ivtrnetchannel.h"
#include "knownhosts.h"
#include "receivebatcher.h"
#include "shareddatagramsocket.h"

#include <QAbstractSocket>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslError>
#include <QString>
#include <QTimer>

#include <functional>

class QIODevice;
class QSslSocket;
class QUdpSocket;
class SVC_AuthComplete;

// One console's link to one server plugin: the TLS stream with the login exchange and frame reassembly, and
// the UDP side channel opened by a successful login. Everything runs on the GUI thread.
class ServerConnection : public QObject, public IVTRNetChannel, private IDatagramReceiver
{
    Q_OBJECT

public:
    // What the owner decides about a certificate that neither verifies nor matches a pin.
    enum class CertificateTrust
    {
        Refuse,
        TrustOnce,
        TrustAndPin,
        // Pinned without anyone having looked at it (trust on first use); a console asks about it later.
        TrustAndPinUnconfirmed
    };

    struct UnknownCertificate
    {
        QString host;
        int port = 0;
        QString fingerprint; // in the pinned form, "sha256:" + hex
        QSslCertificate certificate;
        QList<QSslError> errors; // why normal verification failed
        // The certificate is the pinned one, but the pin was made on first sight and nobody confirmed it.
        bool unconfirmedPin = false;
    };

    // Called synchronously while the handshake is paused, so it may open a modal dialog.
    using CertificateDecider = std::function<CertificateTrust(const UnknownCertificate&)>;

    // Why the last attempt or session ended on its own. It is None while an attempt runs, after a
    // successful login, and when the owner ended the link itself (abortConnection, closeConnection);
    // connectToServer sets it back to None. It is already set when socketStateChanged reports
    // UnconnectedState, and the status text that explains it has been emitted just before.
    enum class Failure
    {
        None,
        HostNotFound,          // the host name did not resolve
        ConnectionRefused,     // nothing listens on host:port
        ConnectTimeout,        // no answer to the TCP connect within the step time limit
        NotTls,                // something answered that does not speak TLS
        TlsFailed,             // the TLS handshake failed for another reason
        HandshakeTimeout,      // connected, but the TLS handshake did not complete in time
        CertificateRefused,    // an unknown certificate was not trusted (or nobody could be asked)
        CertificateChanged,    // the certificate differs from the pinned one; refused
        CredentialsUnsendable, // user name or password too long or not Latin-1; nothing was sent
        LoginTimeout,          // the login request went out and no answer came in time
        LoginRefused,          // the server said no to the user name and password
        FrameTimeout,          // the server stopped in the middle of a message
        ConnectionLost,        // the server closed the link or the network failed
    };
    // The three step limits: "no answer" in a monitor's words.
    static bool isTimeout(Failure failure)
    {
        return failure == Failure::ConnectTimeout || failure == Failure::HandshakeTimeout ||
               failure == Failure::LoginTimeout || failure == Failure::FrameTimeout;
    }

    // Each step of an attempt (connecting, the TLS handshake, the login answer) and a frame that has begun
    // must finish within this time. Tests shorten it.
    static constexpr int kDefaultStepTimeLimitMs = 15000;
    // The most bytes of the stream taken in one turn of the event loop.
    static constexpr int kReadChunk = 16384;

    // What the login request can carry: Latin-1 only. Every other character would be sent as '?'.
    static bool fitsLoginText(const QString& text);

    ServerConnection();
    ~ServerConnection() override;

    void connectToServer();
    void abortConnection();
    void closeConnection();
    QAbstractSocket::SocketState socketState() const;
    QHostAddress peerAddress() const;
    // The host text of the current or last attempt, as it was entered.
    QString peerHost() const { return m_peerHost; }

    Failure lastFailure() const { return m_lastFailure; }
    // With CertificateChanged: the fingerprint the server presented instead of the pinned one.
    QString refusedFingerprint() const { return m_refusedFingerprint; }
    void setStepTimeLimit(int milliseconds) { m_stepTimeLimitMs = milliseconds; }
    int stepTimeLimit() const { return m_stepTimeLimitMs; }

    // Without a decider every unknown certificate is refused.
    void setCertificateDecider(CertificateDecider decider) { m_decider = std::move(decider); }
    // An unconfirmed pin is put to the decider like an unknown certificate, unless this is set (the monitor,
    // which has nobody to ask, relies on its own first-sight pins).
    void setTrustsUnconfirmedPins(bool trusts) { m_trustsUnconfirmedPins = trusts; }

    // The side channel of later logins goes through this socket (not owned; it may go first) instead of a
    // socket of the connection's own. Its route lasts from the login to the end of that stream.
    void setSharedDatagramSocket(SharedDatagramSocket* socket) { m_sharedUdp = socket; }
    // A logged-in stream is read in batches (not owned; it may go first). Without one, every message is
    // read as it comes, as a console watching one server wants.
    void setReceiveBatcher(ReceiveBatcher* batcher) { m_batcher = batcher; }

    void SendDatagram(ByteBufWrite& payload) override;
    void SendFrame(ByteBufWrite& payload) override;
    void SendNetMessage(IVTRNetMessage& msg, bool overUdp) override;
    bool canSend() const override;

    // Takes everything the source holds as the next bytes of the TLS stream and hands out the frames that
    // are complete; the socket's readyRead lands here. Also lets a recorded stream be replayed.
    void receiveStream(QIODevice& source);
    // Bytes of the TLS stream received and not yet taken as frames.
    int bufferedBytes() const { return receiveBuffer.buffered(); }

    // How long the datagram being handled waited between its arrival and its handling, in seconds; 0 for
    // one handled as it came. A ping answer is timed from its arrival.
    double datagramWait() const { return m_datagramWait; }

    // The login name of the next or current login.
    QString username() const { return m_username; }

public slots:
    void setIP(const QString& ip) { m_ip = ip; }
    void setPort(int port) { m_port = port; }
    int port() const { return m_port; }
    void setUsername(const QString& user) { m_username = user; }
    void setPassword(const QString& pass) { m_password = pass; }
    // For keeping it out of what is stored or shown (the rcon history); never log it.
    const QString& password() const { return m_password; }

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
    void stepTimedOut();

private:
    enum class Step
    {
        None,
        Connecting,
        Handshake,
        LoginAnswer,
        Frame
    };

    QSslSocket* createSocket();
    // Puts a fresh socket in place and aborts the old one, as abortConnection does.
    void replaceSocket();
    // Ends the attempt on its own account: the failure is recorded, its text emitted, the socket aborted.
    void failAttempt(Failure failure, const QString& text);
    // Records (and explains) why the current socket went or is going unconnected, once per attempt.
    void reportSocketFailure(QSslSocket* socket);
    // Tells owners of an unconnected socket whose reason came after the state change.
    void finishUnconnected(QSslSocket* socket);
    void startStep(Step step);
    void stopStep();
    QString where() const;
    void reassemble();
    void handleLoginReply(SVC_AuthComplete& reply);
    void decideCertificate(QSslSocket* socket, const QList<QSslError>& errors);
    void datagramArrived(const uint8_t* data, int size, qint64 waitedNs) override;
    void dropDatagramRoute();
    void releaseBatching(QSslSocket* socket);
    bool hasSideChannel() const { return m_udpSocket || m_routed; }

    FrameReassembler receiveBuffer; // the 131072-byte receive buffer and its fill level
    QString m_ip;
    int m_port = 0;
    QString m_username;
    QString m_password;
    QSslSocket* m_socket = nullptr;
    QString lastError;
    QUdpSocket* m_udpSocket = nullptr;
    QPointer<SharedDatagramSocket> m_sharedUdp;
    QPointer<ReceiveBatcher> m_batcher;
    double m_datagramWait = 0.0;
    bool m_routed = false; // the shared socket routes this login's datagrams here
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
    bool m_trustsUnconfirmedPins = false;

    Failure m_lastFailure = Failure::None;
    QString m_refusedFingerprint;
    int m_stepTimeLimitMs = kDefaultStepTimeLimitMs;
    QTimer m_stepTimer;
    Step m_step = Step::None;
    bool m_encrypted = false;          // the TLS handshake of the current attempt has completed
    bool m_loggedIn = false;           // the current attempt got a yes to its login
    bool m_unconnectedPending = false; // the socket went unconnected; owners are told once its reason is in
};
