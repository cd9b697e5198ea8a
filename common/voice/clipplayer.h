#pragma once

#include <QObject>
#include <QVector>

#include <cstdint>
#include <memory>
#include <vector>

class VoiceMixer;

// Plays short sounds (the chat notifications) into the mixer the voices play through, each as a voice of
// its own with no player, so they sound over talk and over each other at the gain they were made with.
// A clip is mono at the mixer's rate; its samples stay shared with the caller until it has played.
class ClipPlayer : public QObject
{
    Q_OBJECT

public:
    // More clips at once are a flood of chat: the newest ones are not played.
    static constexpr int kMaxClips = 4;
    using Clip = std::shared_ptr<const QVector<int16_t>>;

    // nullptr plays into VoiceMixer::shared(), looked up at each play.
    explicit ClipPlayer(VoiceMixer* mixer = nullptr, QObject* parent = nullptr);
    ~ClipPlayer() override;

    // Whether the clip went into the mix; when not, *error says why (empty when it was only one too many).
    bool play(const Clip& clip, QString* error);
    int playing() const { return int(m_voices.size()); }

signals:
    // A clip has been mixed to its end (played, or consumed unheard when no sound output could be opened).
    void finished();

private:
    class Voice;

    void done(Voice* voice);

    VoiceMixer* m_mixer;
    std::vector<std::unique_ptr<Voice>> m_voices;
};
