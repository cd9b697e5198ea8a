#include "clc_modeselection.h"

bool CLC_ModeSelection::Process()
{
    // Only the server acts on client messages.
    return true;
}

bool CLC_ModeSelection::ReadFields(ByteBufRead& buf)
{
    mode = uint8_t(buf.readU8());
    return true;
}

bool CLC_ModeSelection::WriteFields(ByteBufWrite& buf) const
{
    buf.writeU8(uint32_t(mode));
    return true;
}
