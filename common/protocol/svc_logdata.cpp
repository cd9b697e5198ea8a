/*
 * Transfers a single string, limited on reading by the size of text, and gives the result to the
 * handler.
 */
#include "svc_logdata.h"

#include "iremoteservermessagehandler.h"

bool SVC_LogData::Process()
{
    return handler && handler->ProcessLogData(this);
}

bool SVC_LogData::ReadFields(ByteBufRead& buf)
{
    buf.readString(text, sizeof text);
    return true;
}

bool SVC_LogData::WriteFields(ByteBufWrite& buf) const
{
    buf.writeString(text);
    return true;
}
