// Voice decoding cost next to bare Speex over the same frames in the same run.
//
//   bench_voice [google benchmark flags]           timings, e.g. --benchmark_format=json
//   bench_voice --case=NAME --iterations=N          N runs of one case with instrumentation on only
//                                                   around them, for:
//   valgrind --tool=callgrind --instr-atstart=no bench_voice --case=voice_path --iterations=2000
//
// Cases: bare_decode, bare_decode_gain, decode_gain_volume, voice_path. Every case processes frames
// of 28 bytes; figures are per frame.

#include "autogain.h"
#include "cwavout.h"
#include "ivoicesettings.h"
#include "speextestvoice.h"
#include "svc_voicedata.h"
#include "voicedecoderpool.h"
#include "voicepath.h"

#include <benchmark/benchmark.h>
#include <speex/speex.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kFrames = 64; // a cycle of distinct frames, about 0.93 s of voice
constexpr int kFramesPerMessage = 8;
constexpr double kFrameSeconds = 160.0 / 11025.0;

const QByteArray& voice()
{
    static const QByteArray frames = speextest::voiceFrames(kFrames);
    return frames;
}

const uint8_t* frame(int i)
{
    return reinterpret_cast<const uint8_t*>(voice().constData()) + (i % kFrames) * speextest::kFrameBytes;
}

struct Volume : IVoiceSettings
{
    int voiceVolume() const override { return 80; }
    bool muteVoice() const override { return false; }
};

// One case: set up once, then each step processes `framesPerStep` frames.
struct Case
{
    virtual ~Case() = default;
    virtual int framesPerStep() const { return 1; }
    virtual void step() = 0;
};

// Speex alone, as the codec calls it, without the pending frame or the copy out.
struct BareDecode : Case
{
    explicit BareDecode(bool withGain) : m_withGain(withGain)
    {
        m_decoder = speex_decoder_init(&speex_nb_mode);
        int enhance = 1;
        int rate = 8000;
        speex_decoder_ctl(m_decoder, SPEEX_SET_SAMPLING_RATE, &rate);
        speex_decoder_ctl(m_decoder, SPEEX_SET_ENH, &enhance);
        m_gain.initialise(128, 10.0f, 0.5f, 1.0f);
    }
    ~BareDecode() override { speex_decoder_destroy(m_decoder); }
    void step() override
    {
        char work[28];
        SpeexBits bits;
        speex_bits_init_buffer(&bits, work, sizeof work);
        speex_bits_read_from(&bits, reinterpret_cast<const char*>(frame(m_next++)), 28);
        speex_decode_int(m_decoder, &bits, m_out);
        speex_bits_destroy(&bits);
        if (m_withGain)
            m_gain.process(m_out, 160);
        benchmark::DoNotOptimize(m_out[0]);
    }

    bool m_withGain;
    void* m_decoder;
    AutoGain m_gain;
    int16_t m_out[160];
    int m_next = 0;
};

// The pool's decode: codec, gain and the console's volume scaling.
struct DecodeGainVolume : Case
{
    DecodeGainVolume()
    {
        m_pool.initialise();
        m_pool.setSettings(&m_volume);
        m_pool.beginTalk(0);
        m_pool.select(0);
    }
    void step() override
    {
        benchmark::DoNotOptimize(m_pool.decodeCurrent(frame(m_next++), 28, m_out, sizeof m_out));
    }

    Volume m_volume;
    VoiceDecoderPool m_pool;
    int16_t m_out[160];
    int m_next = 0;
};

// One SVC_VoiceData of eight frames into its player's output queue, as the dispatcher hands it over.
// The queue is emptied by re-initialising the output before it would overflow, which also starts a new
// stretch of talk every few messages as a real talker does after each playback.
struct VoicePath : Case
{
    VoicePath()
    {
        m_pool.initialise();
        m_output = std::make_unique<CWavOut>(&m_pool);
        m_output->initialise(5);
        for (auto& o : m_outputs)
            o = nullptr;
        m_outputs[5] = m_output.get();
        m_msg.index = 5;
        m_msg.length = kFramesPerMessage * 28;
    }
    int framesPerStep() const override { return kFramesPerMessage; }
    void step() override
    {
        std::memcpy(m_msg.data, frame(m_next), m_msg.length);
        m_next = (m_next + kFramesPerMessage) % kFrames;
        if (m_output->queued() > CWavOut::kQueueBytes - kFramesPerMessage * 320)
            m_output->initialise(5);
        voice::deliverVoiceData(m_msg, m_outputs, m_pool);
    }

    VoiceDecoderPool m_pool;
    std::unique_ptr<CWavOut> m_output;
    CWavOut* m_outputs[voice::kSlots];
    SVC_VoiceData m_msg;
    int m_next = 0;
};

const std::map<std::string, std::function<std::unique_ptr<Case>()>>& cases()
{
    static const std::map<std::string, std::function<std::unique_ptr<Case>()>> all{
        {"bare_decode", [] { return std::make_unique<BareDecode>(false); }},
        {"bare_decode_gain", [] { return std::make_unique<BareDecode>(true); }},
        {"decode_gain_volume", [] { return std::make_unique<DecodeGainVolume>(); }},
        {"voice_path", [] { return std::make_unique<VoicePath>(); }},
    };
    return all;
}

void runCase(benchmark::State& state, const std::string& name)
{
    std::unique_ptr<Case> c = cases().at(name)();
    for (int i = 0; i < kFrames; ++i) // warm the decoder and caches
        c->step();
    for (auto _ : state)
        c->step();
    const double frames = double(state.iterations()) * c->framesPerStep();
    state.SetItemsProcessed(int64_t(frames));
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    // One talker needs a frame every 14.5 ms: talkers one core keeps up with in real time.
    state.counters["talkers_per_core"] =
        benchmark::Counter(frames * kFrameSeconds, benchmark::Counter::kIsRate);
}

size_t idleOutputBytes()
{
    VoiceDecoderPool pool;
    std::unique_ptr<CWavOut> outputs[voice::kSlots];
    const size_t before = mallinfo2().uordblks;
    for (int i = 0; i < voice::kSlots; ++i) {
        outputs[i] = std::make_unique<CWavOut>(&pool);
        outputs[i]->initialise(i);
    }
    return mallinfo2().uordblks - before;
}

int runForCallgrind(const std::string& name, long iterations)
{
    auto it = cases().find(name);
    if (it == cases().end()) {
        std::fprintf(stderr, "unknown case %s\n", name.c_str());
        return 2;
    }
    std::unique_ptr<Case> c = it->second();
    for (int i = 0; i < kFrames; ++i)
        c->step();
    CALLGRIND_START_INSTRUMENTATION;
    for (long i = 0; i < iterations; ++i)
        c->step();
    CALLGRIND_STOP_INSTRUMENTATION;
    std::printf("%s: %ld steps, %ld frames\n", name.c_str(), iterations, iterations * c->framesPerStep());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::string caseName;
    long iterations = 1000;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--case=", 7) == 0)
            caseName = argv[i] + 7;
        else if (std::strncmp(argv[i], "--iterations=", 13) == 0)
            iterations = std::atol(argv[i] + 13);
    }
    if (!caseName.empty())
        return runForCallgrind(caseName, iterations);

    for (const auto& entry : cases()) {
        const std::string name = entry.first;
        benchmark::RegisterBenchmark(name.c_str(), [name](benchmark::State& s) { runCase(s, name); });
    }
    benchmark::AddCustomContext("idle_outputs_128_bytes", std::to_string(idleOutputBytes()));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
