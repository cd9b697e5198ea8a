#pragma once

#include "bytebuf.h"

class IVTRNetMessage;

// Anything that can send: the connection itself, and the dispatchers that forward to the connection they
// hold.
class IVTRNetChannel
{
public:
    virtual ~IVTRNetChannel() = default;
    virtual void SendDatagram(ByteBufWrite& payload) = 0;
    virtual void SendFrame(ByteBufWrite& payload) = 0;
    virtual void SendNetMessage(IVTRNetMessage& msg, bool overUdp) = 0;
    // Whether a message sent now would go out; a channel that cannot send says so when asked to.
    virtual bool canSend() const { return true; }
};
