#pragma once

#include "steppedclock.h"

#include <cmath>
#include <cstdint>

struct FakeClock : SteppedClock
{
    // Readings taken since the last set() are worth at most this much.
    static constexpr double kSlack = 1e-6;
};

int runSessionUpdateTests(int argc, char** argv);
