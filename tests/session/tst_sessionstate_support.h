#pragma once

#include "util.h"

#include <cmath>
#include <cstdint>

// getcurtime() driven by the test: set() moves the clock to a number of seconds since install(). Every
// reading adds a nanosecond, as a real counter would, so the clock never sees an equal reading.
struct FakeClock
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
    // Readings taken since the last set() are worth at most this much.
    static constexpr double kSlack = 1e-6;

private:
    static bool frequency(int64_t* ticksPerSecond)
    {
        *ticksPerSecond = 1000000000;
        return true;
    }
    static int64_t read() { return ++ticks; }
    static int64_t wallClock() { return 0; }
};

int runSessionUpdateTests(int argc, char** argv);
