#include "sounddevicefactory.h"

#include "qtsounddevice.h"

namespace {

class QtSoundDeviceFactory : public SoundDeviceFactory
{
public:
    std::unique_ptr<ISoundDevice> createDevice() override { return std::make_unique<QtSoundDevice>(); }
};

QtSoundDeviceFactory g_qtFactory;
SoundDeviceFactory* g_default = nullptr;

} // namespace

SoundDeviceFactory* SoundDeviceFactory::defaultFactory()
{
    return g_default ? g_default : &g_qtFactory;
}

void SoundDeviceFactory::setDefaultFactory(SoundDeviceFactory* factory)
{
    g_default = factory;
}
