/*
 * Owns every codec it makes and queues the idle ones in a ring, first in, first out. Callers hold
 * plain pointers between take() and put(), and these stay valid as long as this object lives.
 */
#include "voicecodecspares.h"

#include "cspeexcodec.h"

VoiceCodecSpares::VoiceCodecSpares() = default;
VoiceCodecSpares::~VoiceCodecSpares() = default;

VoiceCodecSpares& VoiceCodecSpares::shared()
{
    static VoiceCodecSpares spares;
    return spares;
}

IVoiceCodec* VoiceCodecSpares::create()
{
    m_owned.push_back(std::make_unique<CSpeexCodec>());
    IVoiceCodec* codec = m_owned.back().get();
    codec->initialise(4);
    return codec;
}

void VoiceCodecSpares::add(int count)
{
    for (int i = 0; i < count; ++i)
        put(create());
}

void VoiceCodecSpares::fillTo(int count)
{
    // Codecs out with players count too, so this does not promise `count` spares.
    if (created() < count)
        add(count - created());
}

IVoiceCodec* VoiceCodecSpares::take()
{
    // Also keeps the modulo below from dividing by an empty ring's size.
    if (m_count == 0)
        return create();
    IVoiceCodec* codec = m_ring[m_head];
    m_head = (m_head + 1) % m_ring.size();
    --m_count;
    return codec;
}

void VoiceCodecSpares::put(IVoiceCodec* codec)
{
    // True for the first put() as well (0 == 0), so the ring has a size before the modulo uses it.
    if (m_count == m_ring.size()) {
        // Only after a new codec was made: unroll the ring into a larger store.
        std::vector<IVoiceCodec*> grown(m_owned.size() > m_count ? m_owned.size() : m_count + 1);
        for (size_t i = 0; i < m_count; ++i)
            grown[i] = m_ring[(m_head + i) % m_ring.size()];
        m_ring.swap(grown);
        m_head = 0;
    }
    m_ring[(m_head + m_count) % m_ring.size()] = codec;
    ++m_count;
}

std::vector<IVoiceCodec*> VoiceCodecSpares::spare() const
{
    // With head 3, count 2 and a store of 4, this reads places 3 and 0.
    std::vector<IVoiceCodec*> list;
    for (size_t i = 0; i < m_count; ++i)
        list.push_back(m_ring[(m_head + i) % m_ring.size()]);
    return list;
}
