#pragma once

#include <QObject>
#include <QString>

#include <memory>

class ClipPlayer;

// The two notification sounds of the chat windows, "beep" (sound/talk_tfc.wav) and "click"
// (sound/talk_hl2.wav), found through DataFiles, read once and played into the mixer the voices play
// through. When the file of the sound asked for is missing or cannot be read, the other one plays in its
// place, if it can; either way this is reported once.
class ChatSounds : public QObject
{
    Q_OBJECT

public:
    enum class Sound
    {
        None,
        Beep,
        Click
    };

    explicit ChatSounds(QObject* parent = nullptr);
    ~ChatSounds() override;

    // The settings' two flags as one choice: beep wins when both are set.
    static Sound choose(bool beep, bool click);
    static QString fileName(Sound sound); // relative, as DataFiles looks it up

    void play(Sound sound);
    // The last sound asked for, whether or not it could play.
    Sound lastPlayed() const { return m_last; }
    // The last sound that went into the mix (the other one when the file asked for cannot be played).
    Sound lastHeard() const { return m_heard; }
    // Plays the clips; its finished() tells when one has been mixed to its end.
    ClipPlayer* player() const { return m_player; }

signals:
    void problem(const QString& text);

private:
    struct Clip;
    Clip& clip(Sound sound);
    // Whether the sound's file could be read; tried once.
    bool load(Sound sound);
    void report(Sound sound, Sound instead);

    std::unique_ptr<Clip> m_beep;
    std::unique_ptr<Clip> m_click;
    ClipPlayer* m_player; // child
    bool m_playFailureReported = false;
    Sound m_last = Sound::None;
    Sound m_heard = Sound::None;
};
