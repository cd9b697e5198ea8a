#pragma once

#include "ivtrnetmessage.h"

#include <cstdint>

// No fields; goes over UDP and is answered by SVC_PingResponse.
class CLC_Ping : public IVTRNetMessage
{
public:
    enum { kType = 'P' };

    bool Process() override;
    bool ReadFields(ByteBufRead& buf) override;
    bool WriteFields(ByteBufWrite& buf) const override;
    int GetType() const override { return kType; }
    const char* GetName() const override { return "clc_ping"; }
};
