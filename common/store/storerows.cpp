/*
 * Converts rows of the chat, bans and actions tables into record structs. Values are taken by
 * position, so a column list and its reader form a pair: a column added in the middle of one
 * shifts every later index in the other. The caller runs the select and steps to a valid row
 * first, because nothing here moves the query.
 */
#include "storerows.h"

#include <QSqlQuery>

namespace storerows {

QDateTime time(const QVariant& v)
{
    // 0 is "never" (a player known from a note but not seen).
    if (v.isNull() || v.toLongLong() == 0)
        return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(v.toLongLong(), Qt::UTC);
}

quint64 steamId(const QVariant& v)
{
    // SQL integers are signed 64-bit, so an id with its top bit set is held as a negative number;
    // the cast brings back the same bits. NULL gives 0.
    return quint64(v.toLongLong());
}

const char kChatColumns[] =
    "c.id, c.steamid, c.name, c.server, c.server_name, c.at, c.admin_chat, c.team, c.dead, c.text";
const char kBanColumns[] =
    "id, steamid, address, player_name, admin, at, server, server_name, by_address, minutes,"
    " reason, ends, lifted_at, lifted_by";
const char kActionColumns[] =
    "ref, steamid, player_name, admin, at, server, server_name, kind, detail, result";

ChatRecord chat(const QSqlQuery& q)
{
    ChatRecord c;
    c.id = q.value(0).toLongLong();
    c.steamId = steamId(q.value(1));
    c.name = q.value(2).toString();
    c.server = q.value(3).toString();
    c.serverName = q.value(4).toString();
    c.when = time(q.value(5));
    c.adminChat = q.value(6).toInt() != 0;
    c.team = q.value(7).toInt() != 0;
    c.dead = q.value(8).toInt() != 0;
    c.text = q.value(9).toString();
    return c;
}

BanRecord ban(const QSqlQuery& q)
{
    BanRecord b;
    b.id = q.value(0).toLongLong();
    b.steamId = steamId(q.value(1));
    b.address = q.value(2).toString();
    b.playerName = q.value(3).toString();
    b.admin = q.value(4).toString();
    b.when = time(q.value(5));
    b.server = q.value(6).toString();
    b.serverName = q.value(7).toString();
    b.byAddress = q.value(8).toInt() != 0;
    b.minutes = q.value(9).toInt();
    b.reason = q.value(10).toString();
    // For 0 or NULL both ends and liftedAt come out invalid, so test isValid() before comparing
    // them with a real time.
    b.ends = time(q.value(11));
    b.liftedAt = time(q.value(12));
    b.liftedBy = q.value(13).toString();
    return b;
}

ActionRecord action(const QSqlQuery& q)
{
    ActionRecord a;
    // Stored signed like the SteamID, hence the same detour through toLongLong().
    a.ref = quint64(q.value(0).toLongLong());
    a.steamId = steamId(q.value(1));
    a.playerName = q.value(2).toString();
    a.admin = q.value(3).toString();
    a.when = time(q.value(4));
    a.server = q.value(5).toString();
    a.serverName = q.value(6).toString();
    a.kind = q.value(7).toString();
    a.detail = q.value(8).toString();
    a.result = q.value(9).toString();
    return a;
}

} // namespace storerows
