/*
 * Keeps recent voice as packed records in a queue of fixed-size blocks shared by all slots, and
 * chat as one list per slot. Recording appends at the back and drops what has aged out at the
 * front, so both stores rely on times that do not go backwards. Readers walk every block and
 * filter by slot and time, because blocks leave whole and may still hold older records. The caller
 * supplies the clock with each call.
 */
#include "voiceclips.h"

#include "recycledblocks.h"

#include <algorithm>
#include <cstring>

namespace {
// Small enough that a Block with its other fields stays under 4096 bytes.
constexpr int kBlockBytes = 4096 - 64;
// A record: arrival time (double), length (u16), slot (u8), flags (u8), then the bytes. Packed by hand so
// the header takes 12 bytes, not the 16 of an aligned struct.
constexpr int kTimeAt = 0;
constexpr int kLengthAt = 8;
constexpr int kSlotAt = 10;
constexpr int kFlagsAt = 11;
constexpr int kHeaderBytes = 12;
constexpr uint8_t kNewStretch = 1;
// The slot of a record whose player has left: skipped when read, gone when its block ages out.
constexpr uint8_t kNoSlot = 0xFF;
static_assert(VoiceClips::kSlots < kNoSlot, "slot numbers fit in the record byte");

struct Record
{
    double time;
    int bytes;
    uint8_t slot;
    uint8_t flags;
    const uint8_t* data;
};
} // namespace

struct VoiceClips::Block : RecycledBlock<VoiceClips::Block>
{
    // Time of the last record written, which decides when the whole block may go.
    double newest = 0.0;
    int used = 0;
    uint8_t data[kBlockBytes];

    // Fields are copied out with memcpy because records follow each other without padding, so a
    // time can start at any offset. The returned data still points into the block and is good only
    // as long as the block is.
    Record at(int offset) const
    {
        Record r;
        uint16_t length;
        std::memcpy(&r.time, data + offset + kTimeAt, sizeof r.time);
        std::memcpy(&length, data + offset + kLengthAt, sizeof length);
        r.bytes = length;
        r.slot = data[offset + kSlotAt];
        r.flags = data[offset + kFlagsAt];
        r.data = data + offset + kHeaderBytes;
        return r;
    }
};

// Exists only for slots with chat lines; a slot without any costs one null pointer.
struct VoiceClips::PlayerChat
{
    QVector<ChatLine> lines;
};

VoiceClips::VoiceClips() = default;
VoiceClips::~VoiceClips() = default;

template <typename Visit> void VoiceClips::forEachRecord(Visit&& visit) const
{
    for (const auto& block : m_blocks) {
        for (int offset = 0; offset < block->used;) {
            const Record r = block->at(offset);
            visit(r);
            offset += kHeaderBytes + r.bytes;
        }
    }
}

void VoiceClips::pruneVoice(double now)
{
    // A block goes once all of it is older than the window; the rest is filtered when read.
    const double oldest = now - kWindowSeconds;
    size_t stale = 0;
    // Stops at the first block still needed. At now = 100, a block whose newest record is from
    // 69.9 goes, and one from 70.0 stays along with any older records in it.
    while (stale < m_blocks.size() && m_blocks[stale]->newest < oldest)
        ++stale;
    m_blocks.erase(m_blocks.begin(), m_blocks.begin() + long(stale));
}

void VoiceClips::pruneChat(int player, double now)
{
    std::unique_ptr<PlayerChat>& chat = m_chat[player];
    if (!chat)
        return;
    const double oldest = now - kWindowSeconds;
    QVector<ChatLine>& lines = chat->lines;
    int stale = 0;
    while (stale < lines.size() && lines.at(stale).time < oldest)
        ++stale;
    lines.remove(0, stale);
    if (lines.isEmpty())
        chat.reset();
}

void VoiceClips::prune(double now)
{
    pruneVoice(now);
    for (int player = 0; player < kSlots; ++player)
        pruneChat(player, now);
}

void VoiceClips::record(int player, const uint8_t* data, int bytes, bool newStretch, double now)
{
    // The largest message is 4032 - 12 = 4020 bytes, which just fits an empty block. Anything
    // longer is dropped whole, since a record never spans two blocks.
    if (player < 0 || player >= kSlots || bytes <= 0 || bytes > kBlockBytes - kHeaderBytes)
        return;
    pruneVoice(now);
    constexpr size_t kMaxBlocks = kMaxBytes / sizeof(Block);
    const int need = kHeaderBytes + bytes;
    // With 4000 bytes used, a 40-byte message needs 52 and would end at 4052, past 4032, so it
    // starts a new block and the tail stays unused.
    if (m_blocks.empty() || m_blocks.back()->used + need > kBlockBytes) {
        // At the limit the oldest block goes even if it is still within the window.
        if (m_blocks.size() >= kMaxBlocks)
            m_blocks.erase(m_blocks.begin());
        m_blocks.push_back(std::make_unique<Block>());
    }
    Block& block = *m_blocks.back();
    uint8_t* out = block.data + block.used;
    const uint16_t length = uint16_t(bytes);
    std::memcpy(out + kTimeAt, &now, sizeof now);
    std::memcpy(out + kLengthAt, &length, sizeof length);
    out[kSlotAt] = uint8_t(player);
    out[kFlagsAt] = newStretch ? kNewStretch : 0;
    std::memcpy(out + kHeaderBytes, data, size_t(bytes));
    // Advanced only after the record is complete, as readers take everything below it for valid
    // records.
    block.used += need;
    block.newest = now;
    // Chat of players who stopped saying anything ages out as others talk.
    m_sweep = (m_sweep + 1) % kSlots;
    // One slot per recorded message: 128 messages visit them all, and no single call pays for a
    // full sweep.
    pruneChat(m_sweep, now);
}

void VoiceClips::recordChat(int player, const QString& text, double now)
{
    if (player < 0 || player >= kSlots)
        return;
    // May free the slot's list, so the pointer is tested after this and not before.
    pruneChat(player, now);
    std::unique_ptr<PlayerChat>& chat = m_chat[player];
    if (!chat)
        chat = std::make_unique<PlayerChat>();
    if (chat->lines.size() >= kMaxChatLines)
        chat->lines.removeFirst();
    chat->lines.append({now, text});
}

QVector<VoiceClips::Message> VoiceClips::messages(int player, double now) const
{
    QVector<Message> out;
    if (player < 0 || player >= kSlots)
        return out;
    const double oldest = now - kWindowSeconds;
    forEachRecord([&](const Record& r) {
        // The bytes are copied, so the result outlives the blocks. A cleared record never matches,
        // because kNoSlot is above any valid player.
        if (r.slot == player && r.time >= oldest && r.time <= now)
            out.append({r.time, (r.flags & kNewStretch) != 0,
                        QByteArray(reinterpret_cast<const char*>(r.data), r.bytes)});
    });
    return out;
}

bool VoiceClips::hasVoice(int player, double now) const
{
    if (player < 0 || player >= kSlots)
        return false;
    const double oldest = now - kWindowSeconds;
    bool found = false;
    // The walk cannot be stopped early, so a hit is carried along to the end.
    forEachRecord(
        [&](const Record& r) { found = found || (r.slot == player && r.time >= oldest && r.time <= now); });
    return found;
}

QVector<VoiceClips::ChatLine> VoiceClips::chat(int player, double now) const
{
    QVector<ChatLine> out;
    if (player < 0 || player >= kSlots || !m_chat[player])
        return out;
    for (const ChatLine& line : m_chat[player]->lines) {
        // Filtered here because a const read prunes nothing, and aged lines may still be in the
        // list.
        if (line.time >= now - kWindowSeconds && line.time <= now)
            out.append(line);
    }
    return out;
}

void VoiceClips::clear()
{
    m_blocks.clear();
    // clear() alone would keep the vector's pointer array allocated.
    m_blocks.shrink_to_fit();
    for (auto& chat : m_chat)
        chat.reset();
}

void VoiceClips::clear(int player)
{
    if (player < 0 || player >= kSlots)
        return;
    m_chat[player].reset();
    for (const auto& block : m_blocks) {
        for (int offset = 0; offset < block->used;) {
            const Record r = block->at(offset);
            // Only the slot byte changes. The record keeps its length, which the walk needs to
            // find the next one, and its space until the block goes.
            if (r.slot == player)
                block->data[offset + kSlotAt] = kNoSlot;
            offset += kHeaderBytes + r.bytes;
        }
    }
}

size_t VoiceClips::bytesHeld() const
{
    // Blocks count in full, however little of them is used.
    size_t n = m_blocks.size() * sizeof(Block);
    for (const auto& chat : m_chat) {
        if (chat)
            n += sizeof(PlayerChat) + size_t(chat->lines.capacity()) * sizeof(ChatLine);
    }
    return n;
}
