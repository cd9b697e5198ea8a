#pragma once

#include "imessagesink.h"
#include "mapupdateencoder.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <memory>

class ByteBufRead;
class FrameReassembler;
class GameWorld;
class IVTRNetMessage;
class MessageRecorder;
class QSslSocket;
class SimServer;
class UdpChannel;
struct SimulatorConfig;

// What every link shares; owned by the server.
struct LinkContext
{
    const SimulatorConfig* config = nullptr;
    GameWorld* world = nullptr;
    MessageRecorder* recorder = nullptr;
    UdpChannel* udp = nullptr;
    SimServer* server = nullptr;
};

// One connected console: cuts its TLS stream into frames, answers the login, owns its udpKey, acts on its
// commands and follows the game once it has chosen its mode.
class ConsoleLink : public QObject, public IMessageSink
{
    Q_OBJECT

public:
    // Takes ownership of the socket, whose server-side handshake has been started.
    ConsoleLink(QSslSocket* socket, const LinkContext& context, int id, QObject* parent = nullptr);
    ~ConsoleLink() override;

    void send(const IVTRNetMessage& msg) override;
    void sendBytes(const QByteArray& frame);

    bool loggedIn() const { return m_loggedIn; }
    // Logged in and receiving the game (after CLC_ModeSelection, or a moment after login without it).
    bool streaming() const { return m_streaming; }
    QString adminName() const { return m_username; }
    int id() const { return m_id; }

    void sendMapUpdate(double gameTime);
    void handleDatagram(int type, ByteBufRead& reader, const QHostAddress& from, quint16 port);
    void close();

signals:
    void finished(ConsoleLink* link);

private:
    void readSocket();
    void handleFrame(int type, ByteBufRead& frame);
    void handleLogin(ByteBufRead& frame);
    void handleCommand(const IVTRNetMessage& msg);
    void startStreaming();
    void logOut();
    void socketGone();
    void sendStatus(const QString& text);
    void sendFlood();
    IVTRNetMessage* messageFor(int type);

    LinkContext m_ctx;
    int m_id;
    QSslSocket* m_socket;
    std::unique_ptr<FrameReassembler> m_frames;
    std::unique_ptr<IVTRNetMessage> m_clientMessages[256];
    MapUpdateEncoder m_mapUpdates;
    QTimer m_modeFallback;
    QTimer m_dropTimer;
    QTimer m_floodTimer;
    QElapsedTimer m_floodClock;
    qint64 m_floodSent = 0;
    QString m_username;
    uint32_t m_udpKey = 0;
    int m_adminSlot = -1;
    bool m_loggedIn = false;
    bool m_streaming = false;
    bool m_gone = false;
};
