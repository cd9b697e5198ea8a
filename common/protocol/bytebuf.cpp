#include "bytebuf.h"

#include <cstring>

double ByteBufRead::readF64()
{
    if (!take(8))
        return 0.0;
    // The wire holds the IEEE value as it lies in a little-endian machine's memory.
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | data[pos + i];
    pos += 8;
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

bool ByteBufRead::readBytes(uint8_t* dst, int32_t n)
{
    if (!take(n))
        return false;
    std::memcpy(dst, data + pos, size_t(n));
    pos += n;
    return !overflowed;
}

bool ByteBufRead::readString(char* dst, int32_t capacity)
{
    // Strings are the bulk of a player update, so find the terminator and copy in one go.
    const uint8_t* start = data + pos;
    const int32_t left = size - pos;
    const void* nul = left > 0 ? std::memchr(start, 0, size_t(left)) : nullptr;
    const int32_t length = nul ? int32_t(static_cast<const uint8_t*>(nul) - start) : left;
    const int32_t kept = capacity > 0 ? (length < capacity - 1 ? length : capacity - 1) : 0;
    if (kept > 0)
        std::memcpy(dst, start, size_t(kept));
    if (capacity > 0)
        dst[kept] = 0;
    pos += nul ? length + 1 : length;
    if (!nul)
        overflowed = true;
    return !overflowed && kept == length;
}

bool ByteBufRead::skipString()
{
    for (;;) {
        if (pos >= size) {
            overflowed = true;
            return false;
        }
        if (data[pos++] == 0)
            return true;
    }
}

bool ByteBufWrite::room(int32_t n)
{
    if (pos > size - n) {
        overflowed = true;
        return false;
    }
    return true;
}

void ByteBufWrite::writeU8(uint32_t v)
{
    if (room(1))
        data[pos++] = uint8_t(v);
}

void ByteBufWrite::writeU16(uint32_t v)
{
    if (!room(2))
        return;
    data[pos++] = uint8_t(v >> 8);
    data[pos++] = uint8_t(v);
}

void ByteBufWrite::writeU32(uint32_t v)
{
    if (!room(4))
        return;
    data[pos++] = uint8_t(v >> 24);
    data[pos++] = uint8_t(v >> 16);
    data[pos++] = uint8_t(v >> 8);
    data[pos++] = uint8_t(v);
}

void ByteBufWrite::writeU64(uint64_t v)
{
    if (!room(8))
        return;
    writeU32(uint32_t(v >> 32));
    writeU32(uint32_t(v));
}

void ByteBufWrite::writeF64(double v)
{
    if (!room(8))
        return;
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i)
        data[pos++] = uint8_t(bits >> (8 * i));
}

bool ByteBufWrite::writeString(const char* s)
{
    if (s) {
        for (; *s; ++s)
            writeU8(uint8_t(*s));
    }
    writeU8(0);
    return !overflowed;
}

bool ByteBufWrite::writeBytes(const uint8_t* src, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        writeU8(src[i]);
    return !overflowed;
}

void setStringField(char* dst, int32_t capacity, const char* src, int32_t length)
{
    if (capacity <= 0)
        return;
    int32_t n = length < capacity - 1 ? length : capacity - 1;
    if (n < 0)
        n = 0;
    if (n > 0)
        std::memcpy(dst, src, size_t(n));
    dst[n] = 0;
}

int32_t utf8CutLength(const char* src, int32_t length, int32_t limit)
{
    if (limit < 0)
        limit = 0;
    if (length <= limit)
        return length < 0 ? 0 : length;
    // The byte at the limit starts the first character left out, unless it is a continuation byte
    // (10xxxxxx): then the cut moves back to that character's lead byte. A character has at most three
    // continuation bytes; a longer run is not UTF-8 and is cut by bytes.
    auto continuation = [src](int32_t i) { return (static_cast<unsigned char>(src[i]) & 0xC0) == 0x80; };
    int32_t cut = limit;
    while (cut > 0 && limit - cut < 3 && continuation(cut))
        --cut;
    return continuation(cut) ? limit : cut;
}

void setUtf8Field(char* dst, int32_t capacity, const char* src, int32_t length)
{
    if (capacity <= 0)
        return;
    setStringField(dst, capacity, src, utf8CutLength(src, length, capacity - 1));
}
