/*
 * Wraps payloads for TCP or UDP and opens received datagrams. The length written is the payload's
 * pos, so a payload must be complete before it is wrapped.
 */
#include "framing.h"

void writeFrame(ByteBufWrite& out, const ByteBufWrite& payload)
{
    out.writeU16(uint32_t(payload.pos));
    out.writeBytes(payload.data, payload.pos);
}

void writeDatagram(ByteBufWrite& out, uint32_t udpKey, const ByteBufWrite& payload)
{
    out.writeU32(udpKey);
    out.writeU16(uint32_t(payload.pos));
    out.writeBytes(payload.data, payload.pos);
}

bool openDatagram(const uint8_t* data, int size, uint32_t udpKey, int* type, ByteBufRead* reader)
{
    if (size < kMinDatagramSize)
        return false;
    ByteBufRead buf(data, size);
    if (buf.readU32() != udpKey)
        return false;
    // Steps over the length so that the next byte is the type; the reader handed back then stands
    // at offset 7.
    buf.readU16();
    *type = buf.readU8();
    *reader = buf;
    return true;
}

bool writeLoginRequest(ByteBufWrite& out, const char* username, const char* password)
{
    out.writeU8('0');
    out.writeString(username);
    out.writeString(password);
    return !out.overflowed;
}
