/*
 * Transfers two 32-bit numbers, players and then maxplayers; the casts to and from uint32_t carry
 * a negative value through with its bits unchanged.
 */
#include "svc_pingresponse.h"

#include "iremoteservermessagehandler.h"

bool SVC_PingResponse::Process()
{
    return handler && handler->ProcessPingResponse(this);
}

bool SVC_PingResponse::ReadFields(ByteBufRead& buf)
{
    players = int32_t(buf.readU32());
    maxplayers = int32_t(buf.readU32());
    return true;
}

bool SVC_PingResponse::WriteFields(ByteBufWrite& buf) const
{
    buf.writeU32(uint32_t(players));
    buf.writeU32(uint32_t(maxplayers));
    return true;
}
