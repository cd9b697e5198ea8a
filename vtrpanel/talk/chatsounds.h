#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QSoundEffect;

// The two notification sounds of the chat windows, "beep" (sound/talk_tfc.wav) and "click"
// (sound/talk_hl2.wav), found through DataFiles and played in-process. When the file of the sound asked for
// is missing the other one plays in its place, if it is there; either way this is reported once.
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
    // The last sound that did play (the other one when the file asked for is missing).
    Sound lastHeard() const { return m_heard; }

signals:
    void problem(const QString& text);

private:
    struct Effect;
    Effect& effect(Sound sound);
    // Whether the sound's file is there; looked up once.
    bool load(Sound sound);

    std::unique_ptr<Effect> m_beep;
    std::unique_ptr<Effect> m_click;
    Sound m_last = Sound::None;
    Sound m_heard = Sound::None;
};
