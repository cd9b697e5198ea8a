#pragma once

#include "framereassembler.h"
#include "simulatorprocess.h"
#include "svc_authcomplete.h"
#include "svc_playerupdate.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSslSocket>
#include <QStringList>
#include <QTest>
#include <QUdpSocket>

#include <memory>

class IVTRNetMessage;

// The smallest console that can talk to the simulator: TLS with the printed fingerprint pinned, the login
// exchange, frames and datagrams kept as they arrive so a test can look through them.
class SimClient : public QObject
{
    Q_OBJECT

public:
    struct Received
    {
        bool udp = false;
        int type = 0;
        QByteArray payload; // after the type byte
        uint32_t key = 0;   // datagrams: the key they opened with
    };

    explicit SimClient(const QString& fingerprint);

    bool connectTo(quint16 port, int timeoutMs = 5000);
    // Sends the login request and waits for the reply. False when no reply came.
    bool login(const QByteArray& user, const QByteArray& password, SVC_AuthComplete* reply,
               int timeoutMs = 5000);
    // Login with demo/demo and the mode selection, so the game starts flowing.
    bool joinGame(SVC_AuthComplete* reply = nullptr);

    void send(const IVTRNetMessage& msg);
    void sendDatagram(const IVTRNetMessage& msg, uint32_t key);
    void sendRawDatagram(const QByteArray& bytes);

    // Index of the first message of `type` at or after `from`, waiting up to timeoutMs; -1 when none came.
    int waitFor(int type, int from = 0, int timeoutMs = 5000, bool udp = false);
    // Waits until a message of `type` at or after `from` satisfies accept(decoded); returns its index or -1.
    template <typename T, typename Accept>
    int waitForMatch(int type, int from, int timeoutMs, Accept&& accept);
    void pump(int ms);

    QList<Received> received;
    QSslSocket socket;
    QUdpSocket udp;
    quint16 udpPort = 0;

private:
    void readSocket();
    void readDatagrams();

    QString m_fingerprint;
    std::unique_ptr<FrameReassembler> m_frames;
};

// Decodes a kept payload as message class T.
template <typename T> std::unique_ptr<T> decode(const SimClient::Received& r)
{
    auto msg = std::make_unique<T>();
    ByteBufRead reader(reinterpret_cast<const uint8_t*>(r.payload.constData()), r.payload.size());
    msg->ReadFields(reader);
    return msg;
}

template <typename T, typename Accept>
int SimClient::waitForMatch(int type, int from, int timeoutMs, Accept&& accept)
{
    QDeadlineTimer deadline(timeoutMs);
    int i = from;
    for (;;) {
        const int found = waitFor(type, i, int(qMax<qint64>(0, deadline.remainingTime())));
        if (found < 0)
            return -1;
        if (accept(*decode<T>(received.at(found))))
            return found;
        i = found + 1;
    }
}

// Starts a simulator with these arguments (quiet unless asked otherwise) or fails the test.
#define START_SIM(sim, ...)                                                                                  \
    SimulatorProcess sim(QStringList{QStringLiteral("--quiet"), ##__VA_ARGS__});                             \
    QVERIFY2(sim.start(), qPrintable(sim.errorString()))

#define JOIN(client, sim)                                                                                    \
    SimClient client(sim.fingerprint());                                                                     \
    QVERIFY(client.connectTo(sim.port()));                                                                   \
    QVERIFY(client.joinGame())

template <typename T> void setText(char* field, int capacity, const QByteArray& text)
{
    setStringField(field, capacity, text.constData(), text.size());
}

// The slots the console was told about, from every player update it received so far.
QMap<int, PlayerEntry> knownPlayers(const SimClient& client, int upTo = -1);
// The log lines that came over the stream, from index `from` on.
QStringList logTexts(const SimClient& client, int from = 0);
