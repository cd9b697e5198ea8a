#pragma once

#include <cstdint>

// A voice codec as the decoder pool sees it. The consoles only ever decode.
class IVoiceCodec
{
public:
    virtual ~IVoiceCodec() = default;
    virtual bool initialise(int quality) = 0;
    virtual void shutdown() = 0;
    virtual int encode(const int16_t* samples, int count, uint8_t* out, int outBytes) = 0;
    // Decodes `bytes` encoded bytes into `out` (capacity `outBytes` bytes); returns the samples written.
    virtual int decode(const uint8_t* data, int bytes, int16_t* out, int outBytes) = 0;
    virtual bool resetState() = 0;
};
