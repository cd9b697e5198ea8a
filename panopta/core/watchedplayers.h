#pragma once

#include "storerecords.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>

class AlertCenter;
class PlayerStore;
class Server;

// The player memory's flags as the monitor needs them: which players are flagged (for the talking players),
// and a watched or suspect player joining any of the servers, which raises an alert and is told to the
// window for its merged chat and the server's row.
class WatchedPlayers : public QObject
{
    Q_OBJECT

public:
    struct Join
    {
        quint64 steamId = 0;
        PlayerFlag flag = PlayerFlag::None;
        QString name;
    };

    // `servers` is the roster's list; it and the alerts outlive this. `store` null: nothing is flagged.
    WatchedPlayers(PlayerStore* store, const QList<Server*>& servers, AlertCenter& alerts,
                   QObject* parent = nullptr);

    PlayerFlag flagOf(quint64 steamId) const { return m_flags.value(steamId, PlayerFlag::None); }
    // The watched player who joined the server last, while they are still on it; steamId 0 for none.
    Join onServer(const Server* server) const;

signals:
    void joined(Server* server, const WatchedPlayers::Join& join);
    void flagsChanged();

private:
    void reload();
    void found(quint64 request, const PlayerSummaryList& players);
    void flaggedJoined(quint64 steamId, PlayerFlag flag, const QString& name, const QString& server);

    PlayerStore* m_store; // not owned
    const QList<Server*>& m_servers;
    AlertCenter& m_alerts;
    QHash<quint64, PlayerFlag> m_flags;
    QHash<quint64, PlayerFlag> m_loading; // the answers of one reload, swapped in when all three are there
    QSet<quint64> m_requests;
    QHash<const Server*, Join> m_lastJoin;
};
