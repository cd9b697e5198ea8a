#pragma once

#include "storedialect.h"
#include "storereader.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

// A large SQLite store made once and kept in the build folder: 1 M players with 3 names each, or 10 M
// chat lines; with samples to search for that are known to be in it.
class StoreFixture
{
public:
    static StoreFixture& players();
    static StoreFixture& chat();

    StoreReader& reader() { return *m_reader; }
    int sampleCount() const { return m_samples.size(); }
    quint64 sampleId(int i) const { return m_ids.at(i); }
    QString sampleFragment(int i) const { return m_samples.at(i); }
    QString sampleWords(int i) const { return m_samples.at(i); }

private:
    enum class Kind
    {
        Players,
        Chat
    };
    explicit StoreFixture(Kind kind);
    void fillPlayers();
    void fillChat();
    void takeSamples();

    Kind m_kind;
    StoreDialect m_dialect{StoreDialect::Kind::SQLite};
    QSqlDatabase m_db;
    std::unique_ptr<StoreReader> m_reader;
    QStringList m_samples;
    QVector<quint64> m_ids;
};
