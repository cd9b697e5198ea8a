/*
 * Transfers a 16-bit slot number, the same width as PlayerEntry::index, and forwards the decoded
 * message to the handler.
 */
#include "svc_playerdisconnect.h"

#include "iremoteservermessagehandler.h"

bool SVC_PlayerDisconnect::Process()
{
    return handler && handler->ProcessPlayerDisconnect(this);
}

bool SVC_PlayerDisconnect::ReadFields(ByteBufRead& buf)
{
    index = uint16_t(buf.readU16());
    return true;
}

bool SVC_PlayerDisconnect::WriteFields(ByteBufWrite& buf) const
{
    buf.writeU16(uint32_t(index));
    return true;
}
