#include "storewriter.h"

#include "storedialect.h"
#include "storetext.h"

#include <QDateTime>
#include <QSqlError>

namespace {

// SQLite takes 32766 bound values in a statement, PostgreSQL 65535; a few thousand keep statements short.
constexpr int kMaxBoundValues = 2000;
constexpr int kMaxStatements = 300;

qint64 ms(const QDateTime& t)
{
    return t.isValid() ? t.toMSecsSinceEpoch() : QDateTime::currentMSecsSinceEpoch();
}

QVariant id(quint64 steamId)
{
    return QVariant(qint64(steamId));
}

QVariant optionalMs(const QDateTime& t)
{
    return t.isValid() ? QVariant(t.toMSecsSinceEpoch()) : QVariant(QVariant::LongLong);
}

bool isRunKind(StoreOp::Kind k)
{
    return k == StoreOp::Kind::Join || k == StoreOp::Kind::Seen || k == StoreOp::Kind::Chat ||
           k == StoreOp::Kind::Action;
}

bool sameRun(StoreOp::Kind a, StoreOp::Kind b)
{
    const auto seen = [](StoreOp::Kind k) { return k == StoreOp::Kind::Join || k == StoreOp::Kind::Seen; };
    return a == b || (seen(a) && seen(b));
}

QString placeholders(int n)
{
    QString out;
    out.reserve(n * 2);
    for (int i = 0; i < n; ++i)
        out += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    return out;
}

const QString kLater = QStringLiteral("CASE WHEN excluded.last_seen > %1.last_seen THEN excluded.last_seen"
                                      " ELSE %1.last_seen END");
const QString kEarlier = QStringLiteral("CASE WHEN excluded.first_seen < %1.first_seen THEN"
                                        " excluded.first_seen ELSE %1.first_seen END");

} // namespace

StoreWriter::StoreWriter(QSqlDatabase& db, const StoreDialect& dialect, const StoreConfig& config)
    : m_db(db), m_dialect(dialect), m_config(config)
{
}

void StoreWriter::reset()
{
    m_statements.clear();
}

QSqlQuery& StoreWriter::prepared(const QString& sql)
{
    auto it = m_statements.find(sql);
    if (it != m_statements.end())
        return *it;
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
    if (m_error.trimmed().isEmpty())
        m_error = QStringLiteral("statement failed");
    return false;
}

bool StoreWriter::exec(const QString& sql, const QVariantList& values)
{
    QSqlQuery& q = prepared(sql);
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, storetext::bindable(values.at(i)));
    return exec(q);
}

bool StoreWriter::insertRows(const QString& head, const QString& row, const QString& tail, int columns,
                             const QVector<QVariantList>& rows)
{
    const int perStatement = std::max(1, kMaxBoundValues / columns);
    for (int start = 0; start < rows.size(); start += perStatement) {
        const int n = std::min(perStatement, int(rows.size()) - start);
        QString sql = head + QStringLiteral(" VALUES ");
        sql.reserve(sql.size() + n * (row.size() + 1) + tail.size() + 1);
        for (int i = 0; i < n; ++i) {
            if (i > 0)
                sql += QLatin1Char(',');
            sql += row;
        }
        sql += QLatin1Char(' ') + tail;
        QSqlQuery& q = prepared(sql);
        int pos = 0;
        for (int i = 0; i < n; ++i)
            for (const QVariant& v : rows.at(start + i))
                q.bindValue(pos++, storetext::bindable(v));
        if (!exec(q))
            return false;
    }
    return true;
}

bool StoreWriter::write(const std::vector<const StoreOp*>& ops, WriteEffects* effects, QString* error)
{
    size_t i = 0;
    bool ok = true;
    while (ok && i < ops.size()) {
        const StoreOp::Kind kind = ops[i]->kind;
        if (!isRunKind(kind)) {
            ok = writeOne(*ops[i], effects);
            ++i;
            continue;
        }
        std::vector<const StoreOp*> run;
        while (i < ops.size() && sameRun(kind, ops[i]->kind))
            run.push_back(ops[i++]);
        if (kind == StoreOp::Kind::Chat)
            ok = writeChat(run);
        else if (kind == StoreOp::Kind::Action)
            ok = writeActions(run, effects);
        else
            ok = writeSeen(run, effects);
    }
    if (!ok)
        *error = m_error;
    return ok;
}

bool StoreWriter::writeSeen(const std::vector<const StoreOp*>& run, WriteEffects* effects)
{
    // One row per player, name and address: a statement may not touch a row twice.
    struct PlayerRow
    {
        qint64 first, last;
        QString name;
        int joins;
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
            players.insert(p.steamId, {t, t, p.name, join ? 1 : 0});
            playerOrder.push_back(p.steamId);
        } else {
            pl->first = std::min(pl->first, t);
            if (t >= pl->last) {
                pl->last = t;
                pl->name = p.name;
            }
            pl->joins += join ? 1 : 0;
        }
        if (!p.name.isEmpty()) {
            auto& span = names[qMakePair(p.steamId, p.name)];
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

    QVector<QVariantList> rows;
    rows.reserve(int(playerOrder.size()));
    for (quint64 steamId : playerOrder) {
        const PlayerRow& r = players[steamId];
        rows.append({id(steamId), r.first, r.last, r.name, r.joins});
    }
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

    if (joins.isEmpty())
        return true;
    // A session still open there (a run that ended without telling) ends where the new one starts.
    QHash<QString, QVector<QVariant>> byServer;
    QHash<QString, qint64> serverTime;
    rows.clear();
    QVector<QVariant> joinedIds;
    for (auto it = joins.cbegin(); it != joins.cend(); ++it) {
        const SeenPlayer& p = it.value()->seen;
        byServer[p.server].append(id(p.steamId));
        serverTime[p.server] = std::max(serverTime.value(p.server), ms(p.when));
        rows.append({id(p.steamId), p.server, p.serverName, p.game, ms(p.when)});
        joinedIds.append(id(p.steamId));
    }
    for (auto it = byServer.cbegin(); it != byServer.cend(); ++it) {
        QVariantList values{serverTime.value(it.key()), it.key()};
        for (const QVariant& v : it.value())
            values.append(v);
        if (!exec(QStringLiteral(
                      "UPDATE sessions SET ended = ? WHERE ended IS NULL AND server = ? AND steamid IN (") +
                      placeholders(it.value().size()) + QLatin1Char(')'),
                  values))
            return false;
    }
    if (!insertRows(QStringLiteral("INSERT INTO sessions (steamid, server, server_name, game, started)"),
                    QStringLiteral("(?,?,?,?,?)"), QString(), 5, rows))
        return false;

    // Who of them is watched: the monitor tells its user.
    QSqlQuery& q =
        prepared(QStringLiteral("SELECT steamid, flag FROM players WHERE flag IN (1, 2) AND steamid IN (") +
                 placeholders(joinedIds.size()) + QLatin1Char(')'));
    for (int i = 0; i < joinedIds.size(); ++i)
        q.bindValue(i, joinedIds.at(i));
    if (!exec(q))
        return false;
    while (q.next()) {
        const quint64 steamId = quint64(q.value(0).toLongLong());
        const PlayerFlag flag = PlayerFlag(q.value(1).toInt());
        for (auto it = joins.cbegin(); it != joins.cend(); ++it)
            if (it.key().first == steamId) {
                const SeenPlayer& p = it.value()->seen;
                effects->flaggedJoins.push_back({steamId, flag, p.name, p.server, p.serverName});
            }
    }
    q.finish();
    return true;
}

bool StoreWriter::writeChat(const std::vector<const StoreOp*>& run)
{
    QVector<QVariantList> rows;
    rows.reserve(int(run.size()));
    for (const StoreOp* op : run) {
        const ChatRecord& c = op->chat;
        rows.append({id(c.steamId), c.name, c.server, c.serverName, ms(c.when), int(c.adminChat), int(c.team),
                     int(c.dead), c.text});
    }
    return insertRows(
        QStringLiteral(
            "INSERT INTO chat (steamid, name, server, server_name, at, admin_chat, team, dead, text)"),
        QStringLiteral("(?,?,?,?,?,?,?,?,?)"), QString(), 9, rows);
}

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

bool StoreWriter::ensurePlayer(quint64 steamId, qint64 when)
{
    return exec(QStringLiteral("INSERT INTO players (steamid, first_seen, last_seen) VALUES (?,?,?)"
                               " ON CONFLICT (steamid) DO NOTHING"),
                {id(steamId), when, when});
}

bool StoreWriter::leave(const StoreOp& op)
{
    const qint64 t = ms(op.when);
    return exec(QStringLiteral(
                    "UPDATE sessions SET ended = ? WHERE ended IS NULL AND server = ? AND steamid = ?"),
                {t, op.text, id(op.steamId)}) &&
           exec(QStringLiteral("UPDATE players SET last_seen = ? WHERE steamid = ? AND last_seen < ?"),
                {t, id(op.steamId), t});
}

bool StoreWriter::serverGone(const StoreOp& op)
{
    const qint64 t = ms(op.when);
    return exec(QStringLiteral("UPDATE players SET last_seen = ? WHERE last_seen < ? AND steamid IN"
                               " (SELECT steamid FROM sessions WHERE ended IS NULL AND server = ?)"),
                {t, t, op.text}) &&
           exec(QStringLiteral("UPDATE sessions SET ended = ? WHERE ended IS NULL AND server = ?"),
                {t, op.text});
}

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
    const quint64 steamId = quint64(q.value(0).toLongLong());
    const QString author = q.value(1).toString();
    q.finish();
    if (author != op.author) {
        effects->refusals.append(
            QStringLiteral("Only %1, who wrote the note, can change or delete it.").arg(author));
        return true;
    }
    effects->changedPlayers.insert(steamId);
    if (op.kind == StoreOp::Kind::DeleteNote)
        return exec(QStringLiteral("DELETE FROM notes WHERE id = ? AND author = ?"), {op.id, op.author});
    return exec(QStringLiteral("UPDATE notes SET text = ?, edited = ? WHERE id = ? AND author = ?"),
                {op.text, ms(op.when), op.id, op.author});
}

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
    constexpr qint64 kDay = 24LL * 3600 * 1000;
    if (m_config.chatDays > 0 &&
        !exec(QStringLiteral("DELETE FROM chat WHERE at < ?"), {now - m_config.chatDays * kDay}))
        return false;
    if (!m_config.keepAddresses)
        return exec(QStringLiteral("DELETE FROM addresses"), {});
    if (m_config.addressDays > 0)
        return exec(QStringLiteral("DELETE FROM addresses WHERE last_seen < ?"),
                    {now - m_config.addressDays * kDay});
    return true;
}

bool StoreWriter::writeOne(const StoreOp& op, WriteEffects* effects)
{
    switch (op.kind) {
    case StoreOp::Kind::Leave:
        return leave(op);
    case StoreOp::Kind::ServerGone:
        return serverGone(op);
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
        return exec(
            QStringLiteral("UPDATE bans SET lifted_at = ?, lifted_by = ? WHERE id = ? AND lifted_at IS NULL"),
            {ms(op.when), op.author, op.id});
    case StoreOp::Kind::Forget:
        effects->changedPlayers.insert(op.steamId);
        effects->bansChanged = true;
        return forget(op.steamId);
    case StoreOp::Kind::Retention:
        return retention(ms(op.when));
    default:
        return true;
    }
}
