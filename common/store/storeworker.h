#pragma once

#include "storeconfig.h"
#include "storedialect.h"
#include "storeop.h"

#include <QObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QTimer>

#include <memory>
#include <vector>

class PlayerStore;
class StoreReader;
class StoreWriter;
struct WriteEffects;

// The store's thread: owns the database connection, takes the queued requests, writes them in batches
// (one transaction each), answers the reads, and opens the database again when it was away. Everything
// it tells the GUI goes through queued calls on the PlayerStore.
class StoreWorker : public QObject
{
    Q_OBJECT

public:
    static constexpr int kRetryMs = 3000;
    static constexpr int kRetentionMs = 24 * 3600 * 1000;
    static constexpr int kHeartbeatMs = 60 * 1000;

    StoreWorker(const StoreConfig& config, std::shared_ptr<StoreQueue> queue, PlayerStore* store);
    ~StoreWorker() override;

    void setBatchDelayMs(int ms) { m_batchDelayMs = ms; }

public slots:
    void start();
    // New requests are queued: gather for a moment, then do them.
    void wake();
    // Everything queued, now; then close. Called on the way out.
    void finish();

private:
    void process();
    bool ensureOpen();
    bool open(QString* error);
    void close();
    void setState(int state, const QString& text, bool announce);
    // Writes ops[from, to) in one transaction; false when the database went away (they are put back).
    bool writeBatch(std::vector<StoreOp>& ops, size_t from, size_t to, bool announce = true);
    void answer(const StoreOp& op, bool available);
    void putBack(std::vector<StoreOp>& ops, size_t from);
    void answerEmpty(std::vector<StoreOp>& reads);
    bool connectionLost(const QSqlError& error);
    void announceDropped();
    // The database went away: close, say it once, try again later.
    void markDown(const QString& error);
    void sendEffects(const WriteEffects& effects, int writes);
    void scheduleRetention();
    void scheduleHeartbeat();
    // A write of the store's own (no request of the program's), done now.
    void scheduleOwnWrite(StoreOp::Kind kind);

    StoreConfig m_config;
    StoreDialect m_dialect;
    std::shared_ptr<StoreQueue> m_queue;
    PlayerStore* m_store; // lives on the GUI thread
    QString m_connectionName;
    QSqlDatabase m_db;
    std::unique_ptr<StoreWriter> m_writer;
    std::unique_ptr<StoreReader> m_reader;
    QTimer* m_batchTimer = nullptr;
    QTimer* m_retryTimer = nullptr;
    QTimer* m_retentionTimer = nullptr;
    QTimer* m_heartbeatTimer = nullptr;
    qint64 m_observer; // this program among those writing into the store
    int m_batchDelayMs = 20;
    bool m_open = false;
    bool m_refused = false;
    bool m_everOpen = false;
    bool m_retentionDue = false;
    bool m_announcedDown = false;
    int m_writesSinceDown = 0;
    int m_droppedAnnounced = 0;
};
