#pragma once

#include "sessionkeyframe.h"

#include <QDateTime>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class SessionReplay;
class SessionState;

// Something worth a mark on the timeline.
struct RecordingMark
{
    enum class Kind
    {
        Death,
        Join,
        Leave,
        Chat,
        OwnAction,
    };
    double time = 0.0; // local time (getcurtime) it happened
    Kind kind = Kind::Chat;
    int slot = -1; // the player, or -1
    QString text;  // what the tooltip says
    QString said;  // a chat line's text as the chat view shows it, to find the line's moment
};

// The last minutes of one console's received stream: every handled payload with the local time it arrived,
// cut into stretches of a few seconds that each open with a keyframe of the live session. The oldest
// stretch goes as soon as the rest still covers the kept span, so memory follows the span, not the length
// of the session. Jumping to a moment restores the keyframe before it and handles at most one stretch of
// payloads. GUI thread only.
class SessionRecording
{
public:
    static constexpr double kKeyframeSeconds = 5.0;
    static constexpr double kDefaultSpanSeconds = 600.0;

    struct Record
    {
        double time;
        const uint8_t* payload; // valid until the recording next changes
        int length;
    };

    SessionRecording();
    ~SessionRecording();

    // How far back the recording reaches; 0 keeps everything (a whole replay file).
    void setSpanSeconds(double seconds);
    double spanSeconds() const { return m_span; }

    // Forgets everything; the next begin() starts again.
    void clear();
    // A session starts (a login, or the first record of a file): the first keyframe, of the reset state.
    void begin(const SessionState& state, double time);
    bool isStarted() const { return !m_stretches.empty(); }
    // Appends a payload (type byte first) handled at `time`; `liveAfter` is the session it was handled into,
    // for the keyframes. Ignored before begin().
    void record(double time, const uint8_t* payload, int length, const SessionState& liveAfter)
    {
        if (length >= 1)
            record(time, payload[0], payload + 1, length - 1, liveAfter);
    }
    // The same for a payload whose type byte was already taken off (as the dispatcher has it).
    void record(double time, int type, const uint8_t* body, int bodyLength, const SessionState& liveAfter);
    void addMark(const RecordingMark& mark);
    // The console measured a round trip (it steers the game clock's tolerance). Kept in the ring so that a
    // rewind judges the clock as the live session did; never written to a replay file.
    void recordPingSample(double time, double seconds, const SessionState& liveAfter);
    // The type byte of such a record: no server message has it.
    static constexpr uint8_t kPingSampleType = 0;

    // The wall-clock moment of a local time of the recording (set by begin(), or by an opened file).
    QDateTime wallClock(double localTime) const;
    void setWallClockBase(double localTime, const QDateTime& utc);

    double firstTime() const;
    double lastTime() const;
    // Server messages kept (the console's own ping records not counted).
    size_t recordCount() const;
    size_t memoryBytes() const;
    const std::deque<RecordingMark>& marks() const { return m_marks; }

    // Puts the replay's state at moment t (clamped to the kept span): every payload up to and including t.
    void seek(SessionReplay& replay, double t) const;
    // Moves a replay that stands at `from` (by seek or an earlier advance) on to `to`: the payloads in
    // between when they are in the same stretch, else a seek.
    void advance(SessionReplay& replay, double from, double to) const;

    // Every kept server message in order, oldest first.
    template <typename F> void forEachRecord(F&& f) const
    {
        for (const auto& s : m_stretches)
            for (const Entry& e : s->entries)
                if (s->bytes[e.offset] != kPingSampleType)
                    f(Record{e.time, s->bytes.data() + e.offset, int(e.length)});
    }

private:
    struct Entry
    {
        double time;
        uint32_t offset;
        uint32_t length;
    };
    struct Stretch
    {
        double keyTime = 0.0;
        SessionKeyframe key;
        std::vector<Entry> entries;
        std::vector<uint8_t> bytes;
        size_t messages = 0; // entries that are server messages
    };

    void startStretch(const SessionState& state, double time);
    void dropOld(double now);
    // The stretch whose keyframe is the last at or before t (the first one for an earlier t).
    size_t stretchFor(double t) const;
    void applyRange(SessionReplay& replay, const Stretch& s, double after, double upTo, bool all) const;

    double m_span = kDefaultSpanSeconds;
    double m_wallBaseLocal = 0.0;
    QDateTime m_wallBaseUtc;
    std::deque<std::unique_ptr<Stretch>> m_stretches;
    std::deque<RecordingMark> m_marks;
    size_t m_records = 0;
    size_t m_lastEntries = 64; // sizes the next stretch's storage
    size_t m_lastBytes = 4096;
};
