/*
 * Creates or upgrades the store's tables by running the dialect's statements in version order. The
 * version is read once without a lock for the common case of nothing to do, then again inside the
 * transaction before anything is changed. The steps and the new version number are committed
 * together, so a failure leaves the old version in place for the next attempt.
 */
#include "storeschema.h"

#include "storedialect.h"
#include "storelogging.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

bool run(QSqlDatabase& db, const QString& sql, QString* error)
{
    // *error is written only on failure, so a text from an earlier step survives later successes.
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    *error = q.lastError().text();
    return false;
}

bool createVersion1(QSqlDatabase& db, const StoreDialect& dialect, QString* error)
{
    const QStringList statements = dialect.schemaStatements();
    for (const QString& sql : statements)
        if (!run(db, sql, error))
            return false;
    // Each optional statement gets its own savepoint. PostgreSQL refuses every further statement
    // after an error until a rollback, so without it one failed index would spoil the whole schema
    // transaction.
    for (const QString& sql : dialect.optionalStatements()) {
        QString ignored;
        run(db, QStringLiteral("SAVEPOINT optional_step"), &ignored);
        if (!run(db, sql, &ignored)) {
            qCInfo(lcStore, "The store works without this index (%s): %s", qPrintable(sql),
                   qPrintable(ignored));
            run(db, QStringLiteral("ROLLBACK TO SAVEPOINT optional_step"), &ignored);
        }
        // Needed on both paths: ROLLBACK TO undoes the work but leaves the savepoint itself
        // standing.
        run(db, QStringLiteral("RELEASE SAVEPOINT optional_step"), &ignored);
    }
    return true;
}

bool runAll(QSqlDatabase& db, const QStringList& statements, QString* error)
{
    for (const QString& sql : statements)
        if (!run(db, sql, error))
            return false;
    return true;
}

} // namespace

StoreSchema::Outcome StoreSchema::prepare(QSqlDatabase& db, const StoreDialect& dialect, int* foundVersion,
                                          QString* error)
{
    int version = 0;
    if (!dialect.readVersion(db, &version, error))
        return Outcome::Failed;
    *foundVersion = version;
    if (version > kVersion)
        return Outcome::Newer;
    if (version == kVersion)
        return Outcome::Ready;

    // SQLite: BEGIN IMMEDIATE takes the write lock before anything is read again, so a second program
    // opening the same new file waits and then finds it made.
    if (!run(db, dialect.isSQLite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"), error))
        return Outcome::Failed;
    const QString lock = dialect.migrationLock();
    if (!lock.isEmpty() && !run(db, lock, error)) {
        db.rollback();
        return Outcome::Failed;
    }
    // Read again under the lock: another program may have done it meanwhile.
    if (!dialect.readVersion(db, &version, error)) {
        run(db, QStringLiteral("ROLLBACK"), error);
        return Outcome::Failed;
    }
    // The steps are cumulative: a store at 0 runs all three, one at 1 runs only the version 2 and
    // 3 statements. If another program has finished meanwhile, every step is skipped and an empty
    // transaction is committed.
    bool ok = true;
    if (version == 0)
        ok = createVersion1(db, dialect, error);
    if (ok && version < 2)
        ok = runAll(db, dialect.version2Statements(), error);
    if (ok && version < 3)
        ok = runAll(db, dialect.version3Statements(), error);
    // Later versions add their steps here: if (ok && version < 4) ok = runAll(db, …version4…, error);
    if (ok && version < kVersion)
        ok = dialect.writeVersion(db, kVersion, error);
    if (!ok || !run(db, QStringLiteral("COMMIT"), error)) {
        // The rollback reports into a separate string so that *error keeps the reason for the
        // failure.
        QString ignored;
        run(db, QStringLiteral("ROLLBACK"), &ignored);
        return Outcome::Failed;
    }
    if (version > kVersion) {
        *foundVersion = version;
        return Outcome::Newer;
    }
    return Outcome::Ready;
}
