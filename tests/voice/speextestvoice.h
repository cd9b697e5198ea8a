#pragma once

#include <QByteArray>
#include <QVector>

#include <cstdint>

// Real Speex frames for voice tests: a voiced signal (a buzz at a moving pitch with a few harmonics),
// encoded narrowband at quality 6 into 28-byte frames.
namespace speextest {

constexpr int kFrameSamples = 160;
constexpr int kFrameBytes = 28;

QVector<int16_t> voicedSignal(int frames, int amplitude = 12000);
QByteArray encodeFrames(const QVector<int16_t>& samples);
inline QByteArray voiceFrames(int frames)
{
    return encodeFrames(voicedSignal(frames));
}

} // namespace speextest
