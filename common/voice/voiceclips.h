#pragma once

#include <QString>
#include <QVector>

#include <cstdint>
#include <memory>
#include <vector>

// The last 30 seconds of each player's voice as it arrived (the coded bytes of each voice message, not the
// decoded sound), and the player's chat lines of the same time, for saving as a clip.
//
// The voice of all players of a server goes into one ring of blocks of about two seconds of voice each, so
// the memory is what the server said in the window and not a partly filled block for everyone who talked.
// A block goes once all of it has aged out; a server that falls silent gives its blocks back at the next
// prune(). At most kMaxBytes are kept per server: past that, the oldest voice goes first.
class VoiceClips
{
public:
    static constexpr int kSlots = 128;
    static constexpr double kWindowSeconds = 30.0;
    // Chat lines kept per player: a flood of chat must not fill the memory.
    static constexpr int kMaxChatLines = 200;
    // Voice kept per server: 30 s of about 45 players talking at once without a pause. A server that sends
    // more cannot make the monitor hold more.
    static constexpr size_t kMaxBytes = 2 * 1024 * 1024;

    struct Message
    {
        double time;     // getcurtime() when it arrived
        bool newStretch; // the player's queue was empty: playback began a new stretch (decoder reset)
        QByteArray data; // the coded bytes as the decoder got them
    };
    struct ChatLine
    {
        double time;
        QString text;
    };

    VoiceClips();
    ~VoiceClips();
    VoiceClips(const VoiceClips&) = delete;
    VoiceClips& operator=(const VoiceClips&) = delete;

    void record(int player, const uint8_t* data, int bytes, bool newStretch, double now);
    void recordChat(int player, const QString& text, double now);
    // What is kept of a player within the window before `now`, oldest first.
    QVector<Message> messages(int player, double now) const;
    QVector<ChatLine> chat(int player, double now) const;
    // Whether any voice of the player is kept within the window before `now`.
    bool hasVoice(int player, double now) const;
    // Gives back what has aged out of the window, voice and chat, also when nobody talks any more.
    void prune(double now);
    // Forgets everything (a new login: the slots are other players now), or one slot.
    void clear();
    void clear(int player);
    // Heap bytes held in voice blocks and chat lines, for the memory figures.
    size_t bytesHeld() const;

private:
    struct Block;
    struct PlayerChat;

    void pruneVoice(double now);
    void pruneChat(int player, double now);
    template <typename Visit> void forEachRecord(Visit&& visit) const;

    std::vector<std::unique_ptr<Block>> m_blocks; // oldest first
    std::unique_ptr<PlayerChat> m_chat[kSlots];
    int m_sweep = 0;
};
