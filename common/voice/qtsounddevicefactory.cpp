/*
 * Builds a new QtSoundDevice per call, for the name given at construction.
 */
#include "qtsounddevicefactory.h"

#include "qtsounddevice.h"

std::unique_ptr<ISoundDevice> QtSoundDeviceFactory::createDevice()
{
    return std::make_unique<QtSoundDevice>(m_deviceName);
}
