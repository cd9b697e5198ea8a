#pragma once

#include <memory>

class ISoundDevice;

// Makes the devices the outputs open while a player talks. The process-wide default plays through
// Qt Multimedia; tests install their own.
class SoundDeviceFactory
{
public:
    virtual ~SoundDeviceFactory() = default;
    virtual std::unique_ptr<ISoundDevice> createDevice() = 0;

    static SoundDeviceFactory* defaultFactory();
    // Not owned; nullptr brings back the Qt Multimedia factory.
    static void setDefaultFactory(SoundDeviceFactory* factory);
};
