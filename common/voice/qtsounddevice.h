#pragma once

#include "isounddevice.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QAudioOutput;
class QIODevice;

// Plays through Qt Multimedia in push mode. A buffer counts as finished once the stream has played past
// its end, so completions come at the pace of playback as with a device that plays the buffers
// itself. Lives on the GUI thread and reports completions there.
class QtSoundDevice : public QObject, public ISoundDevice
{
    Q_OBJECT

public:
    // An empty name plays on the system's default output.
    explicit QtSoundDevice(const QString& deviceName = QString());
    ~QtSoundDevice() override;

    bool open(const SoundFormat& format, ISoundDeviceClient* client, QString* error) override;
    bool prepare(int buffer, const char* data, int capacity, QString* error) override;
    bool write(int buffer, int bytes, QString* error) override;
    bool unprepare(int buffer) override;
    bool close(QString* error) override;

private:
    void pump();
    QString describeError() const;

    struct Pending
    {
        int buffer;
        int bytes;
        int offset;
        qint64 end; // stream position after its last byte
    };

    QString m_deviceName;
    QAudioOutput* m_output = nullptr; // owned until close() hands it to its drain timer
    QIODevice* m_stream = nullptr;
    ISoundDeviceClient* m_client = nullptr;
    QTimer m_pumpTimer;
    int m_bytesPerSecond = 22050;
    const char* m_buffers[kMaxBuffers] = {};
    int m_capacity[kMaxBuffers] = {};
    Pending m_pending[kMaxBuffers] = {};
    int m_pendingHead = 0;
    int m_pendingCount = 0;
    qint64 m_written = 0; // bytes given to the stream since open, silence included
    qint64 m_lastPlayed = 0;
    QElapsedTimer m_sinceProgress;
};
