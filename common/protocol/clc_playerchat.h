/*
 * Declares a message made of a mode byte, a team number and a text.
 */
#pragma once

#include "ivtrnetmessage.h"

#include <cstdint>

// sayMode 0 say, 1 csay, 2 bsay, 3 to the team in `team`.
class CLC_PlayerChat : public IVTRNetMessage
{
public:
    enum { kType = 'C' };

    bool Process() override;
    bool ReadFields(ByteBufRead& buf) override;
    bool WriteFields(ByteBufWrite& buf) const override;
    int GetType() const override { return kType; }
    const char* GetName() const override { return "clc_playerchat"; }

    uint8_t sayMode = 0;
    uint16_t team = 0;
    // Keeps 255 bytes of text at most; the last byte is for the terminator.
    char text[256] = {};
};
