#pragma once

#include "consolelink.h"
#include "imessagesink.h"

#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>

// Listens with TLS on 127.0.0.1 and keeps one ConsoleLink per connected console. As a sink it reaches every
// console that follows the game.
class SimServer : public QTcpServer, public IMessageSink
{
    Q_OBJECT

public:
    SimServer(const LinkContext& context, QObject* parent = nullptr);

    bool start(quint16 port, const QSslCertificate& certificate, const QSslKey& key, QString* error);

    // Every console that follows the game.
    void send(const IVTRNetMessage& msg) override;
    // Every logged-in console, also one that has not chosen its mode yet.
    void sendToLoggedIn(const IVTRNetMessage& msg);
    // The per-console map updates of one tick.
    void sendMapUpdates(double gameTime);

    // The same as a sink, for whoever speaks to the admins.
    IMessageSink* loggedInSink() { return &m_loggedInSink; }

    int linkCount() const { return m_links.size(); }

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    class LoggedInSink : public IMessageSink
    {
    public:
        explicit LoggedInSink(SimServer* server) : m_server(server) {}
        void send(const IVTRNetMessage& msg) override { m_server->sendToLoggedIn(msg); }

    private:
        SimServer* m_server;
    };

    void linkFinished(ConsoleLink* link);

    LinkContext m_ctx;
    QSslCertificate m_certificate;
    QSslKey m_key;
    QList<ConsoleLink*> m_links;
    int m_nextId = 1;
    LoggedInSink m_loggedInSink{this};
};
