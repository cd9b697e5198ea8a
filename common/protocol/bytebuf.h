#pragma once

#include <cstdint>

// Cursors over byte arrays owned by someone else. They never allocate or grow; running past the end sets the
// sticky `overflowed` flag and yields zeros, so a short payload decodes to zeros and cut strings.

class ByteBufRead
{
public:
    ByteBufRead(const uint8_t* data, int32_t size) : data(data), size(size) {}

    uint8_t readU8();
    uint16_t readU16();
    uint32_t readU32();
    uint64_t readU64();
    double readF64();
    uint16_t peekU16();
    bool readBytes(uint8_t* dst, int32_t n);
    bool readString(char* dst, int32_t capacity);
    // Consumes a NUL-terminated string without keeping it (surplus list entries).
    bool skipString();

    int32_t remaining() const { return size - pos; }

    const uint8_t* data;
    int32_t size;
    int32_t pos = 0;
    bool overflowed = false;

private:
    bool take(int32_t n)
    {
        if (n < 0 || pos > size - n) {
            overflowed = true;
            return false;
        }
        return true;
    }
};

// The fixed-width reads are inline: a map update is little else, and a call per 16-bit value cost as
// much as the rest of its decode.
inline uint8_t ByteBufRead::readU8()
{
    if (!take(1))
        return 0;
    return data[pos++];
}

inline uint16_t ByteBufRead::peekU16()
{
    if (!take(2))
        return 0;
    return uint16_t((data[pos] << 8) | data[pos + 1]);
}

inline uint16_t ByteBufRead::readU16()
{
    if (!take(2))
        return 0;
    const uint16_t v = uint16_t((data[pos] << 8) | data[pos + 1]);
    pos += 2;
    return v;
}

inline uint32_t ByteBufRead::readU32()
{
    if (!take(4))
        return 0;
    const uint8_t* p = data + pos;
    pos += 4;
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

inline uint64_t ByteBufRead::readU64()
{
    if (!take(8))
        return 0;
    const uint64_t hi = readU32();
    const uint64_t lo = readU32();
    return (hi << 32) | lo;
}

class ByteBufWrite
{
public:
    ByteBufWrite(uint8_t* data, int32_t size) : data(data), size(size) {}

    void writeU8(uint32_t v);
    void writeU16(uint32_t v);
    void writeU32(uint32_t v);
    void writeU64(uint64_t v);
    void writeF64(double v);
    bool writeString(const char* s);
    bool writeBytes(const uint8_t* src, int32_t n);

    uint8_t* data;
    int32_t size;
    int32_t pos = 0;
    bool overflowed = false;

private:
    bool room(int32_t n);
};

// Copies text into a fixed field so that the last byte stays zero: at most capacity - 1 bytes are kept, cut
// wherever that falls. For byte texts (Latin-1 credentials); UTF-8 text goes through setUtf8Field.
void setStringField(char* dst, int32_t capacity, const char* src, int32_t length);

template <int32_t N> void setStringField(char (&dst)[N], const char* src, int32_t length)
{
    setStringField(dst, N, src, length);
}

// The longest prefix of the UTF-8 text `src` (`length` bytes) that fits in `limit` bytes and does not end
// inside a character. A cut character would reach the server, and every console that shows the line, as
// invalid UTF-8.
int32_t utf8CutLength(const char* src, int32_t length, int32_t limit);

// setStringField for UTF-8 text (chat, reasons, commands): cut at a character boundary.
void setUtf8Field(char* dst, int32_t capacity, const char* src, int32_t length);

template <int32_t N> void setUtf8Field(char (&dst)[N], const char* src, int32_t length)
{
    setUtf8Field(dst, N, src, length);
}
