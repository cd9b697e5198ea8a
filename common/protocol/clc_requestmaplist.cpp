/*
 * Codes the request as five bytes, the kind and then the number, in the same order for reading and
 * writing.
 */
#include "clc_requestmaplist.h"

bool CLC_RequestMapList::Process()
{
    // Only the server acts on client messages.
    return true;
}

bool CLC_RequestMapList::ReadFields(ByteBufRead& buf)
{
    listKind = uint8_t(buf.readU8());
    requestNumber = uint32_t(buf.readU32());
    return true;
}

bool CLC_RequestMapList::WriteFields(ByteBufWrite& buf) const
{
    buf.writeU8(uint32_t(listKind));
    buf.writeU32(uint32_t(requestNumber));
    return true;
}
