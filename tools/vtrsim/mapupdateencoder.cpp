/*
 * Turns player positions and health into map updates that carry only what changed since the
 * previous call. encode compares each slot with the entry last sent for it and batches the
 * differences in one reused message. That memory fits a single receiver, so call forget before
 * serving one that lacks the earlier updates.
 */
#include "mapupdateencoder.h"

#include "gameworld.h"
#include "imessagesink.h"

#include <QtGlobal>

namespace {

int16_t clampShort(double v)
{
    // Clamped before the cast, as 40000 would not fit; it becomes 32767.
    return int16_t(qBound(-32768.0, double(qRound(v)), 32767.0));
}

} // namespace

void MapUpdateEncoder::forget()
{
    // Serial 0 means nothing sent yet, so the next encode sends full entries.
    for (Seen& s : m_seen)
        s.serial = 0;
}

void MapUpdateEncoder::flush(IMessageSink& out)
{
    out.send(m_msg);
    m_msg.count = 0;
}

void MapUpdateEncoder::encode(const GameWorld& world, double gameTime, IMessageSink& out)
{
    m_msg.gameTime = gameTime;
    m_msg.count = 0;
    bool sent = false;
    for (int slot = 0; slot < GameWorld::kSlots; ++slot) {
        const SimPlayer& p = world.player(slot);
        Seen& seen = m_seen[slot];
        if (!p.inUse) {
            seen.serial = 0;
            continue;
        }
        MapPlayerEntry now;
        now.index = uint16_t(slot);
        now.alive = p.alive;
        now.x = clampShort(p.x);
        now.y = clampShort(p.y);
        now.vx = clampShort(p.vx);
        now.vy = clampShort(p.vy);
        now.health = clampShort(p.health);
        now.maxHealth = clampShort(p.maxHealth);

        int flags = kMapAlive | kMapPosition | kMapVelocity | kMapHealth | kMapMaxHealth;
        // A new serial means another player holds the slot, so every field is sent.
        if (seen.serial == p.serial) {
            const MapPlayerEntry& last = seen.last;
            flags = 0;
            if (now.alive != last.alive)
                flags |= kMapAlive;
            if (now.x != last.x || now.y != last.y)
                flags |= kMapPosition;
            if (now.vx != last.vx || now.vy != last.vy)
                flags |= kMapVelocity;
            if (now.health != last.health)
                flags |= kMapHealth;
            if (now.maxHealth != last.maxHealth)
                flags |= kMapMaxHealth;
        }
        if (flags == 0)
            continue;
        now.flags = flags;
        seen.serial = p.serial;
        seen.last = now;
        m_msg.entries[m_msg.count++] = now;
        if (m_msg.count == SVC_MapPlayerUpdate::kMaxEntries) {
            flush(out);
            sent = true;
        }
    }
    // Sends an empty message if nothing changed, so gameTime still arrives.
    if (m_msg.count > 0 || !sent)
        flush(out);
}
