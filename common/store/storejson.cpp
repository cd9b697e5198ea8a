/*
 * Writes the whole store into one JSON document and merges such a document back into a store. The
 * export reads the players first, then hangs each later row on its player by steamid; actions,
 * bans and chat lines that match no player go into three lists of their own. The import runs in
 * one transaction: importPlayer() merges a player, and importRows() the three kinds of row that
 * can stand without one. Rows already kept are recognised by a unique key or by their contents, so
 * times have to survive the round trip exactly. A failure on the way rolls the whole import back.
 */
#include "storejson.h"

#include "storedialect.h"
#include "storerows.h"
#include "storetext.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const char kFormat[] = "vtr-player-history";

QString timeText(const QDateTime& t)
{
    // Milliseconds are kept because the import compares times for equality: a session started at
    // .250 and written without them would come back as a second session.
    return t.isValid() ? t.toUTC().toString(Qt::ISODateWithMs) : QString();
}

QJsonValue timeValue(const QDateTime& t)
{
    // An unset time becomes null, which timeFrom() turns back into an unset time, so an open
    // session or a ban without an end stays that way.
    return t.isValid() ? QJsonValue(timeText(t)) : QJsonValue(QJsonValue::Null);
}

QDateTime timeFrom(const QJsonValue& v)
{
    // Null, a missing key and a number all give an invalid time; the caller then picks NULL, the
    // present time or 0.
    if (!v.isString())
        return QDateTime();
    QDateTime t = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
    return t.isValid() ? t.toUTC() : QDateTime();
}

QVariant msOrNull(const QDateTime& t)
{
    // For the columns that may be NULL: ended, edited, ends and lifted_at. The null still carries
    // its integer type.
    return t.isValid() ? QVariant(t.toMSecsSinceEpoch()) : QVariant(QVariant::LongLong);
}

qint64 msOrNow(const QDateTime& t)
{
    return t.isValid() ? t.toMSecsSinceEpoch() : QDateTime::currentMSecsSinceEpoch();
}

QJsonObject actionJson(const ActionRecord& a)
{
    // 64-bit numbers go out as text, because a JSON number is commonly read as a double, exact
    // only up to 9007199254740992. As a number, the steamid 76561197960265729 would come back as
    // 76561197960265728.
    return {{"ref", QString::number(a.ref)},
            {"player_name", a.playerName},
            {"admin", a.admin},
            {"when", timeValue(a.when)},
            {"server", a.server},
            {"server_name", a.serverName},
            {"kind", a.kind},
            {"detail", a.detail},
            {"result", a.result}};
}

QJsonObject banJson(const BanRecord& b)
{
    return {{"steamid", QString::number(b.steamId)},
            {"address", b.address},
            {"player_name", b.playerName},
            {"admin", b.admin},
            {"when", timeValue(b.when)},
            {"server", b.server},
            {"server_name", b.serverName},
            {"by_address", b.byAddress},
            {"minutes", b.minutes},
            {"reason", b.reason},
            {"ends", timeValue(b.ends)},
            {"lifted_at", timeValue(b.liftedAt)},
            {"lifted_by", b.liftedBy}};
}

QJsonObject chatJson(const ChatRecord& c)
{
    return {{"steamid", QString::number(c.steamId)},
            {"name", c.name},
            {"server", c.server},
            {"server_name", c.serverName},
            {"when", timeValue(c.when)},
            {"admin_chat", c.adminChat},
            {"team", c.team},
            {"dead", c.dead},
            {"text", c.text}};
}

} // namespace

QJsonObject StoreJson::summaryJson(const PlayerSummary& s)
{
    QJsonArray others;
    for (const QString& n : s.otherNames)
        others.append(n);
    // steamid3, steamid2, other_names and seen_count are for whoever reads the file: the import
    // takes only steamid, the last name, the two times and the flag from here, and counts the
    // sessions anew.
    return {{"steamid", QString::number(s.steamId)},
            {"steamid3", storetext::steamId3Text(s.steamId)},
            {"steamid2", storetext::steamId2Text(s.steamId)},
            {"last_name", s.lastName},
            {"other_names", others},
            {"first_seen", timeValue(s.firstSeen)},
            {"last_seen", timeValue(s.lastSeen)},
            {"seen_count", s.seenCount},
            {"flag", flagWord(s.flag)}};
}

// The keys have to match those importPlayer() and importRows() look up; a renamed list would read
// as empty, and its rows would be passed over without an error.
QJsonObject StoreJson::recordJson(const PlayerHistory& r, const ChatRecordList& chat)
{
    QJsonObject o = summaryJson(r.summary);
    o.insert("flag_by", r.flagBy);
    o.insert("flag_at", timeValue(r.flagAt));
    QJsonArray names, addresses, sessions, actions, notes, bans, lines;
    for (const NameRecord& n : r.names)
        names.append(QJsonObject{
            {"name", n.name}, {"first_seen", timeValue(n.firstSeen)}, {"last_seen", timeValue(n.lastSeen)}});
    for (const AddressRecord& a : r.addresses)
        addresses.append(QJsonObject{{"address", a.address},
                                     {"first_seen", timeValue(a.firstSeen)},
                                     {"last_seen", timeValue(a.lastSeen)}});
    for (const SessionRecord& s : r.sessions)
        sessions.append(QJsonObject{{"server", s.server},
                                    {"server_name", s.serverName},
                                    {"game", s.game},
                                    {"from", timeValue(s.from)},
                                    {"to", timeValue(s.to)}});
    for (const ActionRecord& a : r.actions)
        actions.append(actionJson(a));
    // The id is not read back; an imported note gets a new one from the store.
    for (const NoteRecord& n : r.notes)
        notes.append(QJsonObject{{"id", n.id},
                                 {"author", n.author},
                                 {"created", timeValue(n.created)},
                                 {"edited", timeValue(n.edited)},
                                 {"text", n.text}});
    for (const BanRecord& b : r.bans)
        bans.append(banJson(b));
    for (const ChatRecord& c : chat)
        lines.append(chatJson(c));
    o.insert("names", names);
    o.insert("addresses", addresses);
    o.insert("sessions", sessions);
    o.insert("actions", actions);
    o.insert("notes", notes);
    o.insert("bans", bans);
    o.insert("chat", lines);
    return o;
}

bool StoreJson::exportDocument(QJsonObject* document, QString* error)
{
    QHash<quint64, PlayerHistory> records;
    QHash<quint64, ChatRecordList> chat;
    // A QHash has no order of its own, so this list keeps the steamid order of the query for the
    // output.
    QVector<quint64> order;
    QJsonArray serverActions, otherChat, addressBans;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // All the reads share q, and each run() discards the previous result, so a loop has to finish
    // before the next run().
    const auto run = [&](const QString& sql) {
        if (q.exec(sql))
            return true;
        *error = q.lastError().text();
        return false;
    };
    // Players have to be read first, as each later loop looks its rows up in records.
    if (!run(QStringLiteral(
            "SELECT steamid, last_name, first_seen, last_seen, seen_count, flag, flag_by, flag_at FROM "
            "players"
            " ORDER BY steamid")))
        return false;
    while (q.next()) {
        PlayerHistory r;
        r.found = true;
        r.summary.steamId = quint64(q.value(0).toLongLong());
        r.summary.lastName = q.value(1).toString();
        r.summary.firstSeen = storerows::time(q.value(2));
        r.summary.lastSeen = storerows::time(q.value(3));
        r.summary.seenCount = q.value(4).toInt();
        r.summary.flag = PlayerFlag(q.value(5).toInt());
        r.flagBy = q.value(6).toString();
        // 0 is the column's default and stands for no flag time; it becomes an invalid time, so
        // the file gets null and not a moment in 1970.
        r.flagAt = q.value(7).toLongLong() > 0 ? storerows::time(q.value(7)) : QDateTime();
        order.append(r.summary.steamId);
        records.insert(r.summary.steamId, r);
    }
    if (!run(
            QStringLiteral("SELECT steamid, name, first_seen, last_seen FROM names ORDER BY last_seen DESC")))
        return false;
    while (q.next()) {
        // find() and not [], which would add an empty record for a row without a player. Such
        // names, addresses, sessions and notes are left out of the export.
        auto it = records.find(quint64(q.value(0).toLongLong()));
        if (it != records.end())
            it->names.append(
                {q.value(1).toString(), storerows::time(q.value(2)), storerows::time(q.value(3))});
    }
    if (!run(QStringLiteral(
            "SELECT steamid, address, first_seen, last_seen FROM addresses ORDER BY last_seen DESC")))
        return false;
    while (q.next()) {
        auto it = records.find(quint64(q.value(0).toLongLong()));
        if (it != records.end())
            it->addresses.append(
                {q.value(1).toString(), storerows::time(q.value(2)), storerows::time(q.value(3))});
    }
    if (!run(QStringLiteral(
            "SELECT steamid, server, server_name, game, started, ended FROM sessions ORDER BY started DESC, "
            "id DESC")))
        return false;
    while (q.next()) {
        auto it = records.find(quint64(q.value(0).toLongLong()));
        if (it != records.end())
            it->sessions.append({q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                                 storerows::time(q.value(4)), storerows::time(q.value(5))});
    }
    if (!run(QStringLiteral("SELECT %1 FROM actions ORDER BY at DESC, id DESC")
                 .arg(QLatin1String(storerows::kActionColumns))))
        return false;
    while (q.next()) {
        const ActionRecord a = storerows::action(q);
        auto it = records.find(a.steamId);
        if (it != records.end())
            it->actions.append(a);
        else
            serverActions.append(actionJson(a));
    }
    if (!run(QStringLiteral(
            "SELECT id, steamid, author, created, edited, text FROM notes ORDER BY created, id")))
        return false;
    while (q.next()) {
        auto it = records.find(quint64(q.value(1).toLongLong()));
        if (it != records.end())
            it->notes.append({q.value(0).toLongLong(), it->summary.steamId, q.value(2).toString(),
                              storerows::time(q.value(3)), storerows::time(q.value(4)),
                              q.value(5).toString()});
    }
    if (!run(QStringLiteral("SELECT %1 FROM bans ORDER BY at DESC, id DESC")
                 .arg(QLatin1String(storerows::kBanColumns))))
        return false;
    while (q.next()) {
        const BanRecord b = storerows::ban(q);
        auto it = records.find(b.steamId);
        if (it != records.end())
            it->bans.append(b);
        else
            addressBans.append(banJson(b));
    }
    // In the order of storing, so a player's lines are also imported in that order and the newer
    // ones again get the higher ids.
    if (!run(QStringLiteral("SELECT %1 FROM chat c ORDER BY c.id")
                 .arg(QLatin1String(storerows::kChatColumns))))
        return false;
    while (q.next()) {
        const ChatRecord c = storerows::chat(q);
        if (records.contains(c.steamId))
            chat[c.steamId].append(c);
        else
            otherChat.append(chatJson(c));
    }
    QJsonArray players;
    for (quint64 id : order) {
        // A reference, so the other names added below reach recordJson(). With the last name Ann
        // and the names Ann and Bob, only Bob is added; the names come newest first from the
        // query.
        PlayerHistory& r = records[id];
        // The summary's other names, as a search would give them.
        for (const NameRecord& n : r.names)
            if (n.name != r.summary.lastName && !r.summary.otherNames.contains(n.name))
                r.summary.otherNames.append(n.name);
        players.append(recordJson(r, chat.value(id)));
    }
    *document = QJsonObject{{"format", QLatin1String(kFormat)},
                            {"version", kFormatVersion},
                            {"exported", timeText(QDateTime::currentDateTimeUtc())},
                            {"players", players},
                            {"server_actions", serverActions},
                            {"other_chat", otherChat},
                            {"address_bans", addressBans}};
    return true;
}

// text holds the error when this fails and the number of exported players when it succeeds.
bool StoreJson::exportTo(const QString& fileName, QString* text)
{
    QJsonObject document;
    if (!exportDocument(&document, text))
        return false;
    // Writes to a temporary file that replaces the target only on commit(), so a failed export
    // leaves an earlier file whole. A failed write also shows up in commit(), which is why the
    // result of write() is not looked at.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        *text = file.errorString();
        return false;
    }
    file.write(QJsonDocument(document).toJson(QJsonDocument::Indented));
    if (!file.commit()) {
        *text = file.errorString();
        return false;
    }
    *text = QStringLiteral("%1").arg(document.value("players").toArray().size());
    return true;
}

bool StoreJson::exec(const QString& sql, const QVariantList& values, QString* error)
{
    QSqlQuery q(m_db);
    q.prepare(sql);
    // Values are bound by position, so their order and number have to follow the question marks in
    // sql.
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, storetext::bindable(values.at(i)));
    if (q.exec())
        return true;
    *error = q.lastError().text();
    return false;
}

// The return value tells whether the query ran, *found whether it gave a row; on failure *found is
// left alone.
bool StoreJson::exists(const QString& sql, const QVariantList& values, bool* found, QString* error)
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.prepare(sql);
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, storetext::bindable(values.at(i)));
    if (!q.exec()) {
        *error = q.lastError().text();
        return false;
    }
    *found = q.next();
    return true;
}

bool StoreJson::importFrom(const QString& fileName, QString* text)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *text = file.errorString();
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!doc.isObject()) {
        *text = parseError.errorString();
        return false;
    }
    int players = 0;
    if (!importDocument(doc.object(), &players, text))
        return false;
    *text = QString::number(players);
    return true;
}

bool StoreJson::importDocument(const QJsonObject& document, int* players, QString* error)
{
    // Both checks come before BEGIN, so a refused file needs no rollback.
    if (document.value("format").toString() != QLatin1String(kFormat)) {
        *error = QStringLiteral("not a player history file");
        return false;
    }
    // An older or missing version passes: the lookups below give empty values for keys that are
    // not there.
    if (document.value("version").toInt() > kFormatVersion) {
        *error =
            QStringLiteral("written by a newer version (format %1)").arg(document.value("version").toInt());
        return false;
    }
    QSqlQuery q(m_db);
    // SQLite's plain BEGIN would take the write lock only at the first write. IMMEDIATE takes it
    // at once, so another writer makes the import wait or fail here and not halfway through.
    if (!q.exec(m_dialect.isSQLite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"))) {
        *error = q.lastError().text();
        return false;
    }
    bool ok = true;
    const QJsonArray list = document.value("players").toArray();
    for (const QJsonValue& v : list) {
        // The assignment is meant: ok keeps the result for the steps after the loop, and error
        // already holds the reason.
        if (!(ok = importPlayer(v.toObject(), error)))
            break;
        ++*players;
    }
    // The lists outside the players get the key names a player object uses, so importRows() can
    // read both alike.
    QJsonObject rest{{"actions", document.value("server_actions")},
                     {"chat", document.value("other_chat")},
                     {"bans", document.value("address_bans")}};
    ok = ok && importRows(0, rest, error);
    if (!ok || !q.exec(QStringLiteral("COMMIT"))) {
        // Only a failed COMMIT still needs its message, and it has to be read before ROLLBACK
        // replaces q's last error.
        if (ok)
            *error = q.lastError().text();
        q.exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    return true;
}

bool StoreJson::importPlayer(const QJsonObject& p, QString* error)
{
    // A missing or unreadable id gives 0, and 0 is kept for rows of no player. One such entry ends
    // the import, and the rollback also takes back the players before it.
    const quint64 steamId = p.value("steamid").toString().toULongLong();
    if (steamId == 0) {
        *error = QStringLiteral("a player without a valid steamid");
        return false;
    }
    const QVariant id = qint64(steamId);
    const qint64 first = msOrNow(timeFrom(p.value("first_seen")));
    const QDateTime lastSeen = timeFrom(p.value("last_seen"));
    // Without a last_seen the player counts as seen at 0, not now, so such an entry cannot replace
    // a newer name or time in the store.
    const qint64 last = lastSeen.isValid() ? lastSeen.toMSecsSinceEpoch() : 0;
    // Widens the known span: with 100 to 200 in the store and 50 to 150 in the file the row
    // becomes 50 to 200 and keeps its last name. The right-hand sides read the row as it was
    // before the update, so last_name can compare last_seen although the same statement sets it.
    if (!exec(
            QStringLiteral("INSERT INTO players (steamid, first_seen, last_seen, last_name) VALUES (?,?,?,?)"
                           " ON CONFLICT (steamid) DO UPDATE SET"
                           " first_seen = CASE WHEN excluded.first_seen < players.first_seen THEN"
                           " excluded.first_seen ELSE players.first_seen END,"
                           " last_name = CASE WHEN excluded.last_seen > players.last_seen THEN"
                           " excluded.last_name ELSE players.last_name END,"
                           " last_seen = CASE WHEN excluded.last_seen > players.last_seen THEN"
                           " excluded.last_seen ELSE players.last_seen END"),
            {id, first, last, p.value("last_name").toString()}, error))
        return false;
    // The newer flag of the two wins.
    const PlayerFlag flag = flagFromWord(p.value("flag").toString());
    const QDateTime flagAt = timeFrom(p.value("flag_at"));
    // A file without a flag does not clear a stored one. At equal times the stored flag stays.
    if (flag != PlayerFlag::None &&
        !exec(QStringLiteral("UPDATE players SET flag = ?, flag_by = ?, flag_at = ? WHERE steamid = ? AND"
                             " (flag = 0 OR flag_at < ?)"),
              {int(flag), p.value("flag_by").toString(), msOrNow(flagAt), id, msOrNow(flagAt)}, error))
        return false;
    for (const QJsonValue& v : p.value("names").toArray()) {
        const QJsonObject n = v.toObject();
        const QString name = n.value("name").toString();
        if (name.isEmpty())
            continue;
        // name_key is made here and not taken from the file, since searches depend on how
        // foldName() folds. On a conflict only the times change, which matters on SQLite: the
        // search index follows inserts and deletes of names but has no trigger for updates.
        if (!exec(QStringLiteral("INSERT INTO names (steamid, name, name_key, first_seen, last_seen)"
                                 " VALUES (?,?,?,?,?) ON CONFLICT (steamid, name) DO UPDATE SET"
                                 " first_seen = CASE WHEN excluded.first_seen < names.first_seen THEN"
                                 " excluded.first_seen ELSE names.first_seen END,"
                                 " last_seen = CASE WHEN excluded.last_seen > names.last_seen THEN"
                                 " excluded.last_seen ELSE names.last_seen END"),
                  {id, name, storetext::foldName(name), msOrNow(timeFrom(n.value("first_seen"))),
                   msOrNow(timeFrom(n.value("last_seen")))},
                  error))
            return false;
    }
    if (m_config.keepAddresses)
        for (const QJsonValue& v : p.value("addresses").toArray()) {
            const QJsonObject a = v.toObject();
            if (a.value("address").toString().isEmpty())
                continue;
            if (!exec(QStringLiteral(
                          "INSERT INTO addresses (steamid, address, first_seen, last_seen) VALUES (?,?,?,?)"
                          " ON CONFLICT (steamid, address) DO UPDATE SET"
                          " first_seen = CASE WHEN excluded.first_seen < addresses.first_seen THEN"
                          " excluded.first_seen ELSE addresses.first_seen END,"
                          " last_seen = CASE WHEN excluded.last_seen > addresses.last_seen THEN"
                          " excluded.last_seen ELSE addresses.last_seen END"),
                      {id, a.value("address").toString(), msOrNow(timeFrom(a.value("first_seen"))),
                       msOrNow(timeFrom(a.value("last_seen")))},
                      error))
                return false;
        }
    for (const QJsonValue& v : p.value("sessions").toArray()) {
        const QJsonObject s = v.toObject();
        const qint64 from = msOrNow(timeFrom(s.value("from")));
        bool found = false;
        // The sessions table has no unique key on these columns, so ON CONFLICT cannot be used and
        // the row is looked for first. Player, server and start time together identify a session.
        if (!exists(QStringLiteral("SELECT 1 FROM sessions WHERE steamid = ? AND server = ? AND started = ?"),
                    {id, s.value("server").toString(), from}, &found, error))
            return false;
        if (!found &&
            !exec(QStringLiteral("INSERT INTO sessions (steamid, server, server_name, game, started, ended)"
                                 " VALUES (?,?,?,?,?,?)"),
                  {id, s.value("server").toString(), s.value("server_name").toString(),
                   s.value("game").toString(), from, msOrNull(timeFrom(s.value("to")))},
                  error))
            return false;
    }
    for (const QJsonValue& v : p.value("notes").toArray()) {
        const QJsonObject n = v.toObject();
        const qint64 created = msOrNow(timeFrom(n.value("created")));
        bool found = false;
        // A note has no key shared between stores either, so author, creation time and text have
        // to match for it to count as kept.
        if (!exists(QStringLiteral(
                        "SELECT 1 FROM notes WHERE steamid = ? AND author = ? AND created = ? AND text = ?"),
                    {id, n.value("author").toString(), created, n.value("text").toString()}, &found, error))
            return false;
        if (!found &&
            !exec(QStringLiteral(
                      "INSERT INTO notes (steamid, author, created, edited, text) VALUES (?,?,?,?,?)"),
                  {id, n.value("author").toString(), created, msOrNull(timeFrom(n.value("edited"))),
                   n.value("text").toString()},
                  error))
            return false;
    }
    if (!importRows(steamId, p, error))
        return false;
    // Counted from what the store now holds, so a second import does not count twice.
    return exec(QStringLiteral("UPDATE players SET seen_count = (SELECT COUNT(*) FROM sessions s WHERE"
                               " s.steamid = players.steamid) WHERE steamid = ?"),
                {id}, error);
}

// Actions, bans and chat: of the player, or (steamId 0) of no player.
bool StoreJson::importRows(quint64 steamId, const QJsonObject& p, QString* error)
{
    // A missing list reads as an empty array, so a file without actions, bans or chat passes
    // through without an error.
    for (const QJsonValue& v : p.value("actions").toArray()) {
        const QJsonObject a = v.toObject();
        // ref is unique across the store, so it decides alone: an action whose ref is already kept
        // is not touched, even if its other fields differ. One without a readable ref is skipped,
        // as nothing could tell it from a copy.
        const qint64 ref = a.value("ref").toString().toLongLong();
        if (ref == 0)
            continue;
        if (!exec(QStringLiteral(
                      "INSERT INTO actions (ref, steamid, player_name, admin, at, server, server_name, kind,"
                      " detail, result) VALUES (?,?,?,?,?,?,?,?,?,?) ON CONFLICT (ref) DO NOTHING"),
                  {ref, qint64(steamId), a.value("player_name").toString(), a.value("admin").toString(),
                   msOrNow(timeFrom(a.value("when"))), a.value("server").toString(),
                   a.value("server_name").toString(), a.value("kind").toString(),
                   storetext::maskPasswords(a.value("detail").toString()), a.value("result").toString()},
                  error))
            return false;
    }
    for (const QJsonValue& v : p.value("bans").toArray()) {
        const QJsonObject b = v.toObject();
        // Worked out once for both the lookup and the insert; two calls of msOrNow() could give
        // different times.
        const qint64 at = msOrNow(timeFrom(b.value("when")));
        // Inside a player the player's id counts. Outside one the ban's own steamid is read, which
        // gives 0 when the field is missing, so a ban of an address alone is kept under steamid 0.
        const qint64 banned = steamId != 0 ? qint64(steamId) : b.value("steamid").toString().toLongLong();
        bool found = false;
        if (!exists(QStringLiteral(
                        "SELECT 1 FROM bans WHERE steamid = ? AND address = ? AND at = ? AND admin = ?"),
                    {banned, b.value("address").toString(), at, b.value("admin").toString()}, &found, error))
            return false;
        // by_address is an INTEGER column in both databases, so true goes in as 1; PostgreSQL does
        // not turn a boolean into an integer by itself on insert.
        if (!found &&
            !exec(QStringLiteral("INSERT INTO bans (steamid, address, player_name, admin, at, server,"
                                 " server_name, by_address, minutes, reason, ends, lifted_at, lifted_by)"
                                 " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                  {banned, b.value("address").toString(), b.value("player_name").toString(),
                   b.value("admin").toString(), at, b.value("server").toString(),
                   b.value("server_name").toString(), int(b.value("by_address").toBool()),
                   b.value("minutes").toInt(), b.value("reason").toString(),
                   msOrNull(timeFrom(b.value("ends"))), msOrNull(timeFrom(b.value("lifted_at"))),
                   b.value("lifted_by").toString()},
                  error))
            return false;
    }
    for (const QJsonValue& v : p.value("chat").toArray()) {
        const QJsonObject c = v.toObject();
        const qint64 at = msOrNow(timeFrom(c.value("when")));
        const qint64 speaker = steamId != 0 ? qint64(steamId) : c.value("steamid").toString().toLongLong();
        bool found = false;
        // The text is compared as well, so two different lines by one speaker in the same
        // millisecond are both kept.
        if (!exists(
                QStringLiteral("SELECT 1 FROM chat WHERE at = ? AND steamid = ? AND server = ? AND text = ?"),
                {at, speaker, c.value("server").toString(), c.value("text").toString()}, &found, error))
            return false;
        // observer is not named, so an imported line gets the column's default 0; the text index
        // is filled by the database itself.
        if (!found &&
            !exec(QStringLiteral("INSERT INTO chat (steamid, name, server, server_name, at, admin_chat, team,"
                                 " dead, text) VALUES (?,?,?,?,?,?,?,?,?)"),
                  {speaker, c.value("name").toString(), c.value("server").toString(),
                   c.value("server_name").toString(), at, int(c.value("admin_chat").toBool()),
                   int(c.value("team").toBool()), int(c.value("dead").toBool()), c.value("text").toString()},
                  error))
            return false;
    }
    return true;
}
