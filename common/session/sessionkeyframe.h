#pragma once

#include "adminslot.h"
#include "player.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

class SessionState;
struct TeamCatalogue;

// What the server's messages have made of a session at one moment: players with their movement history,
// admins, server information and the clock anchor. Restoring it into another state and then handling the
// messages that followed gives the same picture as the live session had, without handling everything from
// the login on. Voice outputs, avatars and the stats lookup are not part of it.
class SessionKeyframe
{
public:
    void capture(const SessionState& state);
    void restore(SessionState& state) const;
    // Heap and object bytes held, for the status window's figure.
    size_t memoryBytes() const;

private:
    static constexpr int kPlayers = 128;
    static constexpr int kAdmins = 32;

    PlayerRecord m_players[kPlayers];
    // Every player's history in one array (one allocation per keyframe): player i's samples are
    // m_frames[m_frameStart[i] .. m_frameStart[i + 1]).
    std::vector<playerframe_s> m_frames;
    uint32_t m_frameStart[kPlayers + 1] = {};
    AdminSlot m_admins[kAdmins];
    QString m_names[kPlayers];
    QString m_shortNames[kPlayers];
    QString m_hostname;
    const TeamCatalogue* m_tables = nullptr;
    char m_gameDir[256] = {};
    char m_mapName[256] = {};
    int32_t m_limits[7] = {};
    bool m_friendlyFire = false;
    bool m_acceptsBanReason = false;
    int32_t m_serverPort = 0;
    double m_syncServerTime = 0.0;
    double m_syncLocalTime = 0.0;
    double m_averagePing = 0.0;
    double m_pingSamples[10] = {};
    int m_pingSampleCount = 0;
};
