#pragma once

#include "framereassembler.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class MessageDecoders;

// Feeds one stream through a FrameReassembler in reads the plan chooses, the way the connection does, and
// checks every frame handed out against a plain model of the same byte stream.
class StreamRun
{
public:
    StreamRun(FrameReassembler& reassembler, MessageDecoders& decoders, const uint8_t* body, size_t size,
              uint8_t reads, uint8_t options);

    void run();

private:
    // The bytes the model holds: everything accepted and not yet taken as a frame.
    class Model
    {
    public:
        size_t size() const { return m_bytes.size() - m_head; }
        const uint8_t* data() const { return m_bytes.data() + m_head; }
        uint8_t* grow(size_t n);
        void consume(size_t n);
        // Passes over frames of length 0 at the front; returns the bytes they took.
        size_t skipEmptyFrames();
        void clear();

    private:
        std::vector<uint8_t> m_bytes;
        size_t m_head = 0;
    };

    size_t nextReadSize();
    void feedOne();
    void copyStream(size_t from, size_t n, uint8_t* dst) const;
    bool onFrame(int type, ByteBufRead& reader);
    int drainOnce();
    void clearBoth();

    FrameReassembler& m_reassembler;
    MessageDecoders& m_decoders;
    const uint8_t* m_body;
    size_t m_bodySize;
    size_t m_total; // the body times its repeats
    size_t m_fed = 0;
    size_t m_minRead; // keeps long streams to a bounded number of reads
    int m_maxRead;
    uint32_t m_rng;
    uint8_t m_options;
    int m_frames = 0;
    int m_reads = 0;
    int m_clears = 0;
    bool m_stopped = false;               // the last frame of this pass asked to stop it
    const uint8_t* m_nextFrame = nullptr; // where the next frame of this pass must start
    Model m_model;
};
