#pragma once

#include <QString>

class QSqlDatabase;
class StoreDialect;

// Brings a store to this program's schema. Each version's step runs in one transaction, so a store is
// either at the old version or the new one, never between.
class StoreSchema
{
public:
    static constexpr int kVersion = 3;

    enum class Outcome
    {
        Ready,
        Newer,  // written by a newer program: left untouched
        Failed, // could not be read or changed (the error says why)
    };

    static Outcome prepare(QSqlDatabase& db, const StoreDialect& dialect, int* foundVersion, QString* error);
};
