#pragma once

#include "sounddevicefactory.h"

#include <QString>

// Devices on Qt Multimedia, on the default output or on one named output.
class QtSoundDeviceFactory : public SoundDeviceFactory
{
public:
    explicit QtSoundDeviceFactory(const QString& deviceName = QString()) : m_deviceName(deviceName) {}
    std::unique_ptr<ISoundDevice> createDevice() override;

private:
    QString m_deviceName;
};
