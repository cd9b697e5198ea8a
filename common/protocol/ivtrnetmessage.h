#pragma once

#include "bytebuf.h"

class IRemoteServerMessageHandler;

// One typed message of the wire protocol. Received objects are allocated once per dispatcher and reused, so
// every decode overwrites the previous one; sent ones live on the stack for one send.
class IVTRNetMessage
{
public:
    virtual ~IVTRNetMessage() = default;
    virtual bool Process() = 0;
    virtual bool ReadFields(ByteBufRead& buf) = 0;
    virtual bool WriteFields(ByteBufWrite& buf) const = 0;
    virtual int GetType() const = 0;
    virtual const char* GetName() const = 0;

    IRemoteServerMessageHandler* handler = nullptr; // not owned
};
