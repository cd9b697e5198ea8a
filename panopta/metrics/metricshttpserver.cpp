/*
 * Answers HTTP requests for a single text page from the Qt event loop. Each accepted socket gets
 * an entry in the client table with its own deadline timer. Incoming bytes collect in that entry
 * until the blank line arrives; then one answer is written and the socket is asked to close. A
 * served socket leaves the table through one removal path, whether its peer hung up or its
 * deadline passed, and that frees its place for the next connection.
 */
#include "metricshttpserver.h"

#include <QTcpSocket>
#include <QTimer>

namespace {

const char* reasonOf(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 431:
        return "Request Header Fields Too Large";
    default:
        return "Error";
    }
}

} // namespace

MetricsHttpServer::MetricsHttpServer(PageFunction page, QObject* parent)
    : QObject(parent), m_page(std::move(page))
{
    connect(&m_server, &QTcpServer::newConnection, this, &MetricsHttpServer::acceptPending);
}

// The sockets are children of m_server, which is destroyed after m_clients. Without this
// disconnect, a socket closing at that point would call drop() on a table that no longer exists.
MetricsHttpServer::~MetricsHttpServer()
{
    for (auto it = m_clients.begin(); it != m_clients.end(); ++it)
        it.key()->disconnect(this);
}

bool MetricsHttpServer::listen(const QHostAddress& address, quint16 port, QString* error)
{
    if (m_server.listen(address, port))
        return true;
    if (error)
        *error = m_server.errorString();
    return false;
}

bool MetricsHttpServer::parseListenAddress(const QString& text, QHostAddress* address, quint16* port)
{
    QString host;
    QString portText;
    if (text.startsWith(QLatin1Char('['))) {
        // For "[::1]:9100" the match is at 4, so the host is the three characters "::1" and the
        // port text starts at 6.
        const int close = text.indexOf(QLatin1String("]:"));
        if (close < 0)
            return false;
        host = text.mid(1, close - 1);
        portText = text.mid(close + 2);
    } else {
        const int colon = text.lastIndexOf(QLatin1Char(':'));
        if (colon >= 0 && text.indexOf(QLatin1Char(':')) != colon)
            return false; // a bare IPv6 address needs its brackets
        host = colon >= 0 ? text.left(colon) : QString();
        portText = colon >= 0 ? text.mid(colon + 1) : text;
    }
    bool ok = false;
    // An empty or non-numeric port fails here. The outputs are written only after both halves have
    // passed, so a false return leaves the caller's values alone.
    const uint value = portText.toUInt(&ok);
    if (!ok || value > 65535)
        return false;
    QHostAddress parsed(host.isEmpty() ? QStringLiteral("127.0.0.1") : host);
    if (parsed.isNull())
        return false;
    *address = parsed;
    *port = quint16(value);
    return true;
}

void MetricsHttpServer::acceptPending()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        // Connections over the limit are still taken from the queue, so they end at once instead
        // of waiting there for a place.
        if (m_clients.size() >= kMaxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        Client client;
        // The timer is a child of the socket and is deleted with it.
        client.deadline = new QTimer(socket);
        client.deadline->setSingleShot(true);
        // A client that does not finish its request in time loses its connection: one slow reader must not
        // hold a place that a scraper needs.
        connect(client.deadline, &QTimer::timeout, this, [this, socket] { drop(socket); });
        client.deadline->start(m_timeLimitMs);
        // The entry must exist before readClient() runs, because that looks the socket up and
        // ignores unknown ones.
        m_clients.insert(socket, client);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readClient(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { drop(socket); });
        // Bytes may have arrived before readyRead was connected, and no further signal is certain
        // to announce them.
        readClient(socket);
    }
}

void MetricsHttpServer::readClient(QTcpSocket* socket)
{
    const auto it = m_clients.find(socket);
    if (it == m_clients.end() || it->answered)
        return;
    Client& client = *it;
    // Reads at most one byte past the limit: the buffer can reach 8193 bytes, which is enough to
    // tell "too large" from "exactly full" without storing more.
    client.request += socket->read(kMaxRequestBytes + 1 - client.request.size());
    const int end = client.request.indexOf("\r\n\r\n");
    if (end < 0) {
        if (client.request.size() > kMaxRequestBytes)
            answer(socket, 431, "request too large\n");
        return;
    }
    const QByteArray head = client.request.left(end);
    const int lineEnd = head.indexOf("\r\n");
    // "GET /metrics HTTP/1.1" gives three parts. A doubled space gives an empty fourth one and so
    // a 400.
    const QList<QByteArray> parts = (lineEnd < 0 ? head : head.left(lineEnd)).split(' ');
    if (parts.size() != 3 || !parts[2].startsWith("HTTP/1.") || parts[1].isEmpty() ||
        !parts[1].startsWith('/')) {
        answer(socket, 400, "bad request\n");
        return;
    }
    const QByteArray& method = parts[0];
    if (method != "GET" && method != "HEAD") {
        answer(socket, 405, "only GET\n");
        return;
    }
    QByteArray path = parts[1];
    const int query = path.indexOf('?');
    if (query >= 0)
        path.truncate(query);
    if (path != "/metrics") {
        answer(socket, 404, "not found; the figures are at /metrics\n");
        return;
    }
    // HEAD also builds the page, since Content-Length must state the size GET would send.
    answer(socket, 200, m_page(), method == "GET");
}

void MetricsHttpServer::answer(QTcpSocket* socket, int status, const QByteArray& body, bool withBody)
{
    Client& client = m_clients[socket];
    // Set before anything is written, so later bytes from this client are ignored. Callers return
    // right after answer(), as the disconnect at its end can lead to drop() and remove the entry.
    client.answered = true;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonOf(status) + "\r\n";
    if (status == 200)
        head += "Content-Type: text/plain; version=0.0.4; charset=utf-8\r\n";
    else
        head += "Content-Type: text/plain; charset=utf-8\r\n";
    if (status == 405)
        head += "Allow: GET, HEAD\r\n";
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
    socket->write(head);
    if (withBody)
        socket->write(body);
    // Still bounded by the time limit: a client that does not read its answer is dropped too.
    socket->disconnectFromHost();
}

void MetricsHttpServer::drop(QTcpSocket* socket)
{
    // Removing the entry first makes a second call harmless, for example a disconnect after the
    // deadline has already fired.
    if (m_clients.remove(socket) == 0)
        return;
    socket->disconnect(this);
    socket->abort();
    // Deletion is deferred because this runs inside a signal of the socket or of its child timer.
    socket->deleteLater();
}
