/*
 * Keeps received payloads in memory and replays them up to a chosen moment. record() appends to
 * the newest stretch; once that spans kKeyframeSeconds, a new one opens with a keyframe of the
 * live state, and dropOld() removes stretches the span no longer needs. seek() restores a keyframe
 * and applies the payloads after it, while advance() applies just the new ones where it can. All
 * lookups are binary searches, so keyframe times and entry times must stay sorted.
 */
#include "sessionrecording.h"

#include "sessionreplay.h"
#include "sessionstate.h"

#include <algorithm>
#include <cmath>
#include <cstring>

SessionRecording::SessionRecording() = default;
SessionRecording::~SessionRecording() = default;

void SessionRecording::setSpanSeconds(double seconds)
{
    m_span = seconds > 0.0 ? seconds : 0.0;
    // A shorter span takes effect at once, measured from the last entry.
    if (!m_stretches.empty())
        dropOld(lastTime());
}

void SessionRecording::clear()
{
    // An invalid base makes the next begin() take a new one. The span and the storage hints stay.
    m_wallBaseUtc = QDateTime();
    m_stretches.clear();
    m_marks.clear();
    m_records = 0;
}

void SessionRecording::setWallClockBase(double localTime, const QDateTime& utc)
{
    m_wallBaseLocal = localTime;
    m_wallBaseUtc = utc;
}

QDateTime SessionRecording::wallClock(double localTime) const
{
    if (!m_wallBaseUtc.isValid())
        return QDateTime();
    // With a base at local time 100.0, the moment 102.5 lies 2500 ms after the base's UTC time.
    return m_wallBaseUtc.addMSecs(qint64(std::llround((localTime - m_wallBaseLocal) * 1000.0)));
}

void SessionRecording::begin(const SessionState& state, double time)
{
    // A base set beforehand, as for an opened file, is kept.
    if (!m_wallBaseUtc.isValid())
        setWallClockBase(time, QDateTime::currentDateTimeUtc());
    startStretch(state, time);
    dropOld(time);
}

void SessionRecording::startStretch(const SessionState& state, double time)
{
    auto s = std::make_unique<Stretch>();
    s->keyTime = time;
    s->key.capture(state);
    // Room for about what the last stretch needed, so a steady stream does not regrow the storage.
    s->entries.reserve(m_lastEntries + m_lastEntries / 8);
    s->bytes.reserve(m_lastBytes + m_lastBytes / 8);
    m_stretches.push_back(std::move(s));
}

void SessionRecording::record(double time, int type, const uint8_t* body, int bodyLength,
                              const SessionState& liveAfter)
{
    // With the type byte added, the largest body makes 0xFFFF bytes, the most a replay file's
    // 16-bit length can hold.
    if (m_stretches.empty() || bodyLength < 0 || bodyLength > 0xFFFE)
        return;
    Stretch& s = *m_stretches.back();
    // A clock that went back (never by more than tiny steps) must not unsort the stretch.
    time = std::max(time, s.entries.empty() ? s.keyTime : s.entries.back().time);
    // The offset is taken before the bytes are appended, so it points at the type byte.
    s.entries.push_back({time, uint32_t(s.bytes.size()), uint32_t(bodyLength + 1)});
    s.bytes.push_back(uint8_t(type));
    s.bytes.insert(s.bytes.end(), body, body + bodyLength);
    if (type != kPingSampleType) {
        ++s.messages;
        ++m_records;
    }
    if (time - s.keyTime >= kKeyframeSeconds) {
        // Both sizes must be noted before startStretch(), which reserves by them, and before
        // dropOld(), which may free s.
        m_lastEntries = s.entries.size();
        m_lastBytes = s.bytes.size();
        // The keyframe already contains the payload just recorded. That payload stays in the old
        // stretch with the same time, so a seek to this moment does not apply it twice.
        startStretch(liveAfter, time);
        dropOld(time);
    }
}

void SessionRecording::recordPingSample(double time, double seconds, const SessionState& liveAfter)
{
    uint8_t body[sizeof seconds];
    std::memcpy(body, &seconds, sizeof seconds);
    record(time, kPingSampleType, body, int(sizeof body), liveAfter);
}

void SessionRecording::addMark(const RecordingMark& mark)
{
    if (m_stretches.empty())
        return;
    m_marks.push_back(mark);
}

void SessionRecording::dropOld(double now)
{
    if (m_span <= 0.0)
        return;
    // Keep the stretch that holds now - span: drop the first while the second still starts before it.
    while (m_stretches.size() >= 2 && m_stretches[1]->keyTime <= now - m_span) {
        m_records -= m_stretches.front()->messages;
        m_stretches.pop_front();
    }
    // Marks before the first keyframe go too, as no seek can reach them. Stopping at the first
    // later mark relies on marks being added in time order.
    const double first = m_stretches.front()->keyTime;
    while (!m_marks.empty() && m_marks.front().time < first)
        m_marks.pop_front();
}

double SessionRecording::firstTime() const
{
    return m_stretches.empty() ? 0.0 : m_stretches.front()->keyTime;
}

double SessionRecording::lastTime() const
{
    if (m_stretches.empty())
        return 0.0;
    const Stretch& s = *m_stretches.back();
    return s.entries.empty() ? s.keyTime : s.entries.back().time;
}

size_t SessionRecording::recordCount() const
{
    return m_records;
}

size_t SessionRecording::memoryBytes() const
{
    size_t bytes = sizeof *this;
    for (const auto& s : m_stretches)
        bytes += s->key.memoryBytes() + s->entries.capacity() * sizeof(Entry) + s->bytes.capacity();
    for (const RecordingMark& m : m_marks)
        bytes += sizeof m + size_t(m.text.capacity()) * 2;
    return bytes;
}

size_t SessionRecording::stretchFor(double t) const
{
    // The first stretch whose keyframe is later than t, minus one.
    auto later = std::upper_bound(m_stretches.begin(), m_stretches.end(), t,
                                  [](double v, const std::unique_ptr<Stretch>& s) { return v < s->keyTime; });
    // For keyframes at 0, 5 and 10, a t of 7 finds the one at 10 and returns 1; a t of exactly 5
    // also returns 1.
    return later == m_stretches.begin() ? 0 : size_t(later - m_stretches.begin()) - 1;
}

void SessionRecording::applyRange(SessionReplay& replay, const Stretch& s, double after, double upTo,
                                  bool all) const
{
    auto first = s.entries.begin();
    // Entries at exactly `after` were applied by the earlier step, so the range starts behind
    // them. With all set, `after` is ignored.
    if (!all)
        first = std::upper_bound(s.entries.begin(), s.entries.end(), after,
                                 [](double v, const Entry& e) { return v < e.time; });
    for (auto e = first; e != s.entries.end() && e->time <= upTo; ++e)
        replay.apply(e->time, s.bytes.data() + e->offset, int(e->length));
}

void SessionRecording::seek(SessionReplay& replay, double t) const
{
    if (m_stretches.empty())
        return;
    t = std::max(t, firstTime());
    const Stretch& s = *m_stretches[stretchFor(t)];
    s.key.restore(replay.state());
    applyRange(replay, s, 0.0, t, true);
    // Moves the clock from the last payload's time on to t.
    replay.holdAt(t);
}

void SessionRecording::advance(SessionReplay& replay, double from, double to) const
{
    if (m_stretches.empty())
        return;
    // Going back needs a seek because payloads cannot be undone. A `from` before the first
    // keyframe may belong to a dropped stretch.
    if (to < from || from < firstTime() || stretchFor(from) != stretchFor(to)) {
        seek(replay, to);
        return;
    }
    applyRange(replay, *m_stretches[stretchFor(to)], from, to, false);
    replay.holdAt(to);
}
