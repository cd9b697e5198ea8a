/*
 * Describes the server as a whole in one message: its name and game, the limits in force, what is
 * left of two of them, and two yes-or-no settings.
 */
#pragma once

#include "ivtrnetmessage.h"

#include <cstdint>

// Server name (Latin-1), game and limits. serverPort 0 stands for the default game port.
class SVC_ServerInfo : public IVTRNetMessage
{
public:
    enum { kType = 'S' };

    bool Process() override;
    bool ReadFields(ByteBufRead& buf) override;
    bool WriteFields(ByteBufWrite& buf) const override;
    int GetType() const override { return kType; }
    const char* GetName() const override { return "svc_serverinfo"; }

    // The sizes of this buffer and gameDir are the limits ReadFields passes to readString.
    char hostname[256] = {};
    char gameDir[256] = {};
    uint16_t maxPlayers = 0;
    int32_t timeLimit = 0;
    int32_t timeLeft = 0;
    int32_t fragLimit = 0;
    int32_t fragsLeft = 0;
    int32_t teamScoreLimit = 0;
    int32_t maxRounds = 0;
    bool friendlyFire = false;
    bool acceptsBanReason = false;
    int32_t serverPort = 0;
};
