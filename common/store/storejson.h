#pragma once

#include "storeconfig.h"
#include "storerecords.h"

#include <QJsonObject>
#include <QSqlDatabase>
#include <QString>

class StoreDialect;

// The store as one JSON document and back: for moving a store to another machine or into a shared one.
// The field names are stable (the README lists them). Importing merges: what the store already holds is
// not added twice, so importing the same file again changes nothing.
class StoreJson
{
public:
    static constexpr int kFormatVersion = 1;

    StoreJson(QSqlDatabase& db, const StoreDialect& dialect, const StoreConfig& config)
        : m_db(db), m_dialect(dialect), m_config(config)
    {
    }

    // text: a summary on success ("1234 players"), the error otherwise.
    bool exportTo(const QString& fileName, QString* text);
    bool importFrom(const QString& fileName, QString* text);

    // One player's record with the field names of the file (the command line's --player --json).
    static QJsonObject recordJson(const PlayerHistory& record, const ChatRecordList& chat = {});
    static QJsonObject summaryJson(const PlayerSummary& summary);

    // The document itself (the command line prints one player's record with the same fields).
    bool exportDocument(QJsonObject* document, QString* error);
    bool importDocument(const QJsonObject& document, int* players, QString* error);

private:
    bool importPlayer(const QJsonObject& player, QString* error);
    bool importRows(quint64 steamId, const QJsonObject& player, QString* error);
    bool exec(const QString& sql, const QVariantList& values, QString* error);
    bool exists(const QString& sql, const QVariantList& values, bool* found, QString* error);

    QSqlDatabase& m_db;
    const StoreDialect& m_dialect;
    StoreConfig m_config;
};
