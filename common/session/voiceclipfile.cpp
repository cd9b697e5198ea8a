/*
 * Turns one player's kept voice messages into a WAV file with a text file beside it. take()
 * gathers messages and chat lines into a Clip that holds them by value, so save() can run later
 * without the VoiceClips object. save() decodes the messages to samples, puts a WAV header before
 * them and writes the sound first and the text second, stopping at the first failure. Clip times
 * are on the getcurtime() clock; clip.end and info.savedAt name the same moment on the two clocks
 * and link them.
 */
#include "voiceclipfile.h"

#include "filenamerule.h"
#include "voicedecoderpool.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include <cmath>
#include <cstring>

namespace voiceclip {

namespace {

// Samples per second of the decoded voice. It sizes the silence in decode() and goes into the WAV
// header, so it must stay the rate the decoder produces.
constexpr int kRate = 11025;

// Appends the low byte first whatever the machine's own byte order: 11025 (0x2B11) in 4 bytes
// becomes 11 2B 00 00.
void putLe(QByteArray& out, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

QString tr(const char* text)
{
    return QCoreApplication::translate("voiceclip", text);
}

// QSaveFile writes to a temporary file and replaces the target only in commit(), so a failure
// leaves an earlier file of that name as it was. A short write counts as a failure. `error` must
// not be null.
bool writeFile(const QString& path, const QByteArray& data, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        *error = tr("%1 could not be written: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace

QString baseName(const Info& info)
{
    return FileNameRule::toNamePart(info.playerName) + QLatin1Char('_') +
           FileNameRule::toNamePart(info.steamId) + QLatin1Char('_') +
           FileNameRule::toNamePart(info.serverName) + QLatin1Char('_') +
           info.savedAt.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
}

QVector<int16_t> decode(const QVector<VoiceClips::Message>& messages)
{
    QVector<int16_t> samples;
    VoiceDecoderPool pool;
    pool.initialise();
    double stretchStart = 0.0;
    int stretchOffset = 0; // where the stretch begins in `samples`
    int16_t decoded[4096];
    for (int i = 0; i < messages.size(); ++i) {
        const VoiceClips::Message& m = messages.at(i);
        if (i == 0 || m.newStretch) {
            // The silence since the last stretch ended, as the messages' arrival times tell it.
            if (i > 0) {
                // Where the last stretch ended, from the samples it gave: a start at 10.0 with
                // 22050 samples ends at 12.0, so a message at 14.0 adds 22050 zero samples, two
                // seconds of silence. Messages that arrive before the earlier sound would have
                // played out give a negative gap, which counts as none, and the window length caps
                // a long one.
                const double ended = stretchStart + double(samples.size() - stretchOffset) / kRate;
                const int gap = int(std::lround(std::max(0.0, m.time - ended) * kRate));
                samples.resize(samples.size() + std::min(gap, int(VoiceClips::kWindowSeconds) * kRate));
            }
            pool.beginTalk(0);
            stretchStart = m.time;
            // Taken after the silence is added, so the next gap counts only this stretch's own
            // samples.
            stretchOffset = samples.size();
        }
        pool.select(0);
        // The buffer size is given in bytes (8192), while the result counts samples, hence the n *
        // 2 in the copy.
        const int n = pool.decodeCurrent(reinterpret_cast<const uint8_t*>(m.data.constData()), m.data.size(),
                                         decoded, int(sizeof decoded));
        const int at = samples.size();
        samples.resize(at + n);
        std::memcpy(samples.data() + at, decoded, size_t(n) * 2);
    }
    return samples;
}

// The RIFF size leaves out the first 8 bytes of the file, hence 36 and not 44. One second, 11025
// samples, gives 22050 data bytes, a RIFF size of 22086 and a file of 22094 bytes.
QByteArray wavFile(const QVector<int16_t>& samples)
{
    const uint32_t dataBytes = uint32_t(samples.size()) * 2;
    QByteArray out;
    out.reserve(int(44 + dataBytes));
    out.append("RIFF");
    putLe(out, 36 + dataBytes, 4);
    out.append("WAVEfmt ");
    putLe(out, 16, 4);
    putLe(out, 1, 2); // PCM
    putLe(out, 1, 2); // mono
    putLe(out, kRate, 4);
    // Bytes per second, bytes per sample and bits per sample; all three follow from 16-bit mono
    // and must change together with it.
    putLe(out, kRate * 2, 4);
    putLe(out, 2, 2);
    putLe(out, 16, 2);
    out.append("data");
    putLe(out, dataBytes, 4);
    for (int16_t s : samples)
        putLe(out, uint16_t(s), 2);
    return out;
}

// The same `now` goes to both queries and into the clip's end, so voice, chat and the later
// conversion to wall time refer to one moment.
Clip take(const VoiceClips& clips, int player, double now, const Info& info)
{
    return Clip{info, now, clips.messages(player, now), clips.chat(player, now)};
}

// When the sound cannot be written no text file is tried; when only the text fails, the WAV file
// is already in place and stays. `error` is set only when the result is false.
bool save(const Clip& clip, const QString& wavPath, QString* error)
{
    const QVector<VoiceClips::Message>& messages = clip.messages;
    const Info& info = clip.info;
    if (messages.isEmpty()) {
        *error = tr("Nothing of this player's voice is kept.");
        return false;
    }
    if (!writeFile(wavPath, wavFile(decode(messages)), error))
        return false;

    // Times on the wall clock, from the monotonic times the clip keeps.
    const auto wallTime = [&](double t) { return info.savedAt.addMSecs(qint64((t - clip.end) * 1000.0)); };
    // With clip.end at 500.0 and savedAt at 20:00:00, a chat line at 470.0 is shown as 19:59:30.
    QString text;
    QTextStream s(&text);
    s << tr("Player: %1").arg(info.playerName) << '\n'
      << tr("SteamID: %1").arg(info.steamId) << '\n'
      << tr("Server: %1").arg(info.serverName) << '\n'
      << tr("Voice from %1 to %2")
             .arg(wallTime(messages.first().time).toString(Qt::ISODate), info.savedAt.toString(Qt::ISODate))
      << '\n'
      << tr("Chat lines of this player in that time:") << '\n';
    for (const VoiceClips::ChatLine& line : clip.chat)
        s << '[' << wallTime(line.time).toString(QStringLiteral("HH:mm:ss")) << "] " << line.text << '\n';
    // The stream is still alive when `text` is read below, so what it may have buffered has to be
    // pushed out first.
    s.flush();
    const QFileInfo wav(wavPath);
    // completeBaseName() cuts only the last suffix, so "a.b.wav" gets "a.b.txt" and dots within
    // the name survive.
    const QString textPath = wav.path() + QLatin1Char('/') + wav.completeBaseName() + QStringLiteral(".txt");
    return writeFile(textPath, text.toUtf8(), error);
}

bool save(const VoiceClips& clips, int player, double now, const Info& info, const QString& wavPath,
          QString* error)
{
    return save(take(clips, player, now, info), wavPath, error);
}

} // namespace voiceclip
