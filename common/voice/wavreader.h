#pragma once

#include <QCoreApplication>
#include <QString>
#include <QVector>

#include <cstdint>

class QByteArray;

// What a WAV file holds once read: 16-bit samples, interleaved by channel.
struct WavSound
{
    int sampleRate = 0;
    int channels = 0;
    QVector<int16_t> samples;
    int frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

// Reads RIFF WAVE files of 16-bit PCM, mono or stereo: the only kind the programs play. Anything else, or a
// file cut short, is refused with a text that says what is wrong; nothing in the bytes can make it read
// outside them.
class WavReader
{
    Q_DECLARE_TR_FUNCTIONS(WavReader)

public:
    // Larger files are refused unread: a notification sound is a few kilobytes.
    static constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

    // A data chunk as long as the bytes that follow it, or with a length its writer could not know (a
    // stream's 0xFFFFFFFF and the like), runs to the end of the bytes; one longer than that is cut short.
    static bool parse(const QByteArray& bytes, WavSound* sound, QString* error);
    static bool readFile(const QString& path, WavSound* sound, QString* error);

private:
    struct Format
    {
        quint16 tag = 0;
        quint16 channels = 0;
        quint32 sampleRate = 0;
        quint16 blockAlign = 0;
        quint16 bits = 0;
    };
    static bool readFormat(const uchar* body, quint32 size, Format* f, QString* error);
};
