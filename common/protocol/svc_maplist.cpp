/*
 * Transfers one batch of map names behind a kind byte, the request number and a count byte.
 */
#include "svc_maplist.h"

#include "iremoteservermessagehandler.h"

bool SVC_MapList::Process()
{
    return handler && handler->ProcessMapList(this);
}

bool SVC_MapList::ReadFields(ByteBufRead& buf)
{
    listKind = buf.readU8();
    requestNumber = int32_t(buf.readU32());
    const int onWire = buf.readU8();
    count = onWire < kMaxNames ? onWire : kMaxNames;
    for (int i = 0; i < count; ++i)
        buf.readString(mapNames[i], sizeof mapNames[i]);
    return true;
}

bool SVC_MapList::WriteFields(ByteBufWrite& buf) const
{
    // count is signed here, so both ends are clamped: -1 is sent as 0 names and 40 as 32.
    const int n = count < 0 ? 0 : (count < kMaxNames ? count : kMaxNames);
    buf.writeU8(uint32_t(listKind));
    buf.writeU32(uint32_t(requestNumber));
    buf.writeU8(uint32_t(n));
    for (int i = 0; i < n; ++i)
        buf.writeString(mapNames[i]);
    return true;
}
