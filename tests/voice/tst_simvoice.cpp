/*
 * Checks the voice clips a VoiceSource holds and the way a TalkSchedule turns them into messages.
 * One test decodes each clip back to samples and measures its length and loudness. The others
 * drive the schedule with a made-up clock, 0.05 s a tick, so a minute of talk needs no waiting. A
 * RecordingSink takes the place of the network and keeps time, slot and length of each message for
 * the checks that follow.
 */
#include "cspeexcodec.h"
#include "gameworld.h"
#include "imessagesink.h"
#include "simulatorconfig.h"
#include "svc_voicedata.h"
#include "talkschedule.h"
#include "voicesource.h"

#include <QStandardPaths>
#include <QtTest>

#include <cmath>
#include <map>

// The simulated server's voices and the schedule that sends them.
class TstSimVoice : public QObject
{
    Q_OBJECT

private slots:
    void clipsAreDecodableVoice_data();
    void clipsAreDecodableVoice();
    void scheduleSendsStretchesInRealTime();
    void gaggedAndRemovedPlayersFallSilent();
};

namespace {

struct Sent
{
    double time;
    int index;
    int length;
};

struct RecordingSink : IMessageSink
{
    // The test's clock, copied into each record. It has to be set before each tick of the
    // schedule, or the messages of that tick carry an old time.
    double now = 0.0;
    QVector<Sent> sent;
    void send(const IVTRNetMessage& msg) override
    {
        // On a mismatch QCOMPARE returns from send(), so the cast below runs only on voice
        // messages.
        QCOMPARE(msg.GetType(), int(SVC_VoiceData::kType));
        const auto& v = static_cast<const SVC_VoiceData&>(msg);
        sent.push_back({now, v.index, v.length});
    }
};

// Covers from up to but not including to; an empty range gives 0 instead of dividing by zero.
double rms(const QVector<int16_t>& s, int from, int to)
{
    double sum = 0.0;
    for (int i = from; i < to; ++i)
        sum += double(s[i]) * s[i];
    return to > from ? std::sqrt(sum / (to - from)) : 0.0;
}

} // namespace

void TstSimVoice::clipsAreDecodableVoice_data()
{
    QTest::addColumn<bool>("speech");
    QTest::newRow("spoken") << true;
    QTest::newRow("synthetic") << false;
}

void TstSimVoice::clipsAreDecodableVoice()
{
    QFETCH(bool, speech);
    // Only the spoken row is skipped; the synthetic one needs no outside program and still runs.
    if (speech && QStandardPaths::findExecutable(QStringLiteral("espeak-ng")).isEmpty())
        QSKIP("espeak-ng is not installed");
    const VoiceSource source(7, speech);
    QCOMPARE(source.isSpeech(), speech);
    QVERIFY(source.clipCount() >= 4);
    for (int c = 0; c < source.clipCount(); ++c) {
        const QByteArray& clip = source.clip(c);
        QCOMPARE(clip.size() % 28, 0);
        // A frame is 28 bytes and 160 samples at 11025 Hz, so the limits below admit clips of 69
        // to 413 frames.
        const double seconds = source.clipFrames(c) * 160.0 / 11025;
        QVERIFY2(seconds > 1.0 && seconds < 6.0, qPrintable(QString::number(seconds)));
        CSpeexCodec codec;
        codec.initialise(4);
        QVector<int16_t> pcm(source.clipFrames(c) * 160);
        QCOMPARE(codec.decode(reinterpret_cast<const uint8_t*>(clip.constData()), clip.size(), pcm.data(),
                              pcm.size() * 2),
                 pcm.size());
        // Voice, not silence: clearly audible over much of the clip.
        int loudWindows = 0;
        // Windows are one frame wide and don't overlap, which makes their count comparable with
        // clipFrames().
        for (int w = 0; w + 160 <= pcm.size(); w += 160)
            loudWindows += rms(pcm, w, w + 160) > 500.0;
        QVERIFY2(loudWindows > source.clipFrames(c) / 3, qPrintable(QString::number(loudWindows)));
    }
}

void TstSimVoice::scheduleSendsStretchesInRealTime()
{
    SimulatorConfig config;
    config.players = 10;
    config.seed = 3;
    GameWorld world(config);
    auto source = std::make_shared<VoiceSource>(1, false);
    TalkSchedule schedule(source, 5);
    RecordingSink sink;
    int mostTalkers = 0;
    for (int tick = 0; tick <= 60 * 20; ++tick) {
        sink.now = tick * 0.05;
        schedule.tick(sink.now, world, sink);
        mostTalkers = std::max(mostTalkers, schedule.talkers());
    }
    QVERIFY(!sink.sent.isEmpty());
    QVERIFY(mostTalkers >= 2 && mostTalkers <= TalkSchedule::kMaxTalkers);

    // Per player: frames sent by each moment stay within one tick of real time since the stretch began.
    std::map<int, std::pair<double, int>> stretch; // slot -> start, frames so far
    QSet<int> talkers;
    int severalFrames = 0;
    for (const Sent& s : sink.sent) {
        // 512 bytes hold at most 18 whole frames, 504 bytes.
        QVERIFY(s.length >= 28 && s.length <= 512 && s.length % 28 == 0);
        severalFrames += s.length >= 3 * 28;
        talkers << s.index;
        auto it = stretch.find(s.index);
        if (it == stretch.end() || s.time - it->second.first > 7.0) // a new stretch
            it = stretch.insert_or_assign(s.index, std::make_pair(s.time, 0)).first;
        it->second.second += s.length / 28;
        // One tick is worth 3.45 frames. A stretch's first message has no time behind it yet, so
        // with the extra frame allowed below it may carry 4 frames but not 5.
        const double due = (s.time - it->second.first + 0.05) * 11025 / 160;
        QVERIFY2(it->second.second <= due + 1,
                 qPrintable(QString("%1 > %2").arg(it->second.second).arg(due)));
    }
    QVERIFY(talkers.size() >= 3);
    QVERIFY(severalFrames > sink.sent.size() * 3 / 4);
}

void TstSimVoice::gaggedAndRemovedPlayersFallSilent()
{
    SimulatorConfig config;
    config.players = 4;
    config.seed = 9;
    GameWorld world(config);
    TalkSchedule schedule(std::make_shared<VoiceSource>(1, false), 2);
    RecordingSink sink;
    QString error;
    for (int slot = 0; slot < GameWorld::kSlots; ++slot) {
        if (world.player(slot).inUse)
            QVERIFY(world.gagPlayer(slot, QStringLiteral("admin"), &error));
    }
    for (int tick = 0; tick < 400; ++tick)
        schedule.tick(tick * 0.05, world, sink);
    QCOMPARE(sink.sent.size(), 0);

    // The same players without the gags. The clock goes on from 20 s, where the first loop left
    // the schedule, so time doesn't run backwards for it.
    GameWorld open(config);
    for (int tick = 0; schedule.talkers() == 0 && tick < 400; ++tick)
        schedule.tick(20 + tick * 0.05, open, sink);
    QCOMPARE(schedule.talkers(), 1);
    // Nothing was sent before this world, and the loop stopped at the first talker, so the last
    // message is that player's.
    const int talker = sink.sent.last().index;
    schedule.playerRemoved(talker);
    QCOMPARE(schedule.talkers(), 0);
}

QTEST_GUILESS_MAIN(TstSimVoice)
#include "tst_simvoice.moc"
