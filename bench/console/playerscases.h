#pragma once

#include "benchharness.h"

#include <vector>

// The players table with 128 players, offscreen: the bare repaint of the table, one player update applied
// and repainted, and one player joining or leaving and repainted.
void appendPlayersCases(std::vector<benchharness::Case>& cases);
