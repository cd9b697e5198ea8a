#pragma once

#include "bytebuf.h"

#include <cstdint>

// Cuts the TCP byte stream into frames inside one fixed receive buffer. Frames are walked with an offset and
// the leftover partial frame is moved down once per pass, not once per frame: a full buffer of small frames
// would otherwise cost a memmove of the whole rest for every frame.
//
// Handlers run inside drain() and may cause more bytes to arrive (a nested event loop); those are appended
// behind the data being walked and are seen by the same pass. When they only fit with the free space in
// front, the held data moves down and the reader of the frame being handled moves with it.
class FrameReassembler
{
public:
    static constexpr int kCapacity = 131072;

    // Room for n more bytes behind the held ones, or nullptr when the held bytes plus n exceed the capacity.
    uint8_t* reserve(int n);
    // Makes n bytes written at reserve() part of the held data.
    void commit(int n) { m_end += n; }
    bool append(const uint8_t* data, int n);

    // Bytes held and not yet taken as frames.
    int buffered() const { return m_end - m_begin; }
    bool draining() const { return m_draining; }
    void clear();

    // Calls onFrame(int type, ByteBufRead& reader) for every complete frame, in order. The reader spans
    // that frame only, positioned after the type byte, so a short message reads zeros, never the next
    // frame's bytes. It stays valid (through that reference) for the whole call. A frame of length 0 has no
    // type and is skipped. onFrame returns false to stop the pass. Returns the number of frames handed out.
    template <typename OnFrame> int drain(OnFrame&& onFrame);

private:
    void compact();
    void moveDown();

    int m_begin = 0;           // first byte not yet taken
    int m_end = 0;             // one past the last held byte
    unsigned m_generation = 0; // bumped by clear(), which a handler may call mid-pass
    bool m_draining = false;
    ByteBufRead* m_current = nullptr; // the reader of the frame being handled, rebased by moveDown()
    uint8_t m_data[kCapacity];
};

template <typename OnFrame> int FrameReassembler::drain(OnFrame&& onFrame)
{
    // Only the outermost pass walks; a nested call would move data under it.
    if (m_draining)
        return 0;
    m_draining = true;
    int frames = 0;
    for (;;) {
        if (m_end - m_begin < 2)
            break;
        const int length = (m_data[m_begin] << 8) | m_data[m_begin + 1];
        if (m_end - m_begin < length + 2)
            break;
        if (length == 0) {
            m_begin += 2;
            continue;
        }
        const unsigned generation = m_generation;
        ByteBufRead reader(m_data + m_begin, length + 2);
        reader.pos = 2;
        const int type = reader.readU8();
        ++frames;
        m_current = &reader;
        const bool goOn = onFrame(type, reader);
        m_current = nullptr;
        if (generation == m_generation)
            m_begin += length + 2;
        if (!goOn)
            break;
    }
    m_draining = false;
    compact();
    return frames;
}
