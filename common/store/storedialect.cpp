/*
 * Supplies the SQL text that differs between SQLite and PostgreSQL, and reads and writes the
 * schema version itself. A new store needs schemaStatements() and then the version 2 and 3
 * statements, as the first list holds neither the watchers table nor the chat observer column. The
 * search methods work in pairs: one gives SQL with a single placeholder, the other the value to
 * bind to it, and both have to choose the same kind of search. An empty lock statement means there
 * is nothing to run.
 */
#include "storedialect.h"

#include "storetext.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Trigram fragments shorter than this find nothing in the index; they are looked for row by row.
constexpr int kTrigram = 3;

// Run in this order, since each index needs its table. Times are whole numbers, and a session
// whose ended is NULL is still open, which the partial index sessions_open relies on. The UNIQUE
// and PRIMARY KEY pairs are also what ON CONFLICT clauses name, so dropping one makes those
// inserts fail.
const char* const kCommonTables[] = {
    "CREATE TABLE store_meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE TABLE players (steamid BIGINT PRIMARY KEY, first_seen BIGINT NOT NULL, last_seen BIGINT NOT NULL,"
    " last_name TEXT NOT NULL DEFAULT '', seen_count INTEGER NOT NULL DEFAULT 0,"
    " flag INTEGER NOT NULL DEFAULT 0, flag_by TEXT NOT NULL DEFAULT '', flag_at BIGINT NOT NULL DEFAULT 0)",
    "CREATE INDEX players_last_seen ON players (last_seen)",
    "CREATE INDEX players_flag ON players (flag) WHERE flag <> 0",
    "CREATE TABLE names (id %ID%, steamid BIGINT NOT NULL, name TEXT NOT NULL, name_key TEXT NOT NULL,"
    " first_seen BIGINT NOT NULL, last_seen BIGINT NOT NULL, UNIQUE (steamid, name))",
    "CREATE TABLE addresses (steamid BIGINT NOT NULL, address TEXT NOT NULL, first_seen BIGINT NOT NULL,"
    " last_seen BIGINT NOT NULL, PRIMARY KEY (steamid, address))",
    "CREATE INDEX addresses_address ON addresses (address)",
    "CREATE INDEX addresses_last_seen ON addresses (last_seen)",
    "CREATE TABLE sessions (id %ID%, steamid BIGINT NOT NULL, server TEXT NOT NULL,"
    " server_name TEXT NOT NULL DEFAULT '', game TEXT NOT NULL DEFAULT '', started BIGINT NOT NULL, ended "
    "BIGINT)",
    "CREATE INDEX sessions_player ON sessions (steamid, started)",
    "CREATE INDEX sessions_open ON sessions (server, steamid) WHERE ended IS NULL",
    "CREATE TABLE actions (id %ID%, ref BIGINT NOT NULL UNIQUE, steamid BIGINT NOT NULL,"
    " player_name TEXT NOT NULL DEFAULT '', admin TEXT NOT NULL DEFAULT '', at BIGINT NOT NULL,"
    " server TEXT NOT NULL DEFAULT '', server_name TEXT NOT NULL DEFAULT '', kind TEXT NOT NULL,"
    " detail TEXT NOT NULL DEFAULT '', result TEXT NOT NULL DEFAULT '')",
    "CREATE INDEX actions_player ON actions (steamid, at)",
    "CREATE TABLE notes (id %ID%, steamid BIGINT NOT NULL, author TEXT NOT NULL, created BIGINT NOT NULL,"
    " edited BIGINT, text TEXT NOT NULL)",
    "CREATE INDEX notes_player ON notes (steamid)",
    "CREATE TABLE bans (id %ID%, steamid BIGINT NOT NULL, address TEXT NOT NULL DEFAULT '',"
    " player_name TEXT NOT NULL DEFAULT '', admin TEXT NOT NULL DEFAULT '', at BIGINT NOT NULL,"
    " server TEXT NOT NULL DEFAULT '', server_name TEXT NOT NULL DEFAULT '', by_address INTEGER NOT NULL "
    "DEFAULT 0,"
    " minutes INTEGER NOT NULL DEFAULT 0, reason TEXT NOT NULL DEFAULT '', ends BIGINT, lifted_at BIGINT,"
    " lifted_by TEXT NOT NULL DEFAULT '')",
    "CREATE INDEX bans_player ON bans (steamid)",
    "CREATE TABLE chat (id %ID%, steamid BIGINT NOT NULL, name TEXT NOT NULL DEFAULT '',"
    " server TEXT NOT NULL DEFAULT '', server_name TEXT NOT NULL DEFAULT '', at BIGINT NOT NULL,"
    " admin_chat INTEGER NOT NULL DEFAULT 0, team INTEGER NOT NULL DEFAULT 0, dead INTEGER NOT NULL DEFAULT "
    "0,"
    " text TEXT NOT NULL)",
    "CREATE INDEX chat_player ON chat (steamid, id)",
    "CREATE INDEX chat_at ON chat (at)",
};

// The text indexes follow their tables through triggers, so every write stays one plain statement.
const char* const kSQLiteText[] = {
    "CREATE VIRTUAL TABLE names_fts USING fts5(name_key, content='names', content_rowid='id',"
    " tokenize='trigram')",
    "CREATE TRIGGER names_ai AFTER INSERT ON names BEGIN"
    " INSERT INTO names_fts (rowid, name_key) VALUES (new.id, new.name_key); END",
    "CREATE TRIGGER names_ad AFTER DELETE ON names BEGIN"
    " INSERT INTO names_fts (names_fts, rowid, name_key) VALUES ('delete', old.id, old.name_key); END",
    "CREATE VIRTUAL TABLE chat_fts USING fts5(text, content='chat', content_rowid='id',"
    " tokenize='unicode61 remove_diacritics 2')",
    "CREATE TRIGGER chat_ai AFTER INSERT ON chat BEGIN"
    " INSERT INTO chat_fts (rowid, text) VALUES (new.id, new.text); END",
    "CREATE TRIGGER chat_ad AFTER DELETE ON chat BEGIN"
    " INSERT INTO chat_fts (chat_fts, rowid, text) VALUES ('delete', old.id, old.text); END",
};

// The words column is computed by the database from text, so no insert may give it a value. Its
// 'simple' configuration has to match the one in chatWordsCondition(), or the stored and the
// searched words would be formed differently.
const char* const kPostgresText[] = {
    "ALTER TABLE chat ADD COLUMN words tsvector GENERATED ALWAYS AS (to_tsvector('simple', text)) STORED",
    "CREATE INDEX chat_words ON chat USING gin (words)",
};

// Version 2: several programs write what they see of one server (two consoles, a monitor): who watches
// which server, and whose eyes a chat line came through, so each fact is kept once.
const char* const kVersion2[] = {
    "CREATE TABLE watchers (server TEXT NOT NULL, observer BIGINT NOT NULL, beat BIGINT NOT NULL,"
    " PRIMARY KEY (server, observer))",
    "ALTER TABLE chat ADD COLUMN observer BIGINT NOT NULL DEFAULT 0",
};

// Version 3: a chat line another observer may already have kept is looked up by its server, speaker and
// time, so the check reads the few lines that can match, not every line of the whole fleet about then.
const char* const kVersion3[] = {
    "CREATE INDEX chat_line ON chat (server, steamid, at)",
};

template <size_t N> QStringList statements(const char* const (&list)[N])
{
    QStringList out;
    for (const char* s : list)
        out.append(QString::fromLatin1(s));
    return out;
}

} // namespace

QStringList StoreDialect::version2Statements() const
{
    return statements(kVersion2);
}

// Server and speaker are compared for equality and so lead the index; the time comes last so that
// a span of it can be read in one run.
QStringList StoreDialect::version3Statements() const
{
    return statements(kVersion3);
}

// The number differs from migrationLock()'s, so the two locks do not wait for each other.
QString StoreDialect::observationLock() const
{
    // Held to the end of the transaction: two programs never decide "not kept yet" about one thing at once.
    return isSQLite() ? QString() : QStringLiteral("SELECT pg_advisory_xact_lock(7418052)");
}

QStringList StoreDialect::schemaStatements() const
{
    const QString idColumn =
        isSQLite() ? QStringLiteral("INTEGER PRIMARY KEY") : QStringLiteral("BIGSERIAL PRIMARY KEY");
    QStringList out;
    // On SQLite an INTEGER PRIMARY KEY column is the rowid itself. The text indexes point back to
    // their rows through content_rowid='id', so the key type cannot be changed freely.
    for (const char* s : kCommonTables)
        out.append(QString::fromLatin1(s).replace(QLatin1String("%ID%"), idColumn));
    if (isSQLite()) {
        for (const char* s : kSQLiteText)
            out.append(QString::fromLatin1(s));
    } else {
        for (const char* s : kPostgresText)
            out.append(QString::fromLatin1(s));
    }
    return out;
}

QStringList StoreDialect::optionalStatements() const
{
    if (isSQLite())
        return {};
    // The extension has to come first, as gin_trgm_ops belongs to it. SQLite needs neither, having
    // its trigram table in the schema.
    return {QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm"),
            QStringLiteral("CREATE INDEX names_key_trgm ON names USING gin (name_key gin_trgm_ops)")};
}

bool StoreDialect::readVersion(QSqlDatabase& db, int* version, QString* error) const
{
    QSqlQuery q(db);
    if (isSQLite()) {
        if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) {
            *error = q.lastError().text();
            return false;
        }
        *version = q.value(0).toInt();
        return true;
    }
    // A store without the table is new.
    if (!q.exec(QStringLiteral("SELECT to_regclass('store_meta') IS NOT NULL")) || !q.next()) {
        *error = q.lastError().text();
        return false;
    }
    // to_regclass gives NULL for a missing table where a plain SELECT would fail, and a failed
    // statement would spoil a PostgreSQL transaction already begun.
    if (!q.value(0).toBool()) {
        *version = 0;
        return true;
    }
    if (!q.exec(QStringLiteral("SELECT value FROM store_meta WHERE key = 'schema'"))) {
        *error = q.lastError().text();
        return false;
    }
    *version = q.next() ? q.value(0).toInt() : 0;
    return true;
}

bool StoreDialect::writeVersion(QSqlDatabase& db, int version, QString* error) const
{
    QSqlQuery q(db);
    // Both keep it in the table too, so an export or a look with any client tells the version.
    q.prepare(QStringLiteral("INSERT INTO store_meta (key, value) VALUES ('schema', ?)"
                             " ON CONFLICT (key) DO UPDATE SET value = excluded.value"));
    q.addBindValue(QString::number(version));
    if (!q.exec()) {
        *error = q.lastError().text();
        return false;
    }
    if (isSQLite() && !q.exec(QStringLiteral("PRAGMA user_version = %1").arg(version))) {
        *error = q.lastError().text();
        return false;
    }
    return true;
}

// The lock ends with the transaction, so it has to be taken after BEGIN; outside one it would be
// released as soon as the statement is done.
QString StoreDialect::migrationLock() const
{
    // Any fixed number: every program of ours takes the same one.
    return isSQLite() ? QString() : QStringLiteral("SELECT pg_advisory_xact_lock(7418051)");
}

QString StoreDialect::namesMatching(int fragmentLength) const
{
    // fragmentLength has to be the size of the same folded text that goes to nameFragmentValue().
    // On SQLite "ab" takes the LIKE search and "abc" the index; if the two methods disagreed, a
    // LIKE pattern would be handed to MATCH or the reverse.
    if (isSQLite() && fragmentLength >= kTrigram)
        return QStringLiteral("SELECT n.steamid FROM names n WHERE n.id IN"
                              " (SELECT rowid FROM names_fts WHERE names_fts MATCH ?)");
    return QStringLiteral("SELECT n.steamid FROM names n WHERE n.name_key LIKE ? ESCAPE '\\'");
}

QString StoreDialect::nameFragmentValue(const QString& foldedFragment) const
{
    if (isSQLite() && foldedFragment.size() >= kTrigram)
        return storetext::ftsPhrase(foldedFragment);
    return storetext::likeAnywhere(foldedFragment);
}

QString StoreDialect::chatWordsJoin() const
{
    return isSQLite() ? QStringLiteral(" JOIN chat_fts f ON f.rowid = c.id") : QString();
}

QString StoreDialect::chatWordsCondition() const
{
    // chat_fts is here the hidden column that fts5 names after its table, so it works although the
    // join calls the table f. Without chatWordsJoin() in the query the condition has nothing to
    // refer to.
    return isSQLite() ? QStringLiteral("chat_fts MATCH ?")
                      : QStringLiteral("c.words @@ plainto_tsquery('simple', ?)");
}

QString StoreDialect::chatWordsValue(const QString& words) const
{
    // plainto_tsquery splits plain text into words and asks for all of them by itself; MATCH has a
    // query syntax of its own, so the words are prepared for it.
    return isSQLite() ? storetext::ftsAllWords(words) : words;
}

QString StoreDialect::chatWordsOrder() const
{
    // The join makes f.rowid equal to c.id, so both orders are the same: the line stored last
    // comes first.
    return isSQLite() ? QStringLiteral("f.rowid DESC") : QStringLiteral("c.id DESC");
}
