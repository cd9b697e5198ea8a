#pragma once

#include "svc_mapplayerupdate.h"

#include <cstdint>

class GameWorld;
class IMessageSink;

// Builds one console's map player updates. The first sight of a player carries every field; after that an
// entry carries only what changed since this console last heard of the player, and a player with no change
// is left out.
class MapUpdateEncoder
{
public:
    explicit MapUpdateEncoder(int type) : m_msg(type) {}

    // After a new login the console knows nobody.
    void forget();
    // One tick: sends one message per 64 entries (an empty one when nobody is there, so the clock ticks on).
    void encode(const GameWorld& world, double gameTime, IMessageSink& out);

private:
    struct Seen
    {
        uint32_t serial = 0; // 0: never seen
        MapPlayerEntry last;
    };
    void flush(IMessageSink& out);

    Seen m_seen[128];
    SVC_MapPlayerUpdate m_msg;
};
