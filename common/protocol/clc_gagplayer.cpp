#include "clc_gagplayer.h"

bool CLC_GagPlayer::Process()
{
    // Only the server acts on client messages.
    return true;
}

bool CLC_GagPlayer::ReadFields(ByteBufRead& buf)
{
    userId = uint16_t(buf.readU16());
    return true;
}

bool CLC_GagPlayer::WriteFields(ByteBufWrite& buf) const
{
    buf.writeU16(uint32_t(userId));
    return true;
}
