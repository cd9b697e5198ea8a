#pragma once

#include "ivtrnetmessage.h"

#include <cstdint>

enum PlayerChatFlags : int32_t {
    kChatDead = 0x01,
    kChatTeam = 0x02,
    kChatItalic = 0x04,
    kChatConsole = 0x08,
    kChatUnattributed = 0x10,
    kChatAdmin = 0x20, // adminName is present
};

// One chat line. index above 127 means no player spoke.
class SVC_PlayerChat : public IVTRNetMessage
{
public:
    enum { kType = 'C' };

    bool Process() override;
    bool ReadFields(ByteBufRead& buf) override;
    bool WriteFields(ByteBufWrite& buf) const override;
    int GetType() const override { return kType; }
    const char* GetName() const override { return "svc_playerchat"; }

    int16_t index = -1;
    int32_t flags = 0;
    char adminName[128] = {}; // UTF-8, only with kChatAdmin
    char text[256] = {};      // UTF-8
};
