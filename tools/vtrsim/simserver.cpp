/*
 * Accepts TLS connections from consoles and passes outgoing messages to them. Each connection
 * becomes a ConsoleLink that stays in m_links until it reports that it has finished. The send
 * methods go through that list and differ in which links they serve.
 */
#include "simserver.h"

#include "frameencoder.h"
#include "simlog.h"

#include <QCoreApplication>
#include <QSslConfiguration>
#include <QSslSocket>

SimServer::SimServer(const LinkContext& context, QObject* parent) : QTcpServer(parent), m_ctx(context)
{
    // Set before any link exists, because each link is given this context.
    m_ctx.server = this;
}

bool SimServer::start(quint16 port, const QSslCertificate& certificate, const QSslKey& key, QString* error)
{
    // Stored before listening, as every new connection needs them.
    m_certificate = certificate;
    m_key = key;
    // Loopback only: the simulator is a test peer and must never be reachable from outside.
    if (!listen(QHostAddress::LocalHost, port)) {
        *error = QCoreApplication::translate("SimServer", "Cannot listen on 127.0.0.1:%1: %2")
                     .arg(port)
                     .arg(errorString());
        return false;
    }
    return true;
}

void SimServer::incomingConnection(qintptr socketDescriptor)
{
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(socketDescriptor)) {
        delete socket;
        return;
    }
    socket->setLocalCertificate(m_certificate);
    socket->setPrivateKey(m_key);
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    auto* link = new ConsoleLink(socket, m_ctx, m_nextId++, this);
    connect(link, &ConsoleLink::finished, this, &SimServer::linkFinished);
    m_links.append(link);
    qCInfo(lcSim) << "console" << link->id() << "connected from port" << socket->peerPort();
    // The handshake starts last, once the certificate, the key and the link's signal are in place.
    socket->startServerEncryption();
}

void SimServer::linkFinished(ConsoleLink* link)
{
    m_links.removeOne(link);
    // The link is still emitting its signal, so it can't be deleted at once.
    link->deleteLater();
}

void SimServer::send(const IVTRNetMessage& msg)
{
    QByteArray frame;
    // Loops over a copy, so a link removed during sending doesn't disturb it. The frame is encoded
    // once, for the first streaming link.
    for (ConsoleLink* link : QList<ConsoleLink*>(m_links)) {
        if (!link->streaming())
            continue;
        if (frame.isEmpty())
            frame = FrameEncoder::frame(msg);
        link->sendBytes(frame);
    }
}

void SimServer::sendToLoggedIn(const IVTRNetMessage& msg)
{
    const QByteArray frame = FrameEncoder::frame(msg);
    for (ConsoleLink* link : QList<ConsoleLink*>(m_links)) {
        if (link->loggedIn())
            link->sendBytes(frame);
    }
}

// No shared frame here: each link makes its own update.
void SimServer::sendMapUpdates(double gameTime)
{
    for (ConsoleLink* link : QList<ConsoleLink*>(m_links))
        link->sendMapUpdate(gameTime);
}
