/*
 * Codes two 16-bit fields, player first; changing the order on one side would exchange player and
 * team without an error.
 */
#include "clc_setplayerteam.h"

bool CLC_SetPlayerTeam::Process()
{
    // Only the server acts on client messages.
    return true;
}

bool CLC_SetPlayerTeam::ReadFields(ByteBufRead& buf)
{
    userId = uint16_t(buf.readU16());
    team = uint16_t(buf.readU16());
    return true;
}

bool CLC_SetPlayerTeam::WriteFields(ByteBufWrite& buf) const
{
    buf.writeU16(uint32_t(userId));
    buf.writeU16(uint32_t(team));
    return true;
}
