/*
 * Transfers a counted list of complete player records. Unlike a map update, a record has no
 * presence bits: each field is always sent, and readEntry and WriteFields must keep the same order
 * and widths.
 */
#include "svc_playerupdate.h"

#include "iremoteservermessagehandler.h"

namespace {

void readEntry(ByteBufRead& buf, PlayerEntry& e)
{
    e.index = buf.readU16();
    buf.readString(e.name, sizeof e.name);
    e.steamId = buf.readU64();
    e.frags = int32_t(buf.readU32());
    e.deaths = int32_t(buf.readU32());
    e.team = buf.readU16();
    e.playerClass = buf.readU16();
    e.address = buf.readU32();
    e.credits = int32_t(buf.readU32());
    e.timeOnServer = int32_t(buf.readU32());
    e.gagged = buf.readU8() != 0;
}

} // namespace

bool SVC_PlayerUpdate::Process()
{
    return handler && handler->ProcessPlayerUpdate(this);
}

bool SVC_PlayerUpdate::ReadFields(ByteBufRead& buf)
{
    count = 0;
    const int onWire = buf.readU8();
    // Takes the records that do not fit, so the buffer still moves past them. With 70 on the wire,
    // 64 fill the array, six land here in turn and count becomes 64.
    PlayerEntry surplus;
    for (int i = 0; i < onWire; ++i)
        readEntry(buf, i < kMaxEntries ? entries[i] : surplus);
    count = uint8_t(onWire < kMaxEntries ? onWire : kMaxEntries);
    return true;
}

bool SVC_PlayerUpdate::WriteFields(ByteBufWrite& buf) const
{
    // count can hold up to 255, so it is clamped before it bounds the loop, and the count byte
    // sent equals the number of records that follow.
    const int n = count < kMaxEntries ? count : kMaxEntries;
    buf.writeU8(uint32_t(n));
    for (int i = 0; i < n; ++i) {
        const PlayerEntry& e = entries[i];
        buf.writeU16(e.index);
        buf.writeString(e.name);
        buf.writeU64(e.steamId);
        buf.writeU32(uint32_t(e.frags));
        buf.writeU32(uint32_t(e.deaths));
        buf.writeU16(e.team);
        buf.writeU16(e.playerClass);
        buf.writeU32(e.address);
        buf.writeU32(uint32_t(e.credits));
        buf.writeU32(uint32_t(e.timeOnServer));
        buf.writeU8(e.gagged ? 1 : 0);
    }
    return true;
}
