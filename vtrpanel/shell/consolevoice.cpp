/*
 * Gives the players of a session their volumes in the shared mixer and saves their voice clips.
 * Volumes and mutes are kept by SteamID, while the mixer source works by slot, so
 * applyPlayerVolumes() translates from one to the other and has to run after a change to either
 * map or to the player list. The setters do that themselves. Failures of the output go to the
 * report callback, clip results out through clipReported().
 */
#include "consolevoice.h"

#include "consolesettings.h"
#include "mixeroutput.h"
#include "sessionstate.h"
#include "util.h"
#include "voiceclipsaver.h"

#include <QSettings>

#include <algorithm>

ConsoleVoice::ConsoleVoice(SessionState& session, Report report, QObject* parent)
    : QObject(parent), m_session(session), m_report(std::move(report))
{
    if (!m_session.soundDeviceFactory()) {
        m_session.setSoundDeviceFactory(&m_source);
        m_isSessionFactory = true;
    }
    if (MixerOutput* output = VoiceMixer::shared().output()) {
        connect(output, &MixerOutput::streamFailed, this, [this](const QString& error) {
            if (m_report)
                m_report(tr("The sound output failed: %1").arg(error) + QLatin1Char('\n'), true);
        });
    }
}

ConsoleVoice::~ConsoleVoice()
{
    // A factory that was there before this object stays in place.
    if (m_isSessionFactory)
        m_session.setSoundDeviceFactory(nullptr);
}

void ConsoleVoice::setPlayerVolume(uint64_t steamId, int percent)
{
    // A request for 250 is stored as 200, one for -5 as 0.
    percent = std::clamp(percent, 0, kMaxPlayerVolume);
    // 100 is what playerVolume() returns for a missing entry, so it needs none.
    if (percent == 100)
        m_volumes.remove(steamId);
    else
        m_volumes.insert(steamId, percent);
    applyPlayerVolumes();
}

void ConsoleVoice::setPlayerMuted(uint64_t steamId, bool muted)
{
    if (muted)
        m_muted.insert(steamId, true);
    else
        m_muted.remove(steamId);
    applyPlayerVolumes();
}

void ConsoleVoice::applyPlayerVolumes()
{
    for (int slot = 0; slot < SessionState::MAX_PLAYERS; ++slot) {
        const Player& p = m_session.players[slot];
        // An empty slot goes back to 100, so the next player there does not inherit a gain.
        int volume = 100;
        if (p.inUse && (!m_volumes.isEmpty() || !m_muted.isEmpty()))
            volume = isPlayerMuted(p.steamId) ? 0 : playerVolume(p.steamId);
        if (m_source.playerVolume(slot) != volume)
            m_source.setPlayerVolume(slot, volume);
    }
}

void ConsoleVoice::saveClip(int slot, QWidget* dialogParent)
{
    QSettings settings{QLatin1String(ConsoleSettings::kOrganization),
                       QLatin1String(ConsoleSettings::kApplication)};
    const voiceclipsaver::Result result =
        voiceclipsaver::saveWithDialog(dialogParent, settings, m_session, slot, m_session.hostname);
    if (!result.text.isEmpty())
        emit clipReported(result.text, result.saved);
}

bool ConsoleVoice::hasClip(int slot) const
{
    // The range test comes first because the slot is used as an index.
    return slot >= 0 && slot < SessionState::MAX_PLAYERS && m_session.voiceClips.hasVoice(slot, getcurtime());
}
