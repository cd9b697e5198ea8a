/*
 * Identifies an admin by slot number alone, the same number that AdminEntry::index carries in
 * SVC_AdminUpdate; no name travels with it.
 */
#pragma once

#include "ivtrnetmessage.h"

#include <cstdint>

// Admin slot `index` became free.
class SVC_AdminDisconnect : public IVTRNetMessage
{
public:
    enum { kType = 'T' };

    bool Process() override;
    bool ReadFields(ByteBufRead& buf) override;
    bool WriteFields(ByteBufWrite& buf) const override;
    int GetType() const override { return kType; }
    const char* GetName() const override { return "svc_admindisconnect"; }

    uint16_t index = 0;
};
