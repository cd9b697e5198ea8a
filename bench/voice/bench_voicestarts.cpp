// The voice tick of a monitor with 1000 servers (128 player outputs each), next to the scan it replaced.
//
//   bench_voicestarts [google benchmark flags]      timings; the ratios on stderr
//   bench_voicestarts --case=NAME --iterations=N    for callgrind (scripts/bench-callgrind.sh voicestarts)
//
// Cases, one 10 ms tick each, with nobody due to start yet (so every case only decides):
//   scan_1000_servers    voice::startDueOutputs over all 128 000 outputs, as the tick used to
//   queue_10_talking     VoiceStartQueue::startDue with 10 servers' talkers waiting among the same outputs
//   queue_100_talking    the same with 100: its cost against queue_10_talking is the proportion
// Idle outputs cost the queue nothing, so queue_10_talking should be a small fraction of the scan and
// queue_100_talking about ten times queue_10_talking.

#include "benchharness.h"
#include "cwavout.h"
#include "voicepath.h"
#include "voicestartqueue.h"

#include <QCoreApplication>

#include <memory>
#include <vector>

namespace {

constexpr int kServers = 1000;

struct Fixture
{
    std::vector<std::unique_ptr<CWavOut>> outputs; // kServers × voice::kSlots, server by server
    VoiceStartQueue ten;
    VoiceStartQueue hundred;

    Fixture()
    {
        outputs.reserve(size_t(kServers) * voice::kSlots);
        for (int i = 0; i < kServers * voice::kSlots; ++i) {
            outputs.push_back(std::make_unique<CWavOut>(nullptr));
            outputs.back()->initialise(i % voice::kSlots);
        }
        // One talker on each of the first 10 (100) servers, with a little voice queued.
        const short samples[320] = {};
        for (int s = 0; s < 100; ++s) {
            CWavOut* talker = outputs[size_t(s) * voice::kSlots + 3].get();
            talker->setStartQueue(s < 10 ? &ten : &hundred);
            talker->append(samples, sizeof samples);
        }
        // The hundred's first ten are the ten's talkers too.
        for (int s = 0; s < 10; ++s) {
            CWavOut* talker = outputs[size_t(s) * voice::kSlots + 5].get();
            talker->setStartQueue(&hundred);
            talker->append(samples, sizeof samples);
        }
    }
};

} // namespace

int main(int argc, char* argv[])
{
    int qtArgc = 1;
    QCoreApplication app(qtArgc, argv);
    Fixture f;
    // A time before every deadline: nothing starts, each case only looks.
    constexpr double kBeforeDeadlines = 0.0;
    using benchharness::same;
    std::vector<benchharness::Case> cases;
    cases.push_back({"scan_1000_servers", "", 1, 0, same([&f] {
                         int started = 0;
                         for (int s = 0; s < kServers; ++s)
                             started += voice::startDueOutputs(&f.outputs[size_t(s) * voice::kSlots],
                                                               kBeforeDeadlines);
                         benchmark::DoNotOptimize(started);
                     })});
    cases.push_back({"queue_10_talking", "scan_1000_servers", 1, 0,
                     same([&f] { benchmark::DoNotOptimize(f.ten.startDue(kBeforeDeadlines)); })});
    cases.push_back({"queue_100_talking", "queue_10_talking", 1, 0,
                     same([&f] { benchmark::DoNotOptimize(f.hundred.startDue(kBeforeDeadlines)); })});
    benchharness::Options options;
    options.item = "tick";
    options.json = true;
    return benchharness::run(argc, argv, cases, options);
}
