#pragma once

#include "storedialect.h"
#include "storereader.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

// A large SQLite store made once and kept in the build folder: 1 M players with 3 names each, or 10 M
// chat lines, with samples to search for that are known to be in it; or a monitor's day of chat.
class StoreFixture
{
public:
    // What a monitor of 1000 servers keeps in a day: 333 lines a second, 24 players a server, all seen
    // by the one observer kFleetObserver, up to kFleetEnd. Lines from then on (an earlier run) are dropped.
    static constexpr int kFleetServers = 1000;
    static constexpr int kFleetPlayersPerServer = 24;
    static constexpr qint64 kFleetLineMs = 3;
    static constexpr qint64 kFleetStart = 1700000000000LL;
    static constexpr qint64 kFleetEnd = kFleetStart + 24LL * 3600 * 1000;
    static constexpr qint64 kFleetObserver = 1;
    static QString fleetServer(int server);
    static quint64 fleetPlayer(int server, int player);

    static StoreFixture& players();
    static StoreFixture& chat();
    static StoreFixture& fleetChat();

    QSqlDatabase& database() { return m_db; }
    const StoreDialect& dialect() const { return m_dialect; }
    StoreReader& reader() { return *m_reader; }
    int sampleCount() const { return m_samples.size(); }
    quint64 sampleId(int i) const { return m_ids.at(i); }
    QString sampleFragment(int i) const { return m_samples.at(i); }
    QString sampleWords(int i) const { return m_samples.at(i); }

private:
    enum class Kind
    {
        Players,
        Chat,
        FleetChat
    };
    explicit StoreFixture(Kind kind);
    void fillPlayers();
    void fillChat();
    void fillFleetChat();
    void takeSamples();

    Kind m_kind;
    StoreDialect m_dialect{StoreDialect::Kind::SQLite};
    QSqlDatabase m_db;
    std::unique_ptr<StoreReader> m_reader;
    QStringList m_samples;
    QVector<quint64> m_ids;
};
