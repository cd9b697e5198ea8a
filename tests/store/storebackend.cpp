/*
 * Makes throwaway stores for the store tests and turns the store's signal-based answers into plain
 * return values. A StoreBackend picks a place for the data, registers a second database connection
 * to it under a unique name, and hands out PlayerStore objects opened on the same StoreConfig.
 * Tests write and read through the store, while scalar() and exec() look at the tables over that
 * second connection. The free functions at the end issue a request and wait for the signal that
 * carries its number.
 */
#include "storebackend.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

namespace {

QString env(const char* name)
{
    return qEnvironmentVariable(name);
}

QSqlDatabase postgresConnection(const QString& name, const QString& database)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(env("VTR_TEST_PG_HOST"));
    db.setPort(env("VTR_TEST_PG_PORT").toInt());
    db.setUserName(env("VTR_TEST_PG_USER"));
    db.setPassword(env("VTR_TEST_PG_PASSWORD"));
    db.setDatabaseName(database);
    return db;
}

// Maintenance statements (CREATE and DROP DATABASE) on the server's own database.
bool onServer(const QString& sql, QString* error)
{
    // A fresh connection name per call keeps this one apart from other connections in Qt's global
    // list.
    const QString name = QStringLiteral("maintenance-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        // The inner block ends the handle and the query before removeDatabase(), which otherwise
        // warns that the connection is still in use. PostgreSQL refuses to drop the database a
        // session is connected to, so these statements run from another one.
        QSqlDatabase db = postgresConnection(name, env("VTR_TEST_PG_DB"));
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(sql);
            if (!ok)
                *error = q.lastError().text();
        } else {
            *error = db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

} // namespace

bool StoreBackend::postgresAvailable()
{
    return !env("VTR_TEST_PG_HOST").isEmpty() && !env("VTR_TEST_PG_PORT").isEmpty();
}

// Whatever is not exactly "postgresql" selects SQLite.
StoreBackend::StoreBackend(const QString& backend)
    : m_postgres(backend == QLatin1String("postgresql")),
      m_connection(QStringLiteral("check-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    if (!m_postgres) {
        // The file lies in m_dir, which is deleted as a member after the destructor body has
        // closed the connection.
        m_config.path = m_dir.filePath(QStringLiteral("players.sqlite"));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(m_config.path);
        return;
    }
    if (!postgresAvailable()) {
        m_error = QStringLiteral("no PostgreSQL server in this run (VTR_TEST_PG_HOST)");
        return;
    }
    // Sixteen hexadecimal digits in lower case: the name needs no quotes in SQL, and PostgreSQL's
    // folding of unquoted names leaves it as it is.
    const QString database =
        QStringLiteral("vtrtest_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(16));
    // On failure m_config.database stays empty, which tells the destructor that there is nothing
    // to drop.
    if (!onServer(QStringLiteral("CREATE DATABASE %1").arg(database), &m_error))
        return;
    m_config.backend = StoreConfig::Backend::PostgreSQL;
    m_config.host = env("VTR_TEST_PG_HOST");
    m_config.port = env("VTR_TEST_PG_PORT").toInt();
    m_config.user = env("VTR_TEST_PG_USER");
    m_config.password = env("VTR_TEST_PG_PASSWORD");
    m_config.database = database;
    // Registers the connection without opening it; scalar() or exec() opens it on first use.
    postgresConnection(m_connection, database);
}

StoreBackend::~StoreBackend()
{
    {
        // False means: do not open the connection just to close it.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
    if (m_postgres && !m_config.database.isEmpty()) {
        QString ignored;
        // FORCE ends sessions still connected, which would otherwise make the DROP fail.
        onServer(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_config.database), &ignored);
    }
}

std::unique_ptr<PlayerStore> StoreBackend::open(const StoreConfig& config) const
{
    auto store = std::make_unique<PlayerStore>(config);
    awaitBarrier(*store);
    return store;
}

QVariant StoreBackend::scalar(const QString& sql) const
{
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    QSqlQuery q(db);
    // A failed statement and an empty result both give an invalid QVariant, which toInt() turns
    // into 0; the warning in the log tells that from a real 0.
    if (!q.exec(sql) || !q.next()) {
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return QVariant();
    }
    return q.value(0);
}

bool StoreBackend::exec(const QString& sql) const
{
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return false;
}

bool awaitBarrier(PlayerStore& store)
{
    bool got = false;
    const quint64 request = store.barrier();
    const QMetaObject::Connection c =
        QObject::connect(&store, &PlayerStore::barrierReached, [&](quint64 r) { got = got || r == request; });
    waitUntil([&] { return got; }, 15000);
    QObject::disconnect(c);
    return got;
}

PlayerSummaryList findPlayers(PlayerStore& store, const QString& text)
{
    PlayerSummaryList out;
    // If the wait runs out, the caller gets the untouched, empty list.
    awaitAnswer(store, &PlayerStore::playersFound, store.findPlayers(text), &out);
    return out;
}

PlayerHistory loadPlayer(PlayerStore& store, quint64 steamId)
{
    PlayerHistory out;
    awaitAnswer(store, &PlayerStore::playerLoaded, store.loadPlayer(steamId), &out);
    return out;
}

ChatRecordList searchChat(PlayerStore& store, quint64 steamId, const QString& words)
{
    ChatRecordList out;
    awaitAnswer(store, &PlayerStore::chatFound, store.searchChat(steamId, words), &out);
    return out;
}
