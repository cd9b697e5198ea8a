/*
 * Transfers the server's names, limits and switches as one fixed sequence without tags or presence
 * bits. A field added or moved in ReadFields needs the same change in WriteFields, or the fields
 * after it are misread.
 */
#include "svc_serverinfo.h"

#include "iremoteservermessagehandler.h"

bool SVC_ServerInfo::Process()
{
    return handler && handler->ProcessServerInfo(this);
}

bool SVC_ServerInfo::ReadFields(ByteBufRead& buf)
{
    buf.readString(hostname, sizeof hostname);
    buf.readString(gameDir, sizeof gameDir);
    maxPlayers = uint16_t(buf.readU16());
    timeLimit = int32_t(buf.readU32());
    timeLeft = int32_t(buf.readU32());
    fragLimit = int32_t(buf.readU32());
    fragsLeft = int32_t(buf.readU32());
    teamScoreLimit = int32_t(buf.readU32());
    maxRounds = int32_t(buf.readU32());
    // Any nonzero byte reads as true, while WriteFields sends just 0 or 1.
    friendlyFire = buf.readU8() != 0;
    acceptsBanReason = buf.readU8() != 0;
    // The port takes 16 bits on the wire although the member has 32, so a decoded value lies in 0
    // to 65535.
    serverPort = int32_t(buf.readU16());
    return true;
}

bool SVC_ServerInfo::WriteFields(ByteBufWrite& buf) const
{
    buf.writeString(hostname);
    buf.writeString(gameDir);
    buf.writeU16(uint32_t(maxPlayers));
    buf.writeU32(uint32_t(timeLimit));
    buf.writeU32(uint32_t(timeLeft));
    buf.writeU32(uint32_t(fragLimit));
    buf.writeU32(uint32_t(fragsLeft));
    buf.writeU32(uint32_t(teamScoreLimit));
    buf.writeU32(uint32_t(maxRounds));
    buf.writeU8(friendlyFire ? 1 : 0);
    buf.writeU8(acceptsBanReason ? 1 : 0);
    buf.writeU16(uint32_t(serverPort));
    return true;
}
