/*
 * Lends codecs to players for the length of a stretch of talk and decodes through the selected
 * one. The order is beginTalk(), select(), decodeCurrent() for each message, then release(). Gain
 * state is kept per player and set up anew at each beginTalk(), while the codec goes back to the
 * spares for others to use.
 */
#include "voicedecoderpool.h"

#include "ivoicecodec.h"
#include "ivoicesettings.h"

VoiceDecoderPool::VoiceDecoderPool() = default;

AutoGain* VoiceDecoderPool::gains()
{
    if (!m_gains)
        m_gains.reset(new AutoGain[kPlayers]);
    return m_gains.get();
}

const AutoGain& VoiceDecoderPool::gainOf(int player) const
{
    static const AutoGain fresh;
    // Reading a gain does not allocate the array; until it exists, every player reads as a fresh
    // one.
    return m_gains ? m_gains[player] : fresh;
}

VoiceDecoderPool::~VoiceDecoderPool()
{
    // Shared spares go on serving other pools, so codecs still held here must return to them.
    if (sharesSpares())
        giveBackHeldCodecs();
}

void VoiceDecoderPool::giveBackHeldCodecs()
{
    for (IVoiceCodec*& codec : m_codecs) {
        if (codec)
            m_spares->put(codec);
        codec = nullptr;
    }
}

void VoiceDecoderPool::initialise()
{
    m_currentCodec = nullptr;
    m_gainEnabled = true;
    m_currentGain = m_gains ? &m_gains[0] : nullptr;
    if (sharesSpares()) {
        giveBackHeldCodecs();
        // Makes codecs only while fewer than this exist among all sharing pools; the unshared case
        // below adds new ones at each call.
        m_spares->fillTo(kSpareAtStart);
        return;
    }
    // Spare codecs already made stay spare; codecs that were assigned stay owned and are simply unused.
    for (IVoiceCodec*& codec : m_codecs)
        codec = nullptr;
    m_spares->add(kSpareAtStart);
}

IVoiceCodec* VoiceDecoderPool::codecOf(int player) const
{
    return player >= 0 && player < kPlayers ? m_codecs[player] : nullptr;
}

void VoiceDecoderPool::beginTalk(int player)
{
    if (player < 0 || player >= kPlayers)
        return;
    gains()[player].initialise(128, 10.0f, 0.5f, 1.0f);
    IVoiceCodec*& codec = m_codecs[player];
    // A codec kept from an unreleased stretch is used again, so repeated calls do not take a
    // second one.
    if (!codec)
        codec = m_spares->take();
    // The codec may last have decoded another player's voice.
    codec->resetState();
}

// For a player without a codec, shared spares leave nothing selected and decodeCurrent() returns
// 0; otherwise the previous codec stays selected.
void VoiceDecoderPool::select(int player)
{
    if (player < 0 || player >= kPlayers)
        return;
    m_currentGain = &gains()[player];
    // Shared codecs move between servers: one given back may be another server's player's by now.
    if (m_codecs[player] || sharesSpares())
        m_currentCodec = m_codecs[player];
}

int VoiceDecoderPool::decodeCurrent(const uint8_t* data, int bytes, int16_t* out, int outBytes)
{
    if (!m_currentCodec)
        return 0;
    const int samples = m_currentCodec->decode(data, bytes, out, outBytes);
    if (m_gainEnabled && m_currentGain)
        m_currentGain->process(out, samples);
    if (m_settings)
        applyVoiceVolume(out, samples, m_settings->voiceVolume());
    return samples;
}

void VoiceDecoderPool::release(int player)
{
    if (player < 0 || player >= kPlayers || !m_codecs[player])
        return;
    // Must come before the slot is emptied below, as it compares against it.
    if (m_currentCodec == m_codecs[player] && sharesSpares())
        m_currentCodec = nullptr;
    m_spares->put(m_codecs[player]);
    m_codecs[player] = nullptr;
}

void applyVoiceVolume(int16_t* samples, int count, int percent)
{
    if (percent == 100)
        return;
    const float factor = float(percent) / 100.0f;
    for (int i = 0; i < count; ++i) {
        float v = float(samples[i]) * factor;
        // Clamp before converting: a float beyond the int range does not convert.
        if (v > 32767.0f)
            v = 32767.0f;
        else if (v < -32768.0f)
            v = -32768.0f;
        // The fraction is cut off: -3001 at 50 percent is -1500.5 and becomes -1500.
        samples[i] = int16_t(int(v));
    }
}
