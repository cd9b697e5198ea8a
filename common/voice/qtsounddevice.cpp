/*
 * Feeds a QAudioOutput from the caller's buffers and works out when each has been heard. write()
 * queues a buffer in a small ring, and pump(), run by a timer and by write() itself, copies queued
 * bytes into the stream as room appears. Progress is the bytes written minus those the stream
 * still holds; a buffer is reported done when that passes its end. close() hands the output to a
 * timer, so the tail plays on without this object.
 */
#include "qtsounddevice.h"

#include "voicelog.h"

#include <QAudioDeviceInfo>
#include <QAudioOutput>

#include <algorithm>

namespace {
// How often the stream is topped up while open, and how much it holds: two 0.1 s buffers.
constexpr int kPumpIntervalMs = 10;
constexpr double kStreamSeconds = 0.2;
// How long sound may sit in the stream without playing before it is pushed out with silence.
constexpr int kStallMs = 40;
} // namespace

QtSoundDevice::QtSoundDevice(const QString& deviceName) : m_deviceName(deviceName)
{
    m_pumpTimer.setInterval(kPumpIntervalMs);
    connect(&m_pumpTimer, &QTimer::timeout, this, &QtSoundDevice::pump);
}

// Cuts off an output that is still open. After close() m_output is null, so a drain under way is
// left to finish.
QtSoundDevice::~QtSoundDevice()
{
    if (m_output) {
        m_output->stop();
        delete m_output;
    }
}

bool QtSoundDevice::open(const SoundFormat& format, ISoundDeviceClient* client, QString* error)
{
    QAudioDeviceInfo info;
    if (m_deviceName.isEmpty()) {
        info = QAudioDeviceInfo::defaultOutputDevice();
    } else {
        const QList<QAudioDeviceInfo> devices = QAudioDeviceInfo::availableDevices(QAudio::AudioOutput);
        for (const QAudioDeviceInfo& d : devices) {
            if (d.deviceName() == m_deviceName)
                info = d;
        }
    }
    // A name that matched no device leaves info null too.
    if (info.isNull()) {
        *error = m_deviceName.isEmpty() ? tr("no audio output device is available")
                                        : tr("the audio output device %1 is not available").arg(m_deviceName);
        return false;
    }
    QAudioFormat wanted;
    wanted.setCodec(QStringLiteral("audio/pcm"));
    wanted.setSampleRate(format.sampleRate);
    wanted.setChannelCount(format.channels);
    wanted.setSampleSize(format.bitsPerSample);
    wanted.setSampleType(QAudioFormat::SignedInt);
    wanted.setByteOrder(QAudioFormat::LittleEndian);
    if (!info.isFormatSupported(wanted)) {
        *error = tr("the audio device %1 cannot play %2-bit mono sound at %3 Hz")
                     .arg(info.deviceName())
                     .arg(format.bitsPerSample)
                     .arg(format.sampleRate);
        return false;
    }
    m_bytesPerSecond = format.bytesPerSecond();
    m_output = new QAudioOutput(info, wanted);
    // For 22050 bytes/s this is 4410 bytes, kept even so that it holds whole 16-bit samples.
    m_output->setBufferSize(int(m_bytesPerSecond * kStreamSeconds) & ~1);
    m_stream = m_output->start();
    if (!m_stream || m_output->error() != QAudio::NoError || m_output->state() == QAudio::StoppedState) {
        *error = describeError();
        delete m_output;
        m_output = nullptr;
        m_stream = nullptr;
        return false;
    }
    m_client = client;
    m_pendingHead = m_pendingCount = 0;
    m_written = 0;
    m_lastPlayed = 0;
    m_sinceProgress.start();
    m_pumpTimer.start();
    qCDebug(lcVoice) << "sound stream opened on" << info.deviceName() << "buffer" << m_output->bufferSize();
    return true;
}

QString QtSoundDevice::describeError() const
{
    switch (m_output ? m_output->error() : QAudio::OpenError) {
    case QAudio::OpenError:
        return tr("the audio device could not be opened");
    case QAudio::IOError:
        return tr("writing to the audio device failed");
    case QAudio::FatalError:
        return tr("the audio device is no longer available");
    case QAudio::UnderrunError:
    case QAudio::NoError:
        break;
    }
    return tr("the audio device stopped");
}

bool QtSoundDevice::prepare(int buffer, const char* data, int capacity, QString* error)
{
    if (buffer < 0 || buffer >= kMaxBuffers || !data || capacity < 0) {
        *error = tr("invalid sound buffer");
        return false;
    }
    // Only the pointer is kept; pump() reads from the caller's memory later.
    m_buffers[buffer] = data;
    m_capacity[buffer] = capacity;
    return true;
}

bool QtSoundDevice::write(int buffer, int bytes, QString* error)
{
    // A full ring is refused, as another entry would overwrite the oldest pending one.
    if (!m_output || buffer < 0 || buffer >= kMaxBuffers || !m_buffers[buffer] || bytes < 0 ||
        bytes > m_capacity[buffer] || m_pendingCount == kMaxBuffers) {
        *error = tr("invalid sound buffer");
        return false;
    }
    // An underrun is not a failure here: the stream just ran empty and goes on with new data.
    if (m_output->error() == QAudio::FatalError || m_output->error() == QAudio::IOError) {
        *error = describeError();
        return false;
    }
    // The end position is provisional and moves as pump() copies bytes. An empty buffer keeps it
    // and is done once the sound written before it has played.
    m_pending[(m_pendingHead + m_pendingCount) % kMaxBuffers] = {buffer, bytes, 0, m_written};
    ++m_pendingCount;
    // This can call soundBufferDone() before write() returns, so the client must be ready for
    // that.
    pump();
    return true;
}

void QtSoundDevice::pump()
{
    if (!m_output)
        return;
    qint64 room = m_output->bytesFree();
    // Feed the stream from the buffers in the order they were written.
    bool allWritten = true;
    for (int k = 0; k < m_pendingCount && room > 0; ++k) {
        Pending& p = m_pending[(m_pendingHead + k) % kMaxBuffers];
        // Fully copied, but still in the ring until it has been heard.
        if (p.offset == p.bytes)
            continue;
        const qint64 n =
            m_stream->write(m_buffers[p.buffer] + p.offset, std::min<qint64>(room, p.bytes - p.offset));
        // The stream took nothing; the next tick tries again from the same offset.
        if (n <= 0)
            break;
        p.offset += int(n);
        m_written += n;
        p.end = m_written;
        room -= n;
    }
    for (int k = 0; k < m_pendingCount; ++k)
        allWritten = allWritten && m_pending[(m_pendingHead + k) % kMaxBuffers].offset ==
                                       m_pending[(m_pendingHead + k) % kMaxBuffers].bytes;
    // A stream holding less than its start level does not play. When the sound written so far has not
    // moved for a while and there is nothing more to write, follow it with silence so that it plays.
    qint64 played = m_written - (m_output->bufferSize() - m_output->bytesFree());
    // With 4410 bytes written, a 4410-byte stream and 2205 free, 2205 are still held and 2205 have
    // played.
    if (played != m_lastPlayed) {
        m_lastPlayed = played;
        m_sinceProgress.restart();
    } else if (m_pendingCount > 0 && allWritten && room > 1 && m_sinceProgress.elapsed() >= kStallMs) {
        static const char silence[4096] = {};
        // At most one block of silence and only whole samples: room for 5000 bytes gives 4096,
        // room for 2205 gives 2204.
        const qint64 n = m_stream->write(silence, std::min<qint64>(room, sizeof silence) & ~qint64(1));
        // Silence advances m_written but no buffer's end, so it does not delay a completion.
        if (n > 0)
            m_written += n;
        m_sinceProgress.restart();
    }
    // A buffer is finished once the stream has played past its end.
    while (m_pendingCount > 0) {
        const Pending& front = m_pending[m_pendingHead];
        if (front.offset < front.bytes || front.end > played)
            return;
        const int done = front.buffer;
        // The entry leaves the ring before the client is told, because the client may write()
        // again from inside the call and needs the free place. It may also close(), which empties
        // the ring and ends this loop, but the device must still exist when the call returns.
        m_pendingHead = (m_pendingHead + 1) % kMaxBuffers;
        --m_pendingCount;
        m_client->soundBufferDone(done);
    }
}

bool QtSoundDevice::unprepare(int buffer)
{
    if (buffer < 0 || buffer >= kMaxBuffers)
        return false;
    m_buffers[buffer] = nullptr;
    m_capacity[buffer] = 0;
    return true;
}

bool QtSoundDevice::close(QString* error)
{
    if (!m_output) {
        *error = tr("the audio device is not open");
        return false;
    }
    m_pumpTimer.stop();
    // Buffers still pending are dropped without a completion; bytes not yet copied to the stream
    // are not played.
    m_pendingCount = 0;
    // What the stream still holds (the last buffer's tail, then silence) plays out before it stops.
    QAudioOutput* output = m_output;
    m_output = nullptr;
    m_stream = nullptr;
    const int held = std::max(0, output->bufferSize() - output->bytesFree());
    // 4410 held bytes at 22050 bytes/s take 200 ms, plus a margin of 150 ms.
    const int drainMs = int(1000.0 * held / m_bytesPerSecond) + 150;
    // The lambda captures the output and not this, so the device may be destroyed during the
    // drain.
    QTimer::singleShot(drainMs, output, [output] {
        output->stop();
        output->deleteLater();
    });
    return true;
}
