/*
 * Plays the console's side of the conversation with the simulator, so that a test can drive it and
 * inspect what comes back. Requests go out as length-prefixed frames on the TLS socket or as keyed
 * datagrams on UDP. Both readyRead handlers append what arrives to one growing list, received,
 * which waitFor, knownPlayers and logTexts search by index. A login must succeed before datagrams
 * are sent, because it supplies the UDP port and binds the local socket.
 */
#include "simclient.h"

#include "framing.h"
#include "ivtrnetmessage.h"
#include "signalwait.h"
#include "svc_logdata.h"
#include "svc_playerdisconnect.h"

#include <QCryptographicHash>
#include <QNetworkDatagram>

SimClient::SimClient(const QString& fingerprint)
    : m_fingerprint(fingerprint), m_frames(std::make_unique<FrameReassembler>())
{
    connect(&socket, &QSslSocket::readyRead, this, &SimClient::readSocket);
    connect(&udp, &QUdpSocket::readyRead, this, &SimClient::readDatagrams);
    // Trust exactly the certificate the simulator said it would present.
    connect(&socket, QOverload<const QList<QSslError>&>::of(&QSslSocket::sslErrors), this,
            [this](const QList<QSslError>& errors) {
                // Built in the same "sha256:" plus lowercase hex form as m_fingerprint, so a plain
                // string comparison is enough.
                const QString seen =
                    QStringLiteral("sha256:") +
                    QString::fromLatin1(socket.peerCertificate().digest(QCryptographicHash::Sha256).toHex());
                // On a mismatch nothing is ignored, so the handshake fails and connectTo returns
                // false.
                if (seen == m_fingerprint)
                    socket.ignoreSslErrors(errors);
            });
}

bool SimClient::connectTo(quint16 port, int timeoutMs)
{
    socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    return socket.waitForEncrypted(timeoutMs);
}

bool SimClient::login(const QByteArray& user, const QByteArray& password, SVC_AuthComplete* reply,
                      int timeoutMs)
{
    uint8_t payloadBytes[kLoginPayloadCapacity];
    // Two bytes more than the payload, for the length in front of it.
    uint8_t frameBytes[kLoginPayloadCapacity + 2];
    ByteBufWrite payload(payloadBytes, sizeof payloadBytes);
    ByteBufWrite frame(frameBytes, sizeof frameBytes);
    if (!writeLoginRequest(payload, user.constData(), password.constData()))
        return false;
    writeFrame(frame, payload);
    // Taken before the request goes out, so that on a second login the reply to the first is not
    // mistaken for the new one.
    const int from = received.size();
    socket.write(reinterpret_cast<const char*>(frame.data), frame.pos);
    const int at = waitFor(SVC_AuthComplete::kType, from, timeoutMs);
    // True means only that a reply came. A refused login also returns true, with reply->success
    // false.
    if (at < 0)
        return false;
    *reply = *decode<SVC_AuthComplete>(received.at(at));
    if (reply->success) {
        udpPort = quint16(reply->udpPort);
        // A repeated login keeps the socket already bound and only updates udpPort. Port 0 lets
        // the system pick a free local port.
        if (udp.state() != QAbstractSocket::BoundState)
            udp.bind(QHostAddress(QHostAddress::LocalHost), 0);
    }
    return true;
}

bool SimClient::joinGame(SVC_AuthComplete* reply)
{
    SVC_AuthComplete local;
    SVC_AuthComplete* r = reply ? reply : &local;
    if (!login("demo", "demo", r) || !r->success)
        return false;
    // The first two bytes are the big-endian length, 2, which counts the type byte '1' and the one
    // payload byte.
    uint8_t bytes[] = {0, 2, '1', 0}; // CLC_ModeSelection, mode 0
    socket.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    return true;
}

void SimClient::send(const IVTRNetMessage& msg)
{
    uint8_t payloadBytes[kMaxFrameSize];
    uint8_t frameBytes[kMaxFrameSize];
    ByteBufWrite payload(payloadBytes, sizeof payloadBytes);
    payload.writeU8(uint32_t(msg.GetType()));
    msg.WriteFields(payload);
    ByteBufWrite frame(frameBytes, sizeof frameBytes);
    writeFrame(frame, payload);
    socket.write(reinterpret_cast<const char*>(frame.data), frame.pos);
}

void SimClient::sendDatagram(const IVTRNetMessage& msg, uint32_t key)
{
    uint8_t payloadBytes[kMaxFrameSize];
    uint8_t datagramBytes[kMaxFrameSize];
    ByteBufWrite payload(payloadBytes, sizeof payloadBytes);
    payload.writeU8(uint32_t(msg.GetType()));
    msg.WriteFields(payload);
    ByteBufWrite datagram(datagramBytes, sizeof datagramBytes);
    writeDatagram(datagram, key, payload);
    sendRawDatagram(QByteArray(reinterpret_cast<const char*>(datagram.data), datagram.pos));
}

void SimClient::sendRawDatagram(const QByteArray& bytes)
{
    udp.writeDatagram(bytes, QHostAddress(QHostAddress::LocalHost), udpPort);
}

void SimClient::readSocket()
{
    const QByteArray bytes = socket.readAll();
    m_frames->append(reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size());
    m_frames->drain([this](int type, ByteBufRead& reader) {
        // The length counts the type byte but not itself. A frame 0, 5, type and four more bytes
        // gives length 5, so the payload starts at offset 3 and is 5 - 1 = 4 bytes long.
        const int length = (reader.data[0] << 8) | reader.data[1];
        received.append(
            {false, type, QByteArray(reinterpret_cast<const char*>(reader.data) + 3, length - 1)});
        return true;
    });
}

void SimClient::readDatagrams()
{
    while (udp.hasPendingDatagrams()) {
        const QByteArray bytes = udp.receiveDatagram().data();
        if (bytes.size() < kMinDatagramSize)
            continue;
        const auto* d = reinterpret_cast<const uchar*>(bytes.constData());
        // A datagram opens with the key, high byte first, in bytes 0 to 3. The type is byte 6 and
        // the payload starts at byte 7.
        const uint32_t key = (uint32_t(d[0]) << 24) | (uint32_t(d[1]) << 16) | (uint32_t(d[2]) << 8) | d[3];
        received.append({true, d[6], bytes.mid(7), key});
    }
}

int SimClient::waitFor(int type, int from, int timeoutMs, bool wantUdp)
{
    // Stays -1 when the wait runs out, which callers test as a negative index.
    int found = -1;
    waitUntil(
        [&] {
            for (int i = from; i < received.size(); ++i) {
                if (received.at(i).type == type && received.at(i).udp == wantUdp) {
                    found = i;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

void SimClient::pump(int ms)
{
    // The condition never holds, so this waits the full time while arriving messages are still
    // collected.
    waitUntil([] { return false; }, ms);
}

QMap<int, PlayerEntry> knownPlayers(const SimClient& client, int upTo)
{
    // Replaying the messages in order matters: an update for slot 5, a disconnect of 5 and another
    // update for 5 leave the newest entry, while ending on the disconnect leaves none.
    QMap<int, PlayerEntry> players;
    const int end = upTo < 0 ? client.received.size() : upTo;
    for (int i = 0; i < end; ++i) {
        const SimClient::Received& r = client.received.at(i);
        if (r.udp)
            continue;
        if (r.type == SVC_PlayerUpdate::kType) {
            const auto msg = decode<SVC_PlayerUpdate>(r);
            for (int e = 0; e < msg->count; ++e)
                players.insert(msg->entries[e].index, msg->entries[e]);
        } else if (r.type == SVC_PlayerDisconnect::kType) {
            players.remove(decode<SVC_PlayerDisconnect>(r)->index);
        }
    }
    return players;
}

QStringList logTexts(const SimClient& client, int from)
{
    QStringList texts;
    for (int i = from; i < client.received.size(); ++i) {
        if (client.received.at(i).type == SVC_LogData::kType && !client.received.at(i).udp)
            texts << QString::fromUtf8(decode<SVC_LogData>(client.received.at(i))->text);
    }
    return texts;
}
