#include "svc_playerchat.h"

#include "iremoteservermessagehandler.h"

bool SVC_PlayerChat::Process()
{
    return handler && handler->ProcessPlayerChat(this);
}

bool SVC_PlayerChat::ReadFields(ByteBufRead& buf)
{
    index = int16_t(buf.readU16());
    flags = buf.readU8();
    // The object is reused: a line without an admin must not inherit the previous line's admin name.
    if (flags & kChatAdmin)
        buf.readString(adminName, sizeof adminName);
    else
        adminName[0] = 0;
    buf.readString(text, sizeof text);
    return true;
}

bool SVC_PlayerChat::WriteFields(ByteBufWrite& buf) const
{
    buf.writeU16(uint16_t(index));
    buf.writeU8(uint32_t(flags));
    if (flags & kChatAdmin)
        buf.writeString(adminName);
    buf.writeString(text);
    return true;
}
