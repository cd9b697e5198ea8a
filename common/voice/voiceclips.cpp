/*
 * Keeps a rolling window of voice messages and chat lines for each player slot. record() packs
 * messages back to back into fixed-size blocks, and messages() walks the same headers to copy out
 * those inside the window. Both recording calls prune their slot first, while the reading calls
 * change nothing and only filter. Times should not run backwards within a slot, because pruning
 * stops at the first entry that is young enough.
 */
#include "voiceclips.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int kBlockBytes = 4096 - 64;
// A record: arrival time, length and flag, then the bytes.
struct RecordHeader
{
    double time;
    uint16_t bytes;
    uint8_t newStretch;
};
// Includes any alignment padding, so writer and reader must both step by this size, not by the sum
// of the fields.
constexpr int kHeaderBytes = int(sizeof(RecordHeader));
} // namespace

struct VoiceClips::Block
{
    // Time of the last record, which decides when the whole block may go.
    double newest = 0.0;
    int used = 0;
    uint8_t data[kBlockBytes];
};

struct VoiceClips::PlayerClip
{
    std::vector<std::unique_ptr<Block>> blocks; // oldest first
    QVector<ChatLine> chat;
};

// Defined here, where PlayerClip is complete, because the unique_ptr array must be able to delete
// it.
VoiceClips::VoiceClips() = default;
VoiceClips::~VoiceClips() = default;

void VoiceClips::prune(PlayerClip& clip, double now)
{
    const double oldest = now - kWindowSeconds;
    auto& b = clip.blocks;
    // A block goes once all of it is older than the window; the rest is filtered when read.
    size_t stale = 0;
    // At now = 100 the limit is 70: a block last written at 69.9 goes, one last written at 70
    // stays even if it also holds older records.
    while (stale < b.size() && b[stale]->newest < oldest)
        ++stale;
    b.erase(b.begin(), b.begin() + long(stale));
    while (!clip.chat.isEmpty() && clip.chat.first().time < oldest)
        clip.chat.removeFirst();
}

void VoiceClips::record(int player, const uint8_t* data, int bytes, bool newStretch, double now)
{
    // A record never spans blocks, so one too long for an empty block is refused; this also keeps
    // the length within 16 bits.
    if (player < 0 || player >= kSlots || bytes <= 0 || bytes > kBlockBytes - kHeaderBytes)
        return;
    std::unique_ptr<PlayerClip>& clip = m_players[player];
    if (!clip)
        clip = std::make_unique<PlayerClip>();
    prune(*clip, now);
    const int need = kHeaderBytes + bytes;
    if (clip->blocks.empty() || clip->blocks.back()->used + need > kBlockBytes)
        clip->blocks.push_back(std::make_unique<Block>());
    Block& block = *clip->blocks.back();
    const RecordHeader header{now, uint16_t(bytes), uint8_t(newStretch ? 1 : 0)};
    // Copied bytewise, since message lengths vary and a header may start at an unaligned offset.
    std::memcpy(block.data + block.used, &header, sizeof header);
    std::memcpy(block.data + block.used + kHeaderBytes, data, size_t(bytes));
    block.used += need;
    block.newest = now;
    // Players who stopped talking age out as others talk.
    m_sweep = (m_sweep + 1) % kSlots;
    // Each recorded message checks one slot, so 128 of them go round the table; the slot just
    // written was already pruned above.
    if (m_players[m_sweep] && m_sweep != player) {
        prune(*m_players[m_sweep], now);
        if (m_players[m_sweep]->blocks.empty() && m_players[m_sweep]->chat.isEmpty())
            m_players[m_sweep].reset();
    }
}

void VoiceClips::recordChat(int player, const QString& text, double now)
{
    if (player < 0 || player >= kSlots)
        return;
    std::unique_ptr<PlayerClip>& clip = m_players[player];
    if (!clip)
        clip = std::make_unique<PlayerClip>();
    prune(*clip, now);
    if (clip->chat.size() >= kMaxChatLines)
        clip->chat.removeFirst();
    clip->chat.append({now, text});
}

QVector<VoiceClips::Message> VoiceClips::messages(int player, double now) const
{
    QVector<Message> out;
    if (player < 0 || player >= kSlots || !m_players[player])
        return out;
    const double oldest = now - kWindowSeconds;
    for (const auto& block : m_players[player]->blocks) {
        for (int at = 0; at < block->used;) {
            RecordHeader header;
            std::memcpy(&header, block->data + at, sizeof header);
            const char* bytes = reinterpret_cast<const char*>(block->data + at + kHeaderBytes);
            if (header.time >= oldest && header.time <= now)
                out.append({header.time, header.newStretch != 0, QByteArray(bytes, header.bytes)});
            at += kHeaderBytes + header.bytes;
        }
    }
    return out;
}

QVector<VoiceClips::ChatLine> VoiceClips::chat(int player, double now) const
{
    QVector<ChatLine> out;
    if (player < 0 || player >= kSlots || !m_players[player])
        return out;
    for (const ChatLine& line : m_players[player]->chat) {
        if (line.time >= now - kWindowSeconds && line.time <= now)
            out.append(line);
    }
    return out;
}

void VoiceClips::clear()
{
    for (auto& clip : m_players)
        clip.reset();
}

void VoiceClips::clear(int player)
{
    if (player >= 0 && player < kSlots)
        m_players[player].reset();
}

size_t VoiceClips::bytesHeld() const
{
    size_t n = 0;
    for (const auto& clip : m_players) {
        // Blocks count in full, however little of them is used; the text of chat lines is left
        // out.
        if (clip)
            n += sizeof(PlayerClip) + clip->blocks.size() * sizeof(Block);
    }
    return n;
}
