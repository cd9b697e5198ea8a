#pragma once

#include <QString>
#include <QVector>

#include <cstdint>
#include <memory>
#include <vector>

// The last 30 seconds of each player's voice as it arrived (the coded bytes of each voice message, not the
// decoded sound), and the player's chat lines of the same time, for saving as a clip. Memory is taken only
// for players who talk, in blocks of about two seconds of voice, and given back as it ages.
class VoiceClips
{
public:
    static constexpr int kSlots = 128;
    static constexpr double kWindowSeconds = 30.0;
    // Chat lines kept per player: a flood of chat must not fill the memory.
    static constexpr int kMaxChatLines = 200;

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
    // Forgets everything (a new login: the slots are other players now), or one slot.
    void clear();
    void clear(int player);
    // Heap bytes held for voice, for the memory figures.
    size_t bytesHeld() const;

private:
    struct Block;
    struct PlayerClip;

    void prune(PlayerClip& clip, double now);

    std::unique_ptr<PlayerClip> m_players[kSlots];
    int m_sweep = 0;
};
