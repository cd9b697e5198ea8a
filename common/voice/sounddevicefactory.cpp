/*
 * Holds the process-wide choice of factory, falling back to a MixerSource without a mixer of its
 * own, which looks up the shared one.
 */
#include "sounddevicefactory.h"

#include "isounddevice.h"
#include "mixersource.h"

namespace {
SoundDeviceFactory* g_default = nullptr;
} // namespace

SoundDeviceFactory* SoundDeviceFactory::defaultFactory()
{
    static MixerSource shared;
    return g_default ? g_default : &shared;
}

void SoundDeviceFactory::setDefaultFactory(SoundDeviceFactory* factory)
{
    g_default = factory;
}
