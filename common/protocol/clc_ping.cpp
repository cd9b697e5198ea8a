#include "clc_ping.h"

bool CLC_Ping::Process()
{
    // Only the server acts on client messages.
    return true;
}

bool CLC_Ping::ReadFields(ByteBufRead& buf)
{
    (void)buf;
    return true;
}

bool CLC_Ping::WriteFields(ByteBufWrite& buf) const
{
    (void)buf;
    return true;
}
