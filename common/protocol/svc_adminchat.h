/*
 * Holds one decoded chat line in fixed buffers, whose sizes ReadFields passes along as the limit
 * for each string it reads.
 */
#pragma once

#include "ivtrnetmessage.h"

#include <cstdint>

// One line of the admins' private chat, UTF-8.
class SVC_AdminChat : public IVTRNetMessage
{
public:
    enum { kType = 'A' };

    bool Process() override;
    bool ReadFields(ByteBufRead& buf) override;
    bool WriteFields(ByteBufWrite& buf) const override;
    int GetType() const override { return kType; }
    const char* GetName() const override { return "svc_adminchat"; }

    char adminName[128] = {};
    char text[256] = {};
};
