/*
 * Keeps one watched server connected and turns its messages into session state and signals. A
 * successful login resets the state and starts the pings; an unconnected socket stops them and
 * arms the timer for the next attempt, so the cycle repeats without help. Incoming messages go
 * from the connection through findPacketHandler() to a Process method, which usually applies the
 * message to the state first and then signals. A handler that returns false ends the link, and the
 * same retry cycle takes over.
 */
#include "server.h"

#include "clc_modeselection.h"
#include "clc_ping.h"
#include "cwavout.h"
#include "sessionupdates.h"
#include "svc_admindisconnect.h"
#include "svc_adminupdate.h"
#include "svc_mapchange.h"
#include "svc_maplist.h"
#include "svc_mapplayerupdate.h"
#include "svc_pingresponse.h"
#include "svc_playerchat.h"
#include "util.h"

Server::Server(const QString& host, quint16 port, const QString& user, const QString& password,
               QObject* parent)
    : QObject(parent), m_host(host), m_port(port)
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
    m_connection.setCertificateDecider([](const ServerConnection::UnknownCertificate&) {
        return ServerConnection::CertificateTrust::TrustAndPin;
    });
    connect(&m_connection, &ServerConnection::certificateChanged, this, &Server::certificateRefused);

    m_pool.initialise();
    // The state is given addresses of members of this object, so a Server has to outlive any use
    // of its state.
    state.setDecoderPool(&m_pool);
    state.setSoundDeviceFactory(&m_voiceSource);
    state.setWavOutListener(this);
    state.reset();

    // Fires once per lost connection; the next unconnected socket arms it again.
    m_reconnectTimer.setSingleShot(true);
    connect(&m_reconnectTimer, &QTimer::timeout, this, &Server::reconnect);
    m_pingTimer.setInterval(kPingIntervalMs);
    connect(&m_pingTimer, &QTimer::timeout, this, &Server::sendPing);

    m_messages = createRegisteredMessages(this, 'M');
}

Server::~Server() = default;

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

// Signals even when the text is the same as before, so listeners see each stage being entered.
void Server::setStatus(const QString& status)
{
    m_statusText = status;
    emit statusChanged(status);
}

void Server::statusUpdated(const QString&)
{
    // The connection's own progress and failure texts are not shown: the status names the cycle's stage.
}

void Server::connectToServer()
{
    setStatus(tr("Connecting"));
    m_connection.connectToServer();
}

// This does not stop the retries: once the socket reports that it is unconnected, the timer is
// armed as after any other loss. The text is set first so that a status from that report can
// replace it.
void Server::abortConnection()
{
    setStatus(tr("Connection aborted"));
    m_connection.abortConnection();
}

void Server::reconnect()
{
    setStatus(tr("Attempting reconnect"));
    // A retry that is still pending is cancelled, or it would fire later and close the connection
    // opened here.
    m_reconnectTimer.stop();
    m_connection.closeConnection();
    m_connection.connectToServer();
}

void Server::authenticationSuccessful(SVC_AuthComplete*)
{
    CLC_ModeSelection mode;
    mode.mode = 0;
    SendNetMessage(mode, false);
    setStatus(tr("Authenticated"));
    // Clears what the last session left, so players who went while the link was down do not
    // linger.
    state.reset();
    m_pingTimer.start();
}

void Server::handleSocketStateChanged(QAbstractSocket::SocketState socketState)
{
    // Every way a link can end arrives here as an unconnected socket, so this is the one place
    // that arms the retry. Starting a timer that already runs restarts its delay.
    if (socketState == QAbstractSocket::UnconnectedState) {
        setStatus(tr("Waiting to reconnect"));
        m_reconnectTimer.start(kReconnectDelayMs);
        m_pingTimer.stop();
    }
    emit socketStateChanged(socketState);
}

void Server::certificateRefused(const QString&, int, const QString&, const QString&)
{
    // Comes after the aborted socket reported its end, so this text stands until the next attempt.
    setStatus(tr("Certificate changed, refused"));
}

void Server::sendPing()
{
    CLC_Ping ping;
    SendNetMessage(ping, true);
    // Only the latest send time is kept, so a reply is measured against the most recent ping.
    m_pingSentTime = getcurtime();
}

void Server::pingResponse(int players, int maxplayers)
{
    // Times are in seconds here and in the state, but in milliseconds in the members: 0.045
    // becomes 45. The average is read after the new sample has been added.
    const double roundTrip = getcurtime() - m_pingSentTime;
    state.addPingSample(roundTrip);
    m_players = players;
    m_maxplayers = maxplayers;
    m_lastPing = roundTrip * 1000.0;
    m_averagePing = state.averagePing * 1000.0;
    emit pingAnswered();
}

void Server::findPacketHandler(int type, ByteBufRead& buf)
{
    // Unregistered types are dropped silently; a message that cannot be read or applied ends the link and
    // the retry cycle takes over.
    dispatchMessage(m_messages, type, buf, [this](DispatchFailure failure, const IVTRNetMessage&) {
        if (failure == DispatchFailure::Read) {
            setStatus(tr("Connection aborted"));
            m_connection.abortConnection();
        } else {
            abortConnection();
        }
    });
}

// Adds this server to the signal, as a player slot alone does not say which server it belongs to.
void Server::handlePlayerVoiceFinished(int player)
{
    emit playerVoiceFinished(this, player);
}

bool Server::ProcessPlayerUpdate(SVC_PlayerUpdate* msg)
{
    session::applyPlayerUpdate(state, *msg);
    emit playerDataUpdated();
    return true;
}

bool Server::ProcessPlayerDisconnect(SVC_PlayerDisconnect* msg)
{
    session::applyPlayerDisconnect(state, *msg);
    emit playerDataUpdated();
    return true;
}

bool Server::ProcessServerInfo(SVC_ServerInfo* msg)
{
    // A changed game is signalled before the general update, and both come after the state holds
    // the new values.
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
    session::applyVoiceData(state, *msg);
    return true;
}

bool Server::ProcessStatusMessage(SVC_StatusMessage*)
{
    // Accepted and ignored; returning false would end the link.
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
    // The signals go out after the state has been changed, so the old map's name has to come from
    // the result.
    const session::MapChangeResult change = session::applyMapChange(state, *msg);
    emit updatedServerData();
    emit mapChanged(change.oldMap, change.newMap);
    return true;
}

bool Server::ProcessPlayerChat(SVC_PlayerChat* msg)
{
    // The message is passed on as it arrived and the state is not touched.
    emit chatArrived(this, msg);
    return true;
}

bool Server::ProcessAdminChat(SVC_AdminChat* msg)
{
    emit adminChatArrived(msg);
    return true;
}

bool Server::ProcessAdminUpdate(SVC_AdminUpdate* msg)
{
    // A message that cannot be applied is refused before any signal, so listeners are not told of
    // a change that did not happen.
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
    // Sends one signal per name, each with the request number so that a receiver can match it to
    // its request. An empty list sends none.
    const int n = session::mapListNameCount(*msg);
    for (int i = 0; i < n; ++i)
        emit gotMapListItem(uint(msg->requestNumber), session::mapListName(*msg, i));
    return true;
}
