#pragma once

#include <QByteArray>

#include <cstdint>

// Payloads as they go into a replay that leaves out addresses: player updates with every address zeroed,
// log and status lines with every dotted IPv4 address turned into zeros of the same length. Other payloads
// come back unchanged.
namespace addressmask {

QByteArray withoutAddresses(const uint8_t* payload, int length);
// Every "a.b.c.d" in the text becomes "0.0.0.0"-like digits of the same length.
void maskDottedAddresses(char* text, int length);

} // namespace addressmask
