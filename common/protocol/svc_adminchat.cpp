/*
 * Transfers two strings in a fixed order, admin name and then text, and passes the decoded object
 * to the handler; without one, Process fails.
 */
#include "svc_adminchat.h"

#include "iremoteservermessagehandler.h"

bool SVC_AdminChat::Process()
{
    return handler && handler->ProcessAdminChat(this);
}

bool SVC_AdminChat::ReadFields(ByteBufRead& buf)
{
    buf.readString(adminName, sizeof adminName);
    buf.readString(text, sizeof text);
    return true;
}

bool SVC_AdminChat::WriteFields(ByteBufWrite& buf) const
{
    buf.writeString(adminName);
    buf.writeString(text);
    return true;
}
