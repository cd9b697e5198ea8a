#pragma once

#include "alertcenter.h"
#include "receivebatcher.h"
#include "serverhistory.h"
#include "shareddatagramsocket.h"
#include "voicestartqueue.h"
#include "wakepacer.h"

#include <QHostAddress>
#include <QObject>
#include <QTimer>

#include <memory>

class MetricsHttpServer;
class PasswordRetry;
class SavedServerList;
class WatchedPlayers;
class Server;
class ServerRoster;

// What the monitor is without its window: the watched servers (one TCP link each, one shared UDP socket for
// all side channels), the voice tick that runs only while voice waits to start, the alerts, and the figures
// for scrapers. The window views it; the headless run logs its alerts.
class MonitorCore : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        bool voice = true; // off: voice is neither decoded nor played
    };

    MonitorCore(SavedServerList& savedServers, const Options& options, QObject* parent = nullptr);
    ~MonitorCore() override;

    ServerRoster& roster() { return *m_roster; }
    const QList<Server*>& servers() const;
    VoiceStartQueue& voiceStarts() { return m_voiceStarts; }
    SharedDatagramSocket& datagrams() { return m_datagrams; }
    AlertCenter& alerts() { return *m_alerts; }
    // The player memory's flags; a watched player joining raises an alert.
    WatchedPlayers& watchedPlayers() { return *m_watched; }

    // One server per saved entry, all connecting; then follows the saved list as it changes.
    void start();

    // Serves /metrics on address:port. A non-loopback address only when `allowRemote`: the figures name
    // every server watched. False with a reason when it cannot.
    bool startMetrics(const QHostAddress& address, quint16 port, bool allowRemote, QString* error);
    MetricsHttpServer* metricsServer() const { return m_metrics; }
    QByteArray metricsText() const;

    // Players and ping of the last 24 hours per server, kept across runs.
    const ServerHistory& history() const { return m_history; }
    static QString historyKey(const Server* server);
    QString historyFile() const { return m_historyFile; }
    void saveHistory();

    // How much of the work is batched, after the number of servers watched.
    const ReceiveBatcher& receiveBatcher() const { return m_batcher; }
    const WakePacer& wakePacer() const { return m_pacer; }

signals:
    // A server's history got a new answer.
    void historyRecorded(Server* server);

private:
    void prepare(Server* server);
    void retune();

    Options m_options;
    // Before the roster: the servers' connections and voice outputs point at them until they go.
    SharedDatagramSocket m_datagrams;
    ReceiveBatcher m_batcher{0};
    VoiceStartQueue m_voiceStarts;
    std::unique_ptr<ServerRoster> m_roster;
    AlertCenter* m_alerts = nullptr;          // child
    WatchedPlayers* m_watched = nullptr;      // child
    MetricsHttpServer* m_metrics = nullptr;   // child
    PasswordRetry* m_passwordRetry = nullptr; // child
    int m_prepared = 0;
    ServerHistory m_history;
    QString m_historyFile;
    QTimer m_historySave;
    WakePacer m_pacer;
};
