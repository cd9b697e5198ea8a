#pragma once

#include "storerecords.h"

#include <QDateTime>
#include <QMutex>
#include <QString>
#include <QVector>

#include <atomic>
#include <deque>

// One request to the store's thread: a write, a read, or a barrier. Plain data, copied into the queue.
struct StoreOp
{
    enum class Kind
    {
        // writes
        Join,
        Seen,
        Leave,
        ServerGone,
        Chat,
        Action,
        ActionResult,
        AddNote,
        EditNote,
        DeleteNote,
        Flag,
        Ban,
        LiftBan,
        Forget,
        Heartbeat, // this program still watches its servers
        Retention,
        // reads and the rest
        FindPlayers,
        FindFlagged,
        LoadPlayer,
        SearchChat,
        LoadMarks,
        LoadBans,
        Export,
        Import,
        Barrier,
    };

    Kind kind = Kind::Barrier;
    quint64 seq = 0;     // order among all requests
    quint64 request = 0; // reads: the number the answer carries
    quint64 steamId = 0;
    qint64 id = 0;  // note or ban id, action ref
    int number = 0; // limit, flag
    QString text;   // search text, note text, result, file name, server
    QString author;
    QDateTime when;
    SeenPlayer seen;
    ChatRecord chat;
    ActionRecord action;
    BanRecord ban;
    QVector<quint64> ids;

    bool isWrite() const { return kind <= Kind::Retention; }
};

// What the GUI thread and the store's thread share: the requests not yet taken, and the counters the GUI
// reads. The lock is only held to move requests in and out, never while the database works.
struct StoreQueue
{
    QMutex mutex;
    std::deque<StoreOp> writes; // oldest first; put back at the front while the store is away
    std::deque<StoreOp> reads;
    quint64 nextSeq = 1; // writes and reads are done in the order of this number
    int limit = 100000;  // writes waiting at most
    int dropped = 0;     // dropped because the queue was full, since start
    bool wakePending = false;
    int state = 0;     // PlayerStore::State
    QString stateText; // under mutex
};
