#pragma once

#include "storeconfig.h"
#include "storerecords.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <memory>

class StoreWorker;
struct StoreOp;
struct StoreQueue;

// The player store: every player both programs have seen, with names, addresses, sessions, actions,
// notes, one flag, bans and chat lines, in SQLite or a shared PostgreSQL database.
//
// Lives on the GUI thread and never waits on the database there: every call only queues work for the
// store's own thread and returns at once. Writes are gathered into batches, one transaction each. A read
// returns a request number at once; its answer arrives later as a signal carrying that number, on the
// thread this object lives on. Requests are done in the order they were made, so a read sees every
// write queued before it.
//
// When the database cannot be opened or reached, statusMessage() says so once; writes wait in a bounded
// queue and are written when it is back (reads answer empty meanwhile), and statusMessage() says that too.
class PlayerStore : public QObject
{
    Q_OBJECT

public:
    enum class State
    {
        Opening,
        Open,
        Unavailable, // cannot be opened or reached now; tried again every few seconds
        Refused,     // written by a newer version of the program: never opened for writing, left as it is
    };
    Q_ENUM(State)

    // At most this many writes wait for a store that is away; beyond it the oldest are dropped (and said).
    static constexpr int kDefaultQueueLimit = 100000;

    explicit PlayerStore(const StoreConfig& config, QObject* parent = nullptr);
    ~PlayerStore() override; // writes what is queued (when the store is there), then stops the thread

    // The program's one store, set by the entry function; nullptr when it made none (tests, the
    // command line before it opens one).
    static PlayerStore* programStore();
    static void setProgramStore(PlayerStore* store);

    const StoreConfig& config() const { return m_config; }
    State state() const;           // as last reported by the store's thread
    QString stateText() const;     // the last status line
    int queuedWrites() const;      // waiting for the database
    int droppedWrites() const;     // dropped since start because the queue was full
    void setQueueLimit(int limit); // tests
    void setBatchDelayMs(int ms);  // how long the thread gathers writes before a batch (default 20 ms)

    // --- writes (queued; nothing waits) -------------------------------------------------------------------
    // A player joined a server: their name, address, and a session there that stays open until the leave.
    void recordJoin(const SeenPlayer& player);
    // A player on a server showed a name or address (a rename): kept with its times, no new session.
    void recordSeen(const SeenPlayer& player);
    // The player left that server: closes their open session.
    void recordLeave(quint64 steamId, const QString& server, const QDateTime& when = QDateTime());
    // Every open session on that server ends (logout, lost connection, program end).
    void recordServerGone(const QString& server, const QDateTime& when = QDateTime());
    void recordChat(const ChatRecord& line);
    // Password values in the detail are masked before anything is queued. Returns the action's key, for
    // setActionResult.
    quint64 recordAction(const ActionRecord& action);
    void setActionResult(quint64 actionRef, const QString& result);
    void addNote(quint64 steamId, const QString& author, const QString& text);
    // Only the note's author may change or delete it; for anyone else nothing changes and refused() says why.
    void editNote(qint64 noteId, const QString& author, const QString& text);
    void deleteNote(qint64 noteId, const QString& author);
    void setFlag(quint64 steamId, PlayerFlag flag, const QString& author);
    void recordBan(const BanRecord& ban);
    // Marks a ban as lifted (the unban itself goes to the server by rcon).
    void liftBan(qint64 banId, const QString& admin, const QDateTime& when = QDateTime());
    // Deletes everything the store holds about the player: names, addresses, sessions, actions on them,
    // notes, flag, bans and chat lines.
    void forgetPlayer(quint64 steamId);
    // Drops chat and addresses older than the config's days; done on open and daily by the store itself.
    void applyRetention();

    // --- reads (answered by the signal named beside each) --------------------------------------------------
    // Any name a player used (fragment; case and accents ignored), a SteamID in any text form, an address
    // or address prefix ("203.0.113."). At most `limit` players, most recently seen first. → playersFound
    quint64 findPlayers(const QString& text, int limit = 200);
    quint64 loadPlayer(quint64 steamId); // → playerLoaded
    // Chat lines holding every word of `words` (empty = all), newest first; steamId 0 = of anybody.
    quint64 searchChat(quint64 steamId, const QString& words, int limit = 500); // → chatFound
    // Flag, last note, seen count, last action and other names of the given players. → marksLoaded
    quint64 loadMarks(const QVector<quint64>& steamIds);
    quint64 loadBans(bool inForceOnly); // → bansLoaded
    // All players with that flag. → playersFound
    quint64 findFlagged(PlayerFlag flag, int limit = 1000);
    // The whole store as JSON (see the README), written to the file. → exportDone
    quint64 exportHistory(const QString& fileName);
    // Merges a file written by exportHistory: what the store already holds is not added twice. → importDone
    quint64 importHistory(const QString& fileName);
    // Answered once everything queued before it is done (written, or queued for a store that is away).
    quint64 barrier(); // → barrierReached

signals:
    void stateChanged(PlayerStore::State state);
    // One line for the status log: the store became unavailable, came back, refused a newer version,
    // dropped writes. Said once per change, not per failed attempt.
    void statusMessage(const QString& text);
    // A note, flag, ban, action or the whole record of the player changed through this store.
    void playerChanged(quint64 steamId);
    void bansChanged();
    // A player flagged watch or suspect was seen joining a server.
    void flaggedPlayerJoined(quint64 steamId, PlayerFlag flag, const QString& name, const QString& server,
                             const QString& serverName);
    void refused(const QString& text); // a note edit or delete by someone other than its author
    // A batch of writes was committed (the number of writes in it).
    void batchCommitted(int writes);

    void playersFound(quint64 request, const PlayerSummaryList& players);
    void playerLoaded(quint64 request, const PlayerHistory& record);
    void chatFound(quint64 request, const ChatRecordList& lines);
    void marksLoaded(quint64 request, const PlayerMarkMap& marks);
    void bansLoaded(quint64 request, const BanRecordList& bans);
    void exportDone(quint64 request, bool ok, const QString& text);
    void importDone(quint64 request, bool ok, const QString& text);
    void barrierReached(quint64 request);

private:
    friend class StoreWorker;
    quint64 nextRequest();
    void enqueue(StoreOp&& op);
    quint64 enqueueRead(StoreOp&& op);

    StoreConfig m_config;
    std::shared_ptr<StoreQueue> m_queue;
    QThread m_thread;
    StoreWorker* m_worker = nullptr; // lives on m_thread
};
