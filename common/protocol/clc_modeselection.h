/*
 * Declares a message whose payload is a single byte.
 */
#pragma once

#include "ivtrnetmessage.h"

#include <cstdint>

// Sent once after every successful login.
class CLC_ModeSelection : public IVTRNetMessage
{
public:
    // The character '1', byte value 49, not the number 1.
    enum { kType = '1' };

    bool Process() override;
    bool ReadFields(ByteBufRead& buf) override;
    bool WriteFields(ByteBufWrite& buf) const override;
    int GetType() const override { return kType; }
    const char* GetName() const override { return "clc_modeselection"; }

    uint8_t mode = 0;
};
