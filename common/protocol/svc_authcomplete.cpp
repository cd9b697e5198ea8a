/*
 * Encodes and decodes the success byte, UDP port and UDP key in that order; Process involves no
 * handler and simply returns true.
 */
#include "svc_authcomplete.h"

bool SVC_AuthComplete::Process()
{
    return true;
}

bool SVC_AuthComplete::ReadFields(ByteBufRead& buf)
{
    success = buf.readU8() != 0;
    udpPort = int32_t(buf.readU32());
    udpKey = uint32_t(buf.readU32());
    return true;
}

bool SVC_AuthComplete::WriteFields(ByteBufWrite& buf) const
{
    buf.writeU8(success ? 1 : 0);
    buf.writeU32(uint32_t(udpPort));
    buf.writeU32(uint32_t(udpKey));
    return true;
}
