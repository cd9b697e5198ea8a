#pragma once

#include <algorithm>

// How much of the monitor's work waits to be done in batches, after the number of servers it watches. A few
// servers are read as their data comes and the event loop turns freely. Watching hundreds, reading each
// stream message by message and polling every socket at each turn cost more than the messages themselves;
// batching them keeps the cost with what happens. In return a chat line may show up to two batch periods late.
struct FleetPace
{
    int batchPeriodMs = 0; // a busy stream is read about once per one to two of these; 0: as the data comes
    int wakePeriodMs = 0;  // a busy event loop turns at most once per this; 0: as often as it can

    static constexpr int kFromServers = 100;
    static constexpr int kLongestBatchMs = 250;
    static constexpr int kLongestWakeMs = 40;

    static FleetPace forServers(int servers)
    {
        if (servers < kFromServers)
            return {};
        // A quarter of a millisecond per server and 20 µs per server (each turn polls every socket for about
        // a microsecond), up to the limits a user does not notice in a monitor.
        return {std::min(servers / 4, kLongestBatchMs), std::min(servers / 50, kLongestWakeMs)};
    }
};
