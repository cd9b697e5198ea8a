#include "sounddevicefactory.h"

#include "qtsounddevicefactory.h"

namespace {
SoundDeviceFactory* g_default = nullptr;
} // namespace

SoundDeviceFactory* SoundDeviceFactory::defaultFactory()
{
    static QtSoundDeviceFactory qtFactory;
    return g_default ? g_default : &qtFactory;
}

void SoundDeviceFactory::setDefaultFactory(SoundDeviceFactory* factory)
{
    g_default = factory;
}
