#pragma once

#include "serverconnection.h"
#include "svc_authcomplete.h"
#include "tlstestserver.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

#include <functional>

// One ServerConnection wired to a TlsTestServer, with everything it emits written down. Unknown certificates
// are trusted once unless a test sets its own decider.
class ConnectionHarness
{
public:
    struct Message
    {
        int type;
        QByteArray rest; // what the reader still spans after the type byte
    };

    ConnectionHarness();

    // Starts the server and points the connection at it. False with *error set on failure.
    bool start(QString* error);
    // connectToServer, then waits until the server holds the whole login request of this many bytes.
    bool connectAndAwaitLogin(int requestBytes);
    // The login above with "demo"/"demo", then a successful reply; waits for authenticationSuccessful.
    bool login(quint32 udpKey);
    bool waitForMessages(int count, int timeoutMs = 5000);
    bool waitForState(QAbstractSocket::SocketState state, int timeoutMs = 5000);

    // The login request for "demo"/"demo", written from the wire table: length 11, '0', "demo", "demo".
    static QByteArray demoLoginRequest();

    // Points the per-user settings store at a fresh directory; call before anything reads settings.
    static bool isolateSettings(QTemporaryDir& dir);

    TlsTestServer server;
    ServerConnection conn;
    QStringList statuses;
    QStringList sendErrors;
    QVector<Message> messages;
    QVector<QAbstractSocket::SocketState> states;
    int bufferReadyCount = 0;
    int authSucceeded = 0;
    int authFailed = 0;
    SVC_AuthComplete lastReply;
    // Runs inside messageReady after the message has been written down.
    std::function<void(int type, ByteBufRead& reader)> onMessage;
};
