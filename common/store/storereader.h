#pragma once

#include "storerecords.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

class StoreDialect;

// The store's searches and lookups. Each runs a handful of statements with bound values; false when the
// database failed (the error says why), and the results are then empty.
class StoreReader
{
public:
    StoreReader(QSqlDatabase& db, const StoreDialect& dialect) : m_db(db), m_dialect(dialect) {}

    bool findPlayers(const QString& text, int limit, PlayerSummaryList* out);
    bool findFlagged(PlayerFlag flag, int limit, PlayerSummaryList* out);
    bool loadPlayer(quint64 steamId, PlayerHistory* out);
    bool searchChat(quint64 steamId, const QString& words, int limit, ChatRecordList* out);
    bool loadMarks(const QVector<quint64>& steamIds, PlayerMarkMap* out);
    bool loadBans(bool inForceOnly, BanRecordList* out);

    QString error() const { return m_error; }
    QSqlError lastError() const { return m_lastError; }

private:
    // Summaries of these players, in the order given.
    bool summaries(const QVector<quint64>& steamIds, PlayerSummaryList* out);
    // Prepares, binds and runs; false with the error kept.
    bool run(QSqlQuery& q, const QString& sql, const QVariantList& values);
    bool collectIds(const QString& sql, const QVariantList& values, QVector<quint64>* ids);

    QSqlDatabase& m_db;
    const StoreDialect& m_dialect;
    QString m_error;
    QSqlError m_lastError;
};
