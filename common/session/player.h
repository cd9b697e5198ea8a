#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class SessionState;

// One movement sample of a player.
struct playerframe_s
{
    double time = 0.0;          // server game time, seconds
    float x = 0.0f, y = 0.0f;   // map position, game units
    float vx = 0.0f, vy = 0.0f; // game units per second
};

// What a player update and the map updates say about the player in one slot, without the movement
// history: plain values, copied as a whole (the rewind's keyframes keep these).
struct PlayerRecord
{
    int32_t index = 0;
    bool inUse = false;
    bool alive = false;
    bool isSpectator = false;
    char name[32] = {}; // UTF-8 as received
    uint64_t steamId = 0;
    char steamIdText[24] = {};  // "STEAM_0:..." (not filled by the monitor)
    char steamId3Text[24] = {}; // "[U:...]", the form the player list shows
    int32_t frags = 0;
    int32_t deaths = 0;
    int32_t team = 0;
    int32_t playerClass = 0;
    char ipAddress[16] = {};
    int32_t credits = 0;
    int32_t timeOnServer = 0;
    bool gagged = false;
    int32_t health = 0;
    int32_t maxHealth = 0;
    double newestFrameTime = 0.0;
    double oldestFrameTime = 0.0; // 0 = no sample since the last reset
};

// One player slot of the session: what the player updates say about the player, and a short movement
// history from the map updates that the map views interpolate in.
class Player : public PlayerRecord
{
public:
    // Samples older than this behind the estimated server time are dropped.
    static constexpr double kHistorySeconds = 0.2;
    // Hard bounds whatever the clock estimate says (a paused server keeps sending the same game time, and the
    // estimate re-anchors to it, so the rule above alone never drops anything): at most this many samples,
    // none older than this behind the newest.
    static constexpr size_t kMaxFrames = 64;
    static constexpr double kMaxHistorySpan = 5.0;
    // Never extrapolated further than this past the newest sample.
    static constexpr double kMaxExtrapolation = 0.1;
    // Faster than this between two samples is a teleport or respawn: snap, don't slide.
    static constexpr float kTeleportSpeed = 2000.0f;

    std::vector<playerframe_s> frames; // oldest first

    // The session whose clock estimate decides which samples are old; set by the session.
    void setSession(const SessionState* session) { m_session = session; }
    const SessionState* session() const { return m_session; }

    void AddFrame(double time, float x, float y, float vx, float vy);
    // The same with the estimated server time already known, so a map update with many players reads the
    // clock once.
    void AddFrame(const playerframe_s& frame, double estimatedServerTime);
    // The history becomes this one sample: for a watcher that draws no map and needs no interpolation.
    void SetOnlyFrame(const playerframe_s& frame);
    void RemoveOldFrames();
    void RemoveOldFrames(double estimatedServerTime);
    playerframe_s GetLastFrame() const;
    playerframe_s GetFrameForTime(double t) const;
    // Everything but the slot number; the history keeps its storage.
    void Clear();

private:
    // Drops what the bounds forbid once a sample of time `newest` is added.
    void trimToBounds(double newest);

    const SessionState* m_session = nullptr; // not owned
};
