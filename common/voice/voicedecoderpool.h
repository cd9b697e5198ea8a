#pragma once

#include "autogain.h"
#include "voicecodecspares.h"

#include <cstdint>
#include <memory>
#include <vector>

class IVoiceCodec;
class IVoiceSettings;

// Gives every talking player a decoder and a gain state of their own. Decoders are made up front or on
// first need and reused for the life of the pool, so a voice message never allocates.
class VoiceDecoderPool
{
public:
    static constexpr int kPlayers = 128;
    static constexpr int kSpareAtStart = 6;

    VoiceDecoderPool();
    ~VoiceDecoderPool();
    VoiceDecoderPool(const VoiceDecoderPool&) = delete;
    VoiceDecoderPool& operator=(const VoiceDecoderPool&) = delete;

    // Adds six ready codecs to the spare list; each owning window runs it once. With shared spares, the
    // shared list is filled up to six codecs in all instead, and codecs still held go back to it.
    void initialise();
    // Takes codecs from `spares` (not owned; it outlives the pool) instead of a list of the pool's own.
    // Before initialise(). A pool with shared spares never decodes with a codec it does not hold.
    void shareSpares(VoiceCodecSpares* spares) { m_spares = spares ? spares : &m_ownSpares; }

    void beginTalk(int player);
    void select(int player);
    int decodeCurrent(const uint8_t* data, int bytes, int16_t* out, int outBytes);
    void release(int player);

    // Volume and mute come from here; without settings there is no scaling and no mute.
    void setSettings(const IVoiceSettings* settings) { m_settings = settings; }
    const IVoiceSettings* settings() const { return m_settings; }

    IVoiceCodec* codecOf(int player) const;
    // The spare codecs, front first.
    std::vector<IVoiceCodec*> spare() const { return m_spares->spare(); }
    const AutoGain& gainOf(int player) const;
    int codecsCreated() const { return m_spares->created(); }

private:
    bool sharesSpares() const { return m_spares != &m_ownSpares; }
    void giveBackHeldCodecs();

    IVoiceCodec* m_codecs[kPlayers] = {};
    AutoGain* gains();

    // Made with the first voice: a monitor watches many servers nobody talks on.
    std::unique_ptr<AutoGain[]> m_gains;
    IVoiceCodec* m_currentCodec = nullptr;
    AutoGain* m_currentGain = nullptr;
    bool m_gainEnabled = true;
    VoiceCodecSpares m_ownSpares;
    VoiceCodecSpares* m_spares = &m_ownSpares;
    const IVoiceSettings* m_settings = nullptr; // not owned
};

// Multiplies by percent / 100 in single precision, truncating and clamping; 100 leaves the samples alone.
void applyVoiceVolume(int16_t* samples, int count, int percent);
