/*
 * Passes 16-bit samples to PulseAudio through its blocking simple API. A successful open() creates
 * the connection that write() and close() use; m_stream is null whenever there is none, which
 * makes a second close() harmless.
 */
#include "pulsesoundstream.h"

#include <pulse/error.h>
#include <pulse/simple.h>

namespace {
// What the server holds ahead of playback: short, so a voice starts and its buffers come back soon.
constexpr double kTargetSeconds = 0.06;
} // namespace

PulseSoundStream::PulseSoundStream(const QString& applicationName, const QString& sink)
    : m_application(applicationName.isEmpty() ? QByteArrayLiteral("voice") : applicationName.toUtf8()),
      m_sink(sink.toUtf8())
{
}

// Frees a stream that was not closed without draining it, so sound still queued may be lost.
PulseSoundStream::~PulseSoundStream()
{
    if (m_stream)
        pa_simple_free(m_stream);
}

bool PulseSoundStream::open(const SoundFormat& format, QString* error)
{
    pa_sample_spec sampleFormat;
    sampleFormat.format = PA_SAMPLE_S16LE;
    sampleFormat.rate = uint32_t(format.sampleRate);
    sampleFormat.channels = uint8_t(format.channels);
    pa_buffer_attr attr;
    // The value -1 leaves a field to the server's own choice.
    attr.maxlength = uint32_t(-1);
    // Mono at 11025 Hz is 22050 bytes/s, so 0.06 s gives 1323 bytes; clearing the low bit makes
    // that 1322, a whole number of 2-byte samples.
    attr.tlength = uint32_t(format.bytesPerSecond() * kTargetSeconds) & ~1u;
    attr.prebuf = uint32_t(-1);
    attr.minreq = uint32_t(-1);
    attr.fragsize = uint32_t(-1);
    int code = 0;
    m_stream = pa_simple_new(nullptr, m_application.constData(), PA_STREAM_PLAYBACK,
                             m_sink.isEmpty() ? nullptr : m_sink.constData(), "Voice", &sampleFormat, nullptr,
                             &attr, &code);
    if (!m_stream) {
        *error = QString::fromUtf8(pa_strerror(code));
        return false;
    }
    return true;
}

bool PulseSoundStream::write(const int16_t* samples, int count, QString* error)
{
    int code = 0;
    // count is in samples, the call wants bytes. It blocks until the data is accepted, which gives
    // the sound thread its pace.
    if (!m_stream || pa_simple_write(m_stream, samples, size_t(count) * 2, &code) < 0) {
        *error = QString::fromUtf8(pa_strerror(code));
        return false;
    }
    return true;
}

void PulseSoundStream::close()
{
    if (!m_stream)
        return;
    int code = 0;
    // Blocks until the queued sound has played. A failed drain is ignored, since the stream is
    // freed either way.
    pa_simple_drain(m_stream, &code);
    pa_simple_free(m_stream);
    m_stream = nullptr;
}
