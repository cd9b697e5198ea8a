/*
 * Transfers one string, limited on reading by the size of text, and lets the handler show or store
 * it.
 */
#include "svc_statusmessage.h"

#include "iremoteservermessagehandler.h"

bool SVC_StatusMessage::Process()
{
    return handler && handler->ProcessStatusMessage(this);
}

bool SVC_StatusMessage::ReadFields(ByteBufRead& buf)
{
    buf.readString(text, sizeof text);
    return true;
}

bool SVC_StatusMessage::WriteFields(ByteBufWrite& buf) const
{
    buf.writeString(text);
    return true;
}
