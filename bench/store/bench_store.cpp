// The player store: what the writer thread does with a join burst and with a monitor's chat, and the two
// searches over a large store.
//
//   bench_store [google benchmark flags]        timings; the ratios follow on stderr
//   bench_store --case=NAME --iterations=N       for callgrind (scripts/bench-callgrind.sh)
//   bench_store --stall [SECONDS]                the GUI thread's longest stall while 20 servers write into a
//                                                PostgreSQL that answers 200 ms late (VTR_TEST_PG_*)
//
// The large stores (1 M players with 3 names each, 10 M chat lines, a day of a monitor's chat) are made
// once and kept under the build folder (bench/store/data/); the first run takes some minutes to make them.
//
// Cases:
//   bare_insert_128     128 rows in one transaction into a table without indexes (baseline)
//   join_burst_128      128 players joining, as the writer thread writes them: one batch, one transaction
//   chat_insert_8       8 chat lines inserted after a day of chat of 1000 servers (28.8 M lines), bare;
//                       rolled back after each step, as in the two below
//   chat_window_scan_8  the same with the lookup the writer made before: every line within 20 s of the batch
//   chat_batch_8        the same batch as the writer writes it, against the lookup before
//   steamid_lookup      one player by SteamID in the 1 M store (baseline of the name search)
//   name_fragment_1m    players by a fragment of one of their names, 1 M players × 3 names
//   chat_newest_10m     the newest 500 lines of all, 10 M lines (baseline of the word search)
//   chat_words_10m      the newest 500 lines holding two words, 10 M lines

#include "benchharness.h"
#include "chatwritecase.h"
#include "stallprobe.h"
#include "storedialect.h"
#include "storefixtures.h"
#include "storereader.h"
#include "storeschema.h"
#include "storewriter.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

namespace {

constexpr quint64 kBase = 0x0110000100000000ULL;

// A fresh SQLite store in a temporary folder, for the write cases.
class WriteCase : public benchharness::Step
{
public:
    explicit WriteCase(bool bare) : m_bare(bare), m_dialect(StoreDialect::Kind::SQLite)
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                         QStringLiteral("write%1").arg(quintptr(this)));
        m_db.setDatabaseName(m_dir.filePath(QStringLiteral("store.sqlite")));
        m_db.open();
        int version = 0;
        QString error;
        StoreSchema::prepare(m_db, m_dialect, &version, &error);
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        q.exec(QStringLiteral(
            "CREATE TABLE bare (steamid BIGINT, name TEXT, address TEXT, server TEXT, at BIGINT)"));
        m_writer = std::make_unique<StoreWriter>(m_db, m_dialect, StoreConfig(), 1);
    }
    ~WriteCase() override
    {
        m_writer.reset();
        const QString name = m_db.connectionName();
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    void step() override
    {
        std::vector<StoreOp> ops(128);
        std::vector<const StoreOp*> batch;
        for (int i = 0; i < 128; ++i) {
            StoreOp& op = ops[size_t(i)];
            op.kind = StoreOp::Kind::Join;
            op.seen.steamId = kBase | quint64(m_next++);
            op.seen.name = QStringLiteral("Player %1").arg(m_next);
            op.seen.address = QStringLiteral("203.0.%1.%2").arg((m_next >> 8) & 255).arg(m_next & 255);
            op.seen.server = QStringLiteral("127.0.0.1:2375");
            op.seen.serverName = QStringLiteral("Bench");
            op.seen.game = QStringLiteral("tf");
            op.seen.when = QDateTime::currentDateTimeUtc();
            batch.push_back(&op);
        }
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("BEGIN IMMEDIATE"));
        if (m_bare) {
            QString sql = QStringLiteral("INSERT INTO bare VALUES ");
            for (int i = 0; i < 128; ++i)
                sql += i ? QStringLiteral(",(?,?,?,?,?)") : QStringLiteral("(?,?,?,?,?)");
            q.prepare(sql);
            int pos = 0;
            for (const StoreOp* op : batch) {
                q.bindValue(pos++, qint64(op->seen.steamId));
                q.bindValue(pos++, op->seen.name);
                q.bindValue(pos++, op->seen.address);
                q.bindValue(pos++, op->seen.server);
                q.bindValue(pos++, op->seen.when.toMSecsSinceEpoch());
            }
            q.exec();
        } else {
            WriteEffects effects;
            QString error;
            if (!m_writer->write(batch, &effects, &error))
                std::fprintf(stderr, "write failed: %s\n", qPrintable(error));
        }
        q.exec(QStringLiteral("COMMIT"));
    }

private:
    bool m_bare;
    QTemporaryDir m_dir;
    StoreDialect m_dialect;
    QSqlDatabase m_db;
    std::unique_ptr<StoreWriter> m_writer;
    qint64 m_next = 1;
};

class NameCase : public benchharness::Step
{
public:
    explicit NameCase(bool byId) : m_byId(byId) {}
    void step() override
    {
        StoreFixture& f = StoreFixture::players();
        const int k = int(m_k++ % f.sampleCount());
        PlayerSummaryList out;
        if (m_byId)
            f.reader().findPlayers(QString::number(f.sampleId(k)), 200, &out);
        else
            f.reader().findPlayers(f.sampleFragment(k), 200, &out);
        benchmark::DoNotOptimize(out.size());
    }

private:
    bool m_byId;
    quint64 m_k = 0;
};

class ChatCase : public benchharness::Step
{
public:
    explicit ChatCase(bool words) : m_words(words) {}
    void step() override
    {
        StoreFixture& f = StoreFixture::chat();
        ChatRecordList out;
        f.reader().searchChat(0, m_words ? f.sampleWords(int(m_k++ % f.sampleCount())) : QString(), 500,
                              &out);
        benchmark::DoNotOptimize(out.size());
    }

private:
    bool m_words;
    quint64 m_k = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--stall") == 0)
            return runStallProbe(i + 1 < argc ? std::atoi(argv[i + 1]) : 20);
    const std::vector<benchharness::Case> cases{
        {"bare_insert_128", "", 128, 0, [] { return std::make_unique<WriteCase>(true); }},
        {"join_burst_128", "bare_insert_128", 128, 0, [] { return std::make_unique<WriteCase>(false); }},
        {"chat_insert_8", "", ChatWriteCase::kLines, 0,
         [] { return std::make_unique<ChatWriteCase>(ChatWriteCase::Mode::Insert); }},
        {"chat_window_scan_8", "chat_insert_8", ChatWriteCase::kLines, 0,
         [] { return std::make_unique<ChatWriteCase>(ChatWriteCase::Mode::WindowScan); }},
        {"chat_batch_8", "chat_window_scan_8", ChatWriteCase::kLines, 0,
         [] { return std::make_unique<ChatWriteCase>(ChatWriteCase::Mode::Writer); }},
        {"steamid_lookup", "", 1, 0, [] { return std::make_unique<NameCase>(true); }},
        {"name_fragment_1m", "steamid_lookup", 1, 0, [] { return std::make_unique<NameCase>(false); }},
        {"chat_newest_10m", "", 1, 0, [] { return std::make_unique<ChatCase>(false); }},
        {"chat_words_10m", "chat_newest_10m", 1, 0, [] { return std::make_unique<ChatCase>(true); }},
    };
    benchharness::Options options;
    options.item = "record"; // a player joining, a chat line
    options.iterations = 50;
    options.unit = benchmark::kMicrosecond;
    return benchharness::run(argc, argv, cases, options);
}
