/*
 * Mixes 16-bit sound down to one channel, then resamples it to the requested rate. No state passes
 * from one call to the next, so a sound has to be converted whole, not in pieces.
 */
#include "pcmconverter.h"

#include "wavreader.h"

#include <algorithm>
#include <cmath>

QVector<int16_t> PcmConverter::toMono(const WavSound& sound)
{
    if (sound.channels != 2)
        return sound.samples;
    QVector<int16_t> out(sound.frames());
    // The sum is taken as int: 32767 + 32767 would overflow 16 bits.
    for (int i = 0; i < out.size(); ++i)
        out[i] = int16_t((int(sound.samples[2 * i]) + sound.samples[2 * i + 1]) / 2);
    return out;
}

QVector<int16_t> PcmConverter::resample(const QVector<int16_t>& in, int fromRate, int toRate)
{
    if (fromRate == toRate || in.isEmpty() || fromRate <= 0 || toRate <= 0)
        return in;
    constexpr int kHalfTaps = 16;
    const double step = double(fromRate) / toRate;
    // A fraction of the input's Nyquist rate: 44100 to 22050 gives 0.45, about 9.9 kHz, under the
    // output's 11025 Hz.
    const double cutoff = 0.9 * std::min(1.0, double(toRate) / fromRate);
    const int n = int(in.size() / step);
    QVector<int16_t> out(n);
    for (int i = 0; i < n; ++i) {
        const double t = i * step;
        const int centre = int(t);
        double sum = 0.0;
        double weight = 0.0;
        for (int k = std::max(0, centre - kHalfTaps + 1); k <= centre + kHalfTaps && k < in.size(); ++k) {
            const double x = t - k;
            const double sinc = x == 0.0 ? 1.0 : std::sin(M_PI * cutoff * x) / (M_PI * cutoff * x);
            // Falls to zero 16 samples from the centre, so taps enter and leave smoothly.
            const double window = 0.5 + 0.5 * std::cos(M_PI * x / kHalfTaps);
            const double w = sinc * window;
            sum += w * in[k];
            weight += w;
        }
        // Dividing by the weights used keeps the level at both ends, where taps are missing.
        const double v = weight != 0.0 ? sum / weight : 0.0;
        out[i] = int16_t(std::clamp(std::lround(v), -32768L, 32767L));
    }
    return out;
}

QVector<int16_t> PcmConverter::toMono(const WavSound& sound, int sampleRate)
{
    return resample(toMono(sound), sound.sampleRate, sampleRate);
}
