// Receive-path cost per message next to a bare baseline over the same bytes, in the same run.
//
//   bench_protocol [google benchmark flags]      timings as JSON on stdout (--benchmark_format=console for
//                                                a table), ratios to the baselines on stderr
//   bench_protocol --case=NAME --iterations=N    N steps of one case with instrumentation on only around
//                                                them, for scripts/bench-callgrind.sh protocol:
//   valgrind --tool=callgrind --instr-atstart=no bench_protocol --case=player_update --iterations=200
//   bench_protocol --list                        the case names, each with its baseline (or -)
//
// Each step of a case is one socket read of its stream into the receive buffer, then every frame cut (and,
// except in drain_full_buffer, dispatched and decoded). Figures per message divide by the frames per step.

#include "benchcases.h"

int main(int argc, char** argv)
{
    const std::vector<benchharness::Case> cases = makeBenchCases();
    benchharness::Options options;
    options.item = "message";
    options.json = true;
    options.unit = benchmark::kMicrosecond;
    options.counters = [](benchmark::State& state, const benchharness::Case& c) {
        state.counters["messages"] = c.items;
        state.counters["per_message"] = benchmark::Counter(
            double(c.items), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    };
    return benchharness::run(argc, argv, cases, options);
}
