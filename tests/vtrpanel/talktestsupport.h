#pragma once

#include "bytebuf.h"
#include "ivtrnetchannel.h"
#include "ivtrnetmessage.h"

#include <QByteArray>
#include <QList>

// A channel that keeps every message sent through it as its payload (type byte, then fields), and that can
// be "down" so nothing goes out.
class RecordingChannel : public IVTRNetChannel
{
public:
    void SendDatagram(ByteBufWrite&) override {}
    void SendFrame(ByteBufWrite&) override {}
    void SendNetMessage(IVTRNetMessage& msg, bool overUdp) override
    {
        QByteArray bytes(4096, '\0');
        ByteBufWrite w(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
        w.writeU8(uint32_t(msg.GetType()));
        msg.WriteFields(w);
        bytes.resize(w.pos);
        sent << bytes;
        udp << overUdp;
    }
    bool canSend() const override { return up; }

    // The last message sent, read back as `T`; false when there is none of that type.
    template <class T> bool last(T* out) const
    {
        if (sent.isEmpty())
            return false;
        const QByteArray& bytes = sent.last();
        ByteBufRead r(reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size());
        if (int(r.readU8()) != out->GetType())
            return false;
        return out->ReadFields(r) && !r.overflowed;
    }

    bool up = true;
    QList<QByteArray> sent;
    QList<bool> udp;
};
