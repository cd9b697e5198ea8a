/*
 * Serves canned HTTP answers from the test's own event loop. Each accepted connection gathers
 * bytes up to the blank line that ends the header, logs the request line, picks the routed or the
 * default answer and hands it to reply(), which closes the connection after the body. Routes and
 * defaults are looked up when a request arrives, so a test may change them between requests.
 */
#include "localhttpserver.h"

#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace {

// "GET /a?x=1 HTTP/1.1" gives "/a"; a line without a space gives an empty path, as value(1) then
// returns an empty string.
QString pathOf(const QString& requestLine)
{
    const QStringList parts = requestLine.split(QLatin1Char(' '));
    const QString target = parts.value(1);
    return target.left(target.indexOf(QLatin1Char('?')) < 0 ? target.size()
                                                            : target.indexOf(QLatin1Char('?')));
}

void reply(QTcpSocket* socket, const LocalHttpServer::Answer& a)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(a.status) + (a.status < 400 ? " OK" : " Not Found") +
                      "\r\nContent-Type: text/html\r\nConnection: close\r\n";
    // Without the length, the client can tell the end of the body only from the close.
    if (a.announceLength)
        head += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
    for (const auto& h : a.headers)
        head += h.first + ": " + h.second + "\r\n";
    socket->write(head + "\r\n");
    if (a.dribbleMs <= 0) {
        socket->write(a.body);
        socket->disconnectFromHost();
        return;
    }
    auto* timer = new QTimer(socket);
    auto sent = std::make_shared<int>(0);
    const QByteArray body = a.body;
    // The timer belongs to the socket, so a client that leaves early ends the dribble too. A
    // 3-byte body takes four ticks: three writes, then the close.
    QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, sent, body] {
        if (*sent >= body.size()) {
            timer->stop();
            socket->disconnectFromHost();
            return;
        }
        socket->write(body.mid((*sent)++, 1));
    });
    timer->start(a.dribbleMs);
}

} // namespace

int LocalHttpServer::requestsFor(const QString& path) const
{
    int n = 0;
    for (const QString& line : requestLines)
        n += pathOf(line) == path ? 1 : 0;
    return n;
}

void LocalHttpServer::incomingConnection(qintptr handle)
{
    auto* socket = new QTcpSocket(this);
    socket->setSocketDescriptor(handle);
    auto request = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
        request->append(socket->readAll());
        // The header may arrive in several pieces, so the buffer outlives a single readyRead.
        if (!request->contains("\r\n\r\n"))
            return;
        const QString line = QString::fromLatin1(request->left(request->indexOf("\r\n")));
        request->clear();
        requestLines << line;
        Answer a;
        const auto route = routes.constFind(pathOf(line));
        if (route != routes.constEnd()) {
            a = *route;
        } else {
            a.status = status;
            a.body = body;
            a.answers = answers;
        }
        // With answers off the request is still logged and the socket stays open, so the client
        // has to wait.
        if (a.answers)
            reply(socket, a);
    });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}
