// The rewind ring over a 10-minute recording of 128 players moving at 20 Hz with every field changing
// (the simulator's highest rate), built once per program run.
//
//   bench_recording [google benchmark flags]       timings; the ratios follow on stderr
//   bench_recording --case=NAME --iterations=N      for callgrind:
//   valgrind --tool=callgrind --instr-atstart=no bench_recording --case=rewind_jump --iterations=50
//   bench_recording --memory                       the ring's bytes for the 10 minutes, and its record count
//
// Cases:
//   keyframe_restore   one keyframe put into a session (the fixed part of every jump)
//   rewind_jump        a jump to a moment spread over the 10 minutes: the keyframe before it and the
//                      payloads from there
//   rewind_jump_worst  a jump to the last moment before a keyframe: a whole stretch of payloads

#include "benchharness.h"
#include "sessionrecording.h"
#include "sessionreplay.h"
#include "syntheticgame.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr int kTicks = 20 * 600; // ten minutes

struct Recorded
{
    SessionReplay live;
    SessionRecording recording;

    Recorded()
    {
        recording.setSpanSeconds(SessionRecording::kDefaultSpanSeconds);
        SyntheticGame game(128, true);
        recording.begin(live.state(), 0.0);
        for (int n = 0; n < kTicks; ++n)
            game.tick(n, [this](double t, const uint8_t* p, int len) {
                live.apply(t, p, len);
                recording.record(t, p, len, live.state());
            });
    }
};

Recorded& recorded()
{
    static Recorded r;
    return r;
}

class JumpCase : public benchharness::Step
{
public:
    enum class Kind
    {
        RestoreOnly,
        Spread,
        Worst,
    };
    explicit JumpCase(Kind kind) : m_kind(kind) {}
    void step() override
    {
        const SessionRecording& rec = recorded().recording;
        // A walk over the span that lands at every offset inside a stretch in turn.
        m_k = (m_k + 7919) % 12000;
        const double t = rec.firstTime() + (rec.lastTime() - rec.firstTime()) * (m_k / 12000.0);
        const double keyframe =
            std::floor(t / SessionRecording::kKeyframeSeconds) * SessionRecording::kKeyframeSeconds;
        switch (m_kind) {
        case Kind::RestoreOnly:
            rec.seek(m_replay, keyframe);
            break;
        case Kind::Spread:
            rec.seek(m_replay, t);
            break;
        case Kind::Worst:
            rec.seek(m_replay, keyframe + SessionRecording::kKeyframeSeconds - 0.01);
            break;
        }
        benchmark::DoNotOptimize(m_replay.state().players[5].frames.size());
    }

private:
    Kind m_kind;
    SessionReplay m_replay;
    int m_k = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--memory") == 0) {
            const SessionRecording& rec = recorded().recording;
            std::printf("ten minutes of 128 moving players: %zu records, %.1f MB (%zu bytes) over %.0f s\n",
                        rec.recordCount(), double(rec.memoryBytes()) / (1024.0 * 1024.0), rec.memoryBytes(),
                        rec.lastTime() - rec.firstTime());
            return 0;
        }
    }
    recorded();
    const std::vector<benchharness::Case> cases{
        {"keyframe_restore", "", 1, 0,
         [] { return std::make_unique<JumpCase>(JumpCase::Kind::RestoreOnly); }},
        {"rewind_jump", "keyframe_restore", 1, 0,
         [] { return std::make_unique<JumpCase>(JumpCase::Kind::Spread); }},
        {"rewind_jump_worst", "keyframe_restore", 1, 0,
         [] { return std::make_unique<JumpCase>(JumpCase::Kind::Worst); }},
    };
    benchharness::Options options;
    options.iterations = 50;
    options.unit = benchmark::kMicrosecond;
    return benchharness::run(argc, argv, cases, options);
}
