#include "clc_adminchat.h"

bool CLC_AdminChat::Process()
{
    // Only the server acts on client messages.
    return true;
}

bool CLC_AdminChat::ReadFields(ByteBufRead& buf)
{
    buf.readString(text, sizeof text);
    return true;
}

bool CLC_AdminChat::WriteFields(ByteBufWrite& buf) const
{
    buf.writeString(text);
    return true;
}
