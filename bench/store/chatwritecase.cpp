/*
 * Times one fixed batch of chat lines going into the store that the fixture has already filled, by
 * one of three routes picked by the mode: a bare insert, the same insert after a time-window
 * lookup, or the real writer. The constructor prepares the statements and the batch once, so a
 * step pays only for binding, running and undoing them. Each step runs inside its own transaction
 * on the fixture's connection and ends by rolling it back.
 */
#include "chatwritecase.h"

#include "storefixtures.h"

#include <QHash>
#include <QSqlError>
#include <QStringList>
#include <QVector>

#include <cstdio>

namespace {

// A failure is only printed and the step carries on, so figures are worth reading only when stderr
// shows no such line.
void run(QSqlQuery& q, const char* what)
{
    if (!q.exec())
        std::fprintf(stderr, "%s: %s\n", what, qPrintable(q.lastError().text()));
}

} // namespace

ChatWriteCase::ChatWriteCase(Mode mode)
    : m_mode(mode), m_store(StoreFixture::fleetChat()), m_insert(m_store.database()),
      m_scan(m_store.database())
{
    m_writer = std::make_unique<StoreWriter>(m_store.database(), m_store.dialect(), StoreConfig(),
                                             StoreFixture::kFleetObserver);
    QString sql = QStringLiteral("INSERT INTO chat (steamid, name, server, server_name, at, admin_chat, team,"
                                 " dead, text, observer) VALUES ");
    // One statement carries all the rows, ten placeholders for each, so insert() has to bind
    // exactly 10 * kLines values.
    for (int i = 0; i < kLines; ++i)
        sql += i ? QStringLiteral(",(?,?,?,?,?,?,?,?,?,?)") : QStringLiteral("(?,?,?,?,?,?,?,?,?,?)");
    m_insert.prepare(sql);
    m_scan.prepare(QStringLiteral("SELECT server, steamid, name, admin_chat, text, at FROM chat"
                                  " WHERE at >= ? AND at <= ? AND observer <> ?"));
    // The batch right after the day; each step writes it and rolls it back, so every step finds the same
    // store (the text index's merges, which come at random steps, would otherwise swamp the figures).
    m_batch.resize(kLines);
    // Times only rise through the batch, which lets scanWindow() take its bounds from the first
    // and last line.
    qint64 at = StoreFixture::kFleetEnd;
    quint64 n = 0;
    for (StoreOp& op : m_batch) {
        ++n;
        // Multiplying by a large prime scatters neighbouring lines over the servers: with 1000
        // servers, n = 1 gives 919 and n = 2 gives 838.
        const int server = int(n * 7919 % StoreFixture::kFleetServers);
        const int player = int(n * 104729 / 7 % StoreFixture::kFleetPlayersPerServer);
        op.kind = StoreOp::Kind::Chat;
        op.chat.steamId = StoreFixture::fleetPlayer(server, player);
        op.chat.name = QStringLiteral("Player %1").arg(player);
        op.chat.server = StoreFixture::fleetServer(server);
        op.chat.serverName = QStringLiteral("Server %1").arg(server);
        op.chat.text = QStringLiteral("line %1 gg").arg(n);
        op.chat.when = QDateTime::fromMSecsSinceEpoch(at, Qt::UTC);
        at += StoreFixture::kFleetLineMs;
    }
}

void ChatWriteCase::step()
{
    QSqlQuery q(m_store.database());
    q.exec(QStringLiteral("BEGIN IMMEDIATE"));
    if (m_mode == Mode::Writer) {
        // The writer takes pointers, which stay valid because m_batch is never resized after
        // construction.
        std::vector<const StoreOp*> ops;
        for (const StoreOp& op : m_batch)
            ops.push_back(&op);
        WriteEffects effects;
        QString error;
        if (!m_writer->write(ops, &effects, &error))
            std::fprintf(stderr, "write failed: %s\n", qPrintable(error));
    } else {
        if (m_mode == Mode::WindowScan)
            scanWindow(m_batch);
        insert(m_batch);
    }
    q.exec(QStringLiteral("ROLLBACK"));
}

void ChatWriteCase::scanWindow(const std::vector<StoreOp>& batch)
{
    // The lookup as it was: every line of any server within the window, each made into a key to match
    // the batch's lines against; with one observer there is never a match.
    QSqlQuery& q = m_scan;
    // Needs a non-empty batch, as front() and back() are undefined on an empty one.
    q.bindValue(0, batch.front().chat.when.toMSecsSinceEpoch() - StoreWriter::kSameLineMs);
    q.bindValue(1, batch.back().chat.when.toMSecsSinceEpoch() + StoreWriter::kSameLineMs);
    q.bindValue(2, StoreFixture::kFleetObserver);
    run(q, "window");
    QHash<QString, QVector<qint64>> kept;
    // The separator keeps fields from running together, so "ab" + "c" and "a" + "bc" make
    // different keys.
    while (q.next())
        kept[QStringList{q.value(0).toString(), QString::number(q.value(1).toLongLong()),
                         q.value(2).toString(), q.value(3).toInt() ? QStringLiteral("a") : QString(),
                         q.value(4).toString()}
                 .join(QChar(0x1f))]
            .append(q.value(5).toLongLong());
    // Releases the result set before the rollback but keeps the statement prepared for the next
    // step.
    q.finish();
    benchmark::DoNotOptimize(kept.size());
}

void ChatWriteCase::insert(const std::vector<StoreOp>& batch)
{
    // Runs on across rows, so the second line starts at position 10; the values must follow the
    // column order of the INSERT.
    int pos = 0;
    for (const StoreOp& op : batch) {
        const ChatRecord& c = op.chat;
        for (const QVariant& v :
             {QVariant(qint64(c.steamId)), QVariant(c.name), QVariant(c.server), QVariant(c.serverName),
              QVariant(c.when.toMSecsSinceEpoch()), QVariant(0), QVariant(0), QVariant(0), QVariant(c.text),
              QVariant(StoreFixture::kFleetObserver)})
            m_insert.bindValue(pos++, v);
    }
    run(m_insert, "insert");
}
