/*
 * Plays voice clips for players in step with the world's clock. Each tick first starts new talks,
 * then works out for each running talk how many frames should be out by now and sends the missing
 * ones. A talk ends when its clip is used up or its player leaves or is gagged.
 */
#include "talkschedule.h"

#include "gameworld.h"
#include "imessagesink.h"
#include "svc_voicedata.h"
#include "voicesource.h"

#include <cmath>
#include <cstring>

namespace {
constexpr double kFrameSeconds = double(VoiceSource::kFrameSamples) / VoiceSource::kSampleRate;
// The world ticks every 50 ms; each tick carries the frames that fall due before the next.
constexpr double kLookAhead = 0.05;
} // namespace

TalkSchedule::TalkSchedule(std::shared_ptr<const VoiceSource> source, uint32_t seed, int talkers)
    : m_source(std::move(source)), m_rng(seed), m_talkers(talkers)
{
}

TalkSchedule::~TalkSchedule() = default;

void TalkSchedule::tick(double now, const GameWorld& world, IMessageSink& out)
{
    if (!m_source || m_source->clipCount() == 0)
        return;
    // Above kMaxTalkers, gaps are refilled on each tick until startTalk finds nobody free.
    // Otherwise at most one talk starts, and the next try follows 1 to 6 seconds later, whether or
    // not this one succeeded.
    if (m_talkers > kMaxTalkers) {
        while (m_talks.size() < m_talkers && startTalk(now, world)) {
        }
    } else if (now >= m_nextStart) {
        if (m_talks.size() < m_talkers)
            startTalk(now, world);
        m_nextStart = now + 1.0 + m_rng.bounded(5.0);
    }
    // Runs backwards so that removeAt shifts only entries already handled.
    for (int i = m_talks.size() - 1; i >= 0; --i) {
        Talk& talk = m_talks[i];
        const SimPlayer& p = world.player(talk.slot);
        const int frames = m_source->clipFrames(talk.clip);
        if (!p.inUse || p.gagged) {
            m_talks.removeAt(i);
            continue;
        }
        // Counted from the talk's start, not from the last tick, so a late tick catches up. With
        // 20 ms frames, a new talk has int(0.05 / 0.02) = 2 frames due at once, and 52 after one
        // second.
        const int due = std::min(frames, int((now - talk.start + kLookAhead) / kFrameSeconds));
        send(talk, due, out);
        if (talk.sent >= frames)
            m_talks.removeAt(i);
    }
}

bool TalkSchedule::startTalk(double now, const GameWorld& world)
{
    QVector<int> candidates;
    for (int slot = 0; slot < GameWorld::kSlots; ++slot) {
        const SimPlayer& p = world.player(slot);
        if (!p.inUse || p.gagged)
            continue;
        bool talking = false;
        for (const Talk& t : m_talks)
            talking = talking || t.slot == slot;
        if (!talking)
            candidates << slot;
    }
    if (candidates.isEmpty())
        return false;
    const int slot = candidates[int(m_rng.bounded(quint32(candidates.size())))];
    m_talks.push_back({slot, int(m_rng.bounded(quint32(m_source->clipCount()))), now, 0});
    return true;
}

void TalkSchedule::send(Talk& talk, int upTo, IMessageSink& out)
{
    const QByteArray& clip = m_source->clip(talk.clip);
    while (talk.sent < upTo) {
        // 40 due frames go out as messages of 18, 18 and 4.
        const int n = std::min(upTo - talk.sent, kMaxFramesPerMessage);
        SVC_VoiceData msg;
        msg.index = uint16_t(talk.slot);
        msg.length = uint16_t(n * VoiceSource::kFrameBytes);
        std::memcpy(msg.data, clip.constData() + talk.sent * VoiceSource::kFrameBytes, msg.length);
        out.send(msg);
        talk.sent += n;
    }
}

// Without this, a new player taking the slot could go on with the old one's clip.
void TalkSchedule::playerRemoved(int slot)
{
    for (int i = m_talks.size() - 1; i >= 0; --i) {
        if (m_talks[i].slot == slot)
            m_talks.removeAt(i);
    }
}
