#include "autogain.h"

#include <algorithm>

void AutoGain::initialise(int blockSizeValue, float maxGainValue, float averageToPeak, float scaleValue)
{
    blockSize = blockSizeValue > 1 ? blockSizeValue : 2; // the ramp divides by blockSize - 1
    maxGain = maxGainValue;
    avgToPeakRatio = averageToPeak;
    scale = scaleValue;
    currentGain = 1.0f;
    nextGain = 1.0f;
    blockOffset = 0;
    total = 0;
    peak = 0;
    fixedGain = 128;
    gainStep = 0;
}

void AutoGain::process(int16_t* samples, int count)
{
    while (count > 0) {
        const int chunk = std::min(count, int(blockSize));
        for (int i = 0; i < chunk; ++i) {
            const int32_t s = samples[i];
            // The sum runs over the whole stretch of talk; let it wrap like the 32-bit counter it is.
            total = int32_t(uint32_t(total) + uint32_t(s));
            if (s > peak)
                peak = s;
            else if (-s > peak)
                peak = -s;
            const int32_t g = fixedGain + i * gainStep;
            const int32_t v = (g * s) >> 7;
            samples[i] = int16_t(std::clamp(v, int32_t(-32768), int32_t(32767)));
        }
        samples += chunk;
        count -= chunk;

        currentGain = scale * nextGain;
        fixedGain = int32_t(double(currentGain) * 128.0);
        const int32_t avg = total / blockSize;
        const float level = float(peak - avg) * avgToPeakRatio + float(avg);
        // A level at or below zero (silence, or a large negative offset) gives the maximum; a negative
        // gain would turn the voice upside down and amplify it.
        float gain = maxGain;
        if (level > 0.0f) {
            const float target = float(32767.0 / double(level));
            if (maxGain > target)
                gain = target;
        }
        nextGain = scale * gain;
        gainStep = int32_t(double((nextGain - currentGain) / float(blockSize - 1)) * 128.0);
    }
}
