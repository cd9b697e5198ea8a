#include "sessionpicture.h"
#include "sessionrecording.h"
#include "sessionreplay.h"
#include "syntheticgame.h"

#include <QtTest>

#include <map>

// The recording ring: a jump to any kept moment gives the session the live one had then, and the ring
// stays within its span however long the session runs.
class TestRecording : public QObject
{
    Q_OBJECT

private slots:
    void jumpLandsOnTheLiveState_data();
    void jumpLandsOnTheLiveState();
    void playingForwardMatchesJumping();
    void ringStaysWithinItsSpan();
    void nothingBeforeTheStart();
};

namespace {

// Runs the synthetic game into a "live" session (handled exactly as the console handles it) and records
// it; pictures of the live session are taken at the asked moments.
struct RecordedRun
{
    SessionReplay live;
    SessionRecording recording;
    std::map<int, QString> pictures; // tick -> live picture right after that tick

    RecordedRun(int ticks, double span, const std::vector<int>& wanted)
    {
        recording.setSpanSeconds(span);
        SyntheticGame game;
        recording.begin(live.state(), 0.0);
        size_t next = 0;
        for (int n = 0; n < ticks; ++n) {
            game.tick(n, [this](double t, const uint8_t* p, int len) {
                live.apply(t, p, len);
                recording.record(t, p, len, live.state());
            });
            if (next < wanted.size() && wanted[next] == n) {
                live.holdAt(n * SyntheticGame::kTick);
                pictures[n] = sessionPicture(live.state());
                ++next;
            }
        }
    }
};

} // namespace

void TestRecording::jumpLandsOnTheLiveState_data()
{
    QTest::addColumn<int>("tick");
    QTest::newRow("first tick") << 0;
    QTest::newRow("just before a keyframe") << 99;
    QTest::newRow("on a keyframe") << 100;
    QTest::newRow("inside a stretch, after a leave") << 213;
    QTest::newRow("after a join") << 245;
    QTest::newRow("last tick") << 599;
}

void TestRecording::jumpLandsOnTheLiveState()
{
    QFETCH(int, tick);
    static const RecordedRun run(600, 0.0, {0, 99, 100, 213, 245, 599});
    SessionReplay replay;
    // From a later moment back, and from an earlier one forward: the jump does not depend on where it was.
    run.recording.seek(replay, 29.0);
    run.recording.seek(replay, tick * SyntheticGame::kTick);
    QCOMPARE(sessionPicture(replay.state()), run.pictures.at(tick));
    run.recording.seek(replay, 0.0);
    run.recording.seek(replay, tick * SyntheticGame::kTick);
    QCOMPARE(sessionPicture(replay.state()), run.pictures.at(tick));
}

void TestRecording::playingForwardMatchesJumping()
{
    std::vector<int> every;
    for (int n = 0; n < 400; n += 7)
        every.push_back(n);
    const RecordedRun run(400, 0.0, every);
    SessionReplay played;
    run.recording.seek(played, 0.0);
    double at = 0.0;
    for (int n : every) {
        const double to = n * SyntheticGame::kTick;
        run.recording.advance(played, at, to);
        at = to;
        QCOMPARE(sessionPicture(played.state()), run.pictures.at(n));
    }
}

void TestRecording::ringStaysWithinItsSpan()
{
    const double span = 30.0;
    SessionReplay live;
    SessionRecording recording;
    recording.setSpanSeconds(span);
    recording.begin(live.state(), 0.0);
    SyntheticGame game;
    size_t memoryAtOneSpan = 0;
    size_t largest = 0;
    const int ticks = int(20 * span * 10); // ten spans
    for (int n = 0; n < ticks; ++n) {
        game.tick(n, [&](double t, const uint8_t* p, int len) {
            live.apply(t, p, len);
            recording.record(t, p, len, live.state());
            recording.addMark({t, RecordingMark::Kind::Chat, 0, QStringLiteral("mark"), QString()});
        });
        const double now = n * SyntheticGame::kTick;
        QVERIFY(recording.firstTime() <= std::max(0.0, now - span));
        QVERIFY(recording.firstTime() >= now - span - SessionRecording::kKeyframeSeconds - 0.1);
        if (n == int(20 * span * 2))
            memoryAtOneSpan = recording.memoryBytes();
        largest = std::max(largest, recording.memoryBytes());
    }
    QVERIFY(!recording.marks().empty());
    QVERIFY(recording.marks().front().time >= recording.firstTime());
    // Memory stops growing once the span is full.
    QVERIFY2(largest < memoryAtOneSpan * 11 / 10,
             qPrintable(QStringLiteral("%1 > %2").arg(largest).arg(memoryAtOneSpan)));
}

void TestRecording::nothingBeforeTheStart()
{
    SessionReplay live;
    SessionRecording recording;
    const uint8_t chat[] = {'C', 0, 1, 'x', 0};
    recording.record(1.0, chat, int(sizeof chat), live.state());
    QCOMPARE(recording.recordCount(), size_t(0));
    recording.begin(live.state(), 2.0);
    recording.record(3.0, chat, int(sizeof chat), live.state());
    QCOMPARE(recording.recordCount(), size_t(1));
    QCOMPARE(recording.firstTime(), 2.0);
    QCOMPARE(recording.lastTime(), 3.0);
}

QTEST_GUILESS_MAIN(TestRecording)
#include "tst_recording.moc"
