#pragma once

#include <QString>
#include <QStringList>

class QSqlDatabase;

// The few places where SQLite and PostgreSQL need different SQL: key columns, the schema version, and the
// two text indexes (names by fragment, chat by words). Everything else is the same statement for both.
class StoreDialect
{
public:
    enum class Kind
    {
        SQLite,
        PostgreSQL,
    };

    explicit StoreDialect(Kind kind) : m_kind(kind) {}
    Kind kind() const { return m_kind; }
    bool isSQLite() const { return m_kind == Kind::SQLite; }

    // The statements of a new schema, %ID% in the common ones replaced by the key column type.
    QStringList schemaStatements() const;
    // Statements that make searches quicker but need rights a shared store's user may lack (PostgreSQL's
    // trigram extension); a failure leaves the store working, only slower.
    QStringList optionalStatements() const;

    // Reads the schema version (0 = empty store); false when it cannot be read.
    bool readVersion(QSqlDatabase& db, int* version, QString* error) const;
    bool writeVersion(QSqlDatabase& db, int version, QString* error) const;
    // Taken around a migration so two programs opening one new store do not both create it. SQLite's
    // write transaction does that by itself.
    QString migrationLock() const;
    // Added by schema version 2.
    QStringList version2Statements() const;
    // Added by schema version 3.
    QStringList version3Statements() const;
    // Taken before deciding whether a session or chat line is already kept; SQLite's write transaction
    // does that by itself.
    QString observationLock() const;

    // A sub-select of the steamids with a name holding the folded fragment; one bound value, made by
    // nameFragmentValue().
    QString namesMatching(int fragmentLength) const;
    QString nameFragmentValue(const QString& foldedFragment) const;
    // A condition on the chat table (alias c) that its text holds every word of the bound value made by
    // chatWordsValue(); a join the query needs before it (may be empty).
    QString chatWordsJoin() const;
    QString chatWordsCondition() const;
    QString chatWordsValue(const QString& words) const;
    // What the word search orders by, newest first, so the index gives the lines in order.
    QString chatWordsOrder() const;

private:
    Kind m_kind;
};
