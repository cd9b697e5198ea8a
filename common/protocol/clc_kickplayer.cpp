#include "clc_kickplayer.h"

bool CLC_KickPlayer::Process()
{
    // Only the server acts on client messages.
    return true;
}

bool CLC_KickPlayer::ReadFields(ByteBufRead& buf)
{
    userId = uint16_t(buf.readU16());
    return true;
}

bool CLC_KickPlayer::WriteFields(ByteBufWrite& buf) const
{
    buf.writeU16(uint32_t(userId));
    return true;
}
