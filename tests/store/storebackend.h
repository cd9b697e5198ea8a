#pragma once

#include "playerstore.h"
#include "storeconfig.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// A fresh, empty store of one backend for one test: an SQLite file in a temporary folder, or a new
// database on the PostgreSQL server of the run (VTR_TEST_PG_HOST/PORT/USER/PASSWORD/DB), dropped again
// at the end.
class StoreBackend
{
public:
    // "sqlite" or "postgresql".
    explicit StoreBackend(const QString& backend);
    ~StoreBackend();

    // The run has no PostgreSQL server: PostgreSQL cases skip.
    static bool postgresAvailable();
    bool isPostgres() const { return m_postgres; }
    // Empty when the store could be made; the reason otherwise.
    QString error() const { return m_error; }

    StoreConfig config() const { return m_config; }
    // A store on it, opened and ready (it waits until the store's thread has opened it).
    std::unique_ptr<PlayerStore> open(const StoreConfig& config) const;
    std::unique_ptr<PlayerStore> open() const { return open(m_config); }

    // Statements straight on the database, on this thread: for checks a test makes behind the store's back.
    QVariant scalar(const QString& sql) const;
    bool exec(const QString& sql) const;

private:
    bool m_postgres = false;
    QTemporaryDir m_dir;
    StoreConfig m_config;
    QString m_error;
    QString m_connection;
};

// Waits for the answer to one read of the store (the signal carrying that request number), at most 15 s.
template <typename T>
bool awaitAnswer(PlayerStore& store, void (PlayerStore::*signal)(quint64, const T&), quint64 request, T* out);
bool awaitBarrier(PlayerStore& store);

PlayerSummaryList findPlayers(PlayerStore& store, const QString& text);
PlayerHistory loadPlayer(PlayerStore& store, quint64 steamId);
ChatRecordList searchChat(PlayerStore& store, quint64 steamId, const QString& words);

#include "storebackend_impl.h"
