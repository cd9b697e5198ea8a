/*
 * Declares a message of two 16-bit numbers, four bytes in all.
 */
#pragma once

#include "ivtrnetmessage.h"

#include <cstdint>

// Moves a player to team 0..5.
class CLC_SetPlayerTeam : public IVTRNetMessage
{
public:
    enum { kType = 'T' };

    bool Process() override;
    bool ReadFields(ByteBufRead& buf) override;
    bool WriteFields(ByteBufWrite& buf) const override;
    int GetType() const override { return kType; }
    const char* GetName() const override { return "clc_setplayerteam"; }

    uint16_t userId = 0;
    // Sent as a full 16-bit value, although 0 to 5 would fit in one byte.
    uint16_t team = 0;
};
