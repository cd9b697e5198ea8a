#include "serverconnection.h"

#include "receivebatcher.h"

#include "framing.h"
#include "shareddatagramsocket.h"
#include "svc_authcomplete.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>
#include <QSslSocket>
#include <QUdpSocket>

#include <algorithm>
#include <cstdio>

namespace {

// What OpenSSL says when the other side's first bytes are no TLS record at all.
bool looksLikePlainText(const QString& error)
{
    for (const char* sign :
         {"wrong version number", "unknown protocol", "http request", "packet length too long",
          "record layer failure", "unexpected eof", "record_layer_failure"}) {
        if (error.contains(QLatin1String(sign), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

ServerConnection::ServerConnection()
{
    m_socket = createSocket();
    m_stepTimer.setSingleShot(true);
    connect(&m_stepTimer, &QTimer::timeout, this, &ServerConnection::stepTimedOut);
}

bool ServerConnection::fitsLoginText(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xff; });
}

ServerConnection::~ServerConnection()
{
    dropDatagramRoute();
    // A connected socket reports its end while being deleted; the owner may already be half gone.
    if (m_socket) {
        releaseBatching(m_socket);
        m_socket->disconnect(this);
        delete m_socket;
        m_socket = nullptr;
    }
}

QSslSocket* ServerConnection::createSocket()
{
    auto* socket = new QSslSocket(this);
    // A turn of the event loop takes at most this much of the stream off the kernel: without a bound, a flood
    // that got ahead of us is handled whole (megabytes, tens of thousands of messages) before any other
    // server's socket or a timer is served again. The rest waits in the kernel for the next turn.
    socket->setReadBufferSize(kReadChunk);
    // Certificate decisions are taken from the event loop while the handshake waits, never inside it.
    socket->setPauseMode(QAbstractSocket::PauseOnSslErrors);
    connect(socket, &QSslSocket::stateChanged, this, &ServerConnection::socketStateHasChanged);
    connect(socket, &QSslSocket::encrypted, this, &ServerConnection::socketEncrypted);
    connect(socket, QOverload<const QList<QSslError>&>::of(&QSslSocket::sslErrors), this,
            &ServerConnection::sslErrors);
    connect(socket, &QSslSocket::readyRead, this, &ServerConnection::socketReadyRead);
    connect(socket, &QSslSocket::errorOccurred, this, &ServerConnection::unknownError);
    return socket;
}

void ServerConnection::connectToServer()
{
    receiveBuffer.clear();
    dropDatagramRoute();
    if (!m_socket)
        m_socket = createSocket();
    m_peerHost = m_ip;
    m_peerPort = m_port;
    m_lastFailure = Failure::None;
    m_refusedFingerprint.clear();
    m_unconnectedPending = false;
    m_encrypted = false;
    m_loggedIn = false;
    startStep(Step::Connecting);
    m_socket->connectToHostEncrypted(m_ip, quint16(m_port), QIODevice::ReadWrite,
                                     QAbstractSocket::AnyIPProtocol);
}

void ServerConnection::abortConnection()
{
    stopStep();
    replaceSocket();
}

void ServerConnection::replaceSocket()
{
    ++m_aborts;
    dropDatagramRoute();
    QSslSocket* old = m_socket;
    // The fresh socket is in place before the old one reports its end, so an owner reacting to that already
    // finds an unconnected socket it may connect.
    m_socket = createSocket();
    if (old) {
        releaseBatching(old);
        old->abort();
        old->disconnect(this);
        old->deleteLater();
    }
}

void ServerConnection::releaseBatching(QSslSocket* socket)
{
    if (m_batcher)
        m_batcher->release(socket);
}

void ServerConnection::closeConnection()
{
    stopStep();
    if (m_socket)
        m_socket->close();
}

QAbstractSocket::SocketState ServerConnection::socketState() const
{
    return m_socket ? m_socket->state() : QAbstractSocket::UnconnectedState;
}

QHostAddress ServerConnection::peerAddress() const
{
    return m_socket ? m_socket->peerAddress() : QHostAddress();
}

void ServerConnection::socketStateHasChanged(QAbstractSocket::SocketState state)
{
    switch (state) {
    case QAbstractSocket::HostLookupState:
        emit statusUpdated(tr("Looking up host"));
        break;
    case QAbstractSocket::ConnectingState:
        emit statusUpdated(tr("Establishing connection"));
        break;
    case QAbstractSocket::ConnectedState:
        if (sender() == m_socket)
            startStep(Step::Handshake);
        break;
    case QAbstractSocket::UnconnectedState:
        // The sender, not m_socket: an aborted socket reports its end after its successor took its place.
        if (auto* socket = qobject_cast<QSslSocket*>(sender())) {
            releaseBatching(socket);
            lastError = socket->errorString();
            if (socket == m_socket) {
                stopStep();
                dropDatagramRoute();
                // Owners learn why before they learn that it ended. A TLS socket may report a refused
                // connect only after this change; then the end is told once the error is in (unknownError,
                // right behind), or from the event loop when none comes (a close without an error).
                if (socket->error() == QAbstractSocket::UnknownSocketError &&
                    m_lastFailure == Failure::None) {
                    m_unconnectedPending = true;
                    QPointer<QSslSocket> guard(socket);
                    QMetaObject::invokeMethod(
                        this, [this, guard] { finishUnconnected(guard); }, Qt::QueuedConnection);
                    return;
                }
                reportSocketFailure(socket);
            }
        }
        break;
    default:
        break;
    }
    emit socketStateChanged(state);
}

void ServerConnection::socketEncrypted()
{
    QSslSocket* const socket = m_socket;
    if (sender() != socket)
        return;
    m_encrypted = true;
    stopStep();
    emit statusUpdated(tr("Verifying username/password"));
    // The owner may have cancelled inside that signal; the request belongs to this attempt only.
    if (socket != m_socket || !socket->isEncrypted())
        return;

    const auto refuse = [this, socket](const QString& text) {
        m_lastFailure = Failure::CredentialsUnsendable;
        emit statusUpdated(text);
        QMetaObject::invokeMethod(
            socket, [socket] { socket->close(); }, Qt::QueuedConnection);
    };
    // Sent as '?', a character the login cannot carry fails as a wrong password, which servers that count
    // failures hold against the account.
    if (!fitsLoginText(m_username) || !fitsLoginText(m_password)) {
        refuse(tr("The user name or password holds characters the login cannot carry (only Latin-1 ones "
                  "can be sent); nothing was sent"));
        return;
    }
    const QByteArray user = m_username.toLatin1();
    const QByteArray pass = m_password.toLatin1();
    uint8_t payload[kLoginPayloadCapacity];
    ByteBufWrite request(payload, sizeof payload);
    if (!writeLoginRequest(request, user.constData(), pass.constData())) {
        // Sending them cut would only log in as somebody else, or fail for a reason nobody can see.
        refuse(tr("User name or password too long"));
        return;
    }
    // Room for the length as well, so that a request filling its whole array still goes out complete.
    uint8_t frame[kLoginPayloadCapacity + 2];
    ByteBufWrite out(frame, sizeof frame);
    writeFrame(out, request);
    socket->write(reinterpret_cast<const char*>(frame), out.pos);
    startStep(Step::LoginAnswer);
}

void ServerConnection::sslErrors(const QList<QSslError>& errors)
{
    auto* socket = qobject_cast<QSslSocket*>(sender());
    if (!socket)
        return;
    // The socket keeps ignored errors across connections: a trust-once answer must not carry over to the
    // next attempt, which would otherwise complete (and send the password) before anyone decided.
    socket->ignoreSslErrors(QList<QSslError>());
    const QString presented = KnownHosts::fingerprint(socket->peerCertificate());
    if (!presented.isEmpty() && presented == m_knownHosts.pinnedFingerprint(m_peerHost, m_peerPort) &&
        (m_trustsUnconfirmedPins || !m_knownHosts.isUnconfirmed(m_peerHost, m_peerPort, presented))) {
        socket->ignoreSslErrors(errors);
        return;
    }
    // Left unignored, the socket pauses once this returns. Aborting it, asking the user or telling owners
    // who may open a dialog would all re-enter the handshake from here, so that waits for the event loop.
    // The handshake's time limit does not run while a person reads a certificate.
    if (socket == m_socket)
        stopStep();
    QPointer<QSslSocket> guard(socket);
    QMetaObject::invokeMethod(
        this, [this, guard, errors] { decideCertificate(guard, errors); }, Qt::QueuedConnection);
}

void ServerConnection::decideCertificate(QSslSocket* socket, const QList<QSslError>& errors)
{
    if (!socket || socket != m_socket || socket->state() != QAbstractSocket::ConnectedState)
        return; // aborted or replaced meanwhile
    const QString host = m_peerHost;
    const int port = m_peerPort;
    const QString where = KnownHosts::key(host, port);
    const QSslCertificate certificate = socket->peerCertificate();
    const QString presented = KnownHosts::fingerprint(certificate);
    if (presented.isEmpty()) {
        failAttempt(Failure::CertificateRefused,
                    tr("%1 presented no certificate. Connection aborted.").arg(where));
        return;
    }
    const QString pinned = m_knownHosts.pinnedFingerprint(host, port);
    if (!pinned.isEmpty() && pinned != presented) {
        m_refusedFingerprint = presented;
        failAttempt(Failure::CertificateChanged,
                    tr("The certificate of %1 has changed: pinned %2, presented %3. Connection aborted.")
                        .arg(where, pinned, presented));
        emit certificateChanged(host, port, pinned, presented);
        return;
    }

    // A pin the monitor made on first sight is asked about like an unknown certificate, so a user sees the
    // fingerprint once before relying on it.
    const bool unconfirmedPin =
        pinned == presented && !m_trustsUnconfirmedPins && m_knownHosts.isUnconfirmed(host, port, presented);
    CertificateTrust decision = CertificateTrust::Refuse;
    if (pinned == presented && !unconfirmedPin) {
        decision = CertificateTrust::TrustOnce; // pinned by someone else while this one waited
    } else if (m_decider) {
        QPointer<ServerConnection> self(this);
        QPointer<QSslSocket> guard(socket);
        UnknownCertificate question{host, port, presented, certificate, errors};
        question.unconfirmedPin = unconfirmedPin;
        decision = m_decider(question);
        if (!self || !guard || guard != m_socket || guard->state() != QAbstractSocket::ConnectedState)
            return; // the decider's dialog outlived the connection attempt
    }

    switch (decision) {
    case CertificateTrust::TrustAndPin:
        m_knownHosts.pin(host, port, presented); // also confirms a matching unconfirmed pin
        break;
    case CertificateTrust::TrustAndPinUnconfirmed:
        m_knownHosts.pinUnconfirmed(host, port, presented);
        break;
    case CertificateTrust::TrustOnce:
        break;
    case CertificateTrust::Refuse:
        failAttempt(
            Failure::CertificateRefused,
            tr("The certificate of %1 (%2) is not trusted. Connection aborted.").arg(where, presented));
        return;
    }
    socket->ignoreSslErrors(errors);
    startStep(Step::Handshake);
    socket->resume();
}

void ServerConnection::socketReadyRead()
{
    QSslSocket* const socket = m_socket;
    receiveStream(*socket);
    if (m_batcher && socket == m_socket && m_loggedIn && socket->state() == QAbstractSocket::ConnectedState)
        m_batcher->hold(socket);
    // A frame begun and not finished must finish within the step limit, or the link is stuck for good. Each
    // read that brings more of it starts the wait again.
    if (socket != m_socket || !m_loggedIn || (m_step != Step::None && m_step != Step::Frame))
        return;
    if (bufferedBytes() > 0 && socket->state() == QAbstractSocket::ConnectedState)
        startStep(Step::Frame);
    else
        stopStep();
}

void ServerConnection::receiveStream(QIODevice& source)
{
    const qint64 available = source.bytesAvailable();
    if (available <= 0)
        return;
    // Read straight into the receive buffer. No room also covers a read during a pass whose bytes would fit
    // in total but not behind the data still being walked, which must not move.
    uint8_t* room =
        available <= FrameReassembler::kCapacity ? receiveBuffer.reserve(int(available)) : nullptr;
    if (!room) {
        std::fputs("Buffer overflowed.\n", stdout);
        std::fflush(stdout);
        // What is buffered stays until the next connectToServer; the new bytes are dropped.
        ++m_aborts;
        m_lastFailure = Failure::ConnectionLost;
        m_socket->abort();
        if (source.isOpen())
            source.skip(available);
        return;
    }
    const qint64 got = source.read(reinterpret_cast<char*>(room), available);
    if (got > 0)
        receiveBuffer.commit(int(got));
    reassemble();
}

void ServerConnection::reassemble()
{
    // Zero wait: a nested event loop inside a handler lands here while the outer pass still runs. The
    // nested read has only appended, and the outer pass goes on over the new bytes.
    if (!m_mutex.tryLock())
        return;
    // A handler that aborted the stream (a message it could not handle) ends the pass: the dead stream's
    // remaining frames must not reach the session.
    const unsigned aborts = m_aborts;
    receiveBuffer.drain([this, aborts](int type, ByteBufRead& reader) {
        if (type == SVC_AuthComplete::kType) {
            SVC_AuthComplete reply;
            reply.ReadFields(reader);
            handleLoginReply(reply);
        } else {
            emit bufferReady();
            emit messageReady(type, reader);
        }
        return m_aborts == aborts;
    });
    m_mutex.unlock();
}

void ServerConnection::handleLoginReply(SVC_AuthComplete& reply)
{
    if (m_step == Step::LoginAnswer)
        stopStep();
    if (!reply.success) {
        // The attempt is over: the server need not close the link, and the same credentials would only be
        // refused again.
        m_loggedIn = false;
        failAttempt(Failure::LoginRefused, tr("Invalid username or password"));
        emit authenticationFailed();
        return;
    }
    m_loggedIn = true;
    m_udpAddress = m_socket->peerAddress();
    udpPort = reply.udpPort;
    udpKey = reply.udpKey;
    if (m_sharedUdp) {
        m_sharedUdp->setRoute(this, m_udpAddress, quint16(udpPort & 0xffff), udpKey);
        m_routed = true;
        emit statusUpdated(tr("Success"));
        emit authenticationSuccessful(&reply);
        return;
    }
    if (m_udpSocket) {
        // Another login on this stream: the earlier channel and its key are done with.
        m_udpSocket->disconnect(this);
        m_udpSocket->deleteLater();
    }
    m_udpSocket = new QUdpSocket(this);
    m_udpSocket->connectToHost(m_udpAddress, quint16(udpPort & 0xffff), QIODevice::ReadWrite);
    m_udpSocket->waitForConnected(30000);
    connect(m_udpSocket, &QUdpSocket::readyRead, this, &ServerConnection::udpSocketReadyRead);
    emit statusUpdated(tr("Success"));
    emit authenticationSuccessful(&reply);
}

void ServerConnection::udpSocketReadyRead()
{
    // A handler may run a nested event loop in which a new login replaces (and deletes) this socket.
    QPointer<QUdpSocket> socket(m_udpSocket);
    while (socket && socket == m_udpSocket && socket->hasPendingDatagrams()) {
        uint8_t datagram[kMaxFrameSize];
        const qint64 size = socket->readDatagram(reinterpret_cast<char*>(datagram), sizeof datagram);
        int type = 0;
        ByteBufRead reader(nullptr, 0);
        if (size > 0 && openDatagram(datagram, int(size), udpKey, &type, &reader))
            emit messageReady(type, reader);
    }
}

void ServerConnection::datagramArrived(const uint8_t* data, int size, qint64 waitedNs)
{
    int type = 0;
    ByteBufRead reader(nullptr, 0);
    if (!openDatagram(data, size, udpKey, &type, &reader))
        return;
    m_datagramWait = double(waitedNs) / 1e9;
    emit messageReady(type, reader);
    m_datagramWait = 0.0;
}

void ServerConnection::dropDatagramRoute()
{
    if (m_routed && m_sharedUdp)
        m_sharedUdp->removeRoute(this);
    m_routed = false;
}

void ServerConnection::unknownError(QAbstractSocket::SocketError)
{
    if (sender() != m_socket)
        return; // a replaced socket; its attempt is over
    if (!m_socket) {
        emit statusUpdated(lastError);
        return;
    }
    reportSocketFailure(m_socket);
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->abort();
    else
        finishUnconnected(m_socket);
}

void ServerConnection::finishUnconnected(QSslSocket* socket)
{
    if (!m_unconnectedPending)
        return;
    m_unconnectedPending = false;
    if (socket && socket == m_socket)
        reportSocketFailure(socket);
    emit socketStateChanged(QAbstractSocket::UnconnectedState);
}

QString ServerConnection::where() const
{
    return KnownHosts::key(m_peerHost, m_peerPort);
}

void ServerConnection::reportSocketFailure(QSslSocket* socket)
{
    const QAbstractSocket::SocketError error = socket->error();
    if (m_lastFailure != Failure::None || error == QAbstractSocket::UnknownSocketError)
        return; // told already, or ended by the owner
    QString detail = socket->errorString();
    // A socket used again may still carry the generic text when its error code is already set.
    if (detail == QCoreApplication::translate("QIODevice", "Unknown error"))
        detail.clear();
    const auto withDetail = [&detail](const QString& text) {
        return detail.isEmpty() ? text : text + QStringLiteral(" \u2014 ") + detail;
    };
    Failure failure = Failure::ConnectionLost;
    QString text;
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        failure = Failure::ConnectionRefused;
        text = withDetail(
            tr("Nothing is listening on %1 (is the server running, is the port right?)").arg(where()));
        break;
    case QAbstractSocket::HostNotFoundError:
        failure = Failure::HostNotFound;
        text = withDetail(tr("The server name %1 was not found (is it spelt right?)").arg(m_peerHost));
        break;
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError:
        if (!m_encrypted && looksLikePlainText(detail)) {
            failure = Failure::NotTls;
            text = withDetail(
                tr("The server at %1 does not speak TLS: is this the administration port?").arg(where()));
        } else {
            failure = Failure::TlsFailed;
            text = withDetail(tr("The TLS handshake with %1 failed").arg(where()));
        }
        break;
    case QAbstractSocket::RemoteHostClosedError:
        if (!m_encrypted)
            text = withDetail(tr("The server at %1 closed the connection during the TLS handshake: is this "
                                 "the administration "
                                 "port?")
                                  .arg(where()));
        else if (!m_loggedIn)
            text = withDetail(
                tr("The server at %1 closed the connection before answering the login").arg(where()));
        else
            text = detail;
        break;
    default:
        text = m_loggedIn ? detail : withDetail(tr("The connection to %1 failed").arg(where()));
        break;
    }
    m_lastFailure = failure;
    emit statusUpdated(text);
}

void ServerConnection::failAttempt(Failure failure, const QString& text)
{
    stopStep();
    m_lastFailure = failure;
    emit statusUpdated(text);
    replaceSocket();
}

void ServerConnection::startStep(Step step)
{
    m_step = step;
    m_stepTimer.start(m_stepTimeLimitMs);
}

void ServerConnection::stopStep()
{
    m_step = Step::None;
    m_stepTimer.stop();
}

void ServerConnection::stepTimedOut()
{
    const Step step = m_step;
    const QString seconds = QLocale().toString(m_stepTimeLimitMs / 1000.0);
    switch (step) {
    case Step::None:
        return;
    case Step::Connecting:
        failAttempt(Failure::ConnectTimeout,
                    tr("No answer from %1 within %2 s while connecting (is the address right, or does a "
                       "firewall drop the connection?)")
                        .arg(where(), seconds));
        break;
    case Step::Handshake:
        failAttempt(Failure::HandshakeTimeout,
                    tr("%1 accepted the connection but did not answer the TLS handshake within %2 s: is this "
                       "the administration port?")
                        .arg(where(), seconds));
        break;
    case Step::LoginAnswer:
        failAttempt(Failure::LoginTimeout,
                    tr("%1 did not answer the login within %2 s").arg(where(), seconds));
        break;
    case Step::Frame:
        failAttempt(Failure::FrameTimeout,
                    tr("%1 stopped sending in the middle of a message for %2 s").arg(where(), seconds));
        break;
    }
}

bool ServerConnection::canSend() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void ServerConnection::SendNetMessage(IVTRNetMessage& msg, bool overUdp)
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState) {
        emit sendError(tr("Cannot send message %1 because socket is not connected.\n")
                           .arg(QString::fromLatin1(msg.GetName())));
        return;
    }
    uint8_t payload[kMaxFrameSize];
    ByteBufWrite out(payload, sizeof payload);
    out.writeU8(uint32_t(msg.GetType()));
    msg.WriteFields(out);
    if (!overUdp)
        SendFrame(out);
    else if (hasSideChannel())
        SendDatagram(out);
}

void ServerConnection::SendFrame(ByteBufWrite& payload)
{
    uint8_t frame[kMaxFrameSize];
    ByteBufWrite out(frame, sizeof frame);
    writeFrame(out, payload);
    // A cut frame would announce more bytes than it carries and derail the peer's reading of the stream.
    if (out.overflowed) {
        emit sendError(
            tr("Cannot send a message of %1 bytes: it does not fit in one frame.\n").arg(payload.pos));
        return;
    }
    m_socket->write(reinterpret_cast<const char*>(frame), out.pos);
}

void ServerConnection::SendDatagram(ByteBufWrite& payload)
{
    if (!hasSideChannel())
        return;
    uint8_t datagram[kMaxFrameSize];
    ByteBufWrite out(datagram, sizeof datagram);
    writeDatagram(out, udpKey, payload);
    if (out.overflowed) {
        emit sendError(
            tr("Cannot send a message of %1 bytes: it does not fit in one datagram.\n").arg(payload.pos));
        return;
    }
    if (m_routed) {
        if (m_sharedUdp)
            m_sharedUdp->send(m_udpAddress, quint16(udpPort & 0xffff), datagram, out.pos);
        return;
    }
    // The socket is connected to the server's side channel, where write() sends one datagram.
    m_udpSocket->write(reinterpret_cast<const char*>(datagram), out.pos);
}
