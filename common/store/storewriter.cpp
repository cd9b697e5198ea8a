/*
 * Turns a batch of store requests into SQL on the caller's connection. write() sorts the requests
 * into three lists, and its flush runs them through writeOthers, writePresence and writeChat;
 * kinds that depend on all that came before force a flush first. Many-row statements go through
 * forRows and single ones through exec, and both share one cache of prepared statements. Any
 * failure stops the batch at once and leaves its text in m_error, with earlier statements already
 * run, so the caller has to roll back. WriteEffects fills up along the way and is meaningful only
 * if the whole batch succeeds.
 */
#include "storewriter.h"

#include "storedialect.h"
#include "storetext.h"

#include <QDateTime>
#include <QSqlError>

#include <algorithm>

namespace {

// SQLite takes 32766 bound values in a statement, PostgreSQL 65535; a few thousand keep statements short.
constexpr int kMaxBoundValues = 2000;
// Statement texts are few (see forRows); the bound only guards against a leak.
constexpr int kMaxStatements = 1000;

// An invalid time becomes the current clock, so a request without a time is stored as happening
// now and not as null. Two calls on the same invalid time can give different values.
qint64 ms(const QDateTime& t)
{
    return t.isValid() ? t.toMSecsSinceEpoch() : QDateTime::currentMSecsSinceEpoch();
}

// SQL's BIGINT is signed, so the unsigned id is stored as the same 64 bits. Code that reads an id
// back casts it to quint64 again, which restores the value exactly.
QVariant id(quint64 steamId)
{
    return QVariant(qint64(steamId));
}

// Unlike ms(), keeps a missing time missing: an invalid one is bound as a NULL of integer type.
// Used for the end of a ban.
QVariant optionalMs(const QDateTime& t)
{
    return t.isValid() ? QVariant(t.toMSecsSinceEpoch()) : QVariant(QVariant::LongLong);
}

// In an upsert, "excluded" is the row that was offered and %1 the table that holds the stored one.
// CASE is used because SQLite and PostgreSQL name their larger-of-two function differently (MAX
// and GREATEST).
const QString kLater = QStringLiteral("CASE WHEN excluded.last_seen > %1.last_seen THEN excluded.last_seen"
                                      " ELSE %1.last_seen END");
const QString kEarlier = QStringLiteral("CASE WHEN excluded.first_seen < %1.first_seen THEN"
                                        " excluded.first_seen ELSE %1.first_seen END");

} // namespace

// Keeps references to the connection and the dialect, so both must outlive the writer. The
// configuration is a copy: later changes to the caller's object have no effect here.
StoreWriter::StoreWriter(QSqlDatabase& db, const StoreDialect& dialect, const StoreConfig& config,
                         qint64 observer)
    : m_db(db), m_dialect(dialect), m_config(config), m_observer(observer)
{
}

void StoreWriter::reset()
{
    // The last error is left in place, so lastError() still tells why the connection was given up.
    m_statements.clear();
}

// The returned reference points into the cache. Use it up before the next call of prepared(),
// which may insert into the hash or clear it and leave the reference dangling.
QSqlQuery& StoreWriter::prepared(const QString& sql)
{
    auto it = m_statements.find(sql);
    if (it != m_statements.end())
        return *it;
    // Drops the whole cache and not just the oldest entry; statements still in use are simply
    // prepared again when next asked for.
    if (m_statements.size() >= kMaxStatements)
        m_statements.clear();
    QSqlQuery q(m_db);
    q.prepare(sql);
    return *m_statements.insert(sql, q);
}

bool StoreWriter::exec(QSqlQuery& q)
{
    if (q.exec())
        return true;
    m_lastError = q.lastError();
    m_error = m_lastError.text();
    // Some failures come with a blank text. A fixed message takes its place so that the caller
    // never reports an empty error.
    if (m_error.trimmed().isEmpty())
        m_error = QStringLiteral("statement failed");
    return false;
}

// For statements whose result rows nobody needs. Values go to the question marks by position, so
// the list must have their order and number.
bool StoreWriter::exec(const QString& sql, const QVariantList& values)
{
    QSqlQuery& q = prepared(sql);
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, storetext::bindable(values.at(i)));
    return exec(q);
}

// With no rows, forRows runs nothing and returns true, so callers may pass an empty list. Neither
// head nor tail may contain %ROWS% itself, or the row list would be put in there too.
bool StoreWriter::insertRows(const QString& head, const QString& row, const QString& tail, int columns,
                             const QVector<QVariantList>& rows)
{
    return forRows(head + QStringLiteral(" VALUES %ROWS% ") + tail, row, columns, rows);
}

// Each chunk is the largest power of two that fits both the cap and the rows left. With 5 columns
// the cap is 2000 / 5 = 400, so 700 rows go out as 256, 256, 128, 32, 16, 8 and 4. If a later
// chunk fails, the earlier ones have already been written, and only the caller's rollback undoes
// them.
bool StoreWriter::forRows(const QString& pattern, const QString& row, int columns,
                          const QVector<QVariantList>& rows, const std::function<void(QSqlQuery&)>& read)
{
    // Chunks of a power of two rows: a handful of statement texts per kind, each prepared once per
    // connection, however the batches vary.
    const int cap = std::max(1, kMaxBoundValues / columns);
    int start = 0;
    while (start < rows.size()) {
        int n = 1;
        while (n * 2 <= std::min(cap, int(rows.size()) - start))
            n *= 2;
        QString list;
        list.reserve(n * (row.size() + 1));
        for (int i = 0; i < n; ++i) {
            if (i > 0)
                list += QLatin1Char(',');
            list += row;
        }
        QString sql = pattern;
        sql.replace(QLatin1String("%ROWS%"), list);
        QSqlQuery& q = prepared(sql);
        // One position runs on through all rows of the chunk, so every row must hold exactly
        // `columns` values; a short row would shift each value after it into the wrong column.
        int pos = 0;
        for (int i = 0; i < n; ++i)
            for (const QVariant& v : rows.at(start + i))
                q.bindValue(pos++, storetext::bindable(v));
        if (!exec(q))
            return false;
        if (read) {
            read(q);
            // Ends the result set while keeping the statement prepared, so no open cursor is left
            // behind when the cached query is used again.
            q.finish();
        }
        start += n;
    }
    return true;
}

// The order of kinds wins over the order of arrival: a chat line, a join and a note given in that
// order are written as note, join, chat. On failure *error is set and the effects may already name
// changes that get rolled back, so use them only after true; on success *error is left untouched.
bool StoreWriter::write(const std::vector<const StoreOp*>& ops, WriteEffects* effects, QString* error)
{
    // Requests of different kinds are independent of each other's order, except where they concern the
    // same player on the same server (a join and a leave), everything of a player (Forget), everything old
    // (Retention), or whether a join was of a flagged player (Flag). So each kind is gathered into few
    // statements: notes, bans and actions in their order, then who came and went, then the chat; Forget,
    // Retention and Flag are written where they stand, after everything before them.
    std::vector<const StoreOp*> others, presence, chat;
    const auto flush = [&] {
        // The && chain stops at the first group that fails. The lists are emptied either way,
        // which lets the loop go on filling them after a flush in mid-batch.
        const bool ok = writeOthers(others, effects) && writePresence(presence, effects) && writeChat(chat);
        others.clear();
        presence.clear();
        chat.clear();
        return ok;
    };
    // Taken first, before any row is locked, so two writers never wait for each other in a circle.
    const QString lock = m_dialect.observationLock();
    // An empty text means that the dialect needs no lock statement.
    bool ok = lock.isEmpty() || exec(lock, {});
    for (const StoreOp* op : ops) {
        if (!ok)
            break;
        switch (op->kind) {
        case StoreOp::Kind::Forget:
        case StoreOp::Kind::Retention:
        case StoreOp::Kind::Flag: // a join before it is not of a flagged player, one after it is
            ok = flush() && writeOne(*op, effects);
            break;
        case StoreOp::Kind::Join:
        case StoreOp::Kind::Seen:
        case StoreOp::Kind::Leave:
        case StoreOp::Kind::ServerGone:
            presence.push_back(op);
            break;
        case StoreOp::Kind::Chat:
            chat.push_back(op);
            break;
        // Notes, bans, actions with their results, and heartbeats end up here; their order among
        // each other is kept.
        default:
            others.push_back(op);
            break;
        }
        if (!ok)
            break;
    }
    ok = ok && flush();
    if (!ok)
        *error = m_error;
    return ok;
}

// Only neighbouring actions are merged. Two actions, a result and another action become a two-row
// insert, an update and a one-row insert. A result finds its action by ref, so it must not
// overtake the insert of that action.
bool StoreWriter::writeOthers(const std::vector<const StoreOp*>& ops, WriteEffects* effects)
{
    size_t i = 0;
    while (i < ops.size()) {
        if (ops[i]->kind != StoreOp::Kind::Action) {
            if (!writeOne(*ops[i++], effects))
                return false;
            continue;
        }
        std::vector<const StoreOp*> run;
        while (i < ops.size() && ops[i]->kind == StoreOp::Kind::Action)
            run.push_back(ops[i++]);
        if (!writeActions(run, effects))
            return false;
    }
    return true;
}

bool StoreWriter::writePresence(const std::vector<const StoreOp*>& ops, WriteEffects* effects)
{
    // Runs in which the order does not matter: within a run, each player on each server leaves at most once
    // and joins at most once, the leave first (the leaves of a run are written before its joins). A join
    // followed by a leave, or a second join or leave, starts the next run.
    enum Step : int
    {
        // Bit values, because one player on one server can have both steps in the same run: a
        // leave and then a join.
        Left = 1,
        Joined = 2
    };
    std::vector<const StoreOp*> seen;
    QVector<QVariantList> leaves;
    QHash<QPair<quint64, QString>, int> steps;
    // Leaves go first. Were the joins written first, writeSeen would still find the old session
    // open, count the new join as its continuation, and closeSessions would then end it.
    const auto flushRun = [&] {
        const bool ok = closeSessions(leaves) && (seen.empty() || writeSeen(seen, effects));
        seen.clear();
        leaves.clear();
        steps.clear();
        return ok;
    };
    for (const StoreOp* op : ops) {
        if (op->kind == StoreOp::Kind::ServerGone) {
            // Pending joins must be in the table before the server goes, since serverGone closes
            // only the sessions it finds there.
            if (!flushRun() || !serverGone(*op))
                return false;
            continue;
        }
        const bool leave = op->kind == StoreOp::Kind::Leave;
        if (leave || op->kind == StoreOp::Kind::Join) {
            // The two kinds keep their data in different places: a leave has the player in steamId
            // and the server in text, a join has both in seen.
            const auto key =
                leave ? qMakePair(op->steamId, op->text) : qMakePair(op->seen.steamId, op->seen.server);
            const int done = steps.value(key);
            // For join, leave, join of one player on one server, the leave meets Joined and writes
            // the first join out. It then opens a new run with Left, which the second join may
            // enter, so two runs are enough. Seen requests set no step and never split a run.
            if (((done & Joined) || (leave && (done & Left))) && !flushRun())
                return false;
            steps[key] |= leave ? Left : Joined;
        }
        if (leave)
            leaves.append({id(op->steamId), op->text, ms(op->when)});
        else
            seen.push_back(op);
    }
    return flushRun();
}

// Gathers the run in memory, drops joins that continue an open session, then writes players,
// names, addresses, watchers and new sessions, and last looks up the flags. The open sessions must
// be read before the players are written, because seen_count depends on how many joins are really
// new.
bool StoreWriter::writeSeen(const std::vector<const StoreOp*>& run, WriteEffects* effects)
{
    // One row per player, name and address: a statement may not touch a row twice.
    struct PlayerRow
    {
        qint64 first, last;
        QString name;
    };
    QHash<quint64, PlayerRow> players;
    QHash<QPair<quint64, QString>, QPair<qint64, qint64>> names, addresses;
    QHash<QPair<quint64, QString>, const StoreOp*> joins; // (player, server) → the last join
    std::vector<quint64> playerOrder;
    for (const StoreOp* op : run) {
        const SeenPlayer& p = op->seen;
        const qint64 t = ms(p.when);
        const bool join = op->kind == StoreOp::Kind::Join;
        auto pl = players.find(p.steamId);
        if (pl == players.end()) {
            players.insert(p.steamId, {t, t, p.name});
            playerOrder.push_back(p.steamId);
        } else {
            pl->first = std::min(pl->first, t);
            // With equal times the later request wins, as in the upsert below, where >= also lets
            // the offered name replace the stored one.
            if (t >= pl->last) {
                pl->last = t;
                pl->name = p.name;
            }
        }
        if (!p.name.isEmpty()) {
            auto& span = names[qMakePair(p.steamId, p.name)];
            // operator[] creates a missing entry as (0, 0), so a zero start marks a span not yet
            // filled.
            span = span.first == 0 ? qMakePair(t, t)
                                   : qMakePair(std::min(span.first, t), std::max(span.second, t));
        }
        if (m_config.keepAddresses && !p.address.isEmpty()) {
            auto& span = addresses[qMakePair(p.steamId, p.address)];
            span = span.first == 0 ? qMakePair(t, t)
                                   : qMakePair(std::min(span.first, t), std::max(span.second, t));
        }
        if (join)
            joins[qMakePair(p.steamId, p.server)] = op;
    }

    // A join where another observer (or an earlier run still counted as watching) already has the player
    // on that server continues that session: one visit, counted once.
    const auto allJoins = joins;
    // The VALUES list acts as a table of (player, server) pairs, whose columns both SQLite and
    // PostgreSQL call column1 and column2. The casts give the bound values a type, which
    // PostgreSQL cannot infer inside a bare VALUES list.
    if (!joins.isEmpty()) {
        QVector<QVariantList> keys;
        for (auto it = joins.cbegin(); it != joins.cend(); ++it)
            keys.append({id(it.key().first), it.key().second});
        if (!forRows(
                QStringLiteral("SELECT s.steamid, s.server FROM sessions s JOIN (VALUES %ROWS%) AS v"
                               " ON s.steamid = v.column1 AND s.server = v.column2 WHERE s.ended IS NULL"),
                QStringLiteral("(CAST(? AS BIGINT), CAST(? AS TEXT))"), 2, keys, [&](QSqlQuery& q) {
                    // What stays in joins are the real new visits. allJoins keeps the full set for
                    // the flag lookup at the end.
                    while (q.next())
                        joins.remove(qMakePair(quint64(q.value(0).toLongLong()), q.value(1).toString()));
                }))
            return false;
    }
    // Counts per player, not per server: someone who joins two servers and already has an open
    // session on one of them gets 1. A player who was only seen gets 0 through value(), so
    // seen_count stays as it is.
    QHash<quint64, int> newSessions;
    for (auto it = joins.cbegin(); it != joins.cend(); ++it)
        ++newSessions[it.key().first];

    QVector<QVariantList> rows;
    rows.reserve(int(playerOrder.size()));
    for (quint64 steamId : playerOrder) {
        const PlayerRow& r = players[steamId];
        rows.append({id(steamId), r.first, r.last, r.name, newSessions.value(steamId)});
    }
    // Requests may arrive late without spoiling newer data. If the store has first 100, last 500
    // and name A, an offered row with 300, 400 and name B changes no time and no name, yet its
    // seen_count is still added. An empty name never replaces a stored one.
    if (!insertRows(
            QStringLiteral("INSERT INTO players (steamid, first_seen, last_seen, last_name, seen_count)"),
            QStringLiteral("(?,?,?,?,?)"),
            QStringLiteral("ON CONFLICT (steamid) DO UPDATE SET first_seen = ") +
                kEarlier.arg(QLatin1String("players")) + QStringLiteral(", last_seen = ") +
                kLater.arg(QLatin1String("players")) +
                QStringLiteral(", last_name = CASE WHEN excluded.last_seen >= players.last_seen AND"
                               " excluded.last_name <> '' THEN excluded.last_name ELSE"
                               " players.last_name END, seen_count = players.seen_count +"
                               " excluded.seen_count"),
            5, rows))
        return false;

    // name_key is written only when the row is new; the conflict branch updates just the times.
    // After a change to foldName, names already stored would keep their old key.
    rows.clear();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        rows.append({id(it.key().first), it.key().second, storetext::foldName(it.key().second), it->first,
                     it->second});
    if (!rows.isEmpty() &&
        !insertRows(QStringLiteral("INSERT INTO names (steamid, name, name_key, first_seen, last_seen)"),
                    QStringLiteral("(?,?,?,?,?)"),
                    QStringLiteral("ON CONFLICT (steamid, name) DO UPDATE SET first_seen = ") +
                        kEarlier.arg(QLatin1String("names")) + QStringLiteral(", last_seen = ") +
                        kLater.arg(QLatin1String("names")),
                    5, rows))
        return false;

    rows.clear();
    for (auto it = addresses.cbegin(); it != addresses.cend(); ++it)
        rows.append({id(it.key().first), it.key().second, it->first, it->second});
    if (!rows.isEmpty() &&
        !insertRows(QStringLiteral("INSERT INTO addresses (steamid, address, first_seen, last_seen)"),
                    QStringLiteral("(?,?,?,?)"),
                    QStringLiteral("ON CONFLICT (steamid, address) DO UPDATE SET first_seen = ") +
                        kEarlier.arg(QLatin1String("addresses")) + QStringLiteral(", last_seen = ") +
                        kLater.arg(QLatin1String("addresses")),
                    4, rows))
        return false;

    // Every server of the run gets this observer's beat, set to the latest time in the run. Plain
    // sightings count too, so a server with no joins still shows as watched.
    QSet<QString> servers;
    qint64 latest = 0;
    for (const StoreOp* op : run) {
        servers.insert(op->seen.server);
        latest = std::max(latest, ms(op->seen.when));
    }
    if (!watch(servers, latest))
        return false;

    // Tests allJoins and not joins: a join that merely continues a session adds no row but still
    // has to be checked for a flag.
    if (allJoins.isEmpty())
        return true;
    // The insert leaves out ended; the other statements here take a session whose ended is NULL as
    // open.
    rows.clear();
    for (auto it = joins.cbegin(); it != joins.cend(); ++it) {
        const SeenPlayer& p = it.value()->seen;
        rows.append({id(p.steamId), p.server, p.serverName, p.game, ms(p.when)});
    }
    if (!rows.isEmpty() &&
        !insertRows(QStringLiteral("INSERT INTO sessions (steamid, server, server_name, game, started)"),
                    QStringLiteral("(?,?,?,?,?)"), QString(), 5, rows))
        return false;

    // Each player is asked for once. With someone who joined two servers listed twice, the query
    // would return them twice and the loop below would report four joins instead of two.
    QVector<QVariantList> joined;
    QSet<quint64> joinedIds;
    for (auto it = allJoins.cbegin(); it != allJoins.cend(); ++it)
        if (!joinedIds.contains(it.key().first)) {
            joinedIds.insert(it.key().first);
            joined.append({id(it.key().first)});
        }
    // Who of them is watched: the monitor tells its user, also of one already there when it came.
    return forRows(
        QStringLiteral("SELECT p.steamid, p.flag FROM players p JOIN (VALUES %ROWS%) AS v"
                       " ON p.steamid = v.column1 WHERE p.flag IN (1, 2)"),
        QStringLiteral("(CAST(? AS BIGINT))"), 1, joined, [&](QSqlQuery& q) {
            while (q.next()) {
                const quint64 steamId = quint64(q.value(0).toLongLong());
                const PlayerFlag flag = PlayerFlag(q.value(1).toInt());
                // The database returns only the player and the flag, so the joins are searched
                // again for the servers; one entry is added per server joined.
                for (auto it = allJoins.cbegin(); it != allJoins.cend(); ++it)
                    if (it.key().first == steamId) {
                        const SeenPlayer& p = it.value()->seen;
                        effects->flaggedJoins.push_back({steamId, flag, p.name, p.server, p.serverName});
                    }
            }
        });
}

// Times only move forward: players and names change only where the stored last_seen is older than
// the leave. A leave without an open session ends nothing but still updates last_seen. The name is
// taken from players.last_name, so this has to run before the run's joins can change it.
bool StoreWriter::closeSessions(const QVector<QVariantList>& rows)
{
    // (player, server, time): the open session of the player there ends then, and the player was seen then.
    if (rows.isEmpty())
        return true;
    const QString row = QStringLiteral("(CAST(? AS BIGINT), CAST(? AS TEXT), CAST(? AS BIGINT))");
    return forRows(QStringLiteral("UPDATE sessions SET ended = v.column3 FROM (VALUES %ROWS%) AS v WHERE"
                                  " sessions.steamid = v.column1 AND sessions.server = v.column2 AND"
                                  " sessions.ended IS NULL"),
                   row, 3, rows) &&
           forRows(QStringLiteral("UPDATE players SET last_seen = v.column3 FROM (VALUES %ROWS%) AS v WHERE"
                                  " players.steamid = v.column1 AND players.last_seen < v.column3"),
                   row, 3, rows) &&
           // The name they left with was in use until then, not only when it was last changed.
           forRows(QStringLiteral("UPDATE names SET last_seen = v.column3 FROM (VALUES %ROWS%) AS v WHERE"
                                  " names.steamid = v.column1 AND names.last_seen < v.column3 AND names.name ="
                                  " (SELECT last_name FROM players WHERE players.steamid = v.column1)"),
                   row, 3, rows);
}

bool StoreWriter::writeChat(const std::vector<const StoreOp*>& run)
{
    if (run.empty())
        return true;
    // Both sides of the comparison, stored lines and new ones, must build their key here. The id
    // is used in its signed form because the database returns it that way. Team and dead are not
    // part of the key, so lines that differ only there count as the same.
    const auto key = [](const QString& server, qint64 steamId, const QString& name, bool admin,
                        const QString& text) {
        return QStringList{server, QString::number(steamId), name, admin ? QStringLiteral("a") : QString(),
                           text}
            .join(QChar(0x1f));
    };
    // Lines other observers kept about then, of the speakers of this batch on their servers: an indexed
    // lookup per speaker and server, so the cost follows this batch and not the whole store's chat rate.
    // Each stands for one line of ours at most, so a player saying the same thing twice is kept twice.
    QHash<QPair<QString, qint64>, QPair<qint64, qint64>> spans;
    // One time span per speaker and server. Lines at 100000 and 130000 give a lookup window from
    // 80000 to 150000, which is 20 seconds more on both sides.
    for (const StoreOp* op : run) {
        const qint64 at = ms(op->chat.when);
        const auto speaker = qMakePair(op->chat.server, qint64(op->chat.steamId));
        auto it = spans.find(speaker);
        if (it == spans.end())
            spans.insert(speaker, qMakePair(at, at));
        else
            *it = qMakePair(std::min(it->first, at), std::max(it->second, at));
    }
    QVector<QVariantList> speakers;
    speakers.reserve(spans.size());
    for (auto it = spans.cbegin(); it != spans.cend(); ++it)
        speakers.append(
            {it.key().first, it.key().second, it->first - kSameLineMs, it->second + kSameLineMs, m_observer});
    // Filled up to a power of two with keys of an empty window, so a batch is one statement (a round trip
    // to a distant database), not one per bit of its number of speakers.
    while (speakers.size() & (speakers.size() - 1))
        speakers.append({QString(), 0, 1, 0, m_observer});
    // Maps a line's key to the times at which other observers stored it. Lines of this observer
    // are excluded, so its own repeats are never taken for copies.
    QHash<QString, QVector<qint64>> kept;
    if (!forRows(QStringLiteral("SELECT c.server, c.steamid, c.name, c.admin_chat, c.text, c.at FROM chat c"
                                " JOIN (VALUES %ROWS%) AS v ON c.server = v.column1 AND c.steamid = v.column2"
                                " AND c.at >= v.column3 AND c.at <= v.column4 WHERE c.observer <> v.column5"),
                 QStringLiteral("(CAST(? AS TEXT), CAST(? AS BIGINT), CAST(? AS BIGINT), CAST(? AS BIGINT),"
                                " CAST(? AS BIGINT))"),
                 5, speakers, [&](QSqlQuery& q) {
                     while (q.next())
                         kept[key(q.value(0).toString(), q.value(1).toLongLong(), q.value(2).toString(),
                                  q.value(3).toInt() != 0, q.value(4).toString())]
                             .append(q.value(5).toLongLong());
                 }))
        return false;

    QVector<QVariantList> rows;
    rows.reserve(int(run.size()));
    for (const StoreOp* op : run) {
        const ChatRecord& c = op->chat;
        const qint64 at = ms(c.when);
        auto it = kept.find(key(c.server, qint64(c.steamId), c.name, c.adminChat, c.text));
        if (it != kept.end()) {
            // The query's window covers all lines of a speaker and may be much wider than 20
            // seconds, so each line is compared again on its own time.
            auto same = std::find_if(it->begin(), it->end(),
                                     [at](qint64 t) { return std::abs(t - at) <= kSameLineMs; });
            if (same != it->end()) {
                // Uses up the match. If another observer kept "hi" once at 100000, ours at 105000
                // is dropped and ours at 110000 finds nothing left and is stored.
                it->erase(same);
                continue;
            }
        }
        rows.append({id(c.steamId), c.name, c.server, c.serverName, at, int(c.adminChat), int(c.team),
                     int(c.dead), c.text, m_observer});
    }
    if (rows.isEmpty())
        return true;
    return insertRows(QStringLiteral("INSERT INTO chat (steamid, name, server, server_name, at, admin_chat, "
                                     "team, dead, text, observer)"),
                      QStringLiteral("(?,?,?,?,?,?,?,?,?,?)"), QString(), 10, rows);
}

// There is one row per server and observer; a repeat overwrites its beat with the given time, even
// an earlier one.
bool StoreWriter::watch(const QSet<QString>& servers, qint64 when)
{
    QVector<QVariantList> rows;
    for (const QString& server : servers)
        rows.append({server, m_observer, when});
    return insertRows(
        QStringLiteral("INSERT INTO watchers (server, observer, beat)"), QStringLiteral("(?,?,?)"),
        QStringLiteral("ON CONFLICT (server, observer) DO UPDATE SET beat = excluded.beat"), 3, rows);
}

// A steamId of 0 means the action concerns no player: it is still logged, but no player row is
// made and none is reported as changed. A ref already stored keeps its first row, result included;
// a later result arrives as an ActionResult update.
bool StoreWriter::writeActions(const std::vector<const StoreOp*>& run, WriteEffects* effects)
{
    QVector<QVariantList> rows;
    for (const StoreOp* op : run) {
        const ActionRecord& a = op->action;
        if (a.steamId != 0) {
            if (!ensurePlayer(a.steamId, ms(a.when)))
                return false;
            effects->changedPlayers.insert(a.steamId);
        }
        rows.append({qint64(a.ref), id(a.steamId), a.playerName, a.admin, ms(a.when), a.server, a.serverName,
                     a.kind, a.detail, a.result});
    }
    return insertRows(QStringLiteral("INSERT INTO actions (ref, steamid, player_name, admin, at, server,"
                                     " server_name, kind, detail, result)"),
                      QStringLiteral("(?,?,?,?,?,?,?,?,?,?)"), QStringLiteral("ON CONFLICT (ref) DO NOTHING"),
                      10, rows);
}

// Run before statements that need the player's row, such as the UPDATE that sets a flag, which
// would otherwise match nothing. A player already stored is left untouched.
bool StoreWriter::ensurePlayer(quint64 steamId, qint64 when)
{
    // Known (a note, a flag, a ban) but not seen on a server: last seen 0, so a join of any time names them.
    return exec(QStringLiteral("INSERT INTO players (steamid, first_seen, last_seen) VALUES (?,?,0)"
                               " ON CONFLICT (steamid) DO NOTHING"),
                {id(steamId), when});
}

// Removes this observer first, so that the count below sees only the others. If none of them is
// still active, it ends every open session on the server at the given time.
bool StoreWriter::serverGone(const StoreOp& op)
{
    const qint64 t = ms(op.when);
    if (!exec(QStringLiteral("DELETE FROM watchers WHERE server = ? AND observer = ?"),
              {op.text, m_observer}))
        return false;
    // Another program still watching the server keeps its players' sessions open.
    QSqlQuery& q = prepared(QStringLiteral("SELECT COUNT(*) FROM watchers WHERE server = ? AND beat >= ?"));
    q.bindValue(0, op.text);
    // The beat must lie within the last five minutes: at t = 1000000 a beat of 700000 still counts
    // and one of 699999 does not.
    q.bindValue(1, t - kWatcherStaleMs);
    if (!exec(q))
        return false;
    const bool watched = q.next() && q.value(0).toLongLong() > 0;
    q.finish();
    if (watched)
        return true;
    // The sessions are closed last. The two updates before it find the players through sessions
    // that are still open and would match nobody if the order were reversed.
    return exec(QStringLiteral("UPDATE players SET last_seen = ? WHERE last_seen < ? AND steamid IN"
                               " (SELECT steamid FROM sessions WHERE ended IS NULL AND server = ?)"),
                {t, t, op.text}) &&
           exec(QStringLiteral("UPDATE names SET last_seen = ? WHERE last_seen < ? AND EXISTS (SELECT 1 FROM"
                               " sessions JOIN players ON players.steamid = sessions.steamid WHERE"
                               " sessions.ended IS NULL AND sessions.server = ? AND sessions.steamid ="
                               " names.steamid AND players.last_name = names.name)"),
                {t, t, op.text}) &&
           exec(QStringLiteral("UPDATE sessions SET ended = ? WHERE ended IS NULL AND server = ?"),
                {t, op.text});
}

// A refusal is not a failure: it adds a message for the user and returns true, so the rest of the
// batch is still written and committed. Only a database error returns false.
bool StoreWriter::changeNote(const StoreOp& op, WriteEffects* effects)
{
    QSqlQuery& q = prepared(QStringLiteral("SELECT steamid, author FROM notes WHERE id = ?"));
    q.bindValue(0, op.id);
    if (!exec(q))
        return false;
    if (!q.next()) {
        effects->refusals.append(QStringLiteral("The note no longer exists."));
        return true;
    }
    // Both values are copied out before finish(), which discards the result they come from.
    const quint64 steamId = quint64(q.value(0).toLongLong());
    const QString author = q.value(1).toString();
    q.finish();
    if (author != op.author) {
        effects->refusals.append(
            QStringLiteral("Only %1, who wrote the note, can change or delete it.").arg(author));
        return true;
    }
    effects->changedPlayers.insert(steamId);
    // The author is tested again inside the statement, so the change applies only to a row that
    // still belongs to them.
    if (op.kind == StoreOp::Kind::DeleteNote)
        return exec(QStringLiteral("DELETE FROM notes WHERE id = ? AND author = ?"), {op.id, op.author});
    return exec(QStringLiteral("UPDATE notes SET text = ?, edited = ? WHERE id = ? AND author = ?"),
                {op.text, ms(op.when), op.id, op.author});
}

// Table names cannot be bound as values, so they are put into the text from this fixed list. A new
// table that holds a steamid must be added here, or its rows survive a Forget. The player's own
// row goes last.
bool StoreWriter::forget(quint64 steamId)
{
    static const char* const kTables[] = {"names", "addresses", "sessions", "actions",
                                          "notes", "bans",      "chat",     "players"};
    for (const char* table : kTables)
        if (!exec(QStringLiteral("DELETE FROM %1 WHERE steamid = ?").arg(QLatin1String(table)),
                  {id(steamId)}))
            return false;
    return true;
}

bool StoreWriter::retention(qint64 now)
{
    // A 64-bit constant keeps the products below in 64 bits: 30 days are 2592000000 ms, more than
    // a 32-bit int can hold.
    constexpr qint64 kDay = 24LL * 3600 * 1000;
    // A day is far beyond kWatcherStaleMs, so these rows had already stopped counting as watchers.
    if (!exec(QStringLiteral("DELETE FROM watchers WHERE beat < ?"), {now - kDay}))
        return false;
    // Zero or fewer days means that chat is kept without limit; the same holds for addressDays
    // below.
    if (m_config.chatDays > 0 &&
        !exec(QStringLiteral("DELETE FROM chat WHERE at < ?"), {now - m_config.chatDays * kDay}))
        return false;
    // With addresses switched off, those stored earlier are removed as well, whatever their age.
    if (!m_config.keepAddresses)
        return exec(QStringLiteral("DELETE FROM addresses"), {});
    if (m_config.addressDays > 0)
        return exec(QStringLiteral("DELETE FROM addresses WHERE last_seen < ?"),
                    {now - m_config.addressDays * kDay});
    return true;
}

// Handles the kinds that take a statement or two each. The kinds written in bulk (joins,
// sightings, leaves, chat, actions) have their own paths and would fall to the default, which does
// nothing and reports success.
bool StoreWriter::writeOne(const StoreOp& op, WriteEffects* effects)
{
    switch (op.kind) {
    case StoreOp::Kind::ServerGone:
        return serverGone(op);
    // Here op.id carries the ref of the action. A ref that is not stored updates no row and still
    // counts as success.
    case StoreOp::Kind::ActionResult:
        return exec(QStringLiteral("UPDATE actions SET result = ? WHERE ref = ?"), {op.text, op.id});
    case StoreOp::Kind::AddNote:
        effects->changedPlayers.insert(op.steamId);
        return ensurePlayer(op.steamId, ms(op.when)) &&
               exec(QStringLiteral("INSERT INTO notes (steamid, author, created, text) VALUES (?,?,?,?)"),
                    {id(op.steamId), op.author, ms(op.when), op.text});
    case StoreOp::Kind::EditNote:
    case StoreOp::Kind::DeleteNote:
        return changeNote(op, effects);
    case StoreOp::Kind::Flag:
        effects->changedPlayers.insert(op.steamId);
        return ensurePlayer(op.steamId, ms(op.when)) &&
               exec(QStringLiteral("UPDATE players SET flag = ?, flag_by = ?, flag_at = ? WHERE steamid = ?"),
                    {op.number, op.author, ms(op.when), id(op.steamId)});
    // A ban without a player (steamId 0) is stored with its address and name but creates no player
    // row. An invalid end time is stored as NULL.
    case StoreOp::Kind::Ban: {
        const BanRecord& b = op.ban;
        effects->bansChanged = true;
        if (b.steamId != 0) {
            effects->changedPlayers.insert(b.steamId);
            if (!ensurePlayer(b.steamId, ms(b.when)))
                return false;
        }
        return exec(
            QStringLiteral("INSERT INTO bans (steamid, address, player_name, admin, at, server, server_name,"
                           " by_address, minutes, reason, ends) VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
            {id(b.steamId), b.address, b.playerName, b.admin, ms(b.when), b.server, b.serverName,
             int(b.byAddress), b.minutes, b.reason, optionalMs(b.ends)});
    }
    case StoreOp::Kind::LiftBan:
        effects->bansChanged = true;
        if (op.steamId != 0)
            effects->changedPlayers.insert(op.steamId);
        // The lifted_at test keeps the first lifting: doing it again changes neither its time nor
        // its author.
        return exec(
            QStringLiteral("UPDATE bans SET lifted_at = ?, lifted_by = ? WHERE id = ? AND lifted_at IS NULL"),
            {ms(op.when), op.author, op.id});
    case StoreOp::Kind::Forget:
        effects->changedPlayers.insert(op.steamId);
        // forget() also deletes the player's bans, so ban lists have to be reloaded too.
        effects->bansChanged = true;
        return forget(op.steamId);
    case StoreOp::Kind::Retention:
        return retention(ms(op.when));
    // Renews every server row of this observer at once. It creates none; those come from watch().
    case StoreOp::Kind::Heartbeat:
        return exec(QStringLiteral("UPDATE watchers SET beat = ? WHERE observer = ?"),
                    {ms(op.when), m_observer});
    default:
        return true;
    }
}
