/*
 * Drives one client connection against a local TLS server and writes its signals into lists and
 * counters. After start has set address and login, a test connects with connectAndAwaitLogin or
 * login and then waits for what it expects to be logged. The waits run the event loop, and that is
 * when the signal handlers fill the logs. Nothing clears the logs, so counts run on across several
 * connections of one harness.
 */
#include "connectionharness.h"

#include "svc_authcomplete.h"

#include <QtTest>

ConnectionHarness::ConnectionHarness()
{
    QObject::connect(&conn, &ServerConnection::statusUpdated, [this](const QString& s) { statuses << s; });
    QObject::connect(&conn, &ServerConnection::sendError, [this](const QString& s) { sendErrors << s; });
    QObject::connect(&conn, &ServerConnection::socketStateChanged,
                     [this](QAbstractSocket::SocketState s) { states << s; });
    QObject::connect(&conn, &ServerConnection::bufferReady, [this] { ++bufferReadyCount; });
    QObject::connect(&conn, &ServerConnection::authenticationSuccessful, [this](SVC_AuthComplete* reply) {
        ++authSucceeded;
        lastReply = *reply;
    });
    QObject::connect(&conn, &ServerConnection::authenticationFailed, [this] { ++authFailed; });
    // The remaining bytes are copied without moving the reader, and before onMessage, which gets
    // the same reader and may read on.
    QObject::connect(&conn, &ServerConnection::messageReady, [this](int type, ByteBufRead& reader) {
        messages.push_back({type, QByteArray(reinterpret_cast<const char*>(reader.data + reader.pos),
                                             reader.size - reader.pos)});
        if (onMessage)
            onMessage(type, reader);
    });
    conn.setCertificateDecider([](const ServerConnection::UnknownCertificate&) {
        return ServerConnection::CertificateTrust::TrustOnce;
    });
}

bool ConnectionHarness::start(QString* error)
{
    if (!server.start(error))
        return false;
    conn.setIP(QStringLiteral("127.0.0.1"));
    conn.setPort(server.serverPort());
    conn.setUsername(QStringLiteral("demo"));
    conn.setPassword(QStringLiteral("demo"));
    return true;
}

bool ConnectionHarness::connectAndAwaitLogin(int requestBytes)
{
    server.forgetClient();
    conn.connectToServer();
    return server.waitForClient() && server.waitForReceived(requestBytes);
}

bool ConnectionHarness::login(quint32 udpKey)
{
    if (!connectAndAwaitLogin(demoLoginRequest().size()))
        return false;
    // Comparing with the earlier count lets a second login wait for its own success instead of
    // passing on the first.
    const int before = authSucceeded;
    server.sendLoginReply(true, server.udpPort(), udpKey);
    return QTest::qWaitFor([&] { return authSucceeded > before; }, 5000);
}

bool ConnectionHarness::waitForMessages(int count, int timeoutMs)
{
    // count is the total since construction, not the number of new messages.
    return QTest::qWaitFor([&] { return messages.size() >= count; }, timeoutMs);
}

bool ConnectionHarness::waitForState(QAbstractSocket::SocketState state, int timeoutMs)
{
    return QTest::qWaitFor([&] { return conn.socketState() == state; }, timeoutMs);
}

QByteArray ConnectionHarness::demoLoginRequest()
{
    // The size is explicit because the data holds zero bytes: 2 for the length, 1 for '0' and 5
    // for each terminated string. The literal is split because a hex escape swallows following hex
    // digits, and "\x00demo" would take the d and e.
    return QByteArray("\x00\x0b"
                      "0demo\x00"
                      "demo\x00",
                      13);
}

bool ConnectionHarness::isolateSettings(QTemporaryDir& dir)
{
    if (!dir.isValid())
        return false;
    qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
    return true;
}
