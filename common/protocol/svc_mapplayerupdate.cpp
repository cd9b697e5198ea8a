/*
 * Packs a game time and a list of player entries in which a flags byte decides which fields
 * follow. Nothing else on the wire marks a field, so readEntry and WriteFields must test the same
 * bits in the same order.
 */
#include "svc_mapplayerupdate.h"

#include "iremoteservermessagehandler.h"

namespace {

void readEntry(ByteBufRead& buf, MapPlayerEntry& e)
{
    e.index = buf.readU16();
    e.flags = buf.readU8();
    // With flags 0x0A, just position and health follow: six bytes after the three for index and
    // flags. The other members keep whatever this array position held before, perhaps for another
    // player, so a handler must check flags before using them.
    if (e.flags & kMapAlive)
        e.alive = buf.readU8() != 0;
    if (e.flags & kMapPosition) {
        // The cast restores the sign: 0xFFFF on the wire becomes -1.
        e.x = int16_t(buf.readU16());
        e.y = int16_t(buf.readU16());
    }
    if (e.flags & kMapVelocity) {
        e.vx = int16_t(buf.readU16());
        e.vy = int16_t(buf.readU16());
    }
    if (e.flags & kMapHealth)
        e.health = int16_t(buf.readU16());
    if (e.flags & kMapMaxHealth)
        e.maxHealth = int16_t(buf.readU16());
}

} // namespace

bool SVC_MapPlayerUpdate::Process()
{
    return handler && handler->ProcessMapPlayerUpdate(this);
}

bool SVC_MapPlayerUpdate::ReadFields(ByteBufRead& buf)
{
    gameTime = buf.readF64();
    const int onWire = buf.readU8();
    // Entries beyond the array are decoded into this scratch object, because their length depends
    // on their flags.
    MapPlayerEntry surplus;
    for (int i = 0; i < onWire; ++i)
        readEntry(buf, i < kMaxEntries ? entries[i] : surplus);
    count = uint8_t(onWire < kMaxEntries ? onWire : kMaxEntries);
    return true;
}

bool SVC_MapPlayerUpdate::WriteFields(ByteBufWrite& buf) const
{
    buf.writeF64(gameTime);
    const int n = count < kMaxEntries ? count : kMaxEntries;
    buf.writeU8(uint32_t(n));
    for (int i = 0; i < n; ++i) {
        const MapPlayerEntry& e = entries[i];
        buf.writeU16(e.index);
        buf.writeU8(uint32_t(e.flags));
        if (e.flags & kMapAlive)
            buf.writeU8(e.alive ? 1 : 0);
        if (e.flags & kMapPosition) {
            buf.writeU16(uint16_t(e.x));
            buf.writeU16(uint16_t(e.y));
        }
        if (e.flags & kMapVelocity) {
            buf.writeU16(uint16_t(e.vx));
            buf.writeU16(uint16_t(e.vy));
        }
        if (e.flags & kMapHealth)
            buf.writeU16(uint16_t(e.health));
        if (e.flags & kMapMaxHealth)
            buf.writeU16(uint16_t(e.maxHealth));
    }
    return true;
}
