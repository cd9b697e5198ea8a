/*
 * Gives one owner's voices a common set of gains and opens them in a mixer. The gains object goes
 * to each voice on creation, and the setters change that same object through the mixer, which is
 * how a new volume reaches voices already open.
 */
#include "mixersource.h"

#include "isounddevice.h"

#include <algorithm>

MixerSource::MixerSource(VoiceMixer* mixer) : m_mixer(mixer), m_gains(std::make_shared<VoiceMixer::Gains>())
{
    std::fill(std::begin(m_playerVolume), std::end(m_playerVolume), 100);
}

VoiceMixer& MixerSource::mixer() const
{
    return m_mixer ? *m_mixer : VoiceMixer::shared();
}

std::unique_ptr<ISoundDevice> MixerSource::createDevice()
{
    // -1 stands for no particular player, here and in setGain().
    return createDeviceFor(-1);
}

std::unique_ptr<ISoundDevice> MixerSource::createDeviceFor(int player)
{
    return mixer().createVoice(m_gains, player);
}

void MixerSource::setVolume(int percent)
{
    m_volume = std::max(0, percent);
    mixer().setGain(*m_gains, -1, gainFromPercent(m_volume));
}

void MixerSource::setPlayerVolume(int player, int percent)
{
    if (player < 0 || player >= VoiceMixer::kSlots)
        return;
    // Negative percentages become 0; there is no upper limit here.
    m_playerVolume[player] = std::max(0, percent);
    mixer().setGain(*m_gains, player, gainFromPercent(m_playerVolume[player]));
}

int MixerSource::playerVolume(int player) const
{
    return player >= 0 && player < VoiceMixer::kSlots ? m_playerVolume[player] : 100;
}
