/*
 * Transfers a list of admins as a count byte followed by index, name, flag and status for each
 * one. Reading and writing both clamp to kMaxEntries, so neither runs past the array.
 */
#include "svc_adminupdate.h"

#include "iremoteservermessagehandler.h"

bool SVC_AdminUpdate::Process()
{
    return handler && handler->ProcessAdminUpdate(this);
}

bool SVC_AdminUpdate::ReadFields(ByteBufRead& buf)
{
    count = 0;
    const int onWire = buf.readU8();
    for (int i = 0; i < onWire; ++i) {
        if (i < kMaxEntries) {
            AdminEntry& e = entries[i];
            e.index = buf.readU8();
            buf.readString(e.name, sizeof e.name);
            e.flag = buf.readU8() != 0;
            buf.readString(e.status, sizeof e.status);
        } else {
            // Surplus entries are consumed field by field in the same order as stored ones. With
            // 40 on the wire, entries 32 to 39 are skipped and count becomes 32.
            buf.readU8();
            buf.skipString();
            buf.readU8();
            buf.skipString();
        }
    }
    count = uint8_t(onWire < kMaxEntries ? onWire : kMaxEntries);
    return true;
}

bool SVC_AdminUpdate::WriteFields(ByteBufWrite& buf) const
{
    const int n = count < kMaxEntries ? count : kMaxEntries;
    buf.writeU8(uint32_t(n));
    for (int i = 0; i < n; ++i) {
        const AdminEntry& e = entries[i];
        buf.writeU8(e.index);
        buf.writeString(e.name);
        buf.writeU8(e.flag ? 1 : 0);
        buf.writeString(e.status);
    }
    return true;
}
