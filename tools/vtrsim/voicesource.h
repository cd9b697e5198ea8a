#pragma once

#include <QByteArray>
#include <QVector>

#include <cstdint>

// The simulated players' voices: a few spoken phrases, rendered once at start and Speex-encoded as the
// game sends voice (narrowband, quality 6, 28 bytes per frame of 160 samples at 11025 Hz). Speech comes
// from espeak-ng when it is installed, otherwise from a synthetic voiced signal.
class VoiceSource
{
public:
    static constexpr int kSampleRate = 11025;
    static constexpr int kFrameSamples = 160;
    static constexpr int kFrameBytes = 28;

    explicit VoiceSource(uint32_t seed, bool useSpeechSynthesis = true);

    int clipCount() const { return m_clips.size(); }
    // Encoded frames of one phrase, kFrameBytes each.
    const QByteArray& clip(int i) const { return m_clips[i]; }
    int clipFrames(int i) const { return m_clips[i].size() / kFrameBytes; }
    bool isSpeech() const { return m_speech; }

    // Syllables of a buzzing voice through two vowel formants, with pauses, at kSampleRate.
    static QVector<int16_t> syntheticPhrase(double seconds, double pitch, uint32_t seed);
    // Whole frames only; a last partial frame is padded with silence.
    static QByteArray encode(const QVector<int16_t>& pcm);

private:
    static QVector<QByteArray> speakAll();

    QVector<QByteArray> m_clips;
    bool m_speech = false;
};
