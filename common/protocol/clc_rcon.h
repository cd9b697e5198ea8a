#pragma once

#include "ivtrnetmessage.h"

#include <cstdint>

// A server console command; the output comes back as SVC_LogData.
class CLC_Rcon : public IVTRNetMessage
{
public:
    enum { kType = 'R' };

    bool Process() override;
    bool ReadFields(ByteBufRead& buf) override;
    bool WriteFields(ByteBufWrite& buf) const override;
    int GetType() const override { return kType; }
    const char* GetName() const override { return "clc_rcon"; }

    char command[512] = {};
};
