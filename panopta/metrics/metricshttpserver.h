#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

#include <functional>

class QTcpSocket;
class QTimer;

// A very small HTTP/1.x server for one page: GET (or HEAD) /metrics answers with what the page function
// returns, in the text format scrapers read. It is built to stay up whatever arrives: a request may be at
// most kMaxRequestBytes up to its blank line, must be complete within the time limit, and only
// kMaxConnections are served at once (more are closed at once). A malformed request gets 400, another
// path 404, another method 405; every answer closes the connection.
class MetricsHttpServer : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxRequestBytes = 8192;
    static constexpr int kMaxConnections = 4;
    static constexpr int kDefaultTimeLimitMs = 5000;

    using PageFunction = std::function<QByteArray()>;

    explicit MetricsHttpServer(PageFunction page, QObject* parent = nullptr);
    ~MetricsHttpServer() override;

    // Listens on address:port (port 0 picks one). False with a reason when it cannot.
    bool listen(const QHostAddress& address, quint16 port, QString* error = nullptr);
    quint16 serverPort() const { return m_server.serverPort(); }
    QHostAddress serverAddress() const { return m_server.serverAddress(); }

    void setTimeLimit(int milliseconds) { m_timeLimitMs = milliseconds; }
    int openConnections() const { return int(m_clients.size()); }

    // "ADDRESS:PORT", "[v6]:PORT" or ":PORT"/"PORT" (127.0.0.1). False when it is none of these.
    static bool parseListenAddress(const QString& text, QHostAddress* address, quint16* port);

private:
    struct Client
    {
        QByteArray request;
        QTimer* deadline = nullptr;
        bool answered = false;
    };

    void acceptPending();
    void readClient(QTcpSocket* socket);
    void answer(QTcpSocket* socket, int status, const QByteArray& body, bool withBody = true);
    void drop(QTcpSocket* socket);

    PageFunction m_page;
    QTcpServer m_server;
    QHash<QTcpSocket*, Client> m_clients;
    int m_timeLimitMs = kDefaultTimeLimitMs;
};
