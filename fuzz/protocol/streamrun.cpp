#include "streamrun.h"

#include "fuzzcheck.h"
#include "fuzzplan.h"
#include "messagedecoders.h"

#include <algorithm>

namespace {

// Enough to overflow the buffer in one read, and few enough reads that an input stays quick to run.
constexpr size_t kMaxStream = 2 * FrameReassembler::kCapacity;
constexpr size_t kMaxReads = 4096;

uint8_t g_frameCopy[2 + 0xFFFF];
uint8_t g_read[FrameReassembler::kCapacity];

} // namespace

uint8_t* StreamRun::Model::grow(size_t n)
{
    if (m_head > 0 && m_head >= m_bytes.size() / 2) {
        m_bytes.erase(m_bytes.begin(), m_bytes.begin() + std::ptrdiff_t(m_head));
        m_head = 0;
    }
    m_bytes.resize(m_bytes.size() + n);
    return m_bytes.data() + m_bytes.size() - n;
}

void StreamRun::Model::consume(size_t n)
{
    FUZZ_CHECK(n <= size());
    m_head += n;
}

size_t StreamRun::Model::skipEmptyFrames()
{
    const size_t head = m_head;
    while (size() >= 2 && data()[0] == 0 && data()[1] == 0)
        m_head += 2;
    return m_head - head;
}

void StreamRun::Model::clear()
{
    m_bytes.clear();
    m_head = 0;
}

StreamRun::StreamRun(FrameReassembler& reassembler, MessageDecoders& decoders, const uint8_t* body,
                     size_t size, uint8_t reads, uint8_t options)
    : m_reassembler(reassembler), m_decoders(decoders), m_body(body), m_bodySize(size),
      m_total(std::min(size * size_t(planRepeats(options)), kMaxStream)), m_minRead(m_total / kMaxReads),
      m_maxRead(kReadSizes[reads & 7]), m_rng((uint32_t(reads >> 3) + 1) * 0x9E3779B9u), m_options(options)
{
}

size_t StreamRun::nextReadSize()
{
    const size_t left = m_total - m_fed;
    if (m_maxRead == 0)
        return left;
    m_rng ^= m_rng << 13;
    m_rng ^= m_rng >> 17;
    m_rng ^= m_rng << 5;
    return std::min(left, std::max(m_minRead, size_t(1 + m_rng % uint32_t(m_maxRead))));
}

void StreamRun::copyStream(size_t from, size_t n, uint8_t* dst) const
{
    while (n > 0) {
        const size_t offset = from % m_bodySize;
        const size_t k = std::min(n, m_bodySize - offset);
        std::memcpy(dst, m_body + offset, k);
        dst += k;
        from += k;
        n -= k;
    }
}

void StreamRun::clearBoth()
{
    m_reassembler.clear();
    m_model.clear();
    ++m_clears;
}

// One socket read.
void StreamRun::feedOne()
{
    const size_t n = nextReadSize();
    if (n == 0)
        return;
    constexpr int kCapacity = FrameReassembler::kCapacity;
    const int want = n > size_t(kCapacity) ? kCapacity + 1 : int(n);
    // Reads alternate between filling reserved room in place and appending a copy.
    const bool inPlace = (m_reads++ & 1) == 0;
    uint8_t* dst = nullptr;
    if (inPlace) {
        dst = m_reassembler.reserve(want);
    } else if (n <= size_t(kCapacity)) {
        copyStream(m_fed, n, g_read);
        if (m_reassembler.append(g_read, want))
            dst = g_read;
    }
    if (!dst) {
        // Refused only when the bytes cannot fit, also during a pass.
        FUZZ_CHECK(m_reassembler.buffered() > kCapacity - want);
        // The connection aborts and the read is lost; the next connect empties the buffer.
        m_fed += n;
        clearBoth();
        return;
    }
    copyStream(m_fed, n, m_model.grow(n));
    if (inPlace) {
        copyStream(m_fed, n, dst);
        m_reassembler.commit(want);
    }
    m_fed += n;
    FUZZ_CHECK(size_t(m_reassembler.buffered()) == m_model.size());
}

bool StreamRun::onFrame(int type, ByteBufRead& reader)
{
    ++m_frames;
    // Frames of length 0 carry no type and are passed over.
    const size_t skipped = m_model.skipEmptyFrames();
    FUZZ_CHECK(m_model.size() >= 3);
    const uint8_t* expected = m_model.data();
    const int length = (expected[0] << 8) | expected[1];
    FUZZ_CHECK(length > 0 && m_model.size() >= size_t(length) + 2);
    // The handler sees its own frame only, positioned after the type byte.
    FUZZ_CHECK(reader.size == length + 2);
    FUZZ_CHECK(std::memcmp(reader.data, expected, size_t(length) + 2) == 0);
    FUZZ_CHECK(type == expected[2]);
    FUZZ_CHECK(reader.pos == 3);
    // Between moves each frame starts where the previous one ended.
    FUZZ_CHECK(!m_nextFrame || reader.data == m_nextFrame + skipped);

    m_decoders.decode(type, reader);

    const int clearsBefore = m_clears;
    if ((m_options & kNestedRead) && m_fed < m_total) {
        std::memcpy(g_frameCopy, reader.data, size_t(length) + 2);
        feedOne();
        // A nested read may move the held data down, but the handler's reader follows its frame.
        if (m_clears == clearsBefore) {
            FUZZ_CHECK(reader.size == length + 2);
            FUZZ_CHECK(std::memcmp(g_frameCopy, reader.data, size_t(length) + 2) == 0);
        }
    }
    if ((m_options & kClearMidPass) && m_frames == 3)
        clearBoth();
    if (m_clears == clearsBefore) {
        m_model.consume(size_t(length) + 2);
        m_nextFrame = reader.data + length + 2;
    } else {
        m_nextFrame = nullptr;
    }
    m_stopped = (m_options & kStopPass) && m_frames % 5 == 0;
    return !m_stopped;
}

int StreamRun::drainOnce()
{
    m_nextFrame = nullptr;
    m_stopped = false;
    const int frames =
        m_reassembler.drain([this](int type, ByteBufRead& reader) { return onFrame(type, reader); });
    // A pass that ran to its end also passed over the empty frames behind the last one it handed out.
    if (!m_stopped)
        m_model.skipEmptyFrames();
    FUZZ_CHECK(!m_reassembler.draining());
    FUZZ_CHECK(size_t(m_reassembler.buffered()) == m_model.size());
    return frames;
}

void StreamRun::run()
{
    clearBoth();
    if (m_bodySize == 0)
        return;
    int reads = 0;
    while (m_fed < m_total) {
        feedOne();
        if (!(m_options & kLazyDrain) || ++reads % 4 == 0 || m_fed == m_total)
            drainOnce();
    }
    while (drainOnce() > 0) {
    }
    // Whatever is left is less than one frame.
    const size_t left = m_model.size();
    if (left >= 2)
        FUZZ_CHECK(left < size_t((m_model.data()[0] << 8) | m_model.data()[1]) + 2);
}
