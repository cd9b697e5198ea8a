#pragma once

#include <QVector>

#include <cstdint>

struct WavSound;

// Brings 16-bit sound to the layout a stream plays: one channel at the stream's rate.
class PcmConverter
{
public:
    // Stereo is averaged into mono; mono is returned as it is.
    static QVector<int16_t> toMono(const WavSound& sound);
    // Windowed sinc, cut off below the lower of the two Nyquist rates, so a rate halved does not fold
    // high notes back down as noise.
    static QVector<int16_t> resample(const QVector<int16_t>& in, int fromRate, int toRate);
    static QVector<int16_t> toMono(const WavSound& sound, int sampleRate);
};
