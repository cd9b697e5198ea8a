/*
 * Codes the chat fields as mode, team and text, in the same order both ways.
 */
#include "clc_playerchat.h"

bool CLC_PlayerChat::Process()
{
    // Only the server acts on client messages.
    return true;
}

bool CLC_PlayerChat::ReadFields(ByteBufRead& buf)
{
    sayMode = uint8_t(buf.readU8());
    team = uint16_t(buf.readU16());
    buf.readString(text, sizeof text);
    return true;
}

bool CLC_PlayerChat::WriteFields(ByteBufWrite& buf) const
{
    buf.writeU8(uint32_t(sayMode));
    // Written for every sayMode, so the text starts three bytes into the fields.
    buf.writeU16(uint32_t(team));
    buf.writeString(text);
    return true;
}
