#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTcpServer>

// A small web server on 127.0.0.1 for the tests of outside pages. A request for a path with a route gets that
// route's answer; any other path gets the default answer (status, body). The request lines are kept. It stops
// with the object.
class LocalHttpServer : public QTcpServer
{
public:
    struct Answer
    {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers; // extra header lines, e.g. Location
        bool answers = true;                          // false: take the request and never reply
        int dribbleMs = 0; // > 0: send the body one byte every so many milliseconds
        bool announceLength = true;
    };

    bool start() { return listen(QHostAddress::LocalHost, 0); }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }

    // The default answer.
    int status = 200;
    QByteArray body;
    bool answers = true;

    QHash<QString, Answer> routes; // by path, without the query
    QStringList requestLines;      // "GET /path?query HTTP/1.1"
    int requestsFor(const QString& path) const;

protected:
    void incomingConnection(qintptr handle) override;
};
