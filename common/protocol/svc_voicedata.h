#pragma once

#include "ivtrnetmessage.h"

#include <cstdint>

// A piece of one player's voice: Speex frames of 28 bytes each.
class SVC_VoiceData : public IVTRNetMessage
{
public:
    enum { kType = 'V' };
    static constexpr int kMaxData = 512;

    bool Process() override;
    bool ReadFields(ByteBufRead& buf) override;
    bool WriteFields(ByteBufWrite& buf) const override;
    int GetType() const override { return kType; }
    const char* GetName() const override { return "svc_voicedata"; }

    uint16_t index = 0;
    uint16_t length = 0; // valid bytes in data, at most kMaxData
    uint8_t data[kMaxData] = {};
};
