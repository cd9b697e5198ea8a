/*
 * Declares a message of three numbers and a text; the numbers take seven bytes in front of the
 * string.
 */
#pragma once

#include "ivtrnetmessage.h"

#include <cstdint>

// banType 0 SteamID, 1 IP address; duration in minutes, 0 = permanent.
class CLC_BanPlayer : public IVTRNetMessage
{
public:
    enum { kType = 'B' };

    bool Process() override;
    bool ReadFields(ByteBufRead& buf) override;
    bool WriteFields(ByteBufWrite& buf) const override;
    int GetType() const override { return kType; }
    const char* GetName() const override { return "clc_banplayer"; }

    uint16_t userId = 0;
    uint8_t banType = 0;
    int32_t duration = 0;
    // Holds up to 255 bytes plus the terminator.
    char reason[256] = {};
};
