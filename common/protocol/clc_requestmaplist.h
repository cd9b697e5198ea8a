/*
 * Declares a request of two numbers, taking one byte and four bytes on the wire.
 */
#pragma once

#include "ivtrnetmessage.h"

#include <cstdint>

// listKind 0 map cycle, 1 all maps; answered by SVC_MapList batches.
class CLC_RequestMapList : public IVTRNetMessage
{
public:
    // Character code 81, which GetType() hands out as an int.
    enum { kType = 'Q' };

    bool Process() override;
    bool ReadFields(ByteBufRead& buf) override;
    bool WriteFields(ByteBufWrite& buf) const override;
    int GetType() const override { return kType; }
    const char* GetName() const override { return "clc_requestmaplist"; }

    uint8_t listKind = 0;
    uint32_t requestNumber = 0;
};
