#pragma once

// The command line every benchmark program shares. A program builds its fixtures, lists its cases and
// hands them to benchharness::run() from main():
//
//   std::vector<benchharness::Case> cases;
//   cases.push_back({"decode_x", "", 1, 0, [] { return std::make_unique<DecodeX>(); }}); // a baseline
//   cases.push_back({"apply_x", "decode_x", 1, 0, [] { return std::make_unique<ApplyX>(); }});
//   benchharness::Options options;
//   options.item = "message"; // when a step handles more than one thing
//   return benchharness::run(argc, argv, cases, options);
//
// `PROGRAM [benchmark flags]` then times every case (JSON when options.json is set and no
// --benchmark_format is given) and prints a table of time per step, per item and the ratio to the
// baseline on stderr; `PROGRAM --case=NAME --iterations=N` runs N steps of one case with callgrind's
// instrumentation on only around them (for `valgrind --tool=callgrind --instr-atstart=no`) and prints
// `NAME: N iterations[, K items per iteration, N*K items]`; `PROGRAM --list` prints each case with its
// baseline (or -). scripts/bench-callgrind.sh runs every case of a program that way and prints
// instructions per iteration, per item and the ratios.

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace benchharness {

// One step of a case; the object keeps whatever state the case carries from step to step.
class Step
{
public:
    virtual ~Step() = default;
    virtual void step() = 0;
};

using MakeStep = std::function<std::shared_ptr<Step>()>;

struct Case
{
    std::string name;
    std::string baseline; // the case over the same input without the code under test; empty if none
    int items = 1;        // messages or frames one step handles; per-item figures divide by it
    long long bytes = 0;  // input bytes one step reads; 0 leaves the byte rate out
    MakeStep make;        // before each measurement, which warms and repeats the step it returns; a
                          // lambda returning std::make_unique<T>(...) builds a fresh object each time
};
// Build step objects with make_unique rather than make_shared: the counter that make_shared puts in front
// of the object shifts the alignment of its buffers, which alone can change a timing severalfold.

// One object, or one function, for all measurements: for cases over a fixture that is costly to build.
MakeStep same(std::shared_ptr<Step> step);
MakeStep same(std::function<void()> step);

struct Options
{
    const char* item = nullptr; // what Case::items counts ("message", "frame"); none: per-step only
    bool json = false;          // JSON on stdout unless a --benchmark_format is given
    long iterations = 100;      // --iterations when not given
    int warmup = 1;             // steps before each measurement, outside it
    benchmark::TimeUnit unit = benchmark::kNanosecond;
    std::function<void(benchmark::State&, const Case&)> counters; // extra counters after a measurement
    std::function<void()> context; // before timed runs only, e.g. benchmark::AddCustomContext
};

int run(int argc, char** argv, const std::vector<Case>& cases, const Options& options);

} // namespace benchharness
