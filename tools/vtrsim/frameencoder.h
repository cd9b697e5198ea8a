#pragma once

#include <QByteArray>

#include <cstdint>

class IVTRNetMessage;

// Turns messages into wire bytes. The server's messages may be far larger than a console's 2048-byte
// frames (a full map list batch is about 8 KiB), so the limit here is what the 2-byte length allows.
namespace FrameEncoder {

constexpr int kMaxPayload = 65535;

// The TCP frame of msg; empty (and a warning) when it does not fit a frame.
QByteArray frame(const IVTRNetMessage& msg);
// The UDP datagram of msg under udpKey; empty when it does not fit.
QByteArray datagram(const IVTRNetMessage& msg, uint32_t udpKey);

} // namespace FrameEncoder
