#pragma once

#include "bytebuf.h"

#include <cstdint>

// Outgoing frames and datagrams are built in arrays of this size.
constexpr int kMaxFrameSize = 2048;
// A datagram is the key, the length and at least the type byte.
constexpr int kMinDatagramSize = 7;

// TCP frame: 2-byte big-endian payload length, then the payload.
void writeFrame(ByteBufWrite& out, const ByteBufWrite& payload);
// UDP datagram: udpKey, 2-byte payload length, then the payload.
void writeDatagram(ByteBufWrite& out, uint32_t udpKey, const ByteBufWrite& payload);

// Opens a received datagram of this connection: false (drop it without a word) when it is shorter than a
// datagram can be or carries another key. The length field is not trusted; the message runs to the end.
bool openDatagram(const uint8_t* data, int size, uint32_t udpKey, int* type, ByteBufRead* reader);

// The login request, the first frame on a fresh stream: type '0', user name, password (both NUL-terminated,
// Latin-1). False when they do not fit the writer.
constexpr int kLoginPayloadCapacity = 1024;
bool writeLoginRequest(ByteBufWrite& out, const char* username, const char* password);
