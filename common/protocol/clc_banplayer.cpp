/*
 * Reads and writes the ban fields in one fixed order, which both directions must share.
 */
#include "clc_banplayer.h"

bool CLC_BanPlayer::Process()
{
    // Only the server acts on client messages.
    return true;
}

bool CLC_BanPlayer::ReadFields(ByteBufRead& buf)
{
    userId = uint16_t(buf.readU16());
    banType = uint8_t(buf.readU8());
    // Travels as unsigned 32 bits; the cast restores the sign, so 0xFFFFFFFF reads as -1.
    duration = int32_t(buf.readU32());
    buf.readString(reason, sizeof reason);
    return true;
}

bool CLC_BanPlayer::WriteFields(ByteBufWrite& buf) const
{
    buf.writeU16(uint32_t(userId));
    buf.writeU8(uint32_t(banType));
    buf.writeU32(uint32_t(duration));
    buf.writeString(reason);
    return true;
}
