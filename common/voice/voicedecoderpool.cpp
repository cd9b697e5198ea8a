/*
 * Decodes voice with one codec and one gain state per talking player. beginTalk() gives the player
 * a codec and resets it, select() makes that player current, and decodeCurrent() then decodes,
 * levels and scales into the caller's buffer. release() returns the codec to a ring of spares,
 * from which the next player without one is served. The raw codec pointers in the slots and the
 * ring all refer to objects held by m_owned.
 */
#include "voicedecoderpool.h"

#include "cspeexcodec.h"
#include "ivoicesettings.h"

VoiceDecoderPool::VoiceDecoderPool() : m_currentGain(&m_gains[0]) {}

VoiceDecoderPool::~VoiceDecoderPool() = default;

void VoiceDecoderPool::initialise()
{
    m_currentCodec = nullptr;
    m_gainEnabled = true;
    for (IVoiceCodec*& codec : m_codecs)
        codec = nullptr;
    m_currentGain = &m_gains[0];
    // Spare codecs already made stay spare; codecs that were assigned stay owned and are simply unused.
    for (int i = 0; i < kSpareAtStart; ++i)
        pushSpare(createCodec());
}

IVoiceCodec* VoiceDecoderPool::createCodec()
{
    // The vector may move its unique_ptrs as it grows, but the codecs stay in place, so pointers
    // handed out earlier remain valid.
    m_owned.push_back(std::make_unique<CSpeexCodec>());
    IVoiceCodec* codec = m_owned.back().get();
    codec->initialise(4);
    return codec;
}

void VoiceDecoderPool::pushSpare(IVoiceCodec* codec)
{
    if (m_spareCount == m_spareRing.size()) {
        // Only after a new codec was made: unroll the ring into a larger store.
        std::vector<IVoiceCodec*> grown(m_owned.size() > m_spareCount ? m_owned.size() : m_spareCount + 1);
        for (size_t i = 0; i < m_spareCount; ++i)
            grown[i] = m_spareRing[(m_spareHead + i) % m_spareRing.size()];
        m_spareRing.swap(grown);
        m_spareHead = 0;
    }
    // With a store of 6, head 4 and 3 spares, the used places are 4, 5 and 0, and the new codec
    // goes to (4 + 3) % 6 = 1. The growth above also keeps the divisor from being zero.
    m_spareRing[(m_spareHead + m_spareCount) % m_spareRing.size()] = codec;
    ++m_spareCount;
}

IVoiceCodec* VoiceDecoderPool::popSpare()
{
    if (m_spareCount == 0)
        return nullptr;
    // Taken from the front while returns go to the back, so the codec that has been spare longest
    // is reused first.
    IVoiceCodec* codec = m_spareRing[m_spareHead];
    m_spareHead = (m_spareHead + 1) % m_spareRing.size();
    --m_spareCount;
    return codec;
}

std::vector<IVoiceCodec*> VoiceDecoderPool::spare() const
{
    std::vector<IVoiceCodec*> list;
    for (size_t i = 0; i < m_spareCount; ++i)
        list.push_back(m_spareRing[(m_spareHead + i) % m_spareRing.size()]);
    return list;
}

IVoiceCodec* VoiceDecoderPool::codecOf(int player) const
{
    return player >= 0 && player < kPlayers ? m_codecs[player] : nullptr;
}

void VoiceDecoderPool::beginTalk(int player)
{
    if (player < 0 || player >= kPlayers)
        return;
    m_gains[player].initialise(128, 10.0f, 0.5f, 1.0f);
    IVoiceCodec*& codec = m_codecs[player];
    // A player who still holds a codec keeps it; either way it is reset below, so no state from
    // earlier speech carries over.
    if (!codec) {
        codec = popSpare();
        if (!codec)
            codec = createCodec();
    }
    codec->resetState();
}

void VoiceDecoderPool::select(int player)
{
    if (player < 0 || player >= kPlayers)
        return;
    m_currentGain = &m_gains[player];
    if (m_codecs[player])
        m_currentCodec = m_codecs[player];
}

int VoiceDecoderPool::decodeCurrent(const uint8_t* data, int bytes, int16_t* out, int outBytes)
{
    if (!m_currentCodec)
        return 0;
    const int samples = m_currentCodec->decode(data, bytes, out, outBytes);
    // Automatic gain runs before the user's volume, so turning the volume down does not make it
    // work against that setting.
    if (m_gainEnabled)
        m_currentGain->process(out, samples);
    if (m_settings)
        applyVoiceVolume(out, samples, m_settings->voiceVolume());
    return samples;
}

void VoiceDecoderPool::release(int player)
{
    if (player < 0 || player >= kPlayers || !m_codecs[player])
        return;
    pushSpare(m_codecs[player]);
    m_codecs[player] = nullptr;
}

void applyVoiceVolume(int16_t* samples, int count, int percent)
{
    if (percent == 100)
        return;
    // At 150 percent a sample of 30000 becomes 45000 and is clamped to 32767; at 50 percent -3
    // becomes -1.5 and is cut to -1.
    const float factor = float(percent) / 100.0f;
    for (int i = 0; i < count; ++i) {
        float v = float(samples[i]) * factor;
        // Clamp before converting: a float beyond the int range does not convert.
        if (v > 32767.0f)
            v = 32767.0f;
        else if (v < -32768.0f)
            v = -32768.0f;
        samples[i] = int16_t(int(v));
    }
}
