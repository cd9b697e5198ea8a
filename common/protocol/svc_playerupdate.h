#pragma once

#include "ivtrnetmessage.h"

#include <cstdint>

struct PlayerEntry
{
    uint16_t index = 0; // slot; the consoles have slots 0..127
    char name[32] = {}; // UTF-8
    uint64_t steamId = 0;
    int32_t frags = 0;
    int32_t deaths = 0;
    uint16_t team = 0;
    uint16_t playerClass = 0;
    uint32_t address = 0; // IPv4 with its octets reversed: the first wire byte is the last dotted octet
    int32_t credits = 0;
    int32_t timeOnServer = 0; // seconds connected
    bool gagged = false;
};

// The full state of some players. More entries than the array holds are read past and dropped.
class SVC_PlayerUpdate : public IVTRNetMessage
{
public:
    enum { kType = 'P' };
    static constexpr int kMaxEntries = 64;

    bool Process() override;
    bool ReadFields(ByteBufRead& buf) override;
    bool WriteFields(ByteBufWrite& buf) const override;
    int GetType() const override { return kType; }
    const char* GetName() const override { return "svc_playerupdate"; }

    uint8_t count = 0;
    PlayerEntry entries[kMaxEntries];
};
