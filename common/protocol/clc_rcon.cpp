#include "clc_rcon.h"

bool CLC_Rcon::Process()
{
    // Only the server acts on client messages.
    return true;
}

bool CLC_Rcon::ReadFields(ByteBufRead& buf)
{
    buf.readString(command, sizeof command);
    return true;
}

bool CLC_Rcon::WriteFields(ByteBufWrite& buf) const
{
    buf.writeString(command);
    return true;
}
