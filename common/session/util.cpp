/*
 * Adds up the differences between counter readings as seconds in one shared state. The first call
 * asks the source for its frequency and takes the starting count; if there is no usable frequency,
 * calls return wall-clock time instead. Installing a source clears the state, so the two never
 * mix.
 */
#include "util.h"

#include <QtGlobal>

#include <chrono>

namespace {

bool steadyFrequency(int64_t* ticksPerSecond)
{
    using period = std::chrono::steady_clock::period;
    *ticksPerSecond = period::den / period::num;
    return true;
}

int64_t steadyRead()
{
    return std::chrono::steady_clock::now().time_since_epoch().count();
}

int64_t systemMicros()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

struct ClockState
{
    vtrclock::CounterSource source{steadyFrequency, steadyRead, systemMicros};
    bool initialised = false;
    bool highResolution = false;
    int64_t frequency = 0;
    int64_t lastCount = 0;
    double total = 0.0;
};

// Built on first use, so getcurtime() also works while other globals are still being initialised.
ClockState& state()
{
    static ClockState s;
    return s;
}

// A counter that lags by less than this is taken to have jittered, not wrapped or jumped.
constexpr int64_t kBackwardsTolerance = int64_t(1) << 28;

} // namespace

double getcurtime()
{
    ClockState& s = state();
    if (!s.initialised) {
        s.highResolution = s.source.frequency(&s.frequency) && s.frequency > 0;
        if (s.highResolution)
            s.lastCount = s.source.read();
        s.initialised = true;
    }
    if (!s.highResolution) {
        const int64_t micros = s.source.wallClockMicros();
        return double(micros / 1000000) + double(micros % 1000000) / 1000000.0;
    }
    const int64_t now = s.source.read();
    // At 1 GHz the tolerance is about 0.27 s: a step back of 1000 ticks leaves the total alone,
    // while one of 300000000 is added as -0.3 s.
    if (now > s.lastCount || s.lastCount - now >= kBackwardsTolerance) {
        s.total += double(now - s.lastCount) / double(s.frequency);
        s.lastCount = now;
        return s.total;
    }
    // Following the counter down lets time move on with the next higher reading.
    s.lastCount = now;
    qWarning("Time went backwards.");
    return s.total;
}

namespace vtrclock {

CounterSource defaultCounterSource()
{
    return CounterSource{steadyFrequency, steadyRead, systemMicros};
}

void setCounterSource(const CounterSource& source)
{
    state().source = source;
    resetClock();
}

void resetClock()
{
    ClockState& s = state();
    s.initialised = false;
    s.highResolution = false;
    s.frequency = 0;
    s.lastCount = 0;
    s.total = 0.0;
}

} // namespace vtrclock
