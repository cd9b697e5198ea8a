#pragma once

#include <QRandomGenerator>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>

// The people who play on the simulated server. Person n always has the same account, so a console that keeps
// a memory of players meets the same SteamIDs run after run; now and then someone who was here before comes
// back under another name (and sometimes from another address).
class SimRoster
{
public:
    struct Joiner
    {
        int person = -1;
        QString name;
        uint64_t steamId = 0;
        uint32_t accountId = 0;
        uint32_t address = 0; // IPv4, first octet in the high byte
    };

    // refused(steamId, address): true for someone who may not join (banned).
    using Refusal = std::function<bool(uint64_t, uint32_t)>;

    static constexpr double kReturnChance = 0.25;

    // Servers of different names start at different people, so a few servers share some players but not all.
    explicit SimRoster(const QString& serverName = QString());

    static constexpr double kStartRenameChance = 0.1;

    // The next player to join, never one of `present`; person -1 when every candidate is refused. While the
    // server starts up nobody has left yet, so some newcomers take another name from the start instead.
    Joiner next(QRandomGenerator& rng, const QSet<int>& present, const Refusal& refused,
                bool startingUp = false);

    static uint32_t accountIdOf(int person);
    static uint64_t steamIdOf(uint32_t accountId);
    static uint32_t usualAddressOf(int person);
    // The k-th other name of a person (k from 1); unique to that person.
    static QString otherName(int person, int k);

    int firstPerson() const { return m_firstPerson; }

private:
    int m_firstPerson = 0;
    int m_nextPerson = 0;
};
