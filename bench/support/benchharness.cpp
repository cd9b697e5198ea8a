/*
 * Runs benchmark cases in one of two ways. With --case it steps a single case a fixed number of
 * times, with callgrind instrumentation switched on around the loop alone. Otherwise it registers
 * the cases with Google Benchmark, and RatioReporter passes the results on while noting the
 * fastest times for a table on stderr. Both ways get their step object from prepare, which keeps
 * warm-up out of the measurement. The case list and options are held by pointer and reference, so
 * they must stay in place until run returns.
 */
#include "benchharness.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace benchharness {

namespace {

class FunctionStep : public Step
{
public:
    explicit FunctionStep(std::function<void()> f) : m_f(std::move(f)) {}
    void step() override { m_f(); }

private:
    std::function<void()> m_f;
};

// make may build a new object or, for cases made with same, return the one already used, whose
// state then carries on. Google Benchmark can call a case several times while settling the
// iteration count, so warm-up may repeat.
std::shared_ptr<Step> prepare(const Case& c, const Options& options)
{
    std::shared_ptr<Step> s = c.make();
    for (int i = 0; i < options.warmup; ++i) // caches, lazily bound symbols, steady-size storage
        s->step();
    return s;
}

// Setup and printing stay outside the instrumented stretch. For mixed_stream with 200 iterations
// the line reports 74 messages per iteration and 14800 messages.
int runIterations(const Case& c, long iterations, const Options& options)
{
    std::shared_ptr<Step> s = prepare(c, options);
    Step* step = s.get();
    CALLGRIND_START_INSTRUMENTATION;
    for (long i = 0; i < iterations; ++i)
        step->step();
    CALLGRIND_STOP_INSTRUMENTATION;
    // scripts/bench-callgrind.sh divides the instruction total by the figures on this line.
    if (options.item)
        std::printf("%s: %ld iterations, %d %ss per iteration, %ld %ss\n", c.name.c_str(), iterations,
                    c.items, options.item, iterations * c.items, options.item);
    else
        std::printf("%s: %ld iterations\n", c.name.c_str(), iterations);
    return 0;
}

// Passes everything to the chosen display reporter and keeps the fastest time per step of each case, so
// that the ratios can be printed at the end, on stderr so that JSON on stdout stays valid.
class RatioReporter : public benchmark::BenchmarkReporter
{
public:
    RatioReporter(benchmark::BenchmarkReporter* display, const std::vector<Case>& cases,
                  const Options& options)
        : m_display(display), m_cases(cases), m_options(options)
    {
    }

    bool ReportContext(const Context& context) override { return m_display->ReportContext(context); }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // Skips aggregates such as the mean over repetitions, which are not measurements of
            // their own, and failed runs. Zero iterations would divide by zero below.
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0)
                continue;
            const double seconds = run.real_accumulated_time / double(run.iterations);
            // function_name carries no suffix for repetitions or threads, so it equals the Case
            // name that Finalize looks up.
            auto it = m_seconds.find(run.run_name.function_name);
            if (it == m_seconds.end() || seconds < it->second)
                m_seconds[run.run_name.function_name] = seconds;
        }
        m_display->ReportRuns(runs);
    }

    void Finalize() override
    {
        // The display reporter finishes its output before the table starts.
        m_display->Finalize();
        if (m_seconds.empty())
            return;
        int width = 16;
        for (const Case& c : m_cases)
            width = std::max(width, int(c.name.size()));
        // Without an item the second column is per step too, for steps too short for microseconds.
        const std::string perItem = std::string("ns per ") + (m_options.item ? m_options.item : "step");
        std::fprintf(stderr, "\n%-*s %12s %15s %11s\n", width, "case", "us per step", perItem.c_str(),
                     "x baseline");
        for (const Case& c : m_cases) {
            const double* seconds = find(c.name);
            // Not measured, for instance because --benchmark_filter left it out.
            if (!seconds)
                continue;
            std::fprintf(stderr, "%-*s %12.2f %15.1f", width, c.name.c_str(), *seconds * 1e6,
                         *seconds * 1e9 / c.items);
            // Per item: a case may hand over several of the items its baseline takes one at a time.
            const Case* base = caseNamed(c.baseline);
            // The column stays empty if the case has no baseline or the baseline did not run. With
            // 8 items in 4 us against 1 item in 0.25 us the ratio is 0.5 / 0.25 = 2.
            if (const double* baseSeconds = base ? find(base->name) : nullptr)
                std::fprintf(stderr, " %11.2f", (*seconds / c.items) / (*baseSeconds / base->items));
            std::fprintf(stderr, "\n");
        }
    }

private:
    const double* find(const std::string& name) const
    {
        auto it = m_seconds.find(name);
        return it == m_seconds.end() ? nullptr : &it->second;
    }

    // An empty name matches nothing, which is how a case without a baseline ends up without a
    // ratio.
    const Case* caseNamed(const std::string& name) const
    {
        for (const Case& c : m_cases) {
            if (!name.empty() && c.name == name)
                return &c;
        }
        return nullptr;
    }

    benchmark::BenchmarkReporter* m_display;
    const std::vector<Case>& m_cases;
    const Options& m_options;
    std::map<std::string, double> m_seconds;
};

// Accepts only the form option=value: "--cases=x" and a bare "--case" give null, while "--case="
// gives an empty string.
const char* optionValue(const char* arg, const char* option)
{
    const size_t n = std::strlen(option);
    return std::strncmp(arg, option, n) == 0 && arg[n] == '=' ? arg + n + 1 : nullptr;
}

void printUsage(const char* program)
{
    const char* slash = std::strrchr(program, '/');
    const char* name = slash ? slash + 1 : program;
    std::printf("%s --case=NAME --iterations=N   N steps of one case, instrumented for callgrind alone\n"
                "%s --list                       the case names, each with its baseline (or -)\n\n",
                name, name);
}

} // namespace

// The returned function shares ownership of the step, so the object lives as long as the case and
// keeps its state from one measurement to the next.
MakeStep same(std::shared_ptr<Step> step)
{
    return [step] { return step; };
}

MakeStep same(std::function<void()> step)
{
    // The unique_ptr converts to shared_ptr<Step>, so this calls the overload above and not
    // itself.
    return same(std::make_unique<FunctionStep>(std::move(step)));
}

int run(int argc, char** argv, const std::vector<Case>& cases, const Options& options)
{
    const char* caseName = nullptr;
    long iterations = options.iterations;
    bool formatGiven = false;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (const char* v = optionValue(argv[i], "--case")) {
            caseName = v;
        } else if (const char* v = optionValue(argv[i], "--iterations")) {
            // Used only together with --case. Text that is not a number yields 0, which is raised
            // to 1 below.
            iterations = std::strtol(v, nullptr, 10);
        } else if (std::strcmp(argv[i], "--list") == 0) {
            for (const Case& c : cases)
                std::printf("%s %s\n", c.name.c_str(), c.baseline.empty() ? "-" : c.baseline.c_str());
            return 0;
        } else {
            if (std::strcmp(argv[i], "--help") == 0)
                printUsage(argv[0]); // the benchmark library's flags follow
            formatGiven = formatGiven || std::strncmp(argv[i], "--benchmark_format", 18) == 0;
            rest.push_back(argv[i]);
        }
    }

    if (caseName) {
        for (const Case& c : cases) {
            if (c.name == caseName)
                return runIterations(c, iterations > 0 ? iterations : 1, options);
        }
        std::fprintf(stderr, "no case %s (see --list)\n", caseName);
        return 2;
    }

    for (const Case& c : cases) {
        const Case* raw = &c;
        const Options* opts = &options;
        // The timer starts with the loop over state, so prepare is not timed.
        benchmark::RegisterBenchmark(raw->name.c_str(), [raw, opts](benchmark::State& state) {
            std::shared_ptr<Step> s = prepare(*raw, *opts);
            Step* step = s.get();
            for (auto _ : state)
                step->step();
            state.SetItemsProcessed(state.iterations() * raw->items);
            // A case with bytes at 0 gets no throughput figure.
            if (raw->bytes > 0)
                state.SetBytesProcessed(state.iterations() * raw->bytes);
            if (opts->counters)
                opts->counters(state, *raw);
        })->Unit(options.unit);
    }
    // Has to come before the run, as the context is reported ahead of the results.
    if (options.context)
        options.context();
    // A writable array, since Initialize takes char** and a string literal is const. It goes in
    // right after the program name.
    static char jsonFormat[] = "--benchmark_format=json";
    if (options.json && !formatGiven)
        rest.insert(rest.begin() + 1, jsonFormat);
    // Counted before the null terminator is added, as argc is. Initialize removes the flags it
    // knows and lowers the count; what remains is unrecognized.
    int restCount = int(rest.size());
    rest.push_back(nullptr);
    benchmark::Initialize(&restCount, rest.data());
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data()))
        return 2;

    // Must follow Initialize, because the reporter is chosen by the parsed --benchmark_format.
    std::unique_ptr<benchmark::BenchmarkReporter> display(benchmark::CreateDefaultDisplayReporter());
    RatioReporter reporter(display.get(), cases, options);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace benchharness
