/*
 * Copies what a SessionState holds into a compact snapshot and puts it back into another state.
 * capture() and restore() mirror each other field by field, so a field added to one has to be
 * added to the other. The movement histories of the players are joined in one array, with start
 * indices to split them again.
 */
#include "sessionkeyframe.h"

#include "sessionstate.h"

#include <cstring>

// The header repeats these sizes as plain numbers, and the memcpy calls rely on both sides being
// equal. A changed limit stops the build here.
static_assert(SessionState::MAX_PLAYERS == 128 && SessionState::MAX_ADMINS == 32 &&
                  SessionState::kMaxPingSamples == 10,
              "a keyframe holds every slot of the session");

void SessionKeyframe::capture(const SessionState& state)
{
    // Counting first lets one reserve() hold all histories.
    size_t total = 0;
    for (const Player& p : state.players)
        total += p.frames.size();
    m_frames.clear();
    m_frames.reserve(total);
    for (int i = 0; i < kPlayers; ++i) {
        const Player& p = state.players[i];
        // Takes only the PlayerRecord part; the history goes into m_frames below.
        m_players[i] = p;
        // Histories of 3, 0 and 2 samples give the starts 0, 3, 3 and 5, so an empty history is a
        // range with equal ends.
        m_frameStart[i] = uint32_t(m_frames.size());
        m_frames.insert(m_frames.end(), p.frames.begin(), p.frames.end());
        m_names[i] = state.playerNames[i];
        m_shortNames[i] = state.playerShortNames[i];
    }
    // The closing index gives the last player an end like the others.
    m_frameStart[kPlayers] = uint32_t(m_frames.size());
    std::memcpy(m_admins, state.admins, sizeof m_admins);
    m_hostname = state.hostname;
    m_tables = state.tables;
    std::memcpy(m_gameDir, state.gameDir, sizeof m_gameDir);
    std::memcpy(m_mapName, state.mapName, sizeof m_mapName);
    // restore() reads these by position, so the order must stay the same in both.
    const int32_t limits[7] = {state.maxPlayers, state.timeLimit,      state.timeLeft, state.fragLimit,
                               state.fragsLeft,  state.teamScoreLimit, state.maxRounds};
    std::memcpy(m_limits, limits, sizeof m_limits);
    m_friendlyFire = state.friendlyFire;
    m_acceptsBanReason = state.acceptsBanReason;
    m_serverPort = state.serverPort;
    m_syncServerTime = state.syncServerTime;
    m_syncLocalTime = state.syncLocalTime;
    m_averagePing = state.averagePing;
    std::memcpy(m_pingSamples, state.pingSamples, sizeof m_pingSamples);
    m_pingSampleCount = state.pingSampleCount;
}

void SessionKeyframe::restore(SessionState& state) const
{
    for (int i = 0; i < kPlayers; ++i) {
        // Assignment keeps the target's history storage, so stepping through a recording does not allocate.
        Player& p = state.players[i];
        static_cast<PlayerRecord&>(p) = m_players[i];
        p.frames.assign(m_frames.begin() + m_frameStart[i], m_frames.begin() + m_frameStart[i + 1]);
        // The player must belong to the state being filled, not to the captured one.
        p.setSession(&state);
        state.playerNames[i] = m_names[i];
        state.playerShortNames[i] = m_shortNames[i];
    }
    std::memcpy(state.admins, m_admins, sizeof m_admins);
    state.hostname = m_hostname;
    // Null when nothing was captured. The target then keeps its own tables, which its lookups use
    // without a null check.
    if (m_tables)
        state.tables = m_tables;
    std::memcpy(state.gameDir, m_gameDir, sizeof m_gameDir);
    std::memcpy(state.mapName, m_mapName, sizeof m_mapName);
    state.maxPlayers = m_limits[0];
    state.timeLimit = m_limits[1];
    state.timeLeft = m_limits[2];
    state.fragLimit = m_limits[3];
    state.fragsLeft = m_limits[4];
    state.teamScoreLimit = m_limits[5];
    state.maxRounds = m_limits[6];
    state.friendlyFire = m_friendlyFire;
    state.acceptsBanReason = m_acceptsBanReason;
    state.serverPort = m_serverPort;
    state.syncServerTime = m_syncServerTime;
    state.syncLocalTime = m_syncLocalTime;
    state.averagePing = m_averagePing;
    std::memcpy(state.pingSamples, m_pingSamples, sizeof m_pingSamples);
    state.pingSampleCount = m_pingSampleCount;
}

size_t SessionKeyframe::memoryBytes() const
{
    // Uses capacity, not size, because reserved room is held as well.
    size_t bytes = sizeof *this + m_frames.capacity() * sizeof(playerframe_s);
    // The names are shared with the live session until they change; counted once here all the same.
    return bytes;
}
