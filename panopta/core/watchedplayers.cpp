/*
 * Keeps a table of flagged players and the last flagged join on each server. A reload sends one
 * query per shown flag, and the answers gather in a second table that replaces the first once the
 * last has arrived. Joins reported by the store are matched to a server, remembered, then passed
 * on to the alerts and the signal.
 */
#include "watchedplayers.h"

#include "alertcenter.h"
#include "playerstore.h"
#include "server.h"
#include "steamid.h"

namespace {

constexpr PlayerFlag kShown[] = {PlayerFlag::Watch, PlayerFlag::Suspect, PlayerFlag::Trusted};

} // namespace

WatchedPlayers::WatchedPlayers(PlayerStore* store, const QList<Server*>& servers, AlertCenter& alerts,
                               QObject* parent)
    : QObject(parent), m_store(store), m_servers(servers), m_alerts(alerts)
{
    if (!m_store)
        return;
    connect(m_store, &PlayerStore::playersFound, this, &WatchedPlayers::found);
    connect(m_store, &PlayerStore::playerChanged, this, &WatchedPlayers::reload);
    connect(m_store, &PlayerStore::flaggedPlayerJoined, this,
            [this](quint64 steamId, PlayerFlag flag, const QString& name, const QString& server,
                   const QString&) { flaggedJoined(steamId, flag, name, server); });
    reload();
}

void WatchedPlayers::reload()
{
    // Flags change seldom and the flagged are few: the whole list again on every change.
    m_requests.clear();
    // With the old request ids gone, late answers to an earlier reload are dropped in found().
    m_loading.clear();
    for (PlayerFlag flag : kShown)
        m_requests.insert(m_store->findFlagged(flag));
}

void WatchedPlayers::found(quint64 request, const PlayerSummaryList& players)
{
    if (!m_requests.remove(request))
        return;
    for (const PlayerSummary& p : players)
        m_loading.insert(p.steamId, p.flag);
    if (!m_requests.isEmpty())
        return;
    // Until this swap flagOf() answers from the previous complete table, so no half-loaded state
    // shows.
    m_flags.swap(m_loading);
    m_loading.clear();
    emit flagsChanged();
}

void WatchedPlayers::flaggedJoined(quint64 steamId, PlayerFlag flag, const QString& name,
                                   const QString& server)
{
    for (Server* s : m_servers) {
        if (server != s->host() + QLatin1Char(':') + QString::number(s->port()))
            continue;
        // Stored before the signal, so a slot that calls onServer() already finds this join; it
        // replaces any earlier one.
        m_lastJoin.insert(s, Join{steamId, flag, name});
        m_alerts.watchedPlayerJoined(s, name, formatSteamId3(steamId));
        emit joined(s, Join{steamId, flag, name});
        return;
    }
}

WatchedPlayers::Join WatchedPlayers::onServer(const Server* server) const
{
    const auto it = m_lastJoin.constFind(server);
    if (it == m_lastJoin.constEnd())
        return Join();
    // The entry outlives the player's stay, so it counts only while a slot in use holds that
    // SteamID.
    for (const Player& p : server->state.players) {
        if (p.inUse && p.steamId == it->steamId)
            return *it;
    }
    return Join();
}
