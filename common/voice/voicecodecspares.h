#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class IVoiceCodec;

// Ready codecs that no player holds, and every codec made: what a decoder pool hands out at the start of a
// stretch of talk and takes back when the stretch has been played. A pool has one of its own; the monitor's
// pools share one, so a thousand servers of which a few talk hold the codecs of those few, not six each.
// Handing out and taking back never allocates once a codec exists. GUI thread only.
class VoiceCodecSpares
{
public:
    VoiceCodecSpares();
    ~VoiceCodecSpares();
    VoiceCodecSpares(const VoiceCodecSpares&) = delete;
    VoiceCodecSpares& operator=(const VoiceCodecSpares&) = delete;

    // Makes `count` more codecs and puts them at the back.
    void add(int count);
    // Makes codecs until `count` exist in all.
    void fillTo(int count);
    // The front spare, or a new codec when none is spare.
    IVoiceCodec* take();
    // Back at the back.
    void put(IVoiceCodec* codec);

    // The spare codecs, front first.
    std::vector<IVoiceCodec*> spare() const;
    int created() const { return int(m_owned.size()); }

    // The one the monitor's servers share; made on first use, it outlives them.
    static VoiceCodecSpares& shared();

private:
    IVoiceCodec* create();

    // A ring over a store as large as the number of codecs, so taking and putting never allocates.
    std::vector<IVoiceCodec*> m_ring;
    size_t m_head = 0;
    size_t m_count = 0;
    std::vector<std::unique_ptr<IVoiceCodec>> m_owned;
};
