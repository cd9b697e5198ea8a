#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class ISoundDevice;
class MixerOutput;

// Sums every talking player's voice into one stream of 16-bit samples, with saturation instead of
// wrap-around. A voice is the device side of one output: the buffers it writes are taken in order and
// handed back (soundBufferDone) once mixed, so the outputs keep their rotation of three buffers.
//
// Gains are fixed point, kUnity = 1.0: each voice's samples are scaled by its source's gain times its
// player's gain (and clamped), the sum by the master gain (and clamped). Unity gains add the samples
// exactly.
//
// Thread-safe: the sound thread calls mix() while the GUI thread opens voices, adds buffers and changes
// gains. Each holds the one lock for microseconds; nothing blocks on the sound device under it.
class VoiceMixer
{
public:
    static constexpr int kUnity = 1 << 16;
    static constexpr int kSlots = 128;
    static constexpr int kSampleRate = 11025;
    // 20 ms: what the sound thread mixes per write.
    static constexpr int kPeriodSamples = 220;

    // The gains of one owner's players (a console session, a watched server); shared by its voices.
    struct Gains
    {
        int source = kUnity;
        int player[kSlots];
        Gains();
    };

    VoiceMixer();
    ~VoiceMixer();
    VoiceMixer(const VoiceMixer&) = delete;
    VoiceMixer& operator=(const VoiceMixer&) = delete;

    // A voice of `player` (0..127, or -1 for none) under `gains`; it joins the mix when opened.
    std::unique_ptr<ISoundDevice> createVoice(std::shared_ptr<Gains> gains, int player);

    // Sound thread: the next `count` samples of all voices, summed, into `out`. Returns how many voices
    // had sound in them. Finished buffers are reported to their outputs before it returns.
    int mix(int16_t* out, int count);
    // Sound thread, when it has fallen behind: the next `count` samples of every voice are dropped.
    void skip(int count);

    int openVoices() const;
    // Whether any voice has a buffer still to be mixed.
    bool hasSound() const;

    void setMasterGain(int gain);
    int masterGain() const;
    // Any thread; sets one gain of an owner under the lock, so a voice never sees half a change.
    void setGain(Gains& gains, int player, int gain);

    // Called on the GUI thread, outside the lock, when a voice opens or gets a buffer; the sound output
    // wakes up on it.
    void setActivityHandler(std::function<void(bool voiceOpened)> handler);

    // What plays the mix, if anything (not owned); set by the output itself.
    MixerOutput* output() const { return m_output; }
    void setOutput(MixerOutput* output) { m_output = output; }

    // Process-wide mixer every program's outputs play through, with its sound output on the sound
    // server; made on first use. Tests install their own (not owned; nullptr brings back the default).
    static VoiceMixer& shared();
    static void setShared(VoiceMixer* mixer);

private:
    class Voice;
    friend class Voice;

    void attach(Voice* voice);
    void detach(Voice* voice);
    void notify(bool voiceOpened);
    int take(int16_t* out, int count, bool add);

    mutable std::mutex m_lock;
    std::vector<Voice*> m_voices; // open voices, in the order they opened
    int m_master = kUnity;
    std::function<void(bool)> m_activity;
    std::vector<int32_t> m_sum; // kPeriodSamples, reused
    MixerOutput* m_output = nullptr;
};

// Percent (100 = as decoded) to a mixer gain; negative counts as 0.
inline int gainFromPercent(int percent)
{
    return percent <= 0 ? 0 : int((int64_t(percent) * VoiceMixer::kUnity + 50) / 100);
}
