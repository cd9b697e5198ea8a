/*
 * Carries one text line in a 512-byte buffer; the next decode overwrites it, so a handler must
 * copy what it keeps.
 */
#pragma once

#include "ivtrnetmessage.h"

#include <cstdint>

// A line for the status window, UTF-8.
class SVC_StatusMessage : public IVTRNetMessage
{
public:
    enum { kType = '!' };

    bool Process() override;
    bool ReadFields(ByteBufRead& buf) override;
    bool WriteFields(ByteBufWrite& buf) const override;
    int GetType() const override { return kType; }
    const char* GetName() const override { return "svc_statusmessage"; }

    char text[512] = {};
};
