/*
 * Names the departed player by slot number alone, so anything else about that player must come
 * from what the receiver already holds.
 */
#pragma once

#include "ivtrnetmessage.h"

#include <cstdint>

// The player in slot `index` left.
class SVC_PlayerDisconnect : public IVTRNetMessage
{
public:
    enum { kType = 'D' };

    bool Process() override;
    bool ReadFields(ByteBufRead& buf) override;
    bool WriteFields(ByteBufWrite& buf) const override;
    int GetType() const override { return kType; }
    const char* GetName() const override { return "svc_playerdisconnect"; }

    uint16_t index = 0;
};
