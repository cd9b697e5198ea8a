/*
 * Reports how many players the server has and its maximum; both are 0 until a decode or a sender
 * fills them in.
 */
#pragma once

#include "ivtrnetmessage.h"

#include <cstdint>

// The answer to CLC_Ping.
class SVC_PingResponse : public IVTRNetMessage
{
public:
    enum { kType = 'R' };

    bool Process() override;
    bool ReadFields(ByteBufRead& buf) override;
    bool WriteFields(ByteBufWrite& buf) const override;
    int GetType() const override { return kType; }
    const char* GetName() const override { return "svc_pingresponse"; }

    int32_t players = 0;
    int32_t maxplayers = 0;
};
