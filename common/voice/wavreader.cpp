/*
 * Turns the bytes of a WAV file into samples in host byte order. The file reader bounds the size
 * and hands the bytes to the parser, which walks the chunks in file order, has the format chunk
 * checked, and copies the samples of the first data chunk. The result is emptied at the start and
 * filled only after the last check, so a failed call leaves it empty and the reason in the error
 * text.
 */
#include "wavreader.h"

#include <QByteArray>
#include <QFile>
#include <QtEndian>

namespace {

constexpr quint16 kFormatPcm = 1;
constexpr quint16 kFormatExtensible = 0xFFFE;
// Lengths from here up are what writers of a stream put in before they know the real one.
constexpr quint32 kUnknownLength = 0x7FFFF000;

} // namespace

bool WavReader::readFormat(const uchar* body, quint32 size, Format* f, QString* error)
{
    // The fields below take up bytes 0 to 15; the sub-format at 24 and 25 needs the longer length
    // tested for it.
    if (size < 16) {
        *error = tr("its format chunk is too short");
        return false;
    }
    f->tag = qFromLittleEndian<quint16>(body);
    f->channels = qFromLittleEndian<quint16>(body + 2);
    f->sampleRate = qFromLittleEndian<quint32>(body + 4);
    f->blockAlign = qFromLittleEndian<quint16>(body + 12);
    f->bits = qFromLittleEndian<quint16>(body + 14);
    // The extensible header names its real format in the first two bytes of its sub-format.
    if (f->tag == kFormatExtensible && size >= 26)
        f->tag = qFromLittleEndian<quint16>(body + 24);
    if (f->tag != kFormatPcm) {
        *error = tr("it is not PCM sound (format %1)").arg(f->tag);
        return false;
    }
    if (f->bits != 16) {
        *error = tr("it has %1-bit samples, not 16-bit").arg(f->bits);
        return false;
    }
    if (f->channels != 1 && f->channels != 2) {
        *error = tr("it has %1 channels, not one or two").arg(f->channels);
        return false;
    }
    if (f->sampleRate < 1000 || f->sampleRate > 384000) {
        *error = tr("its sample rate %1 Hz is out of range").arg(f->sampleRate);
        return false;
    }
    // The parser divides by this value, so it must not be zero, and the match keeps frames times
    // channels 16-bit samples within the chunk.
    if (f->blockAlign != f->channels * 2) {
        *error = tr("its block size %1 does not fit its channels").arg(f->blockAlign);
        return false;
    }
    return true;
}

bool WavReader::parse(const QByteArray& bytes, WavSound* sound, QString* error)
{
    *sound = WavSound();
    const qint64 total = bytes.size();
    const auto* d = reinterpret_cast<const uchar*>(bytes.constData());
    if (total < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") {
        *error = tr("it is not a WAV file");
        return false;
    }
    Format format;
    bool haveFormat = false;
    qint64 pos = 12;
    // Each chunk starts with a four-byte name and a four-byte length; a tail shorter than that
    // ends the walk.
    while (pos + 8 <= total) {
        const QByteArray id = bytes.mid(int(pos), 4);
        const quint32 size = qFromLittleEndian<quint32>(d + pos + 4);
        const qint64 body = pos + 8;
        const qint64 left = total - body;
        if (id == "fmt ") {
            // The format reader relies on the stated length, so that many bytes must really be
            // there.
            if (qint64(size) > left) {
                *error = tr("it is cut short");
                return false;
            }
            if (!readFormat(d + body, size, &format, error))
                return false;
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                *error = tr("its sound data comes before its format");
                return false;
            }
            if (qint64(size) > left && size < kUnknownLength) {
                *error = tr("it is cut short");
                return false;
            }
            // A partial last frame is dropped: 1001 bytes of stereo at 4 bytes a frame give 250
            // frames, 500 samples.
            const qint64 frames = std::min<qint64>(size, left) / format.blockAlign;
            if (frames == 0) {
                *error = tr("it holds no sound");
                return false;
            }
            sound->sampleRate = int(format.sampleRate);
            sound->channels = format.channels;
            sound->samples.resize(int(frames * format.channels));
            for (int i = 0; i < sound->samples.size(); ++i)
                sound->samples[i] = qFromLittleEndian<qint16>(d + body + 2 * qint64(i));
            return true;
        }
        // Chunks are padded to an even length: one of 5 bytes moves the position on by 8 + 5 + 1 =
        // 14. The 64-bit sum cannot wrap back to an earlier chunk.
        pos = body + qint64(size) + (size & 1);
    }
    *error = haveFormat ? tr("it holds no sound") : tr("it has no format chunk");
    return false;
}

bool WavReader::readFile(const QString& path, WavSound* sound, QString* error)
{
    *sound = WavSound();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    if (file.size() > kMaxFileBytes) {
        *error = tr("it is larger than %1 MiB").arg(kMaxFileBytes / (1024 * 1024));
        return false;
    }
    // The read has its own bound, in case the file grows after the size check.
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return false;
    }
    return parse(bytes, sound, error);
}
