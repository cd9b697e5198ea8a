/*
 * Runs the store's queue against the database. process() is the centre: it takes the queued
 * requests under the mutex, makes sure the connection is open, then carries out writes and reads
 * in the order of their sequence numbers. Committed writes and answered reads are reported by
 * queued calls that run on the PlayerStore's thread. When the connection fails, markDown() closes
 * it and starts the retry timer; unwritten requests go back to the front of the queue until
 * process() runs again. start() has to come first, since it creates the timers the other methods
 * use.
 */
#include "storeworker.h"

#include "playerstore.h"
#include "storejson.h"
#include "storelogging.h"
#include "storereader.h"
#include "storeschema.h"
#include "storewriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>

#include <cstring>

namespace {

StoreDialect::Kind dialectOf(const StoreConfig& config)
{
    // Any backend other than PostgreSQL is treated as SQLite.
    return config.backend == StoreConfig::Backend::PostgreSQL ? StoreDialect::Kind::PostgreSQL
                                                              : StoreDialect::Kind::SQLite;
}

// The database's explanation for a status line: the client library's lines and its driver's suffix go.
QString oneLine(const QString& error)
{
    QString text = error.simplified();
    // QSqlError puts the driver's text after the database's, so it is cut from the end: "no such
    // role QPSQL: Unable to connect" becomes "no such role". The size check keeps a message that
    // consists of the suffix alone, which would otherwise end up empty.
    for (const char* suffix : {"QPSQL: Unable to connect", "Unable to open database file"})
        if (text.endsWith(QLatin1String(suffix)) && text.size() > int(strlen(suffix)))
            text = text.left(text.size() - int(strlen(suffix))).trimmed();
    // The sentence around it has its own full stop.
    while (text.endsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char('?')))
        text.chop(1);
    return text;
}

// The error text is not kept. Callers use this where failure does not matter, or where success
// itself is the answer, as with the SELECT 1 probe.
bool run(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    return q.exec(sql);
}

} // namespace

// The object's address makes the connection name unique among live workers, which Qt needs as its
// connections are registered by name. The observer number is shifted right to stay positive as a
// signed 64-bit value, and the lowest bit is set so that it is never 0.
StoreWorker::StoreWorker(const StoreConfig& config, std::shared_ptr<StoreQueue> queue, PlayerStore* store)
    : m_config(config), m_dialect(dialectOf(config)), m_queue(std::move(queue)), m_store(store),
      m_connectionName(QStringLiteral("vtrstore-%1").arg(quintptr(this), 0, 16)),
      m_observer(qint64(QRandomGenerator::global()->generate64() >> 1) | 1)
{
}

StoreWorker::~StoreWorker()
{
    // Harmless after finish(): close() does nothing to a connection that is already gone.
    close();
}

// The timers are made here and not in the constructor, because a QTimer belongs to the thread that
// creates it and must be started and stopped there. The final process() opens the store at once
// instead of waiting for the first request.
void StoreWorker::start()
{
    m_batchTimer = new QTimer(this);
    m_batchTimer->setSingleShot(true);
    connect(m_batchTimer, &QTimer::timeout, this, &StoreWorker::process);
    m_retryTimer = new QTimer(this);
    m_retryTimer->setSingleShot(true);
    connect(m_retryTimer, &QTimer::timeout, this, &StoreWorker::process);
    m_retentionTimer = new QTimer(this);
    m_retentionTimer->setInterval(kRetentionMs);
    connect(m_retentionTimer, &QTimer::timeout, this, &StoreWorker::scheduleRetention);
    m_retentionTimer->start();
    m_heartbeatTimer = new QTimer(this);
    m_heartbeatTimer->setInterval(kHeartbeatMs);
    connect(m_heartbeatTimer, &QTimer::timeout, this, &StoreWorker::scheduleHeartbeat);
    m_heartbeatTimer->start();
    process();
}

void StoreWorker::scheduleHeartbeat()
{
    // Only to a store that is there: a beat kept for later would say nothing true.
    if (m_open)
        scheduleOwnWrite(StoreOp::Kind::Heartbeat);
}

void StoreWorker::scheduleRetention()
{
    // Unlike a heartbeat, this is queued even while the store is away and is carried out once it
    // is back.
    scheduleOwnWrite(StoreOp::Kind::Retention);
}

void StoreWorker::scheduleOwnWrite(StoreOp::Kind kind)
{
    StoreOp op;
    op.kind = kind;
    op.when = QDateTime::currentDateTimeUtc();
    {
        // The sequence number is taken and the write queued under one lock, so the queue stays in
        // ascending order, which process() relies on. The block ends before process() is called,
        // as that locks the same mutex.
        QMutexLocker lock(&m_queue->mutex);
        op.seq = m_queue->nextSeq++;
        m_queue->writes.push_back(op);
    }
    process();
}

void StoreWorker::wake()
{
    // A running timer is not restarted. Otherwise a steady stream of requests would keep pushing
    // the batch back; this way it starts about m_batchDelayMs after the first wake.
    if (!m_batchTimer->isActive())
        m_batchTimer->start(m_batchDelayMs);
}

void StoreWorker::finish()
{
    if (m_batchTimer)
        m_batchTimer->stop();
    // Also lifts the waiting period: process() and ensureOpen() make no attempt to connect while
    // this timer is active.
    if (m_retryTimer)
        m_retryTimer->stop();
    // A file another program held locked may be free by now: one last try keeps what waited for it. (A
    // database server that is away is not asked again: that could hold the program's exit for its timeout.)
    if (m_open || (m_dialect.isSQLite() && !m_refused))
        process();
    int left = 0;
    {
        // Counted after the last attempt, so these are the writes that are lost with the queue.
        QMutexLocker lock(&m_queue->mutex);
        left = int(m_queue->writes.size());
    }
    if (left > 0)
        qCWarning(lcStore, "%d player store writes could not be saved: the store is away.", left);
    close();
}

void StoreWorker::setState(int state, const QString& text, bool announce)
{
    {
        // The state is stored under the mutex because other threads may read it from the shared
        // queue. It is set before the signal is posted, so a receiver that looks it up finds this
        // state or a later one.
        QMutexLocker lock(&m_queue->mutex);
        m_queue->state = state;
        m_queue->stateText = text;
    }
    // The lambda captures copies and no member of the worker, since it may run after the worker
    // has been destroyed. With store as the context object, Qt drops the call if the store goes
    // first.
    PlayerStore* store = m_store;
    const auto s = PlayerStore::State(state);
    QMetaObject::invokeMethod(
        store,
        [store, s, text, announce] {
            emit store->stateChanged(s);
            if (announce)
                emit store->statusMessage(text);
        },
        Qt::QueuedConnection);
}

// Connects, brings the schema up to date and creates the writer and reader. On failure *error is
// filled and the connection may be left half open; ensureOpen() closes it.
bool StoreWorker::open(QString* error)
{
    m_db = QSqlDatabase::addDatabase(
        m_dialect.isSQLite() ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"), m_connectionName);
    if (m_dialect.isSQLite()) {
        const QString file = m_config.sqliteFile();
        // SQLite creates a missing file but not a missing directory.
        QDir().mkpath(QFileInfo(file).absolutePath());
        m_db.setDatabaseName(file);
        // A statement waits up to two seconds for another program's lock before it fails as busy;
        // connectionLost() then turns that into a later retry.
        m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
    } else {
        m_db.setHostName(m_config.host);
        m_db.setPort(m_config.port);
        m_db.setDatabaseName(m_config.database);
        m_db.setUserName(m_config.user);
        m_db.setPassword(m_config.password);
        // A server that is gone must not hold the thread for long: short connect time, keep-alives that
        // notice a silent peer.
        m_db.setConnectOptions(QStringLiteral("connect_timeout=5;keepalives=1;keepalives_idle=10;"
                                              "keepalives_interval=5;keepalives_count=3"));
    }
    QElapsedTimer timer;
    timer.start();
    if (!m_db.open()) {
        *error = m_db.lastError().text().trimmed();
        return false;
    }
    qCDebug(lcStore, "connected in %lld ms", timer.elapsed());
    int version = 0;
    const StoreSchema::Outcome outcome = StoreSchema::prepare(m_db, m_dialect, &version, error);
    if (outcome == StoreSchema::Outcome::Newer) {
        // Stays set for the life of the worker, so a store from a newer program is not tried
        // again.
        m_refused = true;
        *error =
            tr("The player store %1 was written by a newer version of this program (store version %2, this "
               "version knows %3). It is left as it is; players are not recorded in this run.")
                .arg(m_config.describe())
                .arg(version)
                .arg(StoreSchema::kVersion);
        return false;
    }
    if (outcome == StoreSchema::Outcome::Failed)
        return false;
    qCDebug(lcStore, "schema ready after %lld ms", timer.elapsed());
    // Done after prepare() for two reasons: the journal mode cannot change inside a transaction,
    // and WAL is recorded in the file, so a store refused as newer must not get this far.
    if (m_dialect.isSQLite()) {
        // Readers never wait for the writer; a crash keeps every committed transaction.
        run(m_db, QStringLiteral("PRAGMA journal_mode=WAL"));
        run(m_db, QStringLiteral("PRAGMA synchronous=NORMAL"));
    }
    m_writer = std::make_unique<StoreWriter>(m_db, m_dialect, m_config, m_observer);
    m_reader = std::make_unique<StoreReader>(m_db, m_dialect);
    return true;
}

// May be called at any time and more than once. The writer and reader go first, as they were built
// on the connection.
void StoreWorker::close()
{
    m_writer.reset();
    m_reader.reset();
    if (m_db.isValid()) {
        m_db.close();
        // removeDatabase() warns that the connection is still in use while a QSqlDatabase handle
        // to it exists, so the member is replaced by an empty one first.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    m_open = false;
}

// Returns true when the store can be used, connecting if necessary. While the retry timer runs or
// after a refusal it returns false at once, so requests arriving meanwhile do not each cost a
// connection attempt.
bool StoreWorker::ensureOpen()
{
    if (m_open)
        return true;
    if (m_refused || m_retryTimer->isActive())
        return false;
    QString error;
    if (open(&error)) {
        m_open = true;
        // Read before the flag is cleared: it selects the "is back" text and whether that text is
        // shown as a status message.
        const bool wasDown = m_announcedDown;
        m_announcedDown = false;
        setState(int(PlayerStore::State::Open),
                 wasDown ? tr("The player store %1 is back; what was kept meanwhile is being written.")
                               .arg(m_config.describe())
                         : tr("Player store: %1").arg(m_config.describe()),
                 wasDown);
        // On the first successful open a retention run is due at once; a program that never runs
        // for 24 hours would not reach the timer's first one. Later reconnects do not repeat it.
        if (!m_everOpen) {
            m_everOpen = true;
            m_retentionDue = true;
        }
        return true;
    }
    // Clears what open() left behind, so that the next attempt can register the same connection
    // name again.
    close();
    if (m_refused) {
        setState(int(PlayerStore::State::Refused), error, true);
        return false;
    }
    markDown(error);
    return false;
}

void StoreWorker::markDown(const QString& error)
{
    close();
    const QString text = tr("The player store %1 cannot be used: %2. Players and chat are kept in memory and "
                            "written when it is back.")
                             .arg(m_config.describe(), oneLine(error));
    // Only the first failure since the store was last open is announced; failed retries update the
    // state text silently.
    setState(int(PlayerStore::State::Unavailable), text, !m_announcedDown);
    m_announcedDown = true;
    m_droppedAnnounced = 0;
    m_retryTimer->start(kRetryMs);
}

// Returns ops[from, end) to the front of the queue, ahead of writes that arrived meanwhile. Going
// backwards keeps their order: with ops a, b, c, from 1 and d in the queue, c and then b are
// pushed, giving b, c, d. The elements are moved out, so the caller must not use them afterwards.
void StoreWorker::putBack(std::vector<StoreOp>& ops, size_t from)
{
    QMutexLocker lock(&m_queue->mutex);
    for (size_t i = ops.size(); i > from; --i)
        m_queue->writes.push_front(std::move(ops[i - 1]));
}

void StoreWorker::answerEmpty(std::vector<StoreOp>& reads)
{
    for (const StoreOp& op : reads)
        answer(op, false);
}

void StoreWorker::process()
{
    if (m_batchTimer)
        m_batchTimer->stop();
    std::vector<StoreOp> writes, reads;
    {
        QMutexLocker lock(&m_queue->mutex);
        // Cleared in the same locked step that empties the queues, so the flag and the contents
        // cannot disagree.
        m_queue->wakePending = false;
        // While the store is away the writes stay where they are: nothing to move.
        if (m_open || (!m_refused && !m_retryTimer->isActive())) {
            writes.assign(std::make_move_iterator(m_queue->writes.begin()),
                          std::make_move_iterator(m_queue->writes.end()));
            m_queue->writes.clear();
        }
        // Reads are taken even while the store is away, because they are then answered with empty
        // results instead of being left waiting.
        reads.assign(std::make_move_iterator(m_queue->reads.begin()),
                     std::make_move_iterator(m_queue->reads.end()));
        m_queue->reads.clear();
    }
    if (!ensureOpen()) {
        putBack(writes, 0);
        answerEmpty(reads);
        announceDropped();
        return;
    }
    // Runs before the queued work and without being counted in batchCommitted. The result needs no
    // check here: if the connection is lost, m_open is false and the loop below puts the writes
    // back.
    if (m_retentionDue) {
        m_retentionDue = false;
        std::vector<StoreOp> retention(1);
        retention[0].kind = StoreOp::Kind::Retention;
        retention[0].when = QDateTime::currentDateTimeUtc();
        writeBatch(retention, 0, 1, false);
    }
    // Merges the two lists by sequence number, so a read sees the writes queued before it and none
    // queued after it. With writes 1, 2, 5 and reads 3, 4 the order is: batch of 1 and 2, read 3,
    // read 4, batch of 5. Numbers must be distinct and ascending in each list; on a tie between a
    // read and a write neither index would advance.
    size_t i = 0, j = 0;
    while (i < writes.size() || j < reads.size()) {
        if (j < reads.size() && (i == writes.size() || reads[j].seq < writes[i].seq)) {
            answer(reads[j++], m_open);
            continue;
        }
        size_t k = i;
        while (k < writes.size() && (j == reads.size() || writes[k].seq < reads[j].seq))
            ++k;
        // m_open can change within this loop, as a failed read in answer() may have closed the
        // store. The remaining reads are then answered as unavailable.
        if (!m_open || !writeBatch(writes, i, k)) {
            putBack(writes, i);
            for (; j < reads.size(); ++j)
                answer(reads[j], false);
            return;
        }
        i = k;
    }
}

bool StoreWorker::writeBatch(std::vector<StoreOp>& ops, size_t from, size_t to, bool announce)
{
    if (from >= to)
        return true;
    // Pointers into ops, not copies: the operations remain there for a second try or for
    // putBack(), and ops must not be resized while the batch is in use.
    std::vector<const StoreOp*> batch;
    batch.reserve(to - from);
    for (size_t i = from; i < to; ++i)
        batch.push_back(&ops[i]);
    WriteEffects effects;
    QString error;
    QSqlError dbError;
    QElapsedTimer timer;
    timer.start();
    QSqlQuery q(m_db);
    // With SQLite the write lock is taken right here, so a busy database shows up before any work
    // has been done.
    bool ok = q.exec(m_dialect.isSQLite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    if (!ok)
        dbError = q.lastError();
    // Each step runs only if the one before succeeded, so dbError holds the error of the first
    // step that failed.
    if (ok && !(ok = m_writer->write(batch, &effects, &error)))
        dbError = m_writer->lastError();
    if (ok && !(ok = q.exec(QStringLiteral("COMMIT"))))
        dbError = q.lastError();
    if (ok) {
        qCDebug(lcStore, "%d writes in %lld ms", int(batch.size()), timer.elapsed());
        // Sent only after the COMMIT, so nobody is told of a change that was rolled back.
        sendEffects(effects, announce ? int(batch.size()) : 0);
        return true;
    }
    if (error.isEmpty())
        error = dbError.text();
    // Must come before connectionLost(): PostgreSQL rejects SELECT 1 inside a failed transaction,
    // and a single refused write would look like a lost connection. If BEGIN itself failed, this
    // fails too and the result is ignored.
    run(m_db, QStringLiteral("ROLLBACK"));
    if (connectionLost(dbError)) {
        markDown(error);
        return false;
    }
    // A write the database will never take (it says why): the others of the batch still go in, each alone.
    if (batch.size() == 1) {
        // True is returned although nothing was written, so that the caller moves on and does not
        // queue the same write for ever.
        qCWarning(lcStore, "A player store write was refused and dropped: %s", qPrintable(error));
        return true;
    }
    // The batch was rolled back as a whole, so every write is repeated in a transaction of its
    // own. If the 7th of 20 is refused, the other 19 are committed and only that one is dropped.
    // The recursion goes one level deep, as a batch of one ends above.
    for (size_t i = from; i < to; ++i)
        if (!writeBatch(ops, i, i + 1, announce))
            return false;
    return true;
}

// Decides between "try again later" (true) and "this statement is at fault" (false). An error that
// gives no clear sign is settled by a probe, so an empty QSqlError may be passed too.
bool StoreWorker::connectionLost(const QSqlError& error)
{
    if (m_dialect.isSQLite()) {
        // Another program holds the write lock for longer than the busy timeout (SQLITE_BUSY, SQLITE_LOCKED):
        // try again later.
        const QString code = error.nativeErrorCode();
        if (code == QLatin1String("5") || code == QLatin1String("6") ||
            error.text().contains(QLatin1String("locked"), Qt::CaseInsensitive))
            return true;
        return !run(m_db, QStringLiteral("SELECT 1"));
    }
    return error.type() == QSqlError::ConnectionError || !m_db.isOpen() ||
           !run(m_db, QStringLiteral("SELECT 1"));
}

void StoreWorker::sendEffects(const WriteEffects& effects, int writes)
{
    PlayerStore* store = m_store;
    // The effects are copied into the lambda, because the caller's object is a local that is gone
    // by the time the store's thread runs this. A count of 0 suppresses batchCommitted.
    QMetaObject::invokeMethod(
        store,
        [store, effects, writes] {
            for (const WriteEffects::FlaggedJoin& j : effects.flaggedJoins)
                emit store->flaggedPlayerJoined(j.steamId, j.flag, j.name, j.server, j.serverName);
            for (const QString& r : effects.refusals)
                emit store->refused(r);
            for (quint64 id : effects.changedPlayers)
                emit store->playerChanged(id);
            if (effects.bansChanged)
                emit store->bansChanged();
            if (writes > 0)
                emit store->batchCommitted(writes);
        },
        Qt::QueuedConnection);
}

void StoreWorker::announceDropped()
{
    int dropped = 0;
    {
        QMutexLocker lock(&m_queue->mutex);
        dropped = m_queue->dropped;
    }
    // Once per time away.
    if (dropped == 0 || m_droppedAnnounced > 0)
        return;
    m_droppedAnnounced = dropped;
    PlayerStore* store = m_store;
    const QString text =
        tr("The player store has been away too long: the oldest records kept for it are being "
           "dropped.");
    QMetaObject::invokeMethod(
        store, [store, text] { emit store->statusMessage(text); }, Qt::QueuedConnection);
}

// Each request gets its signal, with an empty result when the store is not available, so whoever
// waits for that request number is not left hanging. The fields of op change meaning with the
// kind: number is a flag for FindFlagged and a yes or no for LoadBans.
void StoreWorker::answer(const StoreOp& op, bool available)
{
    PlayerStore* store = m_store;
    const quint64 request = op.request;
    bool ok = true;
    switch (op.kind) {
    case StoreOp::Kind::FindPlayers:
    case StoreOp::Kind::FindFlagged: {
        PlayerSummaryList list;
        if (available)
            ok = op.kind == StoreOp::Kind::FindPlayers
                     ? m_reader->findPlayers(op.text, op.number, &list)
                     : m_reader->findFlagged(PlayerFlag(op.number), int(op.id), &list);
        QMetaObject::invokeMethod(
            store, [store, request, list] { emit store->playersFound(request, list); }, Qt::QueuedConnection);
        break;
    }
    case StoreOp::Kind::LoadPlayer: {
        PlayerHistory record;
        if (available)
            ok = m_reader->loadPlayer(op.steamId, &record);
        QMetaObject::invokeMethod(
            store, [store, request, record] { emit store->playerLoaded(request, record); },
            Qt::QueuedConnection);
        break;
    }
    case StoreOp::Kind::SearchChat: {
        ChatRecordList lines;
        if (available)
            ok = m_reader->searchChat(op.steamId, op.text, op.number, &lines);
        QMetaObject::invokeMethod(
            store, [store, request, lines] { emit store->chatFound(request, lines); }, Qt::QueuedConnection);
        break;
    }
    case StoreOp::Kind::LoadMarks: {
        PlayerMarkMap marks;
        if (available)
            ok = m_reader->loadMarks(op.ids, &marks);
        QMetaObject::invokeMethod(
            store, [store, request, marks] { emit store->marksLoaded(request, marks); },
            Qt::QueuedConnection);
        break;
    }
    case StoreOp::Kind::LoadBans: {
        BanRecordList bans;
        if (available)
            ok = m_reader->loadBans(op.number != 0, &bans);
        QMetaObject::invokeMethod(
            store, [store, request, bans] { emit store->bansLoaded(request, bans); }, Qt::QueuedConnection);
        break;
    }
    case StoreOp::Kind::Export:
    case StoreOp::Kind::Import: {
        QString text;
        bool done = false;
        if (!available) {
            text = m_refused ? tr("The player store was written by a newer version of this program.")
                             : tr("The player store %1 cannot be used now.").arg(m_config.describe());
        } else {
            StoreJson json(m_db, m_dialect, m_config);
            done = op.kind == StoreOp::Kind::Export ? json.exportTo(op.text, &text)
                                                    : json.importFrom(op.text, &text);
            // Only a lost connection counts as a failed read here. Failures with another cause
            // leave ok true and reach the user through done and text alone.
            if (!done && connectionLost(m_db.lastError()))
                ok = false;
        }
        const bool isExport = op.kind == StoreOp::Kind::Export;
        QMetaObject::invokeMethod(
            store,
            [store, request, done, text, isExport] {
                if (isExport)
                    emit store->exportDone(request, done, text);
                else
                    emit store->importDone(request, done, text);
            },
            Qt::QueuedConnection);
        break;
    }
    // Needs no database work: its place in the sequence is what counts, as writes queued earlier
    // have been handled by the time it is reached. While the store is away it is answered as well,
    // with those writes still waiting. Kinds without a case of their own also end here.
    case StoreOp::Kind::Barrier:
    default:
        QMetaObject::invokeMethod(
            store, [store, request] { emit store->barrierReached(request); }, Qt::QueuedConnection);
        break;
    }
    if (!ok && available) {
        const QString error = m_reader ? m_reader->error() : QString();
        qCWarning(lcStore, "A player store read failed: %s", qPrintable(error));
        // The result has already been posted at this point. A failure on a working connection is
        // only logged; a lost one closes the store, which process() notices through m_open on its
        // next step.
        if (connectionLost(m_reader ? m_reader->lastError() : QSqlError())) {
            markDown(error);
        }
    }
}
