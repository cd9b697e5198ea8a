#pragma once

#include "sounddevicefactory.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <deque>
#include <utility>

// A deterministic sound system for tests: devices keep written buffers until the test completes them,
// and any operation can be told to fail.
class TestSoundSystem : public SoundDeviceFactory
{
public:
    enum Operation
    {
        Open,
        Prepare,
        Write,
        Unprepare,
        Close,
        OperationCount
    };

    struct Written
    {
        int device;
        int buffer;
        QByteArray data;
    };

    TestSoundSystem() = default;
    ~TestSoundSystem() override;

    std::unique_ptr<ISoundDevice> createDevice() override;

    void setFailing(Operation op, bool fail) { m_failing[op] = fail; }
    QString failureText = QStringLiteral("device failure");

    // Reports the oldest buffer still with a device as finished, as the device's callback would; the
    // output hears of it once queued events are delivered. False when no buffer is out.
    bool completeOldest();
    // Completes buffers one by one, delivering queued events after each, until no buffer is out.
    // Returns the number completed; stops after `limit`.
    int completeAll(int limit = 10000);
    int buffersOut() const { return int(m_out.size()); }

    QVector<Written> writes;
    int devicesCreated = 0;
    int devicesAlive = 0;
    int opens = 0;
    int closes = 0;

private:
    class Device;
    friend class Device;

    bool m_failing[OperationCount] = {};
    std::deque<std::pair<Device*, int>> m_out;
};
