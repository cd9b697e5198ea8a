/*
 * Packs each read or write into a StoreOp and passes it to a StoreWorker on the store's own
 * thread, through a StoreQueue that both sides share under its mutex. enqueue() numbers the
 * operations across separate read and write lists, drops the oldest writes when full and wakes the
 * worker; enqueueRead() adds the request number that the answering signal carries. State, status
 * text and counters are read back from the same queue, so the getters need nothing from the worker
 * itself. The destructor lets the worker finish before it stops the thread.
 */
#include "playerstore.h"

#include "storeop.h"
#include "storetext.h"
#include "storeworker.h"

#include <QRandomGenerator>

#include <atomic>

namespace {

// Not owned: whoever made the store deletes it, and the destructor clears this pointer if it still
// names that store.
PlayerStore* g_programStore = nullptr;

// Signals that cross threads are queued with copies of their arguments, which Qt can make only for
// registered types. The lists and the map are registered under their alias names, as the signals
// spell them. The static runs this once, however many stores are made.
void registerTypes()
{
    static const bool done = [] {
        qRegisterMetaType<PlayerFlag>();
        qRegisterMetaType<PlayerSummaryList>("PlayerSummaryList");
        qRegisterMetaType<PlayerHistory>();
        qRegisterMetaType<ChatRecordList>("ChatRecordList");
        qRegisterMetaType<BanRecordList>("BanRecordList");
        qRegisterMetaType<PlayerMarkMap>("PlayerMarkMap");
        qRegisterMetaType<PlayerStore::State>();
        return true;
    }();
    Q_UNUSED(done)
}

// An invalid time means now. Everything is brought to UTC, so times from callers in different
// zones compare correctly.
QDateTime stamped(const QDateTime& when)
{
    return when.isValid() ? when.toUTC() : QDateTime::currentDateTimeUtc();
}

// Shared by every store in the process, so two stores never give out the same number. The first
// request is 1.
std::atomic<quint64> g_requests{0};

} // namespace

PlayerStore::PlayerStore(const StoreConfig& config, QObject* parent)
    : QObject(parent), m_config(config), m_queue(std::make_shared<StoreQueue>())
{
    registerTypes();
    m_queue->limit = kDefaultQueueLimit;
    m_worker = new StoreWorker(config, m_queue, this);
    m_worker->moveToThread(&m_thread);
    // The worker is deleted on its own thread as that thread ends, so the destructor must not
    // delete it.
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.setObjectName(QStringLiteral("player store"));
    m_thread.start();
    // Queued before the constructor returns, so it runs ahead of the wake call of any operation
    // made later.
    QMetaObject::invokeMethod(m_worker, &StoreWorker::start, Qt::QueuedConnection);
}

PlayerStore::~PlayerStore()
{
    if (g_programStore == this)
        g_programStore = nullptr;
    // Waits until finish() has returned. It must come before quit(), which ends the event loop
    // that takes this call, and the destructor must not run on the worker's thread, where the wait
    // would never end.
    QMetaObject::invokeMethod(m_worker, &StoreWorker::finish, Qt::BlockingQueuedConnection);
    m_thread.quit();
    // m_thread is a member and is destroyed next; destroying a QThread that still runs ends the
    // program.
    m_thread.wait();
}

PlayerStore* PlayerStore::programStore()
{
    return g_programStore;
}

void PlayerStore::setProgramStore(PlayerStore* store)
{
    g_programStore = store;
}

// state() and stateText() each take the lock for themselves, so a change can fall between two
// calls and the pair need not match.
PlayerStore::State PlayerStore::state() const
{
    QMutexLocker lock(&m_queue->mutex);
    return State(m_queue->state);
}

QString PlayerStore::stateText() const
{
    QMutexLocker lock(&m_queue->mutex);
    return m_queue->stateText;
}

int PlayerStore::queuedWrites() const
{
    QMutexLocker lock(&m_queue->mutex);
    return int(m_queue->writes.size());
}

int PlayerStore::droppedWrites() const
{
    QMutexLocker lock(&m_queue->mutex);
    return m_queue->dropped;
}

// At least 1, because with 0 the drop loop in enqueue() would try to pop from an empty list.
// Lowering the limit drops nothing at once; the next write does the trimming.
void PlayerStore::setQueueLimit(int limit)
{
    QMutexLocker lock(&m_queue->mutex);
    m_queue->limit = std::max(1, limit);
}

// Runs as a call on the worker's thread rather than through the queue, so the value is changed
// only there and needs no lock. It takes effect when that thread gets to it.
void PlayerStore::setBatchDelayMs(int ms)
{
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, ms] { worker->setBatchDelayMs(ms); }, Qt::QueuedConnection);
}

quint64 PlayerStore::nextRequest()
{
    return ++g_requests;
}

void PlayerStore::enqueue(StoreOp&& op)
{
    bool wake = false;
    {
        QMutexLocker lock(&m_queue->mutex);
        // Taken under the lock and counted over both lists, so the order in which reads and writes
        // were made can be told although they are stored apart.
        op.seq = m_queue->nextSeq++;
        if (op.isWrite()) {
            // A store away for long: the oldest records go first, the newest are the ones worth keeping.
            while (int(m_queue->writes.size()) >= m_queue->limit) {
                // A loop, since the limit may have been lowered: with 50 writes waiting and a
                // limit of 10, the next one drops 41 and makes the tenth.
                m_queue->writes.pop_front();
                ++m_queue->dropped;
            }
            m_queue->writes.push_back(std::move(op));
        } else {
            // Reads do not count against the limit and are not dropped here, as a caller waits for
            // the answer to each.
            m_queue->reads.push_back(std::move(op));
        }
        // Only the call that finds no wake pending posts one, so a burst of writes does not flood
        // the worker's event loop. The post itself happens after the lock is released, so the
        // worker does not wake up only to wait for the mutex.
        wake = !m_queue->wakePending;
        m_queue->wakePending = true;
    }
    if (wake)
        QMetaObject::invokeMethod(m_worker, &StoreWorker::wake, Qt::QueuedConnection);
}

quint64 PlayerStore::enqueueRead(StoreOp&& op)
{
    op.request = nextRequest();
    // Copied out first, because `op` must not be read after the move.
    const quint64 request = op.request;
    enqueue(std::move(op));
    return request;
}

// --- writes ------------------------------------------------------------------------------------------------

void PlayerStore::recordJoin(const SeenPlayer& player)
{
    // Without a SteamID there is nothing to file the record under, so it is left out before it
    // reaches the queue.
    if (player.steamId == 0)
        return;
    StoreOp op;
    op.kind = StoreOp::Kind::Join;
    op.seen = player;
    op.seen.when = stamped(player.when);
    enqueue(std::move(op));
}

void PlayerStore::recordSeen(const SeenPlayer& player)
{
    if (player.steamId == 0)
        return;
    StoreOp op;
    op.kind = StoreOp::Kind::Seen;
    op.seen = player;
    op.seen.when = stamped(player.when);
    enqueue(std::move(op));
}

// The general fields of StoreOp change meaning with the kind: `text` is the server here, the note
// in addNote() and the file name in exportHistory(). The worker has to read them the same way.
void PlayerStore::recordLeave(quint64 steamId, const QString& server, const QDateTime& when)
{
    StoreOp op;
    op.kind = StoreOp::Kind::Leave;
    op.steamId = steamId;
    op.text = server;
    op.when = stamped(when);
    enqueue(std::move(op));
}

void PlayerStore::recordServerGone(const QString& server, const QDateTime& when)
{
    StoreOp op;
    op.kind = StoreOp::Kind::ServerGone;
    op.text = server;
    op.when = stamped(when);
    enqueue(std::move(op));
}

void PlayerStore::recordChat(const ChatRecord& line)
{
    StoreOp op;
    op.kind = StoreOp::Kind::Chat;
    op.chat = line;
    op.chat.when = stamped(line.when);
    enqueue(std::move(op));
}

quint64 PlayerStore::recordAction(const ActionRecord& action)
{
    StoreOp op;
    op.kind = StoreOp::Kind::Action;
    op.action = action;
    op.action.when = stamped(action.when);
    op.action.detail = storetext::maskPasswords(action.detail);
    // Made here, so the result can follow before the row exists; positive in a signed 64-bit column.
    op.action.ref = QRandomGenerator::global()->generate64() >> 1;
    // The shift turns a random 0 or 1 into 0, which is kept from being used as a key.
    if (op.action.ref == 0)
        op.action.ref = 1;
    const quint64 ref = op.action.ref;
    enqueue(std::move(op));
    return ref;
}

// The key fits the signed `id` because recordAction() cleared its top bit. Called with the key
// recordAction() returned, this is queued behind the action it belongs to.
void PlayerStore::setActionResult(quint64 actionRef, const QString& result)
{
    StoreOp op;
    op.kind = StoreOp::Kind::ActionResult;
    op.id = qint64(actionRef);
    op.text = result;
    enqueue(std::move(op));
}

// The time is taken at the call, not when the row is written, so a note made while the database is
// away keeps the moment it was made.
void PlayerStore::addNote(quint64 steamId, const QString& author, const QString& text)
{
    StoreOp op;
    op.kind = StoreOp::Kind::AddNote;
    op.steamId = steamId;
    op.author = author;
    op.text = text;
    op.when = stamped(QDateTime());
    enqueue(std::move(op));
}

void PlayerStore::editNote(qint64 noteId, const QString& author, const QString& text)
{
    StoreOp op;
    op.kind = StoreOp::Kind::EditNote;
    op.id = noteId;
    op.author = author;
    op.text = text;
    op.when = stamped(QDateTime());
    enqueue(std::move(op));
}

// The author goes along because the check against the note's own author is not made here; a
// refusal comes later, by signal.
void PlayerStore::deleteNote(qint64 noteId, const QString& author)
{
    StoreOp op;
    op.kind = StoreOp::Kind::DeleteNote;
    op.id = noteId;
    op.author = author;
    enqueue(std::move(op));
}

void PlayerStore::setFlag(quint64 steamId, PlayerFlag flag, const QString& author)
{
    StoreOp op;
    op.kind = StoreOp::Kind::Flag;
    op.steamId = steamId;
    op.number = int(flag);
    op.author = author;
    op.when = stamped(QDateTime());
    enqueue(std::move(op));
}

void PlayerStore::recordBan(const BanRecord& ban)
{
    StoreOp op;
    op.kind = StoreOp::Kind::Ban;
    op.ban = ban;
    op.ban.when = stamped(ban.when);
    // Replaces whatever end the caller set. A ban of 90 minutes from 20:00 ends at 21:30; 0 or
    // fewer minutes gives an invalid time, meaning no end. It counts from the stamped time, so a
    // ban given without a time runs from now.
    op.ban.ends = ban.minutes > 0 ? op.ban.when.addSecs(qint64(ban.minutes) * 60) : QDateTime();
    enqueue(std::move(op));
}

void PlayerStore::liftBan(qint64 banId, const QString& admin, const QDateTime& when)
{
    StoreOp op;
    op.kind = StoreOp::Kind::LiftBan;
    op.id = banId;
    op.author = admin;
    op.when = stamped(when);
    enqueue(std::move(op));
}

// Takes its turn in the queue: records of the player queued earlier are covered by the deletion,
// and those queued later start afresh.
void PlayerStore::forgetPlayer(quint64 steamId)
{
    StoreOp op;
    op.kind = StoreOp::Kind::Forget;
    op.steamId = steamId;
    enqueue(std::move(op));
}

void PlayerStore::applyRetention()
{
    StoreOp op;
    op.kind = StoreOp::Kind::Retention;
    op.when = stamped(QDateTime());
    enqueue(std::move(op));
}

// --- reads -------------------------------------------------------------------------------------------------

quint64 PlayerStore::findPlayers(const QString& text, int limit)
{
    StoreOp op;
    op.kind = StoreOp::Kind::FindPlayers;
    op.text = text;
    op.number = std::max(1, limit);
    return enqueueRead(std::move(op));
}

// `number` holds the flag here, so the limit travels in `id`, unlike in findPlayers() and
// searchChat().
quint64 PlayerStore::findFlagged(PlayerFlag flag, int limit)
{
    StoreOp op;
    op.kind = StoreOp::Kind::FindFlagged;
    op.number = int(flag);
    op.id = std::max(1, limit);
    return enqueueRead(std::move(op));
}

quint64 PlayerStore::loadPlayer(quint64 steamId)
{
    StoreOp op;
    op.kind = StoreOp::Kind::LoadPlayer;
    op.steamId = steamId;
    return enqueueRead(std::move(op));
}

quint64 PlayerStore::searchChat(quint64 steamId, const QString& words, int limit)
{
    StoreOp op;
    op.kind = StoreOp::Kind::SearchChat;
    op.steamId = steamId;
    op.text = words;
    op.number = std::max(1, limit);
    return enqueueRead(std::move(op));
}

quint64 PlayerStore::loadMarks(const QVector<quint64>& steamIds)
{
    StoreOp op;
    op.kind = StoreOp::Kind::LoadMarks;
    op.ids = steamIds;
    return enqueueRead(std::move(op));
}

quint64 PlayerStore::loadBans(bool inForceOnly)
{
    StoreOp op;
    op.kind = StoreOp::Kind::LoadBans;
    op.number = inForceOnly ? 1 : 0;
    return enqueueRead(std::move(op));
}

quint64 PlayerStore::exportHistory(const QString& fileName)
{
    StoreOp op;
    op.kind = StoreOp::Kind::Export;
    op.text = fileName;
    return enqueueRead(std::move(op));
}

// It changes the store, but goes through enqueueRead() because the caller needs a request number
// to match with importDone.
quint64 PlayerStore::importHistory(const QString& fileName)
{
    StoreOp op;
    op.kind = StoreOp::Kind::Import;
    op.text = fileName;
    return enqueueRead(std::move(op));
}

// Carries no data; its place in the order is all that matters.
quint64 PlayerStore::barrier()
{
    StoreOp op;
    op.kind = StoreOp::Kind::Barrier;
    return enqueueRead(std::move(op));
}
