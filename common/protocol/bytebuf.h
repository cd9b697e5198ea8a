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
    bool take(int32_t n);
};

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

template <int32_t N>
void setStringField(char (&dst)[N], const char* src, int32_t length)
{
    setStringField(dst, N, src, length);
}

// The longest prefix of the UTF-8 text `src` (`length` bytes) that fits in `limit` bytes and does not end
// inside a character. A cut character would reach the server, and every console that shows the line, as
// invalid UTF-8.
int32_t utf8CutLength(const char* src, int32_t length, int32_t limit);

// setStringField for UTF-8 text (chat, reasons, commands): cut at a character boundary.
void setUtf8Field(char* dst, int32_t capacity, const char* src, int32_t length);

template <int32_t N>
void setUtf8Field(char (&dst)[N], const char* src, int32_t length)
{
    setUtf8Field(dst, N, src, length);
}
