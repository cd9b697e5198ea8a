/*
 * Sends the freed slot as a single byte, which covers 0 to 255, and forwards the decoded message
 * to the handler.
 */
#include "svc_admindisconnect.h"

#include "iremoteservermessagehandler.h"

bool SVC_AdminDisconnect::Process()
{
    return handler && handler->ProcessAdminDisconnect(this);
}

bool SVC_AdminDisconnect::ReadFields(ByteBufRead& buf)
{
    index = uint16_t(buf.readU8());
    return true;
}

bool SVC_AdminDisconnect::WriteFields(ByteBufWrite& buf) const
{
    buf.writeU8(uint32_t(index));
    return true;
}
