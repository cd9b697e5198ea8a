#pragma once

#include "ivtrnetmessage.h"

#include <cstdint>

// Toggles the gag; userId is the slot number plus 1.
class CLC_GagPlayer : public IVTRNetMessage
{
public:
    enum { kType = 'G' };

    bool Process() override;
    bool ReadFields(ByteBufRead& buf) override;
    bool WriteFields(ByteBufWrite& buf) const override;
    int GetType() const override { return kType; }
    const char* GetName() const override { return "clc_gagplayer"; }

    uint16_t userId = 0;
};
