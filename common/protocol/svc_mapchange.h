/*
 * Announces a map by name alone; the next decode overwrites mapName, so a handler that needs it
 * later must copy it.
 */
#pragma once

#include "ivtrnetmessage.h"

#include <cstdint>

// The new map, Latin-1.
class SVC_MapChange : public IVTRNetMessage
{
public:
    enum { kType = 'N' };

    bool Process() override;
    bool ReadFields(ByteBufRead& buf) override;
    bool WriteFields(ByteBufWrite& buf) const override;
    int GetType() const override { return kType; }
    const char* GetName() const override { return "svc_mapchange"; }

    char mapName[256] = {};
};
