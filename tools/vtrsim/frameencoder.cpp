/*
 * Encodes a message in two steps: type byte and fields go into a payload buffer, then the framing
 * for TCP or UDP is written around it into a wire buffer. Both buffers are static and overwritten
 * by every call, so the result is handed out as a copy.
 */
#include "frameencoder.h"

#include "framing.h"
#include "ivtrnetmessage.h"
#include "simlog.h"

#include <vector>

namespace {

// Built once and reused: the simulator is single-threaded and encodes every message through here.
std::vector<uint8_t>& payloadStorage()
{
    static std::vector<uint8_t> storage(FrameEncoder::kMaxPayload);
    return storage;
}

std::vector<uint8_t>& wireStorage()
{
    // The six extra bytes leave room for what the framing adds to a payload of full size.
    static std::vector<uint8_t> storage(FrameEncoder::kMaxPayload + 6);
    return storage;
}

bool buildPayload(const IVTRNetMessage& msg, ByteBufWrite& payload)
{
    payload.writeU8(uint32_t(msg.GetType()));
    msg.WriteFields(payload);
    // Checked once after all fields are written; a message that is too long is dropped whole, not
    // cut.
    if (payload.overflowed) {
        qCWarning(lcSim) << "message" << msg.GetName() << "does not fit a frame; dropped";
        return false;
    }
    return true;
}

} // namespace

QByteArray FrameEncoder::frame(const IVTRNetMessage& msg)
{
    ByteBufWrite payload(payloadStorage().data(), kMaxPayload);
    if (!buildPayload(msg, payload))
        return QByteArray();
    ByteBufWrite out(wireStorage().data(), int32_t(wireStorage().size()));
    writeFrame(out, payload);
    // This constructor copies the bytes, so the next call may reuse the buffer.
    return QByteArray(reinterpret_cast<const char*>(out.data), out.pos);
}

QByteArray FrameEncoder::datagram(const IVTRNetMessage& msg, uint32_t udpKey)
{
    ByteBufWrite payload(payloadStorage().data(), kMaxPayload);
    if (!buildPayload(msg, payload))
        return QByteArray();
    ByteBufWrite out(wireStorage().data(), int32_t(wireStorage().size()));
    writeDatagram(out, udpKey, payload);
    return QByteArray(reinterpret_cast<const char*>(out.data), out.pos);
}
