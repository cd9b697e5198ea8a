#pragma once

#include "benchharness.h"

#include <vector>

// Every receive-path case. Each step is one socket read of a stream into the receive buffer, then every
// frame cut; every case that is not itself a baseline names the baseline that walks the same bytes, so
// that its ratio comes from one run.
std::vector<benchharness::Case> makeBenchCases();
