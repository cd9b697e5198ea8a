#pragma once

#include "storeconfig.h"
#include "storeop.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <vector>

class StoreDialect;

// What a batch of writes changed, for the signals the store sends once it is committed.
struct WriteEffects
{
    struct FlaggedJoin
    {
        quint64 steamId;
        PlayerFlag flag;
        QString name, server, serverName;
    };
    QSet<quint64> changedPlayers;
    bool bansChanged = false;
    QStringList refusals;
    std::vector<FlaggedJoin> flaggedJoins;
};

// Writes a run of requests inside the caller's transaction. Requests of one kind that follow each other
// (a join burst, chat from many servers) become one statement of many rows, so a batch costs a few round
// trips to a distant database, not one per row. Every value is bound.
//
// Several programs may watch one server and write into one store (two consoles and a monitor; a team's
// shared database). Each is an observer with a number of its own: a player already on a server in the
// store keeps the session another observer opened, a chat line another observer already kept is not
// kept again, and a session ends when the player leaves or the last observer of the server goes.
class StoreWriter
{
public:
    // An observer that has not said it still watches for this long no longer counts (it crashed).
    static constexpr qint64 kWatcherStaleMs = 5 * 60 * 1000;
    // The same line seen by two observers arrives this far apart at most (network, batching, clocks).
    static constexpr qint64 kSameLineMs = 20 * 1000;

    StoreWriter(QSqlDatabase& db, const StoreDialect& dialect, const StoreConfig& config, qint64 observer);

    // false with the database's error when a statement failed; the caller rolls back.
    bool write(const std::vector<const StoreOp*>& ops, WriteEffects* effects, QString* error);
    // Forgets prepared statements (after the connection was lost).
    void reset();
    // The database's own error of the statement that failed last.
    QSqlError lastError() const { return m_lastError; }

private:
    bool writeOthers(const std::vector<const StoreOp*>& ops, WriteEffects* effects);
    bool writePresence(const std::vector<const StoreOp*>& ops, WriteEffects* effects);
    bool writeSeen(const std::vector<const StoreOp*>& run, WriteEffects* effects);
    bool writeChat(const std::vector<const StoreOp*>& run);
    bool writeActions(const std::vector<const StoreOp*>& run, WriteEffects* effects);
    bool writeOne(const StoreOp& op, WriteEffects* effects);
    bool closeSessions(const QVector<QVariantList>& rows);
    bool serverGone(const StoreOp& op);
    bool changeNote(const StoreOp& op, WriteEffects* effects);
    bool forget(quint64 steamId);
    bool retention(qint64 now);
    bool ensurePlayer(quint64 steamId, qint64 when);
    bool watch(const QSet<QString>& servers, qint64 when);

    // INSERT head + " VALUES " + (row)×n + tail, in chunks that keep the bound values within limits.
    bool insertRows(const QString& head, const QString& row, const QString& tail, int columns,
                    const QVector<QVariantList>& rows);
    // The statement `pattern` with %ROWS% replaced by (row)×n, for the rows in chunks; `read` takes each
    // chunk's result.
    bool forRows(const QString& pattern, const QString& row, int columns, const QVector<QVariantList>& rows,
                 const std::function<void(QSqlQuery&)>& read = {});
    QSqlQuery& prepared(const QString& sql);
    bool exec(QSqlQuery& q);
    bool exec(const QString& sql, const QVariantList& values);

    QSqlDatabase& m_db;
    const StoreDialect& m_dialect;
    StoreConfig m_config;
    qint64 m_observer;
    QHash<QString, QSqlQuery> m_statements;
    QString m_error;
    QSqlError m_lastError;
};
