#pragma once

#include "iremoteservermessagehandler.h"
#include "ivtrnetchannel.h"
#include "iwavoutlistener.h"
#include "messagetable.h"
#include "mixersource.h"
#include "retryschedule.h"
#include "serverconnection.h"
#include "sessionstate.h"
#include "storefeed.h"
#include "svc_adminchat.h"
#include "svc_authcomplete.h"
#include "svc_playerchat.h"
#include "voicedecoderpool.h"

#include <QAbstractSocket>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

class SharedDatagramSocket;
class VoiceStartQueue;

// One watched server: its connection, login, session state, voice outputs and message handlers. It pings
// every 2 s while logged in and tries again on its own after any disconnect, for ever, with the waits of
// RetrySchedule. No dialogs: a server seen for the first time has its certificate pinned (marked as not yet
// confirmed by anyone), a changed certificate is refused every time.
class Server : public QObject,
               public IRemoteServerMessageHandler,
               public IVTRNetChannel,
               private IWavOutListener
{
    Q_OBJECT

    // Before the state: its voice outputs hand their codecs back to the pool and play through the source
    // until they are destroyed.
    VoiceDecoderPool m_pool;
    MixerSource m_voiceSource;

public:
    static constexpr int kPingIntervalMs = 2000;

    using Failure = ServerConnection::Failure;

    Server(const QString& host, quint16 port, const QString& user, const QString& password,
           QObject* parent = nullptr);
    ~Server() override;

    // This server's players, admins, server information, clock anchor, ping history and voice outputs.
    SessionState state{SessionState::Variant::Monitor};

    QString statusText() const { return m_statusText; }
    // The name of the saved entry this server watches (set by whoever made it; the label of its figures and
    // alerts).
    QString savedName() const { return m_savedName; }
    void setSavedName(const QString& name) { m_savedName = name; }
    QString host() const { return m_host; }
    quint16 port() const { return m_port; }
    bool isConnected() const { return m_connection.socketState() == QAbstractSocket::ConnectedState; }
    // The figures of the last ping answer; 0 until the first, kept while disconnected.
    double lastPing() const { return m_lastPing; }       // milliseconds
    double averagePing() const { return m_averagePing; } // milliseconds
    int players() const { return m_players; }
    int maxplayers() const { return m_maxplayers; }
    bool pingTimerActive() const { return m_pingTimer.isActive(); }
    bool reconnectTimerActive() const { return m_reconnectTimer.isActive(); }

    // This server's voices in the shared mixer: its volume and its players' volumes.
    MixerSource& voiceSource() { return m_voiceSource; }
    const MixerSource& voiceSource() const { return m_voiceSource; }

    // Why the last attempt or session ended; None while one runs.
    Failure failure() const { return m_failure; }
    // That reason in a few words ("Connection refused", "Login refused", "No answer", …); empty while
    // nothing failed.
    QString failureText() const;
    // The connection's whole explanation of it, with the address and the system's own words.
    QString failureDetail() const { return m_failureDetail; }
    // With CertificateChanged: the fingerprint presented instead of the pinned one.
    QString refusedFingerprint() const { return m_connection.refusedFingerprint(); }
    // When the next attempt starts; invalid while none is waiting.
    QDateTime nextAttempt() const { return m_nextAttempt; }
    // This run has received the server's information at least once, so its figures describe the server.
    bool hasServerInfo() const { return m_serverInfoSeen; }

    // Logged in now: the session is up (not just the TCP link).
    bool isLoggedIn() const { return m_attemptOpen && m_sessionUp; }
    // Counts since the start of the run, for the metrics.
    quint64 chatLines() const { return m_chatLines; }
    quint64 loginFailures() const { return m_loginFailures; }
    quint64 reconnects() const { return m_reconnects; }
    // Players whose voice is playing right now.
    int talkingPlayers() const;

    // Set before the first connect. The side channel of every login goes through this socket (not owned)
    // instead of one of the server's own.
    void setDatagramSocket(SharedDatagramSocket* socket);
    // Its stream is read in batches through this (not owned).
    void setReceiveBatcher(ReceiveBatcher* batcher);
    // Outputs with voice waiting go to this queue (not owned; it outlives the server) from the next login.
    void setVoiceStartQueue(VoiceStartQueue* queue);
    // Off: voice is neither decoded nor kept (a monitor nobody listens to).
    void setVoiceEnabled(bool enabled) { m_voiceEnabled = enabled; }
    bool voiceEnabled() const { return m_voiceEnabled; }
    // The first ping of a session goes out this long after the login (1..kPingIntervalMs), so a thousand
    // servers that log in together do not all ping in the same instant ever after.
    void setPingPhase(int milliseconds);
    int pingPhase() const { return m_pingPhaseMs; }

    void setRetryWaits(const RetrySchedule::Waits& waits) { m_retry.setWaits(waits); }
    const RetrySchedule::Waits& retryWaits() const { return m_retry.waits(); }
    // The saved entry changed: the next attempts use the new address and login, and one starts at once when
    // anything differs (a corrected password need not wait out a refusal). Returns whether anything did.
    bool setLogin(const QString& host, quint16 port, const QString& user, const QString& password);
    // Its saved password exists but cannot be read now (a locked keyring): no attempt is made, neither with
    // an empty password nor by a retry or the user's "now", until released. `reason` is the status meanwhile.
    void holdForPassword(const QString& reason);
    // Attempts are allowed again; the caller then sets the login or connects.
    void releaseHold() { m_heldForPassword = false; }
    bool heldForPassword() const { return m_heldForPassword; }

    const ServerConnection& connection() const { return m_connection; }
    ServerConnection& connection() { return m_connection; }

    // IVTRNetChannel: straight to the connection.
    void SendDatagram(ByteBufWrite& payload) override;
    void SendFrame(ByteBufWrite& payload) override;
    void SendNetMessage(IVTRNetMessage& msg, bool overUdp) override;

    // IRemoteServerMessageHandler
    VTR_SERVER_MESSAGE_HANDLER_OVERRIDES

public slots:
    void connectToServer();
    void abortConnection();
    void reconnect();
    // Drops what is going on (a wait, an attempt, a session) and tries again now: the user asked.
    void reconnectNow();
    void sendPing();
    void pingResponse(int players, int maxplayers);
    void handleSocketStateChanged(QAbstractSocket::SocketState state);
    void statusUpdated(const QString& status);
    void authenticationSuccessful(SVC_AuthComplete* authcomplete);
    void findPacketHandler(int type, ByteBufRead& buf);
    void handlePlayerVoiceFinished(int player);

signals:
    void statusChanged(const QString& text);
    void socketStateChanged(QAbstractSocket::SocketState state);
    void gameChanged();
    void playerDataUpdated();
    void adminDataUpdated();
    void adminChatArrived(SVC_AdminChat* message);
    void chatArrived(Server* server, SVC_PlayerChat* message);
    void logTextArrived(const QString& text);
    void updatedServerData();
    void mapChanged(const QString& oldMap, const QString& newMap);
    void gotMapListItem(uint requestNumber, const QString& mapname);
    void playerVoiceFinished(Server* server, int player);
    // A ping answer changed the figures. The server table does not listen (it redraws on its own
    // occasions); the information panel of the selected server does.
    void pingAnswered();
    // A login succeeded: the session is up.
    void loggedIn(Server* server);
    // An attempt or a session ended; `failure` says why, `endedSession` whether it had logged in.
    void attemptEnded(Server* server, Failure failure, bool endedSession);

private slots:
    void setStatus(const QString& status);

private:
    // The monitor shows no audio errors; the end of a stretch of talk becomes playerVoiceFinished.
    void wavOutError(const QString&) override {}
    void wavOutFinished(int player) override { handlePlayerVoiceFinished(player); }
    void certificateRefused(const QString& host, int port, const QString& pinned, const QString& presented);
    void beginAttempt();
    // The attempt ended without a session, or the session ended: when and with which text to go on.
    void endAttempt();
    void scheduleNextAttempt(int waitMs);

    MessageList m_messages;
    QString m_statusText;
    QString m_savedName;
    QString m_host;
    quint16 m_port;
    QString m_username;
    QString m_password;
    // Joins, names and chat of this server into the program's player store: made after `state`, which it
    // reads, and gone after the connection, whose end it writes.
    StoreFeed m_storeFeed;
    ServerConnection m_connection;
    QTimer m_reconnectTimer;
    QTimer m_pingTimer;
    double m_pingSentTime = 0.0;
    double m_lastPing = 0.0;
    double m_averagePing = 0.0;
    int32_t m_players = 0;
    int32_t m_maxplayers = 0;

    RetrySchedule m_retry;
    Failure m_failure = Failure::None;
    bool m_failureEndedSession = false; // the failure ended a session rather than an attempt
    QString m_lastConnectionText;       // the connection says why just before the link reports its end
    QString m_failureDetail;
    QDateTime m_nextAttempt;
    bool m_attemptOpen = false; // its end schedules the next one
    bool m_sessionUp = false;   // this attempt logged in
    bool m_quietAbort = false;  // reconnectNow's own abort is not a failure
    bool m_heldForPassword = false;
    bool m_serverInfoSeen = false;
    bool m_voiceEnabled = true;
    int m_pingPhaseMs = kPingIntervalMs;
    quint64 m_chatLines = 0;
    quint64 m_loginFailures = 0;
    quint64 m_reconnects = 0;
};
