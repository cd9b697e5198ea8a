/*
 * Transfers the map name as the message's sole field and lets the handler decide what a new map
 * means.
 */
#include "svc_mapchange.h"

#include "iremoteservermessagehandler.h"

bool SVC_MapChange::Process()
{
    return handler && handler->ProcessMapChange(this);
}

bool SVC_MapChange::ReadFields(ByteBufRead& buf)
{
    buf.readString(mapName, sizeof mapName);
    return true;
}

bool SVC_MapChange::WriteFields(ByteBufWrite& buf) const
{
    buf.writeString(mapName);
    return true;
}
