#include "storereader.h"

#include "storedialect.h"
#include "storetext.h"

#include <QDateTime>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Players looked up in one statement; more are asked in parts.
constexpr int kIdsPerStatement = 500;
constexpr int kSessionsShown = 500;

QDateTime fromMs(const QVariant& v)
{
    // 0 is "never" (a player known from a note but not seen).
    if (v.isNull() || v.toLongLong() == 0)
        return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(v.toLongLong(), Qt::UTC);
}

quint64 steamIdOf(const QVariant& v)
{
    return quint64(v.toLongLong());
}

QString placeholders(int n)
{
    QString out;
    for (int i = 0; i < n; ++i)
        out += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    return out;
}

const char kChatColumns[] =
    "c.id, c.steamid, c.name, c.server, c.server_name, c.at, c.admin_chat, c.team, c.dead, c.text";
const char kBanColumns[] =
    "id, steamid, address, player_name, admin, at, server, server_name, by_address, minutes,"
    " reason, ends, lifted_at, lifted_by";
const char kActionColumns[] =
    "ref, steamid, player_name, admin, at, server, server_name, kind, detail, result";

ChatRecord readChat(const QSqlQuery& q)
{
    ChatRecord c;
    c.id = q.value(0).toLongLong();
    c.steamId = steamIdOf(q.value(1));
    c.name = q.value(2).toString();
    c.server = q.value(3).toString();
    c.serverName = q.value(4).toString();
    c.when = fromMs(q.value(5));
    c.adminChat = q.value(6).toInt() != 0;
    c.team = q.value(7).toInt() != 0;
    c.dead = q.value(8).toInt() != 0;
    c.text = q.value(9).toString();
    return c;
}

BanRecord readBan(const QSqlQuery& q)
{
    BanRecord b;
    b.id = q.value(0).toLongLong();
    b.steamId = steamIdOf(q.value(1));
    b.address = q.value(2).toString();
    b.playerName = q.value(3).toString();
    b.admin = q.value(4).toString();
    b.when = fromMs(q.value(5));
    b.server = q.value(6).toString();
    b.serverName = q.value(7).toString();
    b.byAddress = q.value(8).toInt() != 0;
    b.minutes = q.value(9).toInt();
    b.reason = q.value(10).toString();
    b.ends = fromMs(q.value(11));
    b.liftedAt = fromMs(q.value(12));
    b.liftedBy = q.value(13).toString();
    return b;
}

ActionRecord readAction(const QSqlQuery& q)
{
    ActionRecord a;
    a.ref = quint64(q.value(0).toLongLong());
    a.steamId = steamIdOf(q.value(1));
    a.playerName = q.value(2).toString();
    a.admin = q.value(3).toString();
    a.when = fromMs(q.value(4));
    a.server = q.value(5).toString();
    a.serverName = q.value(6).toString();
    a.kind = q.value(7).toString();
    a.detail = q.value(8).toString();
    a.result = q.value(9).toString();
    return a;
}

} // namespace

bool StoreReader::collectIds(const QString& sql, const QVariantList& values, QVector<quint64>* ids)
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.prepare(sql);
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (!q.exec()) {
        m_lastError = q.lastError();
        m_error = m_lastError.text();
        return false;
    }
    while (q.next())
        ids->append(steamIdOf(q.value(0)));
    return true;
}

bool StoreReader::findPlayers(const QString& text, int limit, PlayerSummaryList* out)
{
    const QString t = text.trimmed();
    QVector<quint64> ids;
    if (t.isEmpty())
        return true;
    const QString newestFirst = QStringLiteral(") ORDER BY p.last_seen DESC LIMIT ?");
    if (const quint64 steamId = storetext::parseSteamId(t)) {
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
    const QString folded = storetext::foldName(t);
    if (!folded.isEmpty() &&
        !collectIds(QStringLiteral("SELECT p.steamid FROM players p WHERE p.steamid IN (") +
                        m_dialect.namesMatching(folded.size()) + newestFirst,
                    {m_dialect.nameFragmentValue(folded), limit}, &ids))
        return false;

    QVector<quint64> unique;
    QSet<quint64> seen;
    for (quint64 id : ids)
        if (!seen.contains(id) && unique.size() < limit) {
            seen.insert(id);
            unique.append(id);
        }
    return summaries(unique, out);
}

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
    QHash<quint64, PlayerSummary> found;
    for (int start = 0; start < steamIds.size(); start += kIdsPerStatement) {
        const QVector<quint64> part = steamIds.mid(start, kIdsPerStatement);
        QVariantList values;
        for (quint64 id : part)
            values.append(qint64(id));
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        q.prepare(
            QStringLiteral("SELECT steamid, last_name, first_seen, last_seen, seen_count, flag FROM players"
                           " WHERE steamid IN (") +
            placeholders(part.size()) + QLatin1Char(')'));
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        if (!q.exec()) {
            m_lastError = q.lastError();
            m_error = m_lastError.text();
            return false;
        }
        while (q.next()) {
            PlayerSummary s;
            s.steamId = steamIdOf(q.value(0));
            s.lastName = q.value(1).toString();
            s.firstSeen = fromMs(q.value(2));
            s.lastSeen = fromMs(q.value(3));
            s.seenCount = q.value(4).toInt();
            s.flag = PlayerFlag(q.value(5).toInt());
            found.insert(s.steamId, s);
        }
        q.prepare(QStringLiteral("SELECT steamid, name FROM names WHERE steamid IN (") +
                  placeholders(part.size()) + QStringLiteral(") ORDER BY last_seen DESC"));
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        if (!q.exec()) {
            m_lastError = q.lastError();
            m_error = m_lastError.text();
            return false;
        }
        while (q.next()) {
            auto it = found.find(steamIdOf(q.value(0)));
            const QString name = q.value(1).toString();
            if (it != found.end() && name != it->lastName && !it->otherNames.contains(name))
                it->otherNames.append(name);
        }
    }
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
    if (list.isEmpty())
        return true;
    out->found = true;
    out->summary = list.first();
    const QVariantList who{qint64(steamId)};
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    const auto run = [&](const QString& sql) {
        q.prepare(sql);
        q.bindValue(0, who.first());
        if (q.exec())
            return true;
        m_lastError = q.lastError();
        m_error = m_lastError.text();
        return false;
    };
    if (!run(QStringLiteral("SELECT flag_by, flag_at FROM players WHERE steamid = ?")))
        return false;
    if (q.next()) {
        out->flagBy = q.value(0).toString();
        out->flagAt = q.value(1).toLongLong() > 0 ? fromMs(q.value(1)) : QDateTime();
    }
    if (!run(QStringLiteral(
            "SELECT name, first_seen, last_seen FROM names WHERE steamid = ? ORDER BY last_seen DESC")))
        return false;
    while (q.next())
        out->names.append({q.value(0).toString(), fromMs(q.value(1)), fromMs(q.value(2))});
    if (!run(QStringLiteral("SELECT address, first_seen, last_seen FROM addresses WHERE steamid = ?"
                            " ORDER BY last_seen DESC")))
        return false;
    while (q.next())
        out->addresses.append({q.value(0).toString(), fromMs(q.value(1)), fromMs(q.value(2))});
    if (!run(QStringLiteral("SELECT server, server_name, game, started, ended FROM sessions WHERE steamid = ?"
                            " ORDER BY started DESC, id DESC LIMIT %1")
                 .arg(kSessionsShown)))
        return false;
    while (q.next())
        out->sessions.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                              fromMs(q.value(3)), fromMs(q.value(4))});
    if (!run(QStringLiteral("SELECT %1 FROM actions WHERE steamid = ? ORDER BY at DESC, id DESC")
                 .arg(QLatin1String(kActionColumns))))
        return false;
    while (q.next())
        out->actions.append(readAction(q));
    if (!run(QStringLiteral("SELECT id, steamid, author, created, edited, text FROM notes WHERE steamid = ?"
                            " ORDER BY created, id")))
        return false;
    while (q.next())
        out->notes.append({q.value(0).toLongLong(), steamIdOf(q.value(1)), q.value(2).toString(),
                           fromMs(q.value(3)), fromMs(q.value(4)), q.value(5).toString()});
    if (!run(QStringLiteral("SELECT %1 FROM bans WHERE steamid = ? ORDER BY at DESC, id DESC")
                 .arg(QLatin1String(kBanColumns))))
        return false;
    while (q.next())
        out->bans.append(readBan(q));
    return true;
}

bool StoreReader::searchChat(quint64 steamId, const QString& words, int limit, ChatRecordList* out)
{
    const bool anyWords = !storetext::ftsAllWords(words).isEmpty();
    QString sql = QStringLiteral("SELECT %1 FROM chat c").arg(QLatin1String(kChatColumns));
    QVariantList values;
    QStringList conditions;
    if (anyWords) {
        sql += m_dialect.chatWordsJoin();
        conditions.append(m_dialect.chatWordsCondition());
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
    q.setForwardOnly(true);
    q.prepare(sql);
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (!q.exec()) {
        m_lastError = q.lastError();
        m_error = m_lastError.text();
        return false;
    }
    while (q.next())
        out->append(readChat(q));
    return true;
}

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
    const QVector<quint64> known = out->keys().toVector();
    for (int start = 0; start < known.size(); start += kIdsPerStatement) {
        const QVector<quint64> part = known.mid(start, kIdsPerStatement);
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        const auto run = [&](const QString& sql, const QString& tail) {
            q.prepare(sql + placeholders(part.size()) + QStringLiteral(") ") + tail);
            for (int i = 0; i < part.size(); ++i)
                q.bindValue(i, qint64(part.at(i)));
            if (q.exec())
                return true;
            m_lastError = q.lastError();
            m_error = m_lastError.text();
            return false;
        };
        // Oldest first, so the newest of each player is the one left standing.
        if (!run(QStringLiteral("SELECT steamid, author, text FROM notes WHERE steamid IN ("),
                 QStringLiteral("ORDER BY created, id")))
            return false;
        QHash<quint64, QPair<QString, QString>> notes;
        while (q.next())
            notes.insert(steamIdOf(q.value(0)), qMakePair(q.value(1).toString(), q.value(2).toString()));
        if (!run(QStringLiteral("SELECT steamid, kind, admin, at FROM actions WHERE steamid IN ("),
                 QStringLiteral("ORDER BY at, id")))
            return false;
        QHash<quint64, ActionRecord> actions;
        while (q.next()) {
            ActionRecord a;
            a.kind = q.value(1).toString();
            a.admin = q.value(2).toString();
            a.when = fromMs(q.value(3));
            actions.insert(steamIdOf(q.value(0)), a);
        }
        for (quint64 id : part) {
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
    q.setForwardOnly(true);
    QString sql = QStringLiteral("SELECT %1 FROM bans").arg(QLatin1String(kBanColumns));
    if (inForceOnly)
        sql += QStringLiteral(" WHERE lifted_at IS NULL AND (ends IS NULL OR ends > ?)");
    sql += QStringLiteral(" ORDER BY at DESC, id DESC");
    q.prepare(sql);
    if (inForceOnly)
        q.bindValue(0, QDateTime::currentMSecsSinceEpoch());
    if (!q.exec()) {
        m_lastError = q.lastError();
        m_error = m_lastError.text();
        return false;
    }
    while (q.next())
        out->append(readBan(q));
    return true;
}
