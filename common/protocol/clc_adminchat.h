/*
 * Declares a message whose only payload is one NUL-terminated string.
 */
#pragma once

#include "ivtrnetmessage.h"

#include <cstdint>

// A line to the other admins.
class CLC_AdminChat : public IVTRNetMessage
{
public:
    enum { kType = 'A' };

    bool Process() override;
    bool ReadFields(ByteBufRead& buf) override;
    bool WriteFields(ByteBufWrite& buf) const override;
    int GetType() const override { return kType; }
    const char* GetName() const override { return "clc_adminchat"; }

    // Holds 255 bytes and the terminator; readString() cuts longer text.
    char text[256] = {};
};
