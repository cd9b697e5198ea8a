/*
 * Builds large SQLite files with repeatable pseudo-random content and reopens them on later runs.
 * Each kind of data is one lazily made object with its own file and connection. The constructor
 * looks for a marker row, and if it is missing or different deletes the file, creates the schema,
 * fills it and writes the marker last. Players and chat then get search samples read back from
 * their rows, while the fleet's day is trimmed to its fixed end so that each run starts from the
 * same lines.
 */
#include "storefixtures.h"

#include "storeschema.h"
#include "storetext.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

// The low 32 bits are zero, so OR and plus give the same id; the SQL in fillFleetChat() relies on
// this when it adds.
constexpr quint64 kBase = 0x0110000100000000ULL;
constexpr int kPlayers = 1000000;
constexpr int kChatLines = 10000000;
constexpr int kSamples = 200;
// Stored in the finished file and compared on opening. A change to what the fill methods write
// doesn't reach files already made unless this text changes too.
const char kMarker[] = "bench-fixture-1";

const char* const kSyllables[] = {"ka",  "zu",  "mi",  "ro",  "te",  "shi", "van", "dor", "el",  "ix",
                                  "qua", "bo",  "nen", "tar", "gil", "pho", "wu",  "yel", "sar", "kin",
                                  "lo",  "fex", "dra", "ul",  "mor", "ti",  "zan", "ke",  "rup", "ost",
                                  "hil", "bri", "gav", "no",  "sy",  "jor", "ap",  "vel", "cro", "mu"};
constexpr int kSyllableCount = int(sizeof kSyllables / sizeof kSyllables[0]);

QString word(std::mt19937& rng, int syllables)
{
    QString w;
    for (int i = 0; i < syllables; ++i)
        w += QLatin1String(kSyllables[rng() % kSyllableCount]);
    return w;
}

// Builds a name from an optional prefix, a word of two to four syllables, a number below 1000 half
// the time, and a second word a quarter of the time, such as "xXkazu42 miro". Three of the nine
// prefixes are empty, so a third of the names have none; the 9 in the draw must match the array's
// length.
QString playerName(std::mt19937& rng)
{
    static const char* const kDecor[] = {"", "", "", "xX", "[TF]", "The", "Mr", "|", "_"};
    QString name = QLatin1String(kDecor[rng() % 9]) + word(rng, 2 + int(rng() % 3));
    if (rng() % 2)
        name += QString::number(rng() % 1000);
    if (rng() % 4 == 0)
        name += QStringLiteral(" ") + word(rng, 1 + int(rng() % 2));
    return name;
}

// Reports a failed statement on stderr; the fill methods give up on the first false.
bool exec(QSqlQuery& q, const char* what)
{
    if (q.exec())
        return true;
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(q.lastError().text()));
    return false;
}

} // namespace

// The static is built on the first call and kept until exit, so a program pays just for the
// fixtures it uses. The other two accessors work the same way.
StoreFixture& StoreFixture::players()
{
    static StoreFixture f(Kind::Players);
    return f;
}

StoreFixture& StoreFixture::chat()
{
    static StoreFixture f(Kind::Chat);
    return f;
}

StoreFixture& StoreFixture::fleetChat()
{
    static StoreFixture f(Kind::FleetChat);
    return f;
}

QString StoreFixture::fleetServer(int server)
{
    return QStringLiteral("10.0.%1.%2:27015").arg(server / 256).arg(server % 256);
}

// Each server has a block of 32 ids, of which 24 are used, so servers never share a player: server
// 2, player 5 is kBase + 69. The SQL in fillFleetChat() uses the same formula.
quint64 StoreFixture::fleetPlayer(int server, int player)
{
    return kBase | quint64(server * 32 + player);
}

StoreFixture::StoreFixture(Kind kind) : m_kind(kind)
{
    const QString dir = QStringLiteral(VTR_BENCH_DATA_DIR);
    QDir().mkpath(dir);
    const QString file = dir + (kind == Kind::Players ? QStringLiteral("/players-1m.sqlite")
                                : kind == Kind::Chat  ? QStringLiteral("/chat-10m.sqlite")
                                                      : QStringLiteral("/fleet-chat-day.sqlite"));
    // A connection name for each kind lets several fixtures be open at once.
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture%1").arg(int(kind)));
    m_db.setDatabaseName(file);
    m_db.open();
    QSqlQuery q(m_db);
    // On a new or empty file the table doesn't exist, the query fails and the file counts as not
    // ready, the same as one with another marker.
    bool ready = q.exec(QStringLiteral("SELECT value FROM store_meta WHERE key = 'bench'")) && q.next() &&
                 q.value(0).toString() == QLatin1String(kMarker);
    // Ends the SELECT, which would otherwise still be active on the connection when it is closed
    // below.
    q.finish();
    if (!ready) {
        m_db.close();
        QFile::remove(file);
        // The write-ahead log and its index belong to the old file and must not be left beside a
        // new one of the same name.
        QFile::remove(file + QStringLiteral("-wal"));
        QFile::remove(file + QStringLiteral("-shm"));
        m_db.open();
        int version = 0;
        QString error;
        StoreSchema::prepare(m_db, m_dialect, &version, &error);
        QSqlQuery(m_db).exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        QElapsedTimer t;
        t.start();
        std::fprintf(stderr, "making %s (once; kept for later runs)...\n", qPrintable(file));
        if (kind == Kind::Players)
            fillPlayers();
        else if (kind == Kind::Chat)
            fillChat();
        else
            fillFleetChat();
        // Comes after the fill, so a run killed midway leaves a file without the marker and the
        // next run starts over.
        QSqlQuery mark(m_db);
        mark.exec(QStringLiteral("INSERT INTO store_meta (key, value) VALUES ('bench', '%1')")
                      .arg(QLatin1String(kMarker)));
        // Moves the log's content into the main file and cuts the log to zero length, so later
        // runs don't start with a huge log.
        QSqlQuery(m_db).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        std::fprintf(stderr, "made in %.0f s\n", t.elapsed() / 1000.0);
    }
    m_reader = std::make_unique<StoreReader>(m_db, m_dialect);
    if (kind != Kind::FleetChat) {
        takeSamples();
        return;
    }
    QSqlQuery(m_db).exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    // Unlike WAL mode, which the file remembers, this setting lasts only for the connection and
    // has to be made on each run.
    QSqlQuery(m_db).exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    QSqlQuery drop(m_db);
    drop.prepare(QStringLiteral("DELETE FROM chat WHERE at >= ?"));
    drop.bindValue(0, kFleetEnd);
    exec(drop, "fleet chat");
}

void StoreFixture::fillPlayers()
{
    std::mt19937 rng(42);
    // One transaction for all rows; otherwise SQLite would commit each insert by itself, which is
    // far slower.
    QSqlQuery(m_db).exec(QStringLiteral("BEGIN"));
    QSqlQuery player(m_db), name(m_db);
    player.prepare(
        QStringLiteral("INSERT INTO players (steamid, first_seen, last_seen, last_name, seen_count)"
                       " VALUES (?,?,?,?,?)"));
    name.prepare(QStringLiteral(
        "INSERT INTO names (steamid, name, name_key, first_seen, last_seen) VALUES (?,?,?,?,?)"));
    const qint64 start = 1700000000000LL;
    for (int i = 1; i <= kPlayers; ++i) {
        const qint64 seen = start + qint64(rng() % 100000000) * 1000;
        QString last;
        for (int n = 0; n < 3; ++n) {
            const QString text = playerName(rng) + (n ? QString::number(n) : QString());
            name.bindValue(0, qint64(kBase | quint64(i)));
            name.bindValue(1, text);
            name.bindValue(2, storetext::foldName(text));
            // The three names cover the three hours before seen without a gap: the first from -3 h
            // to -2 h, the last from -1 h to seen. The player's row below matches, with first_seen
            // at -3 h and the third name as last_name.
            name.bindValue(3, seen - 3600000 * (3 - n));
            name.bindValue(4, seen - 3600000 * (2 - n));
            if (!exec(name, "names"))
                return;
            last = text;
        }
        player.bindValue(0, qint64(kBase | quint64(i)));
        player.bindValue(1, seen - 3600000 * 3);
        player.bindValue(2, seen);
        player.bindValue(3, last);
        player.bindValue(4, 1 + int(rng() % 20));
        if (!exec(player, "players"))
            return;
        if (i % 100000 == 0)
            std::fprintf(stderr, "  %d players\n", i);
    }
    QSqlQuery(m_db).exec(QStringLiteral("COMMIT"));
}

void StoreFixture::fillChat()
{
    std::mt19937 rng(7);
    QStringList vocabulary;
    for (int i = 0; i < 5000; ++i)
        vocabulary.append(word(rng, 1 + int(rng() % 3)));
    std::uniform_real_distribution<double> u(0.0, 1.0);
    QSqlQuery(m_db).exec(QStringLiteral("BEGIN"));
    QSqlQuery line(m_db);
    line.prepare(QStringLiteral("INSERT INTO chat (steamid, name, server, server_name, at, text)"
                                " VALUES (?,?,?,?,?,?)"));
    const qint64 start = 1700000000000LL;
    for (int i = 1; i <= kChatLines; ++i) {
        QStringList words;
        const int n = 3 + int(rng() % 8);
        // The product of two uniform draws leans towards zero: it is below 0.1 about a third of
        // the time, so the first 500 of the 5000 words make up about a third of the text.
        for (int w = 0; w < n; ++w) // common words often, rare ones seldom
            words.append(vocabulary.at(int(vocabulary.size() * u(rng) * u(rng))));
        line.bindValue(0, qint64(kBase | quint64(1 + rng() % 200000)));
        line.bindValue(1, QStringLiteral("player"));
        line.bindValue(2, QStringLiteral("127.0.0.1:%1").arg(27015 + int(rng() % 20)));
        line.bindValue(3, QStringLiteral("Bench server"));
        // Four lines a second, so the ten million lines span about 29 days.
        line.bindValue(4, start + qint64(i) * 250);
        line.bindValue(5, words.join(QLatin1Char(' ')));
        if (!exec(line, "chat"))
            return;
        // Commits every million lines to keep a transaction from growing without bound. The last
        // round opens an empty one, which the COMMIT after the loop closes.
        if (i % 1000000 == 0) {
            QSqlQuery(m_db).exec(QStringLiteral("COMMIT"));
            QSqlQuery(m_db).exec(QStringLiteral("BEGIN"));
            std::fprintf(stderr, "  %d lines\n", i);
        }
    }
    QSqlQuery(m_db).exec(QStringLiteral("COMMIT"));
}

void StoreFixture::fillFleetChat()
{
    // Made by the database itself, a million lines a statement: 28.8 M lines bound one by one would take
    // long. Server, player and words follow from the line's number, so every made store is the same.
    QSqlQuery(m_db).exec(QStringLiteral("PRAGMA cache_size=-524288"));
    const qint64 lines = (kFleetEnd - kFleetStart) / kFleetLineMs;
    constexpr qint64 kChunk = 1000000;
    QSqlQuery fill(m_db);
    fill.prepare(QStringLiteral("WITH RECURSIVE g(i) AS (SELECT ? UNION ALL SELECT i + 1 FROM g WHERE i < ?),"
                                " l(i, s, p) AS (SELECT i, (i * 7919) % %1, (i * 104729 / 7) % %2 FROM g)"
                                " INSERT INTO chat (steamid, name, server, server_name, at, text, observer)"
                                " SELECT %3 + s * 32 + p, 'Player ' || p,"
                                " '10.0.' || (s / 256) || '.' || (s % 256) || ':27015', 'Server ' || s,"
                                " %4 + i * %5,"
                                " 'w' || (i * 2654435761 % 5000) || ' w' || (i * 40503 % 700) || ' gg',"
                                " %6 FROM l")
                     .arg(kFleetServers)
                     .arg(kFleetPlayersPerServer)
                     .arg(qint64(kBase))
                     .arg(kFleetStart)
                     .arg(kFleetLineMs)
                     .arg(kFleetObserver));
    for (qint64 from = 0; from < lines; from += kChunk) {
        QSqlQuery(m_db).exec(QStringLiteral("BEGIN"));
        fill.bindValue(0, from);
        // The upper bound is inclusive, hence the -1: the last of the 28.8 million lines are
        // filled as 28,000,000 to 28,799,999.
        fill.bindValue(1, std::min(lines, from + kChunk) - 1);
        if (!exec(fill, "fleet chat"))
            return;
        QSqlQuery(m_db).exec(QStringLiteral("COMMIT"));
        std::fprintf(stderr, "  %lld lines\n", std::min(lines, from + kChunk));
    }
}

// Draws up to 200 rows with a fixed seed, so each run searches for the same things. Row ids are
// taken to run from 1 in a freshly filled table; a number with no row is skipped, which can leave
// fewer samples. Id and text are appended together, so one index fits both lists.
void StoreFixture::takeSamples()
{
    std::mt19937 rng(99);
    QSqlQuery q(m_db);
    const bool players = m_kind == Kind::Players;
    const qint64 rows = players ? 3LL * kPlayers : kChatLines;
    for (int i = 0; i < kSamples; ++i) {
        q.prepare(players ? QStringLiteral("SELECT steamid, name FROM names WHERE id = ?")
                          : QStringLiteral("SELECT steamid, text FROM chat WHERE id = ?"));
        q.bindValue(0, qint64(1 + rng() % rows));
        if (!q.exec() || !q.next())
            continue;
        const QString text = q.value(1).toString();
        m_ids.append(quint64(q.value(0).toLongLong()));
        if (players) {
            // Five letters from inside the name, as someone remembering part of it would type.
            const int at = text.size() > 6 ? int(rng() % (text.size() - 5)) : 0;
            m_samples.append(text.mid(at, 5));
        } else {
            // The two words are drawn independently, so they may be in either order or the same
            // word twice, but both occur in the line.
            const QStringList words = text.split(QLatin1Char(' '));
            m_samples.append(words.at(int(rng() % words.size())) + QLatin1Char(' ') +
                             words.at(int(rng() % words.size())));
        }
    }
}
