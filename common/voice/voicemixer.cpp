/*
 * Mixes the queued buffers of all open voices into one 16-bit stream. An output opens its voice,
 * which joins m_voices, registers its memory with prepare() and queues filled buffers with
 * write(). mix() and skip() both go through take(), which draws on every voice in turn, reports
 * finished buffers and, when mixing, scales and clamps the sum. One mutex guards the voice list,
 * the queues and the gains; it is not recursive, so the activity handler runs only after it is
 * released.
 */
#include "voicemixer.h"

#include "isounddevice.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>

namespace {

inline int16_t saturate(int64_t v)
{
    return int16_t(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
}

// Scales by a gain in 1/65536, truncating towards zero like the volume of the decoder pool.
inline int64_t scaled(int64_t v, int64_t gain)
{
    // For v = -3 at half gain (32768), p is -98304; adding 65535 before the shift gives -1, where
    // a plain shift would round down to -2.
    const int64_t p = v * gain;
    return (p < 0 ? p + 0xFFFF : p) >> 16;
}

inline int16_t sampleAt(const char* p, int i)
{
    // Copied rather than cast, so the buffer needs no particular alignment.
    int16_t s;
    std::memcpy(&s, p + 2 * i, 2);
    return s;
}

} // namespace

VoiceMixer::Gains::Gains()
{
    std::fill(std::begin(player), std::end(player), kUnity);
}

// One output's side of the mix. Its buffers stay the output's memory; the mixer only reads them between
// write() and the report that they are done.
class VoiceMixer::Voice : public ISoundDevice
{
public:
    // The mixer is held by plain pointer and must outlive its voices; the gains are shared, so
    // later changes to them reach the voice.
    Voice(VoiceMixer* mixer, std::shared_ptr<Gains> gains, int player)
        : m_mixer(mixer), m_gains(std::move(gains)), m_player(player)
    {
    }
    ~Voice() override
    {
        if (m_open)
            m_mixer->detach(this);
    }

    bool open(const SoundFormat& format, ISoundDeviceClient* client, QString* error) override
    {
        // Samples are added as they are, with no conversion of rate, width or channels, so another
        // format has to be refused.
        if (format.channels != 1 || format.bitsPerSample != 16 || format.sampleRate != kSampleRate) {
            *error =
                QCoreApplication::translate("VoiceMixer", "the mixer plays 16-bit mono sound at %1 Hz only")
                    .arg(kSampleRate);
            return false;
        }
        m_client = client;
        // The queue is emptied before attach(), after which the sound thread may call take() at
        // any moment.
        m_head = m_count = 0;
        m_mixer->attach(this);
        m_open = true;
        m_mixer->notify(true);
        return true;
    }
    bool prepare(int buffer, const char* data, int capacity, QString* error) override
    {
        if (buffer < 0 || buffer >= kMaxBuffers || !data || capacity < 0) {
            *error = QCoreApplication::translate("VoiceMixer", "invalid sound buffer");
            return false;
        }
        std::lock_guard<std::mutex> lock(m_mixer->m_lock);
        // Only the address is kept: the memory must stay valid until unprepare() or close().
        m_data[buffer] = data;
        m_capacity[buffer] = capacity;
        return true;
    }
    bool write(int buffer, int bytes, QString* error) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mixer->m_lock);
            // A buffer must have been prepared, and a full ring is refused because one more entry
            // would overwrite the oldest one still waiting.
            if (!m_open || buffer < 0 || buffer >= kMaxBuffers || !m_data[buffer] || bytes < 0 ||
                bytes > m_capacity[buffer] || m_count == kMaxBuffers) {
                *error = QCoreApplication::translate("VoiceMixer", "invalid sound buffer");
                return false;
            }
            // Goes in behind the entries already waiting. An odd last byte is dropped: 441 bytes
            // make 220 samples.
            m_pending[(m_head + m_count) % kMaxBuffers] = {buffer, bytes / 2, 0};
            ++m_count;
        }
        // Called after the scope above has released the lock, since notify() takes it again.
        m_mixer->notify(false);
        return true;
    }
    bool unprepare(int buffer) override
    {
        if (buffer < 0 || buffer >= kMaxBuffers)
            return false;
        std::lock_guard<std::mutex> lock(m_mixer->m_lock);
        m_data[buffer] = nullptr;
        m_capacity[buffer] = 0;
        return true;
    }
    bool close(QString* error) override
    {
        if (!m_open) {
            *error = QCoreApplication::translate("VoiceMixer", "the voice is not open");
            return false;
        }
        // detach() waits for a running mix to finish, so afterwards the sound thread no longer
        // touches this voice. Buffers still queued are not reported.
        m_mixer->detach(this);
        m_open = false;
        return true;
    }

    // Reads the queue without locking, so the caller must hold the mixer's lock, as hasSound()
    // does.
    bool hasPending() const { return m_count > 0; }

    // Under the mixer's lock, on the sound thread. Adds (or, for a skip, only consumes) up to `count`
    // samples into `sum`; returns whether there was sound.
    bool take(int32_t* sum, int count, bool add)
    {
        if (m_count == 0)
            return false;
        // Two half gains of 32768 give 16384, a quarter. The product is formed in 64 bits because
        // even unity times unity exceeds an int.
        const int64_t gain = add ? int64_t(m_gains->source) * m_gains->player[m_player] / kUnity : 0;
        int done = 0;
        while (done < count && m_count > 0) {
            // One call can cross buffers: with 150 samples left in the first, a request for 220
            // takes those and 70 from the next. An empty buffer yields n = 0 and is finished at
            // once.
            Pending& p = m_pending[m_head];
            const int n = std::min(count - done, p.samples - p.offset);
            // Null if the buffer was unprepared while queued; its samples then pass as silence and
            // it is still reported.
            const char* data = m_data[p.buffer];
            if (add && data && gain == kUnity) {
                for (int i = 0; i < n; ++i)
                    sum[done + i] += sampleAt(data, p.offset + i);
            } else if (add && data && gain != 0) {
                // Each voice is clamped before it is added, which leaves the 32-bit sum room for
                // tens of thousands of voices.
                for (int i = 0; i < n; ++i)
                    sum[done + i] += saturate(scaled(sampleAt(data, p.offset + i), gain));
            }
            p.offset += n;
            done += n;
            if (p.offset == p.samples) {
                // p still names the finished entry after the head moves on; the lock keeps write()
                // from reusing its place before p.buffer is read.
                m_head = (m_head + 1) % kMaxBuffers;
                --m_count;
                // The output only posts the news to its own thread; it never calls back into the mixer.
                m_client->soundBufferDone(p.buffer);
            }
        }
        return true;
    }

private:
    struct Pending
    {
        int buffer;
        int samples;
        int offset;
    };

    VoiceMixer* m_mixer;
    std::shared_ptr<Gains> m_gains;
    int m_player;
    bool m_open = false;
    ISoundDeviceClient* m_client = nullptr;
    const char* m_data[kMaxBuffers] = {};
    int m_capacity[kMaxBuffers] = {};
    Pending m_pending[kMaxBuffers] = {};
    int m_head = 0;
    int m_count = 0;
};

VoiceMixer::VoiceMixer() : m_sum(kPeriodSamples) {}

VoiceMixer::~VoiceMixer() = default;

std::unique_ptr<ISoundDevice> VoiceMixer::createVoice(std::shared_ptr<Gains> gains, int player)
{
    if (!gains)
        gains = std::make_shared<Gains>();
    // A voice without a player slot plays at the source's gain alone.
    if (player < 0 || player >= kSlots) {
        // A separate set, so that slot 0 stays at unity and does not follow the shared player 0.
        // The source gain is taken as it stands now.
        auto own = std::make_shared<Gains>();
        own->source = gains->source;
        gains = own;
        player = 0;
    }
    return std::make_unique<Voice>(this, std::move(gains), player);
}

void VoiceMixer::attach(Voice* voice)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_voices.push_back(voice);
}

void VoiceMixer::detach(Voice* voice)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_voices.erase(std::remove(m_voices.begin(), m_voices.end(), voice), m_voices.end());
}

void VoiceMixer::notify(bool voiceOpened)
{
    std::function<void(bool)> handler;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Copied under the lock and called outside it, so the handler may itself use the mixer.
        handler = m_activity;
    }
    if (handler)
        handler(voiceOpened);
}

void VoiceMixer::setActivityHandler(std::function<void(bool)> handler)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_activity = std::move(handler);
}

int VoiceMixer::take(int16_t* out, int count, bool add)
{
    std::lock_guard<std::mutex> lock(m_lock);
    int sounding = 0;
    for (int start = 0; start < count; start += kPeriodSamples) {
        // Works in pieces that fit m_sum: 500 samples are done as 220, 220 and 60.
        const int n = std::min(kPeriodSamples, count - start);
        int32_t* sum = m_sum.data();
        std::fill(sum, sum + n, 0);
        int chunkSounding = 0;
        for (Voice* voice : m_voices)
            chunkSounding += voice->take(sum, n, add) ? 1 : 0;
        // The largest count of any piece, not the total, so a voice heard in several pieces is not
        // counted more than once.
        sounding = std::max(sounding, chunkSounding);
        if (!out)
            continue;
        if (m_master == kUnity) {
            for (int i = 0; i < n; ++i)
                out[start + i] = saturate(sum[i]);
        } else {
            // The master gain acts on the unclamped sum: two samples of 30000 at half gain give
            // 30000, whereas clamping first would give 16383.
            for (int i = 0; i < n; ++i)
                out[start + i] = saturate(scaled(sum[i], m_master));
        }
    }
    return sounding;
}

int VoiceMixer::mix(int16_t* out, int count)
{
    return take(out, count, true);
}

void VoiceMixer::skip(int count)
{
    take(nullptr, count, false);
}

int VoiceMixer::openVoices() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return int(m_voices.size());
}

bool VoiceMixer::hasSound() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return std::any_of(m_voices.begin(), m_voices.end(), [](const Voice* v) { return v->hasPending(); });
}

void VoiceMixer::setMasterGain(int gain)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_master = std::max(0, gain);
}

int VoiceMixer::masterGain() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_master;
}

void VoiceMixer::setGain(Gains& gains, int player, int gain)
{
    std::lock_guard<std::mutex> lock(m_lock);
    gain = std::max(0, gain);
    // A negative player addresses the source gain; a number of kSlots or more changes nothing.
    if (player < 0)
        gains.source = gain;
    else if (player < kSlots)
        gains.player[player] = gain;
}
