/*
 * Cuts a byte stream into fixed frames and decodes them with libspeex, carrying an unfinished
 * frame over to the next decode(); initialise() has to succeed first, or decode() returns 0.
 */
#pragma once

#include "ivoicecodec.h"

// Speex narrowband decoder for 28-byte frames. A frame split across two messages is kept until the rest
// arrives.
class CSpeexCodec : public IVoiceCodec
{
public:
    static constexpr int kFrameBytes = 28; // encoded

    CSpeexCodec() = default;
    ~CSpeexCodec() override;
    // The decoder and the output array are raw owned pointers, so a copy would free them twice.
    CSpeexCodec(const CSpeexCodec&) = delete;
    CSpeexCodec& operator=(const CSpeexCodec&) = delete;

    bool initialise(int quality) override;
    void shutdown() override;
    int encode(const int16_t* samples, int count, uint8_t* out, int outBytes) override;
    int decode(const uint8_t* data, int bytes, int16_t* out, int outBytes) override;
    bool resetState() override;

    int pendingCount() const { return m_pendingCount; }
    int frameSize() const { return m_frameSize; }

private:
    void decodeFrame(const uint8_t* frame, int16_t* out, int outBytes, int& written);

    void* m_decoder = nullptr;
    uint8_t m_pendingFrame[kFrameBytes] = {};
    // Below kFrameBytes between calls: 40 bytes decode one frame and leave 12.
    int32_t m_pendingCount = 0;
    int32_t m_frameSize = 0;
    int32_t m_frameBytes = 0;
    int16_t* m_frameOutput = nullptr;
};
