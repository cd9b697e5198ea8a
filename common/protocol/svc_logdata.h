#pragma once

#include "ivtrnetmessage.h"

#include <cstdint>

// A server log line for the remote console, UTF-8.
class SVC_LogData : public IVTRNetMessage
{
public:
    enum { kType = 'L' };

    bool Process() override;
    bool ReadFields(ByteBufRead& buf) override;
    bool WriteFields(ByteBufWrite& buf) const override;
    int GetType() const override { return kType; }
    const char* GetName() const override { return "svc_logdata"; }

    char text[512] = {};
};
