#pragma once

#include <cstdint>

// A fuzz input is two plan bytes followed by the body. The plan decides how the body reaches the
// reassembler, so that mutations explore frames split over reads, nested reads and a filling buffer
// without the body having to encode any of it.
//
// Byte 0: the low three bits pick the largest read (kReadSizes); the upper five seed the read sizes.
// Byte 1: PlanOption bits.
constexpr int kPlanSize = 2;

constexpr int kReadSizes[8] = {1, 2, 3, 7, 16, 64, 512, 0}; // 0: the whole stream in one read

enum PlanOption : uint8_t
{
    kNestedRead = 0x01,   // a handler receives the next read while its frame is handled (nested event loop)
    kStopPass = 0x02,     // every fifth frame ends its pass early
    kClearMidPass = 0x04, // the third frame's handler empties the buffer, as a reconnect does
    kLazyDrain = 0x08,    // frames are cut only after every fourth read, so the buffer fills up
    kRepeatShift = 4,     // bits 4-5: the body arrives 1, 4, 16 or 64 times in a row (at most 256 KiB)
    kRepeatMask = 0x30,
};

inline int planRepeats(uint8_t options)
{
    return 1 << (2 * ((options & kRepeatMask) >> kRepeatShift));
}

inline uint8_t planReads(int readSizeIndex, int seed)
{
    return uint8_t((readSizeIndex & 7) | (seed << 3));
}
