#include "addressmask.h"

#include "bytebuf.h"
#include "svc_logdata.h"
#include "svc_playerupdate.h"
#include "svc_statusmessage.h"

#include <cctype>

namespace addressmask {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Length of a run of 1 to 3 digits at p (0 when there is none or it is longer).
int octetAt(const char* p, const char* end)
{
    int n = 0;
    while (p + n < end && isDigit(p[n]) && n < 4)
        ++n;
    return n >= 1 && n <= 3 ? n : 0;
}

} // namespace

void maskDottedAddresses(char* text, int length)
{
    char* const end = text + length;
    for (char* p = text; p < end; ++p) {
        if (!isDigit(*p) || (p > text && (isDigit(p[-1]) || p[-1] == '.')))
            continue;
        char* q = p;
        int octets = 0;
        while (octets < 4) {
            const int n = octetAt(q, end);
            if (n == 0)
                break;
            q += n;
            ++octets;
            if (octets < 4) {
                if (q >= end || *q != '.')
                    break;
                ++q;
            }
        }
        const bool goesOn = q < end && (isDigit(*q) || (*q == '.' && q + 1 < end && isDigit(q[1])));
        if (octets != 4 || goesOn)
            continue;
        for (char* d = p; d < q; ++d)
            if (isDigit(*d))
                *d = '0';
        p = q - 1;
    }
}

QByteArray withoutAddresses(const uint8_t* payload, int length)
{
    QByteArray out(reinterpret_cast<const char*>(payload), length);
    if (length < 1)
        return out;
    const int type = payload[0];
    if (type == SVC_PlayerUpdate::kType) {
        // Decoded and written again with the one field zeroed; the layout stays the wire's.
        SVC_PlayerUpdate update;
        ByteBufRead in(payload + 1, length - 1);
        update.ReadFields(in);
        for (int i = 0; i < update.count && i < SVC_PlayerUpdate::kMaxEntries; ++i)
            update.entries[i].address = 0;
        QByteArray rewritten(8192, '\0'); // 64 entries of the longest kind fit
        ByteBufWrite w(reinterpret_cast<uint8_t*>(rewritten.data()), rewritten.size());
        w.writeU8(uint32_t(type));
        update.WriteFields(w);
        if (!w.overflowed) {
            rewritten.resize(w.pos);
            return rewritten;
        }
        // Cannot happen for a payload that read; never keep the original addresses.
        out.fill('\0', length);
        out[0] = char(type);
        return out;
    }
    if (type == SVC_LogData::kType || type == SVC_StatusMessage::kType)
        maskDottedAddresses(out.data() + 1, length - 1);
    return out;
}

} // namespace addressmask
