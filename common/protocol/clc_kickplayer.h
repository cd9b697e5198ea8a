/*
 * Declares a message whose payload is a single 16-bit number.
 */
#pragma once

#include "ivtrnetmessage.h"

#include <cstdint>

// userId is the slot number plus 1.
class CLC_KickPlayer : public IVTRNetMessage
{
public:
    enum { kType = 'K' };

    bool Process() override;
    bool ReadFields(ByteBufRead& buf) override;
    bool WriteFields(ByteBufWrite& buf) const override;
    int GetType() const override { return kType; }
    const char* GetName() const override { return "clc_kickplayer"; }

    // Zero until set, which by the plus-1 rule names no slot.
    uint16_t userId = 0;
};
