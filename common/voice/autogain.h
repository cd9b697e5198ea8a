#pragma once

#include <cstdint>

// Levels one player's voice: the gain follows the loudest sample since the stretch of talk began and
// ramps linearly across each chunk in 1/128 fixed point.
struct AutoGain
{
    void initialise(int blockSizeValue, float maxGainValue, float averageToPeak, float scaleValue);
    void process(int16_t* samples, int count);

    int32_t blockSize = 128;
    float maxGain = 10.0f;
    float avgToPeakRatio = 0.5f;
    int32_t blockOffset = 0;
    int32_t total = 0;
    int32_t peak = 0;
    float scale = 1.0f;
    float currentGain = 1.0f;
    float nextGain = 1.0f;
    int32_t fixedGain = 128;
    int32_t gainStep = 0;
};
