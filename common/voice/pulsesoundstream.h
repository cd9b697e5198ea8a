#pragma once

#include "isoundstream.h"

#include <QByteArray>

struct pa_simple;

// The stream on a PulseAudio server, through its simple (blocking) client API; the sound server converts
// the voices' rate to the sink's. The one place that calls the sound server.
class PulseSoundStream : public ISoundStream
{
public:
    // An empty sink plays on the server's default sink. The names are what the server lists the stream by.
    PulseSoundStream(const QString& applicationName, const QString& sink = QString());
    ~PulseSoundStream() override;

    bool open(const SoundFormat& format, QString* error) override;
    bool write(const int16_t* samples, int count, QString* error) override;
    void close() override;

private:
    QByteArray m_application;
    QByteArray m_sink;
    pa_simple* m_stream = nullptr;
};
