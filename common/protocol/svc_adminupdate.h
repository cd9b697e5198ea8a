#pragma once

#include "ivtrnetmessage.h"

#include <cstdint>

struct AdminEntry
{
    uint16_t index = 0; // admin slot 0..31; the handler refuses anything above
    char name[256] = {};
    bool flag = false;
    char status[256] = {};
};

// Some admins logged in to the plugin. More entries than the array holds are read past and dropped.
class SVC_AdminUpdate : public IVTRNetMessage
{
public:
    enum { kType = 'U' };
    static constexpr int kMaxEntries = 32;

    bool Process() override;
    bool ReadFields(ByteBufRead& buf) override;
    bool WriteFields(ByteBufWrite& buf) const override;
    int GetType() const override { return kType; }
    const char* GetName() const override { return "svc_adminupdate"; }

    uint8_t count = 0;
    AdminEntry entries[kMaxEntries];
};
