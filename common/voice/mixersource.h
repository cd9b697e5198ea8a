#pragma once

#include "sounddevicefactory.h"
#include "voicemixer.h"

#include <memory>

// The voices of one owner (the console's session, one watched server) in a mixer: the factory its
// outputs open their device with, and the gains of its players. Gains are percentages (100 = as
// decoded) and apply at once, also to a voice that is playing.
class MixerSource : public SoundDeviceFactory
{
public:
    // nullptr plays into VoiceMixer::shared(), looked up at each open.
    explicit MixerSource(VoiceMixer* mixer = nullptr);

    std::unique_ptr<ISoundDevice> createDevice() override;
    std::unique_ptr<ISoundDevice> createDeviceFor(int player) override;

    void setVolume(int percent);
    int volume() const { return m_volume; }
    void setPlayerVolume(int player, int percent);
    int playerVolume(int player) const;

private:
    VoiceMixer& mixer() const;

    VoiceMixer* m_mixer;
    std::shared_ptr<VoiceMixer::Gains> m_gains;
    int m_volume = 100;
    int m_playerVolume[VoiceMixer::kSlots];
};
