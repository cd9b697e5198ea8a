#pragma once

#include "ivtrnetmessage.h"

#include <cstdint>

// One batch of map names answering CLC_RequestMapList; a request may be answered by several batches.
class SVC_MapList : public IVTRNetMessage
{
public:
    enum { kType = 'Q' };
    static constexpr int kMaxNames = 32;

    bool Process() override;
    bool ReadFields(ByteBufRead& buf) override;
    bool WriteFields(ByteBufWrite& buf) const override;
    int GetType() const override { return kType; }
    const char* GetName() const override { return "svc_maplist"; }

    int32_t listKind = 0; // 0 map cycle, 1 all maps
    int32_t requestNumber = 0;
    int32_t count = 0; // names read into mapNames, at most kMaxNames
    char mapNames[kMaxNames][256] = {};
};
