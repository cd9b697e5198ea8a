#pragma once

#include <cstdint>

// The one clock for every interval (ping, game clock, animation, voice timing): seconds since the
// first call, never running backwards by small steps even when the counter does.
double getcurtime();

namespace vtrclock {

// The counter behind getcurtime(). The default reads std::chrono::steady_clock ticks; tests install
// their own to play back equal or backward readings.
struct CounterSource
{
    bool (*frequency)(int64_t* ticksPerSecond); // false: no high-resolution counter
    int64_t (*read)();
    int64_t (*wallClockMicros)(); // microseconds since 1970, the fallback
};

// The steady-clock source that getcurtime() starts with, so tests can put it back.
CounterSource defaultCounterSource();
void setCounterSource(const CounterSource& source);
// Forget all clock state so the next getcurtime() is a first call again.
void resetClock();

} // namespace vtrclock
