#include "cspeexcodec.h"

#include <speex/speex.h>

#include <algorithm>
#include <cstring>

CSpeexCodec::~CSpeexCodec()
{
    shutdown();
}

bool CSpeexCodec::initialise(int /*quality: the stream is always quality 6*/)
{
    if (m_decoder)
        shutdown();
    m_decoder = speex_decoder_init(&speex_nb_mode);
    if (m_decoder) {
        // No quality setting here: a narrowband decoder reads the mode from every frame, and libspeex
        // answers the request only with a warning on stderr for each codec made.
        int rate = 8000;
        int enhance = 1;
        speex_decoder_ctl(m_decoder, SPEEX_SET_SAMPLING_RATE, &rate);
        speex_decoder_ctl(m_decoder, SPEEX_SET_ENH, &enhance);
        speex_decoder_ctl(m_decoder, SPEEX_GET_FRAME_SIZE, &m_frameSize);
    }
    m_frameBytes = m_frameSize * 2;
    if (m_frameSize > 0)
        m_frameOutput = new int16_t[m_frameSize];
    resetState();
    return m_decoder && m_frameOutput;
}

void CSpeexCodec::shutdown()
{
    if (m_decoder)
        speex_decoder_destroy(m_decoder);
    delete[] m_frameOutput;
    m_decoder = nullptr;
    m_frameOutput = nullptr;
}

int CSpeexCodec::encode(const int16_t*, int, uint8_t*, int)
{
    return 0;
}

bool CSpeexCodec::resetState()
{
    m_pendingCount = 0;
    if (!m_decoder)
        return false;
    speex_decoder_ctl(m_decoder, SPEEX_RESET_STATE, nullptr);
    return true;
}

void CSpeexCodec::decodeFrame(const uint8_t* frame, int16_t* out, int outBytes, int& written)
{
    char work[kFrameBytes];
    SpeexBits bits;
    speex_bits_init_buffer(&bits, work, kFrameBytes);
    speex_bits_read_from(&bits, reinterpret_cast<const char*>(frame), kFrameBytes);
    speex_decode_int(m_decoder, &bits, m_frameOutput);
    speex_bits_destroy(&bits);
    // A frame that does not fit is decoded all the same, so the decoder state keeps following the stream.
    if (outBytes - written >= m_frameBytes) {
        std::memcpy(reinterpret_cast<char*>(out) + written, m_frameOutput, size_t(m_frameBytes));
        written += m_frameBytes;
    }
}

int CSpeexCodec::decode(const uint8_t* data, int bytes, int16_t* out, int outBytes)
{
    if (!m_decoder || !m_frameOutput || bytes <= 0)
        return 0;
    int written = 0;
    if (m_pendingCount > 0) {
        const int take = std::min(kFrameBytes - m_pendingCount, bytes);
        std::memcpy(m_pendingFrame + m_pendingCount, data, size_t(take));
        m_pendingCount += take;
        data += take;
        bytes -= take;
        if (m_pendingCount < kFrameBytes)
            return 0;
        decodeFrame(m_pendingFrame, out, outBytes, written);
        m_pendingCount = 0;
    }
    while (bytes >= kFrameBytes) {
        decodeFrame(data, out, outBytes, written);
        data += kFrameBytes;
        bytes -= kFrameBytes;
    }
    std::memcpy(m_pendingFrame, data, size_t(bytes));
    m_pendingCount = bytes;
    return written / 2;
}
