// Receive-path cost per message next to a bare baseline over the same bytes, in the same run.
//
//   bench_protocol [google benchmark flags]      timings as JSON on stdout (--benchmark_format=console for
//                                                a table), ratios to the baselines on stderr
//   bench_protocol --case=NAME --iterations=N    N runs of one case with instrumentation on only around
//                                                them, for scripts/bench-callgrind.sh:
//   valgrind --tool=callgrind --instr-atstart=no bench_protocol --case=player_update --iterations=200
//   bench_protocol --list                        the case names, each with its baseline (or -)
//
// Each run of a case is one socket read of its stream into the receive buffer, then every frame cut (and,
// except in drain_full_buffer, dispatched and decoded). Figures per message divide by the frames per run.

#include "benchcases.h"

#include <benchmark/benchmark.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Passes everything to the chosen display reporter and keeps the fastest time per run of each case, so
// that the ratios can be printed at the end.
class RatioReporter : public benchmark::BenchmarkReporter
{
public:
    RatioReporter(benchmark::BenchmarkReporter* display, const std::vector<std::unique_ptr<BenchCase>>& cases)
        : m_display(display), m_cases(cases)
    {
    }

    bool ReportContext(const Context& context) override { return m_display->ReportContext(context); }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0)
                continue;
            const double seconds = run.real_accumulated_time / double(run.iterations);
            auto it = m_seconds.find(run.run_name.function_name);
            if (it == m_seconds.end() || seconds < it->second)
                m_seconds[run.run_name.function_name] = seconds;
        }
        m_display->ReportRuns(runs);
    }

    void Finalize() override
    {
        m_display->Finalize();
        std::fprintf(stderr, "\n%-28s %12s %12s %10s\n", "case", "us per run", "ns per msg", "x baseline");
        for (const auto& c : m_cases) {
            auto it = m_seconds.find(c->name);
            if (it == m_seconds.end())
                continue;
            std::fprintf(stderr, "%-28s %12.2f %12.1f", c->name.c_str(), it->second * 1e6,
                         it->second * 1e9 / c->messages);
            auto base = m_seconds.find(c->baseline);
            if (base != m_seconds.end())
                std::fprintf(stderr, " %10.2f", it->second / base->second);
            std::fprintf(stderr, "\n");
        }
    }

private:
    benchmark::BenchmarkReporter* m_display;
    const std::vector<std::unique_ptr<BenchCase>>& m_cases;
    std::map<std::string, double> m_seconds;
};

int runIterations(BenchCase& c, long iterations)
{
    c.run(); // warm the caches and the lazily bound symbols outside the measurement
    CALLGRIND_START_INSTRUMENTATION;
    for (long i = 0; i < iterations; ++i)
        c.run();
    CALLGRIND_STOP_INSTRUMENTATION;
    // The callgrind script divides the instruction total by the figures on this line.
    std::printf("%s: %ld iterations, %d messages per iteration, %ld messages\n", c.name.c_str(), iterations,
                c.messages, iterations * c.messages);
    return 0;
}

const char* optionValue(const char* arg, const char* option)
{
    const size_t n = std::strlen(option);
    return std::strncmp(arg, option, n) == 0 && arg[n] == '=' ? arg + n + 1 : nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::unique_ptr<BenchCase>> cases = makeBenchCases();

    const char* caseName = nullptr;
    long iterations = 100;
    bool formatGiven = false;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (const char* v = optionValue(argv[i], "--case")) {
            caseName = v;
        } else if (const char* v = optionValue(argv[i], "--iterations")) {
            iterations = std::strtol(v, nullptr, 10);
        } else if (std::strcmp(argv[i], "--list") == 0) {
            for (const auto& c : cases)
                std::printf("%s %s\n", c->name.c_str(), c->baseline.empty() ? "-" : c->baseline.c_str());
            return 0;
        } else {
            formatGiven = formatGiven || std::strncmp(argv[i], "--benchmark_format", 18) == 0;
            rest.push_back(argv[i]);
        }
    }

    if (caseName) {
        for (const auto& c : cases) {
            if (c->name == caseName)
                return runIterations(*c, iterations > 0 ? iterations : 1);
        }
        std::fprintf(stderr, "no case %s (see --list)\n", caseName);
        return 2;
    }

    static char jsonFormat[] = "--benchmark_format=json";
    if (!formatGiven)
        rest.insert(rest.begin() + 1, jsonFormat);
    int restCount = int(rest.size());
    rest.push_back(nullptr);
    benchmark::Initialize(&restCount, rest.data());
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data()))
        return 2;

    for (const auto& c : cases) {
        BenchCase* raw = c.get();
        benchmark::RegisterBenchmark(raw->name.c_str(), [raw](benchmark::State& state) {
            for (auto _ : state)
                raw->run();
            state.SetItemsProcessed(state.iterations() * raw->messages);
            state.SetBytesProcessed(state.iterations() * raw->bytes);
            state.counters["messages"] = raw->messages;
            state.counters["per_message"] =
                benchmark::Counter(double(raw->messages), benchmark::Counter::kIsIterationInvariantRate |
                                                              benchmark::Counter::kInvert);
        })->Unit(benchmark::kMicrosecond);
    }
    std::unique_ptr<benchmark::BenchmarkReporter> display(benchmark::CreateDefaultDisplayReporter());
    RatioReporter reporter(display.get(), cases);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
