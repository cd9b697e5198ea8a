/*
 * Serves one console over its TLS socket, from login to disconnect. readSocket cuts the stream
 * into frames, handleFrame turns a frame into a message and records it, and handleCommand acts on
 * it once handleLogin has accepted the console. Game data begins with startStreaming, which a mode
 * selection or the fallback timer triggers: a snapshot first, then map updates. Datagrams come in
 * through handleDatagram and share the message objects with the TCP path. logOut gives back the
 * UDP key and the admin slot, at a new login as well as at the end.
 */
#include "consolelink.h"

#include "clc_adminchat.h"
#include "clc_banplayer.h"
#include "clc_gagplayer.h"
#include "clc_kickplayer.h"
#include "clc_modeselection.h"
#include "clc_ping.h"
#include "clc_playerchat.h"
#include "clc_rcon.h"
#include "clc_requestmaplist.h"
#include "clc_setplayerteam.h"
#include "frameencoder.h"
#include "framereassembler.h"
#include "framing.h"
#include "gameworld.h"
#include "messagerecorder.h"
#include "messagetable.h"
#include "messagetext.h"
#include "simlog.h"
#include "simserver.h"
#include "simulatorconfig.h"
#include "svc_adminchat.h"
#include "svc_authcomplete.h"
#include "svc_logdata.h"
#include "svc_maplist.h"
#include "svc_pingresponse.h"
#include "svc_playerchat.h"
#include "svc_statusmessage.h"
#include "udpchannel.h"

#include <QSslSocket>

namespace {

// A console that logs in but never chooses a mode still gets the game after this long.
constexpr int kModeFallbackMs = 1000;

} // namespace

ConsoleLink::ConsoleLink(QSslSocket* socket, const LinkContext& context, int id, QObject* parent)
    : QObject(parent), m_ctx(context), m_id(id), m_socket(socket),
      m_frames(std::make_unique<FrameReassembler>()), m_mapUpdates(context.config->mapPlayerUpdateType)
{
    m_socket->setParent(this);
    connect(m_socket, &QSslSocket::readyRead, this, &ConsoleLink::readSocket);
    connect(m_socket, &QSslSocket::disconnected, this, &ConsoleLink::socketGone);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        qCInfo(lcSim).noquote() << "console" << m_id << "socket error:" << m_socket->errorString();
        socketGone();
    });

    m_modeFallback.setSingleShot(true);
    m_modeFallback.setInterval(kModeFallbackMs);
    connect(&m_modeFallback, &QTimer::timeout, this, &ConsoleLink::startStreaming);
    m_floodTimer.setInterval(10);
    connect(&m_floodTimer, &QTimer::timeout, this, &ConsoleLink::sendFlood);
    // The interval is given at login, where the timer starts only if dropAfter is set.
    m_dropTimer.setSingleShot(true);
    connect(&m_dropTimer, &QTimer::timeout, this, [this] {
        qCInfo(lcSim) << "console" << m_id << "dropped as asked";
        close();
    });
}

ConsoleLink::~ConsoleLink()
{
    // The UDP channel was given a pointer to this link under its key, so the key has to be
    // unregistered before the link goes, even if close() was not called.
    logOut();
}

void ConsoleLink::send(const IVTRNetMessage& msg)
{
    sendBytes(FrameEncoder::frame(msg));
}

void ConsoleLink::sendBytes(const QByteArray& frame)
{
    // An empty frame is what FrameEncoder returns for a message that does not fit, so such a
    // message is skipped here.
    if (!m_gone && !frame.isEmpty() && m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->write(frame);
}

void ConsoleLink::close()
{
    if (m_gone)
        return;
    m_socket->disconnectFromHost();
    // Gives pending output up to 100 ms to leave before the connection is cut. The disconnected
    // signal may already run socketGone() during this wait; the call below then returns at once.
    if (m_socket->state() != QAbstractSocket::UnconnectedState && !m_socket->waitForDisconnected(100))
        m_socket->abort();
    socketGone();
}

void ConsoleLink::socketGone()
{
    if (m_gone)
        return;
    // Set before anything else, because several signals and close() can lead here for the same
    // loss. It makes finished go out at most once and stops further sends.
    m_gone = true;
    logOut();
    qCInfo(lcSim) << "console" << m_id << "gone";
    emit finished(this);
}

void ConsoleLink::logOut()
{
    m_modeFallback.stop();
    m_dropTimer.stop();
    m_floodTimer.stop();
    m_streaming = false;
    m_loggedIn = false;
    // Zero means no key and a negative admin slot means none taken. Resetting both after release
    // lets logOut() run repeatedly without giving anything back twice.
    if (m_udpKey != 0) {
        m_ctx.udp->unregisterKey(m_udpKey);
        m_udpKey = 0;
    }
    if (m_adminSlot >= 0) {
        m_ctx.world->adminLeft(m_adminSlot);
        m_adminSlot = -1;
    }
}

void ConsoleLink::readSocket()
{
    // Frames are at most 65537 bytes, so after a drain there is always room unless the peer is broken.
    while (!m_gone) {
        const qint64 available = m_socket->bytesAvailable();
        if (available <= 0)
            break;
        // Reads no more than the reassembler can still hold. What is left stays in the socket for
        // the next round, after drain has made room.
        const int room = FrameReassembler::kCapacity - m_frames->buffered();
        uint8_t* dst = room > 0 ? m_frames->reserve(int(qMin<qint64>(available, room))) : nullptr;
        if (!dst) {
            qCWarning(lcSim) << "console" << m_id << "overflowed the receive buffer; closing";
            m_socket->abort();
            socketGone();
            return;
        }
        const qint64 n = m_socket->read(reinterpret_cast<char*>(dst), qMin<qint64>(available, room));
        if (n <= 0)
            break;
        m_frames->commit(int(n));
        m_frames->drain([this](int, ByteBufRead& reader) {
            // The reader spans everything buffered; a frame must not read into the next one.
            const int length = (reader.data[0] << 8) | reader.data[1];
            // The length counts the type byte, so a frame of length 0 has no type and is skipped.
            if (length > 0) {
                // A length of 5 gives a view of 7 bytes: two for the length, one for the type and
                // four for the fields. Reading starts at position 3, just after the type.
                ByteBufRead frame(reader.data, length + 2);
                frame.pos = 3;
                handleFrame(reader.data[2], frame);
            }
            // Handling a frame can end the link, so this reports whether it is still open.
            return !m_gone;
        });
    }
}

IVTRNetMessage* ConsoleLink::messageFor(int type)
{
    // One object per type is created on first use and then reused, so a returned message holds its
    // contents only until the next one of that type is read. The mask keeps the index within the
    // 256 entries.
    std::unique_ptr<IVTRNetMessage>& slot = m_clientMessages[type & 0xff];
    if (!slot) {
        const MessageTypeEntry* entry = clientMessageTable().find(type);
        if (!entry)
            return nullptr;
        slot = entry->create(type);
    }
    return slot.get();
}

void ConsoleLink::handleFrame(int type, ByteBufRead& frame)
{
    if (type == '0') {
        handleLogin(frame);
        return;
    }
    IVTRNetMessage* msg = messageFor(type);
    if (!msg) {
        m_ctx.recorder->recordUnknown("tcp", type);
        qCInfo(lcSim) << "console" << m_id << "sent unknown message type" << type;
        return;
    }
    // Reading and recording come before the login check: a command sent too early shows up in the
    // record but has no effect.
    msg->ReadFields(frame);
    m_ctx.recorder->record("tcp", *msg);
    if (m_loggedIn)
        handleCommand(*msg);
}

void ConsoleLink::handleLogin(ByteBufRead& frame)
{
    char user[kLoginPayloadCapacity] = {};
    char password[kLoginPayloadCapacity] = {};
    frame.readString(user, sizeof user);
    frame.readString(password, sizeof password);
    const QString username = QString::fromLatin1(user);
    const QString pass = QString::fromLatin1(password);
    m_ctx.recorder->recordLogin(username, pass);

    // A login on a stream that is already logged in starts a new session with a new key.
    logOut();

    SVC_AuthComplete reply;
    reply.success = m_ctx.config->accepts(username, pass);
    if (reply.success) {
        m_username = username;
        // The key is registered before the reply tells the console about it, so a datagram sent
        // right after the reply already finds this link.
        m_udpKey = m_ctx.udp->newKey();
        m_ctx.udp->registerKey(m_udpKey, this);
        m_loggedIn = true;
        reply.udpPort = m_ctx.udp->port();
        reply.udpKey = m_udpKey;
        m_mapUpdates.forget();
        m_modeFallback.start();
        // dropAfter is in seconds and the timer takes milliseconds, so 2 becomes 2000.
        if (m_ctx.config->dropAfter > 0)
            m_dropTimer.start(int(m_ctx.config->dropAfter * 1000));
        if (m_ctx.config->chatFlood > 0) {
            m_floodClock.start();
            m_floodSent = 0;
            m_floodTimer.start();
        }
        qCInfo(lcSim).noquote() << "console" << m_id << "logged in as" << username;
    } else {
        qCInfo(lcSim).noquote() << "console" << m_id << "refused login as" << username;
    }
    send(reply);
    // Joining the world waits until the reply is written, so anything sent because of the join
    // follows the login result in the stream.
    if (reply.success)
        m_adminSlot = m_ctx.world->adminJoined(username);
}

void ConsoleLink::startStreaming()
{
    // Reached from the mode selection and from the fallback timer. Whichever comes second finds
    // m_streaming set and does nothing.
    m_modeFallback.stop();
    if (!m_loggedIn || m_streaming)
        return;
    // The flag is set after the snapshot, so map updates cannot get ahead of it.
    m_ctx.world->sendSnapshot(*this);
    m_streaming = true;
}

void ConsoleLink::sendMapUpdate(double gameTime)
{
    if (m_streaming)
        m_mapUpdates.encode(*m_ctx.world, gameTime, *this);
}

void ConsoleLink::sendFlood()
{
    if (!m_loggedIn) {
        m_floodTimer.stop();
        return;
    }
    // Lines at the set rate since the login; a console that reads slower only finds them waiting, the
    // simulator does not pile up more than a few MiB for it.
    const qint64 due = m_floodClock.elapsed() * m_ctx.config->chatFlood / 1000;
    SVC_PlayerChat msg;
    msg.index = -1;
    msg.flags = kChatUnattributed;
    // With chatFlood at 200, 50 ms after login makes 10 lines due, and those not yet sent go out
    // now.
    while (m_floodSent < due && m_socket->bytesToWrite() < (4 << 20)) {
        setUtf8Field(msg.text, QStringLiteral("flood line %1").arg(++m_floodSent));
        send(msg);
    }
    m_floodSent = qMax(m_floodSent, due);
}

void ConsoleLink::sendStatus(const QString& text)
{
    SVC_StatusMessage msg;
    const QByteArray utf8 = text.toUtf8();
    setStringField(msg.text, utf8.constData(), utf8.size());
    send(msg);
}

void ConsoleLink::handleCommand(const IVTRNetMessage& msg)
{
    GameWorld& world = *m_ctx.world;
    QString error;
    bool ok = true;
    // Cases that can be refused set ok and leave the reason in error; the others leave ok true and
    // produce no status message.
    switch (msg.GetType()) {
    case CLC_ModeSelection::kType:
        startStreaming();
        break;
    case CLC_Ping::kType: {
        SVC_PingResponse pong;
        pong.players = world.playerCount();
        pong.maxplayers = world.maxPlayers();
        send(pong);
        break;
    }
    case CLC_KickPlayer::kType:
        // The number on the wire is one higher than the one the world takes, so userId 5 is passed
        // on as 4. Ban, gag and team moves do the same.
        ok = world.kickPlayer(static_cast<const CLC_KickPlayer&>(msg).userId - 1, m_username, &error);
        break;
    case CLC_BanPlayer::kType: {
        const auto& ban = static_cast<const CLC_BanPlayer&>(msg);
        ok = world.banPlayer(ban.userId - 1, ban.banType, ban.duration, QString::fromUtf8(ban.reason),
                             m_username, &error);
        break;
    }
    case CLC_GagPlayer::kType:
        ok = world.gagPlayer(static_cast<const CLC_GagPlayer&>(msg).userId - 1, m_username, &error);
        break;
    case CLC_SetPlayerTeam::kType: {
        const auto& move = static_cast<const CLC_SetPlayerTeam&>(msg);
        ok = world.setPlayerTeam(move.userId - 1, move.team, m_username, &error);
        break;
    }
    case CLC_PlayerChat::kType: {
        const auto& chat = static_cast<const CLC_PlayerChat&>(msg);
        world.adminSays(m_username, chat.sayMode, chat.team, QString::fromUtf8(chat.text));
        break;
    }
    case CLC_AdminChat::kType: {
        SVC_AdminChat out;
        const QByteArray name = m_username.toUtf8();
        setUtf8Field(out.adminName, name.constData(), name.size());
        const char* text = static_cast<const CLC_AdminChat&>(msg).text;
        setUtf8Field(out.text, text, int32_t(qstrlen(text)));
        m_ctx.server->sendToLoggedIn(out);
        world.adminChatFrom(m_username, QString::fromUtf8(text));
        break;
    }
    case CLC_Rcon::kType: {
        const QStringList lines =
            world.runRcon(m_username, QString::fromUtf8(static_cast<const CLC_Rcon&>(msg).command));
        // The output goes to this console alone, one message for each line.
        for (const QString& line : lines) {
            SVC_LogData out;
            const QByteArray utf8 = line.toUtf8();
            setUtf8Field(out.text, utf8.constData(), utf8.size());
            send(out);
        }
        break;
    }
    case CLC_RequestMapList::kType: {
        const auto& request = static_cast<const CLC_RequestMapList&>(msg);
        const QList<QByteArray> names = world.mapList(request.listKind);
        SVC_MapList batch;
        batch.listKind = request.listKind;
        batch.requestNumber = int32_t(request.requestNumber);
        int i = 0;
        // The loop body runs at least once, so an empty list is still answered, by a batch with
        // count 0. The index i carries on across batches, so one name more than kMaxNames gives a
        // second batch holding a single name.
        do {
            batch.count = 0;
            for (; i < names.size() && batch.count < SVC_MapList::kMaxNames; ++i, ++batch.count) {
                const QByteArray& name = names.at(i);
                setStringField(batch.mapNames[batch.count], name.constData(), name.size());
            }
            send(batch);
        } while (i < names.size());
        break;
    }
    // Known messages without a case have been recorded by then and need no answer.
    default:
        break;
    }
    if (!ok)
        sendStatus(error + QLatin1Char('\n'));
}

void ConsoleLink::handleDatagram(int type, ByteBufRead& reader, const QHostAddress& from, quint16 port)
{
    // This is the same object the TCP path uses for the type, so its former contents are
    // overwritten.
    IVTRNetMessage* msg = messageFor(type);
    if (!msg) {
        m_ctx.recorder->recordUnknown("udp", type);
        return;
    }
    msg->ReadFields(reader);
    m_ctx.recorder->record("udp", *msg);
    // Other commands are recorded but not carried out when they come by UDP.
    if (type != CLC_Ping::kType)
        return;
    SVC_PingResponse pong;
    pong.players = m_ctx.world->playerCount();
    pong.maxplayers = m_ctx.world->maxPlayers();
    // The answer goes to the address this datagram came from, under the key of this link.
    m_ctx.udp->sendTo(m_udpKey, pong, from, port);
}
