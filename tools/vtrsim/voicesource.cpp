/*
 * Renders a set of voice clips once, in the constructor, and keeps them as Speex frames laid end
 * to end. Speech comes from one espeak-ng process per phrase, whose WAV output is parsed, turned
 * into mono at kSampleRate and encoded. When that yields no clip, or speech was not asked for,
 * eight synthetic phrases go through the same encoder.
 */
#include "voicesource.h"

#include "pcmconverter.h"
#include "wavreader.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <speex/speex.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct Phrase
{
    const char* text;
    const char* voice;
    int pitch;
    int speed;
};

const Phrase kPhrases[] = {
    {"Medic! I need a medic over here.", "en+m3", 45, 165},
    {"Push the left flank, they are rotating to the point.", "en-us+m1", 35, 170},
    {"Sentry behind the door, watch out.", "en+f2", 60, 160},
    {"Nice shot! Let's go, let's go.", "en-gb+m7", 50, 175},
    {"Cap the point, we have ten seconds left.", "en-us+f4", 65, 165},
    {"Who is on defence? Somebody guard the intel.", "en+m2", 40, 160},
    {"Good game everyone, see you on the next map.", "en-gb+f3", 55, 150},
    {"Uber is ready. Pop it on my call, three, two, one.", "en+m5", 30, 165},
};

constexpr int kSpeakTimeoutMs = 10000;

} // namespace

// The seed matters to the synthetic clips alone. One spoken phrase is enough to skip them, so a
// partly failed speech run leaves fewer than eight clips.
VoiceSource::VoiceSource(uint32_t seed, bool useSpeechSynthesis)
{
    if (useSpeechSynthesis) {
        m_clips = speakAll();
        m_speech = !m_clips.isEmpty();
    }
    if (m_clips.isEmpty()) {
        QRandomGenerator rng(seed);
        for (int i = 0; i < 8; ++i)
            m_clips << encode(
                syntheticPhrase(1.5 + rng.bounded(3.0), 95.0 + rng.bounded(120.0), rng.generate()));
    }
}

// A phrase that fails is left out and later clips move up, so a clip's index does not tell which
// phrase it holds. Empty when the program is not found.
QVector<QByteArray> VoiceSource::speakAll()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
    if (program.isEmpty())
        return {};
    // All phrases at once: start-up waits for the slowest one only.
    std::vector<std::unique_ptr<QProcess>> speakers;
    for (const Phrase& p : kPhrases) {
        speakers.push_back(std::make_unique<QProcess>());
        speakers.back()->start(program,
                               {QStringLiteral("--stdout"), QStringLiteral("-v"),
                                QString::fromLatin1(p.voice), QStringLiteral("-p"), QString::number(p.pitch),
                                QStringLiteral("-s"), QString::number(p.speed), QString::fromLatin1(p.text)});
    }
    QVector<QByteArray> clips;
    for (auto& espeak : speakers) {
        if (!espeak->waitForFinished(kSpeakTimeoutMs) || espeak->exitStatus() != QProcess::NormalExit ||
            espeak->exitCode() != 0) {
            espeak->kill();
            espeak->waitForFinished(1000);
            continue;
        }
        WavSound wav;
        QString error;
        if (WavReader::parse(espeak->readAllStandardOutput(), &wav, &error) &&
            wav.frames() >= wav.sampleRate / 2)
            clips << encode(PcmConverter::toMono(wav, kSampleRate));
    }
    return clips;
}

QVector<int16_t> VoiceSource::syntheticPhrase(double seconds, double pitch, uint32_t seed)
{
    static const double kVowels[][2] = {{730, 1090}, {530, 1840}, {270, 2290},
                                        {570, 840},  {300, 870},  {660, 1720}};
    QRandomGenerator rng(seed);
    QVector<int16_t> out;
    const int total = int(seconds * kSampleRate);
    // Kept across syllables, so the wave goes on from where the last one stopped.
    double phase = 0.0;
    while (out.size() < total) {
        const int syllable = int(kSampleRate * (0.12 + rng.bounded(0.16)));
        const double* vowel = kVowels[rng.bounded(6)];
        const double f0 = pitch * (0.9 + rng.bounded(0.25));
        double y1[2] = {}, y2[2] = {};
        for (int i = 0; i < syllable; ++i) {
            const double t = double(i) / syllable;
            // Pitch falls across the syllable; the buzz is a band-limited sawtooth.
            phase += 2 * M_PI * f0 * (1.1 - 0.2 * t) / kSampleRate;
            double buzz = 0.0;
            // Twelve harmonics stay below half the sample rate: the constructor's ranges allow a
            // pitch of at most about 215 * 1.15 * 1.1 = 272 Hz, and 12 * 272 = 3264 Hz is under
            // 5512.
            for (int h = 1; h <= 12; ++h)
                buzz += std::sin(h * phase) / h;
            double v = 0.0;
            for (int f = 0; f < 2; ++f) {
                // Each formant is a two-pole resonator with y1 and y2 as its last two outputs. r
                // is the pole radius: below 1 the ringing dies away, at 1 or more it would not. A
                // formant of 730 Hz gives a theta of about 0.416.
                const double r = 0.97;
                const double theta = 2 * M_PI * vowel[f] / kSampleRate;
                const double y = buzz + 2 * r * std::cos(theta) * y1[f] - r * r * y2[f];
                y2[f] = y1[f];
                y1[f] = y;
                v += y * (f == 0 ? 1.0 : 0.6);
            }
            // Zero at the start and near zero at the end, so the syllable meets the silent pause
            // without a click.
            const double envelope = std::sin(M_PI * t);
            out << int16_t(std::clamp(std::lround(v * envelope * 180.0), -32768L, 32767L));
        }
        // A short pause between syllables, a longer one now and then between words.
        const int pause = int(kSampleRate * (rng.bounded(4) == 0 ? 0.15 : 0.04));
        out.insert(out.size(), pause, 0);
    }
    out.resize(total);
    return out;
}

// One encoder serves the whole clip because Speex carries state from frame to frame. 400 samples
// give three frames, the last with 80 samples and 80 zeros, so 84 bytes; empty input gives an
// empty array.
QByteArray VoiceSource::encode(const QVector<int16_t>& pcm)
{
    void* encoder = speex_encoder_init(&speex_nb_mode);
    int quality = 6;
    speex_encoder_ctl(encoder, SPEEX_SET_QUALITY, &quality);
    SpeexBits bits;
    speex_bits_init(&bits);
    QByteArray out;
    int16_t frame[kFrameSamples];
    for (int f = 0; f < pcm.size(); f += kFrameSamples) {
        const int n = std::min(kFrameSamples, pcm.size() - f);
        std::memset(frame, 0, sizeof frame);
        std::memcpy(frame, pcm.constData() + f, size_t(n) * 2);
        // Without the reset the bits of earlier frames would stay in front and the size test below
        // would fail.
        speex_bits_reset(&bits);
        speex_encode_int(encoder, frame, &bits);
        char bytes[kFrameBytes * 2] = {};
        // Quality 6 packs into exactly 28 bytes; a frame of another size would break the stream's framing.
        if (speex_bits_nbytes(&bits) != kFrameBytes)
            continue;
        speex_bits_write(&bits, bytes, sizeof bytes);
        out.append(bytes, kFrameBytes);
    }
    speex_bits_destroy(&bits);
    speex_encoder_destroy(encoder);
    return out;
}
