/*
 * Synthesises a voice-like signal and encodes it with Speex, so tests have repeatable input
 * without a recording. The same arguments give the same samples, as nothing here is random.
 */
#include "speextestvoice.h"

#include <speex/speex.h>

#include <cmath>
#include <cstring>

namespace speextest {

QVector<int16_t> voicedSignal(int frames, int amplitude)
{
    QVector<int16_t> out(frames * kFrameSamples);
    double phase = 0.0;
    for (int i = 0; i < out.size(); ++i) {
        const double t = i / 11025.0;
        const double pitch = 140.0 + 30.0 * std::sin(2 * M_PI * 1.3 * t);
        // Pitch moves between 110 and 170 Hz; summing the phase step by step keeps the wave free
        // of jumps while it does.
        phase += 2 * M_PI * pitch / 11025.0;
        double v = 0.0;
        for (int h = 1; h <= 8; ++h)
            v += std::sin(h * phase) / h;
        // Swings between 0.2 and 1.0, so the signal gets quieter but is not switched off.
        const double envelope = 0.6 + 0.4 * std::sin(2 * M_PI * 3.0 * t);
        out[i] = int16_t(std::lround(amplitude * 0.5 * envelope * v));
    }
    return out;
}

QByteArray encodeFrames(const QVector<int16_t>& samples)
{
    void* enc = speex_encoder_init(&speex_nb_mode);
    int quality = 6;
    speex_encoder_ctl(enc, SPEEX_SET_QUALITY, &quality);
    SpeexBits bits;
    speex_bits_init(&bits);
    QByteArray out;
    int16_t frame[kFrameSamples];
    // One encoder runs through all frames, as its state carries over from frame to frame. An
    // incomplete last frame is dropped: 400 samples give 2 frames, 56 bytes.
    for (int f = 0; f + kFrameSamples <= samples.size(); f += kFrameSamples) {
        std::memcpy(frame, samples.constData() + f, sizeof frame);
        speex_bits_reset(&bits);
        speex_encode_int(enc, frame, &bits);
        char bytes[64] = {};
        const int n = speex_bits_write(&bits, bytes, sizeof bytes);
        Q_ASSERT(n == kFrameBytes);
        out.append(bytes, kFrameBytes);
    }
    speex_bits_destroy(&bits);
    speex_encoder_destroy(enc);
    return out;
}

} // namespace speextest
