#pragma once

#include "util.h"

#include <cmath>
#include <cstdint>

// A counter behind getcurtime() that its user moves, for tests and benchmarks: set() puts the clock at a
// number of seconds since install(), advance() moves it on. Every reading adds a nanosecond, as a running
// counter would, so the clock never sees two equal readings.
struct SteppedClock
{
    static inline int64_t ticks = 0;

    static void install()
    {
        ticks = 0;
        vtrclock::setCounterSource({frequency, read, wallClock});
        getcurtime(); // the first reading is the origin
    }
    static void restore() { vtrclock::setCounterSource(vtrclock::defaultCounterSource()); }
    static void set(double seconds) { ticks = int64_t(std::llround(seconds * 1e9)); }
    static void advance(double seconds) { ticks += int64_t(seconds * 1e9); }
    static double now() { return double(ticks) / 1e9; }

private:
    static bool frequency(int64_t* ticksPerSecond)
    {
        *ticksPerSecond = 1000000000;
        return true;
    }
    static int64_t read() { return ++ticks; }
    static int64_t wallClock() { return 0; }
};
