/*
 * Turns player, chat and ban lookups into SQL statements with bound values and fills the caller's
 * records. The statements go through run(), which keeps the database's error for the caller. A
 * player search has two steps: collectIds() gathers SteamIDs in order of preference, then
 * summaries() turns them into result lines in that same order. loadPlayer() and loadMarks() also
 * begin with summaries(), because it tells which players the store knows, and query the details
 * only for those. Results are added to the container passed in, so callers should hand over an
 * empty one.
 */
#include "storereader.h"

#include "storedialect.h"
#include "storerows.h"
#include "storetext.h"

#include <QDateTime>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Players looked up in one statement; more are asked in parts.
constexpr int kIdsPerStatement = 500;
// PlayerHistory documents the same number for its sessions, so change both together.
constexpr int kSessionsShown = 500;

// placeholders(3) gives "?,?,?". Zero would give an empty list, but the callers' loops stop before
// a part can be empty.
QString placeholders(int n)
{
    QString out;
    for (int i = 0; i < n; ++i)
        out += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    return out;
}

} // namespace

bool StoreReader::run(QSqlQuery& q, const QString& sql, const QVariantList& values)
{
    // Rows are read once, front to back, so the driver need not cache them. This has to be set
    // before the query is executed.
    q.setForwardOnly(true);
    q.prepare(sql);
    // Binding is by position: the values must stand in the order of the question marks in the
    // statement.
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (q.exec())
        return true;
    // Copied because the query belongs to the caller and is soon gone. A later success does not
    // clear it, so it only means something right after a false.
    m_lastError = q.lastError();
    m_error = m_lastError.text();
    return false;
}

// Appends to ids without clearing, which lets findPlayers() run several lookups into one list.
bool StoreReader::collectIds(const QString& sql, const QVariantList& values, QVector<quint64>* ids)
{
    QSqlQuery q(m_db);
    if (!run(q, sql, values))
        return false;
    while (q.next())
        ids->append(storerows::steamId(q.value(0)));
    return true;
}

// Tries the text as a SteamID, an address and a name. These are not exclusive: text that parses as
// a SteamID is still searched as a name, and the order of the lookups ranks the results.
bool StoreReader::findPlayers(const QString& text, int limit, PlayerSummaryList* out)
{
    const QString t = text.trimmed();
    QVector<quint64> ids;
    if (t.isEmpty())
        return true;
    // The leading bracket closes the IN (...) opened by both users of this tail. Matching through
    // IN rather than a join returns a player once, even when several of their names or addresses
    // match.
    const QString newestFirst = QStringLiteral(") ORDER BY p.last_seen DESC LIMIT ?");
    if (const quint64 steamId = storetext::parseSteamId(t)) {
        // SteamIDs are bound as signed 64-bit integers throughout; storerows::steamId turns the
        // column back into the unsigned value.
        if (!collectIds(QStringLiteral("SELECT steamid FROM players WHERE steamid = ?"), {qint64(steamId)},
                        &ids))
            return false;
    }
    if (storetext::isAddressPrefix(t)) {
        const bool whole = t.count(QLatin1Char('.')) == 3 && !t.endsWith(QLatin1Char('.'));
        if (!collectIds(
                QStringLiteral("SELECT p.steamid FROM players p WHERE p.steamid IN (SELECT steamid FROM"
                               " addresses WHERE ") +
                    (whole ? QStringLiteral("address = ?") : QStringLiteral("address LIKE ?")) + newestFirst,
                {whole ? t : t + QLatin1Char('%'), limit}, &ids))
            return false;
    }
    // Folding may leave nothing to search for, and the name lookup is then skipped. The statement
    // is built from the length of the same folded text that is bound to it.
    const QString folded = storetext::foldName(t);
    if (!folded.isEmpty() &&
        !collectIds(QStringLiteral("SELECT p.steamid FROM players p WHERE p.steamid IN (") +
                        m_dialect.namesMatching(folded.size()) + newestFirst,
                    {m_dialect.nameFragmentValue(folded), limit}, &ids))
        return false;

    // The lookups have separate limits and can overlap, so the list may be too long and hold
    // repeats. The first occurrence wins: with limit 2, the ids A, B, A, C become A, B.
    QVector<quint64> unique;
    QSet<quint64> seen;
    for (quint64 id : ids)
        if (!seen.contains(id) && unique.size() < limit) {
            seen.insert(id);
            unique.append(id);
        }
    return summaries(unique, out);
}

// The newest-first order of the statement reaches the caller because summaries() keeps the order
// of the ids.
bool StoreReader::findFlagged(PlayerFlag flag, int limit, PlayerSummaryList* out)
{
    QVector<quint64> ids;
    if (!collectIds(
            QStringLiteral("SELECT steamid FROM players WHERE flag = ? ORDER BY last_seen DESC LIMIT ?"),
            {int(flag), limit}, &ids))
        return false;
    return summaries(ids, out);
}

bool StoreReader::summaries(const QVector<quint64>& steamIds, PlayerSummaryList* out)
{
    // IN returns rows in no promised order, so they are gathered by id here and put in the
    // caller's order at the end.
    QHash<quint64, PlayerSummary> found;
    // 1200 ids are asked for in parts of 500, 500 and 200, which keeps the number of bound values
    // per statement bounded.
    for (int start = 0; start < steamIds.size(); start += kIdsPerStatement) {
        const QVector<quint64> part = steamIds.mid(start, kIdsPerStatement);
        QVariantList values;
        for (quint64 id : part)
            values.append(qint64(id));
        QSqlQuery q(m_db);
        if (!run(q,
                 QStringLiteral(
                     "SELECT steamid, last_name, first_seen, last_seen, seen_count, flag FROM players"
                     " WHERE steamid IN (") +
                     placeholders(part.size()) + QLatin1Char(')'),
                 values))
            return false;
        while (q.next()) {
            PlayerSummary s;
            s.steamId = storerows::steamId(q.value(0));
            s.lastName = q.value(1).toString();
            s.firstSeen = storerows::time(q.value(2));
            s.lastSeen = storerows::time(q.value(3));
            s.seenCount = q.value(4).toInt();
            s.flag = PlayerFlag(q.value(5).toInt());
            found.insert(s.steamId, s);
        }
        // Reuses the query and the same values, so the summaries above must be read completely
        // before this runs. Sorting by last_seen is what puts otherNames most recent first.
        if (!run(q,
                 QStringLiteral("SELECT steamid, name FROM names WHERE steamid IN (") +
                     placeholders(part.size()) + QStringLiteral(") ORDER BY last_seen DESC"),
                 values))
            return false;
        while (q.next()) {
            auto it = found.find(storerows::steamId(q.value(0)));
            const QString name = q.value(1).toString();
            if (it != found.end() && name != it->lastName && !it->otherNames.contains(name))
                it->otherNames.append(name);
        }
    }
    // Ids without a row in players are left out, so the result can be shorter than the input.
    for (quint64 id : steamIds)
        if (found.contains(id))
            out->append(found.value(id));
    return true;
}

bool StoreReader::loadPlayer(quint64 steamId, PlayerHistory* out)
{
    PlayerSummaryList list;
    if (!summaries({steamId}, &list))
        return false;
    // An unknown player is not an error: the call succeeds and found keeps its default of false.
    if (list.isEmpty())
        return true;
    out->found = true;
    out->summary = list.first();
    const QVariantList who{qint64(steamId)};
    QSqlQuery q(m_db);
    // Each call replaces the previous result in q, so its rows must be read before the next call.
    const auto ofThem = [&](const QString& sql) { return run(q, sql, who); };
    if (!ofThem(QStringLiteral("SELECT flag_by, flag_at FROM players WHERE steamid = ?")))
        return false;
    if (q.next()) {
        out->flagBy = q.value(0).toString();
        // A missing or zero flag_at gives an invalid time instead of 1970.
        out->flagAt = q.value(1).toLongLong() > 0 ? storerows::time(q.value(1)) : QDateTime();
    }
    if (!ofThem(QStringLiteral(
            "SELECT name, first_seen, last_seen FROM names WHERE steamid = ? ORDER BY last_seen DESC")))
        return false;
    // The record is filled by position, so the selected columns must follow the field order of
    // NameRecord. The addresses, sessions and notes below depend on their structs in the same way.
    while (q.next())
        out->names.append({q.value(0).toString(), storerows::time(q.value(1)), storerows::time(q.value(2))});
    if (!ofThem(QStringLiteral("SELECT address, first_seen, last_seen FROM addresses WHERE steamid = ?"
                               " ORDER BY last_seen DESC")))
        return false;
    while (q.next())
        out->addresses.append(
            {q.value(0).toString(), storerows::time(q.value(1)), storerows::time(q.value(2))});
    // The limit is written into the text because ofThem binds the SteamID alone. Sorting by id as
    // well settles sessions that started at the same moment.
    if (!ofThem(
            QStringLiteral("SELECT server, server_name, game, started, ended FROM sessions WHERE steamid = ?"
                           " ORDER BY started DESC, id DESC LIMIT %1")
                .arg(kSessionsShown)))
        return false;
    while (q.next())
        out->sessions.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                              storerows::time(q.value(3)), storerows::time(q.value(4))});
    if (!ofThem(QStringLiteral("SELECT %1 FROM actions WHERE steamid = ? ORDER BY at DESC, id DESC")
                    .arg(QLatin1String(storerows::kActionColumns))))
        return false;
    while (q.next())
        out->actions.append(storerows::action(q));
    // Notes read as a running log, oldest first, unlike the other lists.
    if (!ofThem(
            QStringLiteral("SELECT id, steamid, author, created, edited, text FROM notes WHERE steamid = ?"
                           " ORDER BY created, id")))
        return false;
    while (q.next())
        out->notes.append({q.value(0).toLongLong(), storerows::steamId(q.value(1)), q.value(2).toString(),
                           storerows::time(q.value(3)), storerows::time(q.value(4)), q.value(5).toString()});
    if (!ofThem(QStringLiteral("SELECT %1 FROM bans WHERE steamid = ? ORDER BY at DESC, id DESC")
                    .arg(QLatin1String(storerows::kBanColumns))))
        return false;
    while (q.next())
        out->bans.append(storerows::ban(q));
    return true;
}

// Both filters are optional: steamId 0 means any speaker. For player 7 without words the statement
// ends in "WHERE c.steamid = ? ORDER BY c.id DESC LIMIT ?" with the values 7 and limit.
bool StoreReader::searchChat(quint64 steamId, const QString& words, int limit, ChatRecordList* out)
{
    // Decided by the words that remain searchable, not by the raw text, so input without any of
    // them counts as no word filter.
    const bool anyWords = !storetext::ftsAllWords(words).isEmpty();
    QString sql = QStringLiteral("SELECT %1 FROM chat c").arg(QLatin1String(storerows::kChatColumns));
    QVariantList values;
    QStringList conditions;
    if (anyWords) {
        sql += m_dialect.chatWordsJoin();
        conditions.append(m_dialect.chatWordsCondition());
        // Conditions and values grow in step, and the limit comes last; changing one order without
        // the other would bind values to the wrong marks.
        values.append(m_dialect.chatWordsValue(words));
    }
    if (steamId != 0) {
        conditions.append(QStringLiteral("c.steamid = ?"));
        values.append(qint64(steamId));
    }
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ") +
           (anyWords ? m_dialect.chatWordsOrder() : QStringLiteral("c.id DESC")) + QStringLiteral(" LIMIT ?");
    values.append(limit);
    QSqlQuery q(m_db);
    if (!run(q, sql, values))
        return false;
    while (q.next())
        out->append(storerows::chat(q));
    return true;
}

// Players the store does not know get no entry in the map.
bool StoreReader::loadMarks(const QVector<quint64>& steamIds, PlayerMarkMap* out)
{
    PlayerSummaryList list;
    if (!summaries(steamIds, &list))
        return false;
    for (const PlayerSummary& s : list) {
        PlayerMark m;
        m.steamId = s.steamId;
        m.flag = s.flag;
        m.seenCount = s.seenCount;
        m.firstSeen = s.firstSeen;
        m.otherNames = s.otherNames;
        out->insert(s.steamId, m);
    }
    if (out->isEmpty())
        return true;
    // Taking the keys drops ids that were passed twice and players that were not found.
    const QVector<quint64> known = out->keys().toVector();
    for (int start = 0; start < known.size(); start += kIdsPerStatement) {
        const QVector<quint64> part = known.mid(start, kIdsPerStatement);
        QSqlQuery q(m_db);
        QVariantList values;
        for (quint64 id : part)
            values.append(qint64(id));
        const auto ofThem = [&](const QString& sql, const QString& tail) {
            return run(q, sql + placeholders(part.size()) + QStringLiteral(") ") + tail, values);
        };
        // Oldest first, so the newest of each player is the one left standing.
        if (!ofThem(QStringLiteral("SELECT steamid, author, text FROM notes WHERE steamid IN ("),
                    QStringLiteral("ORDER BY created, id")))
            return false;
        QHash<quint64, QPair<QString, QString>> notes;
        while (q.next())
            notes.insert(storerows::steamId(q.value(0)),
                         qMakePair(q.value(1).toString(), q.value(2).toString()));
        if (!ofThem(QStringLiteral("SELECT steamid, kind, admin, at FROM actions WHERE steamid IN ("),
                    QStringLiteral("ORDER BY at, id")))
            return false;
        // Works like the notes: insert replaces the earlier entry, so with ascending times the
        // last row read is the newest action.
        QHash<quint64, ActionRecord> actions;
        while (q.next()) {
            ActionRecord a;
            a.kind = q.value(1).toString();
            a.admin = q.value(2).toString();
            a.when = storerows::time(q.value(3));
            actions.insert(storerows::steamId(q.value(0)), a);
        }
        for (quint64 id : part) {
            // The id comes from the map's own keys, so this finds an existing entry and does not
            // create one.
            PlayerMark& m = (*out)[id];
            if (notes.contains(id)) {
                m.lastNoteAuthor = notes.value(id).first;
                m.lastNote = notes.value(id).second;
            }
            if (actions.contains(id)) {
                const ActionRecord& a = actions[id];
                m.lastActionKind = a.kind;
                m.lastActionAdmin = a.admin;
                m.lastActionAt = a.when;
            }
        }
    }
    return true;
}

bool StoreReader::loadBans(bool inForceOnly, BanRecordList* out)
{
    QSqlQuery q(m_db);
    QString sql = QStringLiteral("SELECT %1 FROM bans").arg(QLatin1String(storerows::kBanColumns));
    QVariantList values;
    if (inForceOnly) {
        // The SQL counterpart of BanRecord::inForce(): not lifted, and either permanent (no end)
        // or ending later than now. A ban ending exactly now is already over. Times are compared
        // as milliseconds since the epoch.
        sql += QStringLiteral(" WHERE lifted_at IS NULL AND (ends IS NULL OR ends > ?)");
        values.append(QDateTime::currentMSecsSinceEpoch());
    }
    if (!run(q, sql + QStringLiteral(" ORDER BY at DESC, id DESC"), values))
        return false;
    while (q.next())
        out->append(storerows::ban(q));
    return true;
}
