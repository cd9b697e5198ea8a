/*
 * Plays one player's decoded voice from a byte queue through three device buffers that are
 * refilled in turn. append fills the queue, start opens the device and fills the buffers, and a
 * buffer the device reports done comes back through a queued call to bufferComplete on this
 * object's thread. Once the queue's last bytes are written the output drains: no more is written
 * until all buffers are back, then the device is closed and the end of talk is announced.
 * initialise must run first, as the buffer size is zero until then.
 */
#include "cwavout.h"

#include "ivoicesettings.h"
#include "recycledblocks.h"
#include "sounddevicefactory.h"
#include "util.h"
#include "voicedecoderpool.h"
#include "voicestartqueue.h"

#include <algorithm>
#include <cstring>

namespace {

const SoundFormat kFormat; // 16-bit mono, 11025 samples/s

// A tenth of a second, whole samples: 2205 bytes rounded down to 2204.
constexpr int bufferBytesFor(int bytesPerSecond, int blockAlign)
{
    return int(bytesPerSecond * 0.1) / blockAlign * blockAlign;
}
constexpr int kBufferBytes = bufferBytesFor(22050, 2);
static_assert(kBufferBytes == 2204, "three 0.1 s buffers of 16-bit mono at 11025 Hz");

int g_openFailures = 0;

} // namespace

struct CWavOut::QueueBlock : RecycledBlock<CWavOut::QueueBlock>
{
    uint8_t bytes[kQueueBytes];
};

struct CWavOut::DeviceBlock : RecycledBlock<CWavOut::DeviceBlock>
{
    std::unique_ptr<ISoundDevice> device;
    bool inUse[kBuffers] = {};
    int length[kBuffers] = {};
    char buffer[kBuffers][kBufferBytes];
};

CWavOut::CWavOut(VoiceDecoderPool* pool, QObject* parent) : QObject(parent), m_pool(pool) {}

void CWavOut::soundBufferDone(int buffer)
{
    emit bufferCompleted(buffer);
    // Always queued: the device may report from its own thread, and even a device on this thread must
    // not re-enter bufferComplete while it is writing. Posted directly rather than through a connection
    // of bufferCompleted, because a connection costs every idle output a few hundred bytes.
    QMetaObject::invokeMethod(
        this, [this, buffer] { bufferComplete(buffer); }, Qt::QueuedConnection);
}

CWavOut::~CWavOut()
{
    if (m_startQueue)
        m_startQueue->remove(this);
}

void CWavOut::setStartQueue(VoiceStartQueue* queue)
{
    if (m_startQueue)
        m_startQueue->remove(this);
    m_startQueue = queue;
    // Voice already waiting would otherwise not enter the new queue until more arrives.
    if (m_startQueue && !m_playing && m_queued > 0)
        m_startQueue->add(this);
}

int CWavOut::openFailureCount()
{
    return g_openFailures;
}

void CWavOut::resetOpenFailureCount()
{
    g_openFailures = 0;
}

void CWavOut::initialise(int player)
{
    m_player = player;
    m_deadline = 0.0;
    m_queued = 0;
    m_playing = false;
    m_draining = false;
    m_bufferBytes = bufferBytesFor(kFormat.bytesPerSecond(), kFormat.blockAlign());
    // One and a half times the three buffers: 3 * 2204 * 1.5 = 9918 bytes, about 0.45 s of voice
    // in hand before playing starts.
    m_startThreshold = int(kBuffers * m_bufferBytes * 1.5);
}

void CWavOut::append(const void* samples, int bytes)
{
    m_deadline = getcurtime() + 0.5;
    // With 16000 bytes queued only 384 of the next 1000 fit into the 16384. A negative size counts
    // as zero.
    const int n = std::min(std::max(bytes, 0), kQueueBytes - m_queued);
    if (n <= 0)
        return;
    if (!m_queue)
        m_queue.reset(new QueueBlock);
    std::memcpy(m_queue->bytes + m_queued, samples, size_t(n));
    m_queued += n;
    if (m_startQueue && !m_playing)
        m_startQueue->add(this);
}

bool CWavOut::muted() const
{
    return m_pool && m_pool->settings() && m_pool->settings()->muteVoice();
}

bool CWavOut::start()
{
    if (m_playing)
        return false;
    SoundDeviceFactory* factory = m_factory ? m_factory : SoundDeviceFactory::defaultFactory();
    std::unique_ptr<ISoundDevice> device = factory->createDeviceFor(m_player);
    QString text;
    if (!device || !device->open(kFormat, this, &text)) {
        if (g_openFailures < kMaxOpenFailureTexts)
            reportError(tr("The sound output could not be opened: %1").arg(text) + QLatin1Char('\n'));
        ++g_openFailures;
        return false;
    }
    m_device.reset(new DeviceBlock);
    m_device->device = std::move(device);
    for (int j = 0; j < kBuffers; ++j) {
        m_device->inUse[j] = false;
        m_device->length[j] = 0;
        if (!m_device->device->prepare(j, m_device->buffer[j], m_bufferBytes, &text)) {
            reportError(tr("The sound output could not prepare a buffer: %1").arg(text) + QLatin1Char('\n'));
            QString ignored;
            m_device->device->close(&ignored);
            m_device.reset();
            // The queue is left untouched, so the voice is still there for a later start.
            return false;
        }
    }
    m_playing = true;
    m_draining = false;
    // Each buffer is filled as if it had just come back. From 9918 queued bytes this takes 6612
    // and leaves 3306; a queue of 1000 goes out in buffer 0 and starts the drain, so buffers 1 and
    // 2 are not written.
    for (int j = 0; j < kBuffers; ++j)
        bufferComplete(j);
    return true;
}

void CWavOut::writeBuffer(int pos, int bytes)
{
    DeviceBlock& d = *m_device;
    d.length[pos] = bytes;
    // Muted voice is written as silence of the same length, so the queue empties at the usual pace
    // and unmuting takes effect with the next buffer.
    if (muted())
        std::memset(d.buffer[pos], 0, size_t(bytes));
    else if (bytes > 0)
        std::memcpy(d.buffer[pos], m_queue->bytes, size_t(bytes));
    QString text;
    if (!d.device->write(pos, bytes, &text))
        reportError(tr("The sound output could not play a buffer: %1").arg(text) + QLatin1Char('\n'));
    // Counted as with the device even when the write failed, as the device may still report it.
    d.inUse[pos] = true;
}

void CWavOut::bufferComplete(int pos)
{
    // A queued report can arrive after the device is gone.
    if (!m_device || pos < 0 || pos >= kBuffers)
        return;
    DeviceBlock& d = *m_device;
    if (m_draining) {
        d.inUse[pos] = false;
        for (bool busy : d.inUse) {
            if (busy)
                return;
        }
        for (int j = 0; j < kBuffers; ++j) {
            if (!d.device->unprepare(j))
                reportError(tr("The sound output could not release buffer %1").arg(j) + QLatin1Char('\n'));
        }
        QString text;
        if (!d.device->close(&text)) {
            reportError(tr("The sound output could not be closed: %1").arg(text) + QLatin1Char('\n'));
            return;
        }
        // Cleared before anyone is told, so a listener finds the output idle and may start it
        // again.
        m_playing = false;
        finishTalk();
        emit playerVoiceFinished(m_player);
        if (m_listener)
            m_listener->wavOutFinished(m_player);
    } else if (m_queued <= m_bufferBytes) {
        // With no more than one full buffer left this is the last write. Voice that comes in later
        // waits for the next start.
        writeBuffer(pos, m_queued);
        m_queued = 0;
        m_draining = true;
        if (m_pool)
            m_pool->release(m_player);
    } else {
        writeBuffer(pos, m_bufferBytes);
        m_queued -= m_bufferBytes;
        // The rest can be longer than the part removed, so the ranges may overlap.
        std::memmove(m_queue->bytes, m_queue->bytes + m_bufferBytes, size_t(m_queued));
    }
}

void CWavOut::finishTalk()
{
    m_device.reset();
    // Voice that arrived during the drain keeps its queue for the next start.
    if (m_queued == 0)
        m_queue.reset();
    else if (m_startQueue)
        m_startQueue->add(this);
}

void CWavOut::reportError(const QString& err)
{
    emit error(err);
    if (m_listener)
        m_listener->wavOutError(err);
}
