#pragma once

#include "benchharness.h"

#include <memory>
#include <vector>

struct MapBench;

// Owns the map cases' windows; it must go before the application does.
class MapBenchHolder
{
public:
    MapBenchHolder();
    ~MapBenchHolder();

private:
    friend void addMapCases(std::vector<benchharness::Case>& cases, MapBenchHolder& holder);
    std::unique_ptr<MapBench> m_bench;
};

// The map window's tick with 128 moving players, painted into an image, beside the bare paint of the same
// overview picture: once with the whole map in view, once in the window's default size.
//   map_bare_whole, map_tick_whole     1024x1024, every player running somewhere on the map
//   map_bare_window, map_tick_window   the part a 673x520 window shows, 128 players walking
// Needs the sample map's files in the working directory (main() changes to the source tree's data).
void addMapCases(std::vector<benchharness::Case>& cases, MapBenchHolder& holder);
