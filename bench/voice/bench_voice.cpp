// Voice decoding cost next to bare Speex over the same frames in the same run.
//
//   bench_voice [google benchmark flags]           timings, e.g. --benchmark_format=json; the ratios
//                                                   follow on stderr
//   bench_voice --case=NAME --iterations=N          N steps of one case with instrumentation on only
//                                                   around them, for:
//   valgrind --tool=callgrind --instr-atstart=no bench_voice --case=voice_path --iterations=2000
//                                                   (scripts/bench-callgrind.sh voice runs every case)
//   bench_voice --list                              the case names, each with its baseline (or -)
//
// Cases: bare_decode, bare_decode_gain, decode_gain_volume, voice_path, and mix_1, mix_8, mix_128 (K
// voices summed into one stream, 20 ms periods, their buffers handed back and written again as the
// outputs do). Every case processes frames of 28 bytes or the sound of as many; figures are per frame.

#include "autogain.h"
#include "benchharness.h"
#include "cwavout.h"
#include "isounddevice.h"
#include "ivoicesettings.h"
#include "mixeroutput.h"
#include "mixersource.h"
#include "speextestvoice.h"
#include "svc_voicedata.h"
#include "voicedecoderpool.h"
#include "voicemixer.h"
#include "voicepath.h"

#include <speex/speex.h>

#include <QCoreApplication>

#include <cstring>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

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

// Speex alone, as the codec calls it, without the pending frame or the copy out.
struct BareDecode : benchharness::Step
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
struct DecodeGainVolume : benchharness::Step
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
struct VoicePath : benchharness::Step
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

// K voices mixed period by period. Each voice plays real decoded sound from three 0.1 s buffers; a buffer
// the mixer hands back is written again at once, as an output refills it.
struct MixVoices : benchharness::Step
{
    static constexpr int kPeriodsPerStep = 8; // 160 ms: 11 frames of sound per voice
    static constexpr int kBufferBytes = 2204;

    struct Voice : ISoundDeviceClient
    {
        std::unique_ptr<ISoundDevice> device;
        int done[ISoundDevice::kMaxBuffers];
        int doneCount = 0;
        void soundBufferDone(int buffer) override { done[doneCount++] = buffer; }
    };

    explicit MixVoices(int voices) : m_voices(size_t(voices))
    {
        VoiceDecoderPool pool;
        pool.initialise();
        pool.beginTalk(0);
        pool.select(0);
        for (int f = 0; f < kFrames; ++f)
            pool.decodeCurrent(frame(f), 28, m_sound + f * 160, 320);
        auto gains = std::make_shared<VoiceMixer::Gains>();
        QString error;
        for (size_t i = 0; i < m_voices.size(); ++i) {
            Voice& v = m_voices[i];
            v.device = m_mixer.createVoice(gains, int(i % VoiceMixer::kSlots));
            v.device->open(SoundFormat(), &v, &error);
            for (int b = 0; b < ISoundDevice::kMaxBuffers; ++b) {
                // Each voice starts somewhere else in the sound.
                const char* data =
                    reinterpret_cast<const char*>(m_sound) + ((i * 7 + size_t(b)) % 8) * kBufferBytes;
                v.device->prepare(b, data, kBufferBytes, &error);
                v.device->write(b, kBufferBytes, &error);
            }
        }
    }
    void step() override
    {
        QString error;
        for (int p = 0; p < kPeriodsPerStep; ++p) {
            m_mixer.mix(m_out, VoiceMixer::kPeriodSamples);
            for (Voice& v : m_voices) {
                for (int k = 0; k < v.doneCount; ++k)
                    v.device->write(v.done[k], kBufferBytes, &error);
                v.doneCount = 0;
            }
        }
        benchmark::DoNotOptimize(m_out[0]);
    }
    static int framesPerStep(int voices)
    {
        return voices * kPeriodsPerStep * VoiceMixer::kPeriodSamples / 160;
    }

    VoiceMixer m_mixer;
    std::vector<Voice> m_voices;
    int16_t m_sound[kFrames * 160];
    int16_t m_out[VoiceMixer::kPeriodSamples];
};

// The mixer as a program holds it with nobody talking: the mixer, its sound output (no thread, no
// stream yet) and one owner's source.
size_t idleMixerBytes()
{
    const size_t before = mallinfo2().uordblks;
    auto mixer = std::make_unique<VoiceMixer>();
    auto output = std::make_unique<MixerOutput>(*mixer, SoundStreamMaker());
    auto source = std::make_unique<MixerSource>(mixer.get());
    const size_t held = mallinfo2().uordblks - before;
    return held;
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::vector<benchharness::Case> cases{
        {"bare_decode", "", 1, 0, [] { return std::make_unique<BareDecode>(false); }},
        {"bare_decode_gain", "", 1, 0, [] { return std::make_unique<BareDecode>(true); }},
        {"decode_gain_volume", "bare_decode", 1, 0, [] { return std::make_unique<DecodeGainVolume>(); }},
        {"voice_path", "bare_decode_gain", kFramesPerMessage, 0,
         [] { return std::make_unique<VoicePath>(); }},
        // Mixing next to decoding the same sound: the ratio is what mixing adds to decoding.
        {"mix_1", "bare_decode", MixVoices::framesPerStep(1), 0,
         [] { return std::make_unique<MixVoices>(1); }},
        {"mix_8", "bare_decode", MixVoices::framesPerStep(8), 0,
         [] { return std::make_unique<MixVoices>(8); }},
        {"mix_128", "bare_decode", MixVoices::framesPerStep(128), 0,
         [] { return std::make_unique<MixVoices>(128); }},
    };
    benchharness::Options options;
    options.item = "frame";
    options.iterations = 1000;
    options.warmup = kFrames; // the decoder and caches
    options.counters = [](benchmark::State& state, const benchharness::Case& c) {
        const double frames = double(state.iterations()) * c.items;
        state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
        // One talker needs a frame every 14.5 ms: talkers one core keeps up with in real time.
        state.counters["talkers_per_core"] =
            benchmark::Counter(frames * kFrameSeconds, benchmark::Counter::kIsRate);
    };
    options.context = [] {
        benchmark::AddCustomContext("idle_outputs_128_bytes", std::to_string(idleOutputBytes()));
        benchmark::AddCustomContext("idle_mixer_bytes", std::to_string(idleMixerBytes()));
    };
    return benchharness::run(argc, argv, cases, options);
}
