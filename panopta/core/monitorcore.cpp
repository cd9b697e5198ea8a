#include "monitorcore.h"

#include "fleetpace.h"
#include "metricshttpserver.h"
#include "monitormetrics.h"
#include "monitorstore.h"
#include "passwordretry.h"
#include "playerstore.h"
#include "secretstorewatcher.h"
#include "server.h"
#include "serverroster.h"
#include "watchedplayers.h"

#include <QStandardPaths>

namespace {

// Spreads the servers' ping phases over the interval: each next server a golden-ratio step further on, so
// any number of them stays evenly spread.
int pingPhaseFor(int index)
{
    constexpr int kStep = 1236; // ≈ 0.618 × 2000 ms
    return Server::kPingIntervalMs - (index * kStep) % Server::kPingIntervalMs;
}

} // namespace

MonitorCore::MonitorCore(SavedServerList& savedServers, const Options& options, QObject* parent)
    : QObject(parent), m_options(options), m_roster(std::make_unique<ServerRoster>(savedServers))
{
    QSettings settings = monitorStore();
    m_alerts = new AlertCenter(AlertRules::Thresholds::fromSettings(settings), this);
    m_watched = new WatchedPlayers(PlayerStore::programStore(), m_roster->servers(), *m_alerts, this);
    m_datagrams.open();
    // Before any server is made: whoever makes them (start(), or the window), those waiting for a locked
    // keyring are followed.
    m_passwordRetry = new PasswordRetry(*m_roster, new SecretStoreWatcher(this), this);
    connect(m_roster.get(), &ServerRoster::serverCreated, this, &MonitorCore::prepare);
    connect(m_roster.get(), &ServerRoster::serverRemoving, this,
            [this](Server* server) { m_alerts->unwatch(server); });
    connect(m_roster.get(), &ServerRoster::serversChanged, this, [this] {
        for (Server* server : m_roster->servers())
            m_alerts->rename(server, server->savedName());
        retune();
    });

    m_historyFile =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/history.dat");
    m_history.load(m_historyFile);
    // A crash loses at most the last ten minutes of the graphs.
    m_historySave.setInterval(10 * 60 * 1000);
    connect(&m_historySave, &QTimer::timeout, this, &MonitorCore::saveHistory);
    m_historySave.start();
    // The held-back loop waits on the side channels, so pings are timed when their answers come.
    m_pacer.setWait([this](int milliseconds) { m_datagrams.collectFor(milliseconds); });
}

void MonitorCore::retune()
{
    const FleetPace pace = FleetPace::forServers(int(m_roster->servers().size()));
    m_batcher.setPeriodMs(pace.batchPeriodMs);
    m_pacer.setPeriodMs(pace.wakePeriodMs);
}

QString MonitorCore::historyKey(const Server* server)
{
    return server->savedName() + QLatin1Char('|') + server->host() + QLatin1Char(':') +
           QString::number(server->port());
}

void MonitorCore::saveHistory()
{
    QStringList keep;
    for (const Server* server : m_roster->servers())
        keep << historyKey(server);
    m_history.retain(keep);
    m_history.save(m_historyFile);
}

MonitorCore::~MonitorCore()
{
    saveHistory();
    // The servers go first, while the socket and the voice queue they point at still exist.
    m_roster.reset();
}

const QList<Server*>& MonitorCore::servers() const
{
    return m_roster->servers();
}

void MonitorCore::prepare(Server* server)
{
    server->setDatagramSocket(&m_datagrams);
    server->setReceiveBatcher(&m_batcher);
    server->setVoiceStartQueue(&m_voiceStarts);
    server->setVoiceEnabled(m_options.voice);
    server->setPingPhase(pingPhaseFor(m_prepared++));
    retune();
    m_alerts->watch(server, server->savedName());
    connect(server, &Server::pingAnswered, this, [this, server] {
        // In UTC: the buckets count seconds since the epoch, and a local time would read the zone each time.
        m_history.record(historyKey(server), server->players(), server->lastPing(),
                         QDateTime::currentDateTimeUtc());
        emit historyRecorded(server);
    });
}

void MonitorCore::start()
{
    m_roster->createAll();
    m_roster->watchStore();
}

bool MonitorCore::startMetrics(const QHostAddress& address, quint16 port, bool allowRemote, QString* error)
{
    if (!address.isLoopback() && !allowRemote) {
        if (error)
            *error = tr("%1 is not a loopback address; the figures are served to other machines only with "
                        "--metrics-allow-remote.")
                         .arg(address.toString());
        return false;
    }
    if (!m_metrics)
        m_metrics = new MetricsHttpServer([this] { return metricsText(); }, this);
    return m_metrics->listen(address, port, error);
}

QByteArray MonitorCore::metricsText() const
{
    return monitormetrics::render(m_roster->servers());
}
