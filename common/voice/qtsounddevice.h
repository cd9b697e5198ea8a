#pragma once

#include "isounddevice.h"

#include <QObject>
#include <QTimer>

class QAudioOutput;
class QIODevice;

// Plays through Qt Multimedia in push mode. The stream's own buffer is kept small, so a buffer counts
// as finished when the stream has taken all of it: completions come at the pace of playback. Lives on
// the GUI thread and reports completions there.
class QtSoundDevice : public QObject, public ISoundDevice
{
    Q_OBJECT

public:
    QtSoundDevice();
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
    };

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
};
