/*
 * Runs one server's link as a cycle: an attempt, perhaps a session, its end, a wait and the next
 * attempt. beginAttempt() opens an attempt, the socket's return to UnconnectedState closes it
 * through endAttempt(), and the timer started there calls reconnect(). Messages pass from the
 * connection through findPacketHandler() to the Process methods, which mostly update `state` first
 * and then tell the store feed and the listeners. m_attemptOpen and m_quietAbort decide whether an
 * end counts as a failure, and m_heldForPassword keeps new attempts from starting.
 */
#include "server.h"

#include "clc_modeselection.h"
#include "clc_ping.h"
#include "cwavout.h"
#include "playerstore.h"
#include "sessionupdates.h"
#include "svc_admindisconnect.h"
#include "svc_adminupdate.h"
#include "svc_mapchange.h"
#include "svc_maplist.h"
#include "svc_mapplayerupdate.h"
#include "svc_pingresponse.h"
#include "svc_playerchat.h"
#include "util.h"
#include "voicestartqueue.h"

#include <algorithm>

Server::Server(const QString& host, quint16 port, const QString& user, const QString& password,
               QObject* parent)
    : QObject(parent), m_host(host), m_port(port), m_username(user), m_password(password),
      m_storeFeed(PlayerStore::programStore(), state)
{
    m_connection.setIP(host);
    m_connection.setPort(port);
    m_connection.setUsername(user);
    m_connection.setPassword(password);
    connect(&m_connection, &ServerConnection::socketStateChanged, this, &Server::handleSocketStateChanged);
    connect(&m_connection, &ServerConnection::statusUpdated, this, &Server::statusUpdated);
    connect(&m_connection, &ServerConnection::authenticationSuccessful, this,
            &Server::authenticationSuccessful);
    connect(&m_connection, &ServerConnection::messageReady, this, &Server::findPacketHandler);
    // Nobody is there to ask: trust on first use, and never accept a certificate other than the pinned one.
    // Such a pin is marked unconfirmed, so the console shows the fingerprint before it relies on it.
    m_connection.setCertificateDecider([](const ServerConnection::UnknownCertificate&) {
        return ServerConnection::CertificateTrust::TrustAndPinUnconfirmed;
    });
    m_connection.setTrustsUnconfirmedPins(true);
    connect(&m_connection, &ServerConnection::certificateChanged, this, &Server::certificateRefused);

    // Codecs are held by talking players only, so all servers draw on one list of spares.
    m_pool.shareSpares(&VoiceCodecSpares::shared());
    m_pool.initialise();
    state.setDecoderPool(&m_pool);
    state.setSoundDeviceFactory(&m_voiceSource);
    state.setWavOutListener(this);
    state.reset();

    m_reconnectTimer.setSingleShot(true);
    connect(&m_reconnectTimer, &QTimer::timeout, this, &Server::reconnect);
    m_pingTimer.setInterval(kPingIntervalMs);
    connect(&m_pingTimer, &QTimer::timeout, this, &Server::sendPing);

    m_messages = createRegisteredMessages(this);
}

Server::~Server() = default;

void Server::setDatagramSocket(SharedDatagramSocket* socket)
{
    m_connection.setSharedDatagramSocket(socket);
}

void Server::setReceiveBatcher(ReceiveBatcher* batcher)
{
    m_connection.setReceiveBatcher(batcher);
}

void Server::setVoiceStartQueue(VoiceStartQueue* queue)
{
    state.setVoiceStartQueue(queue);
}

void Server::setPingPhase(int milliseconds)
{
    // The phase is the delay of the first ping after a login. MonitorCore hands out 2000, 764 and
    // 1528 ms to its first three servers; a 0 would become 1.
    m_pingPhaseMs = std::clamp(milliseconds, 1, kPingIntervalMs);
}

int Server::talkingPlayers() const
{
    int talking = 0;
    // A slot in the list may hold no output, hence the null test before asking whether it plays.
    for (const std::unique_ptr<CWavOut>& output : state.playerWavOuts) {
        if (output && output->isPlaying())
            ++talking;
    }
    return talking;
}

void Server::SendDatagram(ByteBufWrite& payload)
{
    m_connection.SendDatagram(payload);
}

void Server::SendFrame(ByteBufWrite& payload)
{
    m_connection.SendFrame(payload);
}

void Server::SendNetMessage(IVTRNetMessage& msg, bool overUdp)
{
    m_connection.SendNetMessage(msg, overUdp);
}

void Server::setStatus(const QString& status)
{
    m_statusText = status;
    emit statusChanged(status);
}

void Server::statusUpdated(const QString& status)
{
    // Not shown as the status, which names the cycle's stage; the last one explains a failure.
    m_lastConnectionText = status;
}

// Returns false and leaves the link alone when nothing differs, so saving an unchanged entry does
// not cut a running session. Any difference stores the new login both here and in the connection
// before the reconnect, which reads it from there.
bool Server::setLogin(const QString& host, quint16 port, const QString& user, const QString& password)
{
    if (host == m_host && port == m_port && user == m_username && password == m_password)
        return false;
    m_host = host;
    m_port = port;
    m_username = user;
    m_password = password;
    m_connection.setIP(host);
    m_connection.setPort(port);
    m_connection.setUsername(user);
    m_connection.setPassword(password);
    // The grown wait belongs to the old login: without this a corrected address could still wait 5
    // minutes after its first failure instead of 5 seconds.
    m_retry.reset();
    reconnectNow();
    return true;
}

// Takes the server out of the retry cycle: both timers stop, and the flag, set first, makes
// connectToServer() and reconnect() return at once. The failure is cleared too, so failureText()
// is empty and the reason given stands as the status.
void Server::holdForPassword(const QString& reason)
{
    m_heldForPassword = true;
    m_reconnectTimer.stop();
    m_pingTimer.stop();
    m_nextAttempt = QDateTime();
    if (m_connection.socketState() != QAbstractSocket::UnconnectedState) {
        // The abort reports UnconnectedState while it runs, and handleSocketStateChanged() would
        // take that for a failed attempt and schedule another. The flag covers just this call, so
        // later ends count again.
        m_quietAbort = true;
        m_connection.abortConnection();
        m_quietAbort = false;
    }
    m_attemptOpen = false;
    m_failure = Failure::None;
    setStatus(reason);
}

QString Server::failureText() const
{
    switch (m_failure) {
    case Failure::None:
        return QString();
    case Failure::HostNotFound:
        return tr("Host not found");
    case Failure::ConnectionRefused:
        return tr("Connection refused");
    case Failure::ConnectTimeout:
    case Failure::HandshakeTimeout:
    case Failure::LoginTimeout:
    case Failure::FrameTimeout:
        return tr("No answer");
    case Failure::NotTls:
        return tr("Not an administration port");
    case Failure::TlsFailed:
        return tr("TLS failed");
    case Failure::CertificateRefused:
        return tr("Certificate refused");
    case Failure::CertificateChanged:
        return tr("Certificate changed, refused");
    case Failure::CredentialsUnsendable:
    case Failure::LoginRefused:
        return tr("Login refused");
    case Failure::ConnectionLost:
        // The same failure reads differently by whether a login had succeeded: "lost" for a
        // session that was up, "closed" for an attempt that never got that far.
        return m_failureEndedSession ? tr("Connection lost") : tr("Connection closed");
    }
    return QString();
}

// Clears what the last attempt left behind. It has to run before the connection is told to
// connect, so that a failure reported during that call finds the attempt open and is not wiped
// afterwards.
void Server::beginAttempt()
{
    m_reconnectTimer.stop();
    m_attemptOpen = true;
    m_sessionUp = false;
    m_failure = Failure::None;
    m_failureEndedSession = false;
    m_failureDetail.clear();
    m_lastConnectionText.clear();
    m_nextAttempt = QDateTime();
}

void Server::connectToServer()
{
    if (m_heldForPassword)
        return;
    setStatus(tr("Connecting"));
    beginAttempt();
    m_connection.connectToServer();
}

// Not a quiet abort: an open attempt ends as a failure and the next one is scheduled. The status
// is set first because endAttempt() then replaces it with the one for the wait.
void Server::abortConnection()
{
    setStatus(tr("Connection aborted"));
    m_connection.abortConnection();
}

void Server::reconnect()
{
    if (m_heldForPassword)
        return;
    // Attempts made through connectToServer() are not counted, while those from the timer and from
    // reconnectNow() are.
    ++m_reconnects;
    setStatus(tr("Attempting reconnect"));
    beginAttempt();
    m_connection.closeConnection();
    m_connection.connectToServer();
}

// Skips the rest of the wait. The old link is cut quietly, so this deliberate end emits no
// attemptEnded, counts no failure and does not lengthen the next wait.
void Server::reconnectNow()
{
    m_reconnectTimer.stop();
    m_pingTimer.stop();
    if (m_connection.socketState() != QAbstractSocket::UnconnectedState) {
        m_quietAbort = true;
        m_connection.abortConnection();
        m_quietAbort = false;
    }
    reconnect();
}

void Server::authenticationSuccessful(SVC_AuthComplete*)
{
    CLC_ModeSelection mode;
    mode.mode = 0;
    SendNetMessage(mode, false);
    m_sessionUp = true;
    m_retry.reset();
    setStatus(tr("Authenticated"));
    // Emptied before the store feed hears of the session, as the feed works from this same state
    // and would otherwise start with the players of the session before.
    state.reset();
    m_storeFeed.sessionStarted(m_host + QLatin1Char(':') + QString::number(m_port));
    // Starting with a time also changes the timer's interval, which is why sendPing() sets it back
    // after the first ping.
    m_pingTimer.start(m_pingPhaseMs);
    // Sent last, so listeners find the session marked as up and the state already fresh.
    emit loggedIn(this);
}

// Every end of a link comes through here, whichever side caused it. The signal at the bottom goes
// out after endAttempt(), so its listeners can already read the failure and the time of the next
// attempt.
void Server::handleSocketStateChanged(QAbstractSocket::SocketState socketState)
{
    if (socketState == QAbstractSocket::UnconnectedState) {
        m_pingTimer.stop();
        m_storeFeed.sessionEnded();
        // Nothing ages the clips of a session that ended, and the next login starts them anew.
        if (m_sessionUp)
            state.voiceClips.clear();
        // m_attemptOpen lets an attempt end once: a second report of UnconnectedState would
        // otherwise double the wait and count the failure again.
        if (m_attemptOpen && !m_quietAbort)
            endAttempt();
    }
    emit socketStateChanged(socketState);
}

// Records why the attempt ended, starts the wait and then tells the listeners. The flag is cleared
// first, so an abort made by one of them cannot end the same attempt twice.
void Server::endAttempt()
{
    m_attemptOpen = false;
    m_failure = m_connection.lastFailure();
    // m_sessionUp still tells how far this attempt came, since it is cleared only when the next
    // one begins.
    m_failureEndedSession = m_sessionUp;
    if (m_failure == Failure::None) {
        // Ended from this side (a message that could not be handled): the retry cycle takes over.
        m_failure = Failure::ConnectionLost;
    }
    m_failureDetail = m_lastConnectionText;
    // Credentials that were refused, or that could not even be sent, would only fail again soon.
    if (m_failure == Failure::LoginRefused || m_failure == Failure::CredentialsUnsendable) {
        ++m_loginFailures;
        // This fixed wait leaves the growing one where it was: a refusal after two unreachable
        // attempts waits 10 minutes, and the next unreachable one then waits 20 s.
        scheduleNextAttempt(m_retry.afterRefusedLogin());
        setStatus(tr("Login refused"));
    } else {
        // With the default waits, failures in a row wait 5, 10, 20, 40, 80, 160 and then 300 s
        // each time. A changed certificate follows this growth too, not the wait of a refused
        // login.
        scheduleNextAttempt(m_retry.afterFailure());
        setStatus(m_failure == Failure::CertificateChanged ? tr("Certificate changed, refused")
                                                           : tr("Waiting to reconnect"));
    }
    emit attemptEnded(this, m_failure, m_failureEndedSession);
}

void Server::scheduleNextAttempt(int waitMs)
{
    m_nextAttempt = QDateTime::currentDateTime().addMSecs(waitMs);
    m_reconnectTimer.start(waitMs);
}

void Server::certificateRefused(const QString&, int, const QString&, const QString&)
{
    // Usually said already when the aborted socket reported its end; this text stands until the next attempt.
    const QString text = tr("Certificate changed, refused");
    if (m_statusText != text)
        setStatus(text);
}

void Server::sendPing()
{
    // After the phase of the first, every kPingIntervalMs.
    if (m_pingTimer.interval() != kPingIntervalMs)
        m_pingTimer.setInterval(kPingIntervalMs);
    CLC_Ping ping;
    SendNetMessage(ping, true);
    m_pingSentTime = getcurtime();
}

// Times are in seconds here and turned into milliseconds for m_lastPing and m_averagePing. A ping
// sent at 10.000 whose answer is handled at 10.090 after waiting 0.040 gives 0.050, so 50 ms. A
// negative result is raised to 0.
void Server::pingResponse(int players, int maxplayers)
{
    // From its arrival: the answer may have waited for a turn of an event loop held back to batch its work.
    const double roundTrip = std::max(0.0, getcurtime() - m_connection.datagramWait() - m_pingSentTime);
    state.addPingSample(roundTrip);
    m_players = players;
    m_maxplayers = maxplayers;
    m_lastPing = roundTrip * 1000.0;
    m_averagePing = state.averagePing * 1000.0;
    // A server nobody talks on any more gives back its voice clips here, as no voice comes to age them out.
    state.voiceClips.prune(getcurtime());
    // The figures must be set by now: MonitorCore's slot reads players() and lastPing() to record
    // them in the history.
    emit pingAnswered();
}

void Server::findPacketHandler(int type, ByteBufRead& buf)
{
    // Unregistered types are dropped silently; a message that cannot be read or applied ends the link and
    // the retry cycle takes over.
    dispatchMessage(m_messages, type, buf, [this](DispatchFailure failure, const IVTRNetMessage&) {
        // Neither branch sets m_quietAbort, so the end goes through endAttempt() and a retry
        // follows. When the connection names no failure of its own, it is recorded as
        // ConnectionLost.
        if (failure == DispatchFailure::Read) {
            setStatus(tr("Connection aborted"));
            m_connection.abortConnection();
        } else {
            abortConnection();
        }
    });
}

void Server::handlePlayerVoiceFinished(int player)
{
    emit playerVoiceFinished(this, player);
}

bool Server::ProcessPlayerUpdate(SVC_PlayerUpdate* msg)
{
    // The state changes first because playersChanged() is given no data and the signal carries
    // none: both rely on what the state holds by then.
    session::applyPlayerUpdate(state, *msg);
    m_storeFeed.playersChanged();
    emit playerDataUpdated();
    return true;
}

bool Server::ProcessPlayerDisconnect(SVC_PlayerDisconnect* msg)
{
    session::applyPlayerDisconnect(state, *msg);
    m_storeFeed.playersChanged();
    emit playerDataUpdated();
    return true;
}

bool Server::ProcessServerInfo(SVC_ServerInfo* msg)
{
    m_serverInfoSeen = true;
    if (session::applyServerInfo(state, *msg).gameChanged)
        emit gameChanged();
    emit updatedServerData();
    return true;
}

bool Server::ProcessLogData(SVC_LogData* msg)
{
    emit logTextArrived(session::logText(*msg));
    return true;
}

bool Server::ProcessVoiceData(SVC_VoiceData* msg)
{
    // With voice off the message still counts as handled; returning false would end the link.
    if (m_voiceEnabled)
        session::applyVoiceData(state, *msg);
    return true;
}

bool Server::ProcessStatusMessage(SVC_StatusMessage*)
{
    // Accepted without effect, so that it does not end the link.
    return true;
}

bool Server::ProcessPingResponse(SVC_PingResponse* msg)
{
    pingResponse(msg->players, msg->maxplayers);
    return true;
}

bool Server::ProcessMapPlayerUpdate(SVC_MapPlayerUpdate* msg)
{
    session::applyMapPlayerUpdate(state, *msg);
    return true;
}

bool Server::ProcessMapChange(SVC_MapChange* msg)
{
    // The state already holds the new map when the signals go out, so the old name has to come
    // from the result.
    const session::MapChangeResult change = session::applyMapChange(state, *msg);
    emit updatedServerData();
    emit mapChanged(change.oldMap, change.newMap);
    return true;
}

bool Server::ProcessPlayerChat(SVC_PlayerChat* msg)
{
    // Counted whether or not voice is on; only keeping the line for a voice clip depends on that.
    ++m_chatLines;
    if (m_voiceEnabled)
        session::keepChatForClip(state, *msg);
    m_storeFeed.chatLine(*msg);
    emit chatArrived(this, msg);
    return true;
}

bool Server::ProcessAdminChat(SVC_AdminChat* msg)
{
    m_storeFeed.adminChatLine(*msg);
    emit adminChatArrived(msg);
    return true;
}

bool Server::ProcessAdminUpdate(SVC_AdminUpdate* msg)
{
    // False reports a message that could not be applied, and findPacketHandler() then aborts the
    // link. The listeners are not told, as they would read a state without the update.
    if (!session::applyAdminUpdate(state, *msg))
        return false;
    emit adminDataUpdated();
    return true;
}

bool Server::ProcessAdminDisconnect(SVC_AdminDisconnect* msg)
{
    if (!session::applyAdminDisconnect(state, *msg))
        return false;
    emit adminDataUpdated();
    return true;
}

bool Server::ProcessMapList(SVC_MapList* msg)
{
    // Each name goes out on its own with the request's number, so a receiver can match it to what
    // it asked for. An empty list emits nothing.
    const int n = session::mapListNameCount(*msg);
    for (int i = 0; i < n; ++i)
        emit gotMapListItem(uint(msg->requestNumber), session::mapListName(*msg, i));
    return true;
}
