#pragma once

#include "isounddevice.h"

#include <memory>

// Makes the devices the outputs open while a player talks. The process-wide default is a voice in the
// shared mixer; tests install their own.
class SoundDeviceFactory
{
public:
    virtual ~SoundDeviceFactory() = default;
    virtual std::unique_ptr<ISoundDevice> createDevice() = 0;
    // The device of one player slot's output; factories that tell players apart override it.
    virtual std::unique_ptr<ISoundDevice> createDeviceFor(int player)
    {
        (void)player;
        return createDevice();
    }

    static SoundDeviceFactory* defaultFactory();
    // Not owned; nullptr brings back the shared mixer.
    static void setDefaultFactory(SoundDeviceFactory* factory);
};
