#pragma once

#include "voiceschedule.h"

#include <QRandomGenerator>
#include <QVector>

#include <memory>

class VoiceSource;

// Players talk in stretches of one phrase each (a few seconds), now and then, a few at a time. Each tick
// sends every talker the frames that have become due since the last, so voice arrives in real time.
class TalkSchedule : public IVoiceSchedule
{
public:
    static constexpr int kMaxTalkers = 3;           // the usual rhythm: a few now and then
    static constexpr int kMaxFramesPerMessage = 18; // 504 of the 512 bytes a message holds

    // More than kMaxTalkers talkers: that many talk at once all the time, each starting anew when done.
    TalkSchedule(std::shared_ptr<const VoiceSource> source, uint32_t seed, int talkers = kMaxTalkers);
    ~TalkSchedule() override;

    void tick(double now, const GameWorld& world, IMessageSink& out) override;
    void playerRemoved(int slot) override;

    int talkers() const { return m_talks.size(); }

private:
    struct Talk
    {
        int slot;
        int clip;
        double start;
        int sent; // frames
    };

    bool startTalk(double now, const GameWorld& world);
    void send(Talk& talk, int upTo, IMessageSink& out);

    std::shared_ptr<const VoiceSource> m_source;
    QRandomGenerator m_rng;
    QVector<Talk> m_talks;
    double m_nextStart = 1.0;
    int m_talkers;
};
