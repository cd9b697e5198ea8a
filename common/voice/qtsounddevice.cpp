#include "qtsounddevice.h"

#include "voicelog.h"

#include <QAudioDeviceInfo>
#include <QAudioOutput>

#include <algorithm>

namespace {
// How often the stream is topped up while open, and how much it holds: two 0.1 s buffers.
constexpr int kPumpIntervalMs = 10;
constexpr double kStreamSeconds = 0.2;
} // namespace

QtSoundDevice::QtSoundDevice()
{
    m_pumpTimer.setInterval(kPumpIntervalMs);
    connect(&m_pumpTimer, &QTimer::timeout, this, &QtSoundDevice::pump);
}

QtSoundDevice::~QtSoundDevice()
{
    if (m_output) {
        m_output->stop();
        delete m_output;
    }
}

bool QtSoundDevice::open(const SoundFormat& format, ISoundDeviceClient* client, QString* error)
{
    const QAudioDeviceInfo info = QAudioDeviceInfo::defaultOutputDevice();
    if (info.isNull()) {
        *error = tr("no audio output device is available");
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
    m_buffers[buffer] = data;
    m_capacity[buffer] = capacity;
    return true;
}

bool QtSoundDevice::write(int buffer, int bytes, QString* error)
{
    if (!m_output || buffer < 0 || buffer >= kMaxBuffers || !m_buffers[buffer] || bytes < 0 ||
        bytes > m_capacity[buffer] || m_pendingCount == kMaxBuffers) {
        *error = tr("invalid sound buffer");
        return false;
    }
    if (m_output->error() == QAudio::FatalError || m_output->error() == QAudio::IOError) {
        *error = describeError();
        return false;
    }
    m_pending[(m_pendingHead + m_pendingCount) % kMaxBuffers] = {buffer, bytes, 0};
    ++m_pendingCount;
    pump();
    return true;
}

void QtSoundDevice::pump()
{
    while (m_output && m_pendingCount > 0) {
        Pending& front = m_pending[m_pendingHead];
        if (front.offset < front.bytes) {
            const qint64 room = m_output->bytesFree();
            if (room <= 0)
                return;
            const qint64 n =
                m_stream->write(m_buffers[front.buffer] + front.offset, std::min<qint64>(room, front.bytes - front.offset));
            if (n <= 0)
                return;
            front.offset += int(n);
            if (front.offset < front.bytes)
                return;
        }
        const int done = front.buffer;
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
    m_pendingCount = 0;
    // The stream still holds up to its buffer of sound. Follow it with silence so that a stream that
    // never filled its start level plays too, and stop it once all of that has had time to play.
    QAudioOutput* output = m_output;
    m_output = nullptr;
    const int held = output->bufferSize() - output->bytesFree();
    QByteArray silence(std::max(0, output->bytesFree()) & ~1, '\0');
    if (!silence.isEmpty())
        m_stream->write(silence);
    m_stream = nullptr;
    const int drainMs = int(1000.0 * (held + silence.size()) / m_bytesPerSecond) + 150;
    QTimer::singleShot(drainMs, output, [output] {
        output->stop();
        output->deleteLater();
    });
    return true;
}
