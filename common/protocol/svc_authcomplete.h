/*
 * Carries the outcome of a login together with a UDP port and key, which are on the wire even when
 * success is false.
 */
#pragma once

#include "ivtrnetmessage.h"

#include <cstdint>

// The login reply; the connection consumes it itself.
class SVC_AuthComplete : public IVTRNetMessage
{
public:
    enum { kType = '0' };

    bool Process() override;
    bool ReadFields(ByteBufRead& buf) override;
    bool WriteFields(ByteBufWrite& buf) const override;
    int GetType() const override { return kType; }
    const char* GetName() const override { return "svc_authcomplete"; }

    bool success = false;
    int32_t udpPort = 0;
    uint32_t udpKey = 0;
};
