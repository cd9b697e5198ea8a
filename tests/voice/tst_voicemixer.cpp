#include "cwavout.h"
#include "mixeroutput.h"
#include "mixersource.h"
#include "testmixer.h"
#include "util.h"
#include "voicedecoderpool.h"

#include <QtTest>

#include <atomic>
#include <thread>

namespace {

// The same sample over and over: what a voice sounds like here doesn't matter, only the sums do.
QByteArray constantVoice(int16_t sample, int samples)
{
    QByteArray pcm(samples * 2, '\0');
    for (int i = 0; i < samples; ++i)
        memcpy(pcm.data() + 2 * i, &sample, 2);
    return pcm;
}

// A stream that takes samples at the pace of playback and counts what happens to it.
struct FakeStreams
{
    std::atomic<int> made{0};
    std::atomic<int> failuresLeft{0};
    std::atomic<int> closed{0};
    std::atomic<int64_t> samples{0};

    SoundStreamMaker maker()
    {
        return [this] { return std::make_unique<Stream>(this); };
    }

    struct Stream : ISoundStream
    {
        explicit Stream(FakeStreams* owner) : m_owner(owner) { ++owner->made; }
        bool open(const SoundFormat&, QString* error) override
        {
            if (m_owner->failuresLeft.fetch_sub(1) > 0) {
                *error = QStringLiteral("Connection refused");
                return false;
            }
            return true;
        }
        bool write(const int16_t*, int count, QString*) override
        {
            m_owner->samples += count;
            std::this_thread::sleep_for(std::chrono::microseconds(count * 1000000LL / 11025));
            return true;
        }
        void close() override { ++m_owner->closed; }
        FakeStreams* m_owner;
    };
};

} // namespace

class TstVoiceMixer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void overlappingVoicesSumExactly_data();
    void overlappingVoicesSumExactly();
    void gainsSilenceAndScaleWhatTheyName_data();
    void gainsSilenceAndScaleWhatTheyName();
    void streamOpensWithFirstVoiceAndClosesWhenSilent();
    void failedOpenReportedOnceAndRetriedOnNextVoice();

private:
    CWavOut* talk(SoundDeviceFactory& source, int slot, const QByteArray& pcm);

    VoiceDecoderPool* m_pool = nullptr;
    std::vector<std::unique_ptr<CWavOut>> m_outputs;
};

void TstVoiceMixer::init()
{
    m_pool = new VoiceDecoderPool;
    m_pool->initialise();
}

void TstVoiceMixer::cleanup()
{
    m_outputs.clear();
    delete m_pool;
}

CWavOut* TstVoiceMixer::talk(SoundDeviceFactory& source, int slot, const QByteArray& pcm)
{
    auto out = std::make_unique<CWavOut>(m_pool);
    out->setDeviceFactory(&source);
    out->initialise(slot);
    out->append(pcm.constData(), pcm.size());
    if (!out->start())
        return nullptr;
    m_outputs.push_back(std::move(out));
    return m_outputs.back().get();
}

void TstVoiceMixer::overlappingVoicesSumExactly_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("sum");
    QTest::newRow("quiet") << 100 << 200 << -50 << 250;
    QTest::newRow("opposite voices cancel") << 32767 << -32768 << 1 << 0;
    QTest::newRow("loud overlap saturates high") << 20000 << 20000 << 1000 << 32767;
    QTest::newRow("loud overlap saturates low") << -20000 << -20000 << -1000 << -32768;
    // Saturation applies to the sum, not along the way: no wrap-around and no clipping in between.
    QTest::newRow("limits that net out inside") << 32767 << 32767 << -32768 << 32766;
    QTest::newRow("at the limit exactly") << 32767 << 0 << 0 << 32767;
}

void TstVoiceMixer::overlappingVoicesSumExactly()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, c);
    QFETCH(int, sum);
    TestMixer mixer;
    MixerSource one(&mixer);
    MixerSource other(&mixer);
    // Two owners, as two watched servers; the third voice is shorter and ends first.
    QVERIFY(talk(one, 3, constantVoice(int16_t(a), 3000)));
    QVERIFY(talk(other, 3, constantVoice(int16_t(b), 3000)));
    CWavOut* shortVoice = talk(one, 4, constantVoice(int16_t(c), 1000));
    QVERIFY(shortVoice);
    QSignalSpy finished(shortVoice, &CWavOut::playerVoiceFinished);
    QCOMPARE(mixer.openVoices(), 3);
    mixer.playAll();
    QCOMPARE(mixer.played.size(), 3080); // 14 periods of 220 samples
    QCOMPARE(finished.count(), 1);
    QCOMPARE(mixer.openVoices(), 0);
    const int together = int(std::count(mixer.played.begin(), mixer.played.begin() + 1000, int16_t(sum)));
    QCOMPARE(together, 1000);
    // The voice that ended leaves the others exactly as they were.
    const int16_t rest = int16_t(std::clamp(a + b, -32768, 32767));
    QCOMPARE(int(std::count(mixer.played.begin() + 1000, mixer.played.begin() + 3000, rest)), 2000);
    QCOMPARE(int(std::count(mixer.played.begin() + 3000, mixer.played.end(), int16_t(0))), 80);
}

void TstVoiceMixer::gainsSilenceAndScaleWhatTheyName_data()
{
    QTest::addColumn<int>("sourceVolume");
    QTest::addColumn<int>("playerVolume"); // of player 1 in the first source
    QTest::addColumn<int>("masterVolume");
    QTest::addColumn<int>("expected");
    // Voices: first source player 1 says 1001, player 2 says 2000; second source player 1 says 30.
    QTest::newRow("all at 100") << 100 << 100 << 100 << 3031;
    QTest::newRow("player muted") << 100 << 0 << 100 << 2030;
    QTest::newRow("source muted") << 0 << 100 << 100 << 30;
    QTest::newRow("player at half, truncated") << 100 << 50 << 100 << 2530;
    QTest::newRow("source at half") << 50 << 100 << 100 << 1530;
    QTest::newRow("both halves multiply") << 50 << 50 << 100 << 1280;
    QTest::newRow("player boosted to saturation") << 100 << 5000 << 100 << 32767;
    QTest::newRow("master at half") << 100 << 100 << 50 << 1515;
    QTest::newRow("master muted") << 100 << 100 << 0 << 0;
}

void TstVoiceMixer::gainsSilenceAndScaleWhatTheyName()
{
    QFETCH(int, sourceVolume);
    QFETCH(int, playerVolume);
    QFETCH(int, masterVolume);
    QFETCH(int, expected);
    TestMixer mixer;
    MixerSource first(&mixer);
    MixerSource second(&mixer);
    QVERIFY(talk(first, 1, constantVoice(1001, 2204)));
    QVERIFY(talk(first, 2, constantVoice(2000, 2204)));
    QVERIFY(talk(second, 1, constantVoice(30, 2204)));
    // Changed while the voices play: the next period already has it.
    mixer.playPeriods(1);
    QCOMPARE(int(mixer.played.last()), 3031);
    first.setVolume(sourceVolume);
    first.setPlayerVolume(1, playerVolume);
    mixer.setMasterGain(gainFromPercent(masterVolume));
    QCOMPARE(first.playerVolume(1), playerVolume);
    QCOMPARE(second.playerVolume(1), 100);
    mixer.playPeriods(1);
    QCOMPARE(int(mixer.played.last()), expected);
    QCOMPARE(int(mixer.played.at(220)), expected);
    // Negative samples scale towards zero as well.
    mixer.setMasterGain(VoiceMixer::kUnity);
    first.setVolume(100);
    first.setPlayerVolume(1, 50);
    first.setPlayerVolume(2, 0);
    second.setPlayerVolume(1, 0);
    m_outputs.clear();
    QVERIFY(talk(first, 1, constantVoice(-1001, 220)));
    mixer.played.clear();
    mixer.playAll();
    QCOMPARE(int(mixer.played.at(0)), -500);
}

void TstVoiceMixer::streamOpensWithFirstVoiceAndClosesWhenSilent()
{
    VoiceMixer mixer;
    FakeStreams streams;
    MixerOutput output(mixer, streams.maker());
    QSignalSpy opened(&output, &MixerOutput::streamOpened);
    QSignalSpy closed(&output, &MixerOutput::streamClosed);
    MixerSource source(&mixer);
    // The outputs play into this mixer: they go before it does.
    const auto dropOutputs = qScopeGuard([this] { m_outputs.clear(); });
    // Nothing talks: no stream.
    QTest::qWait(50);
    QCOMPARE(streams.made.load(), 0);

    CWavOut* a = talk(source, 0, constantVoice(500, 4000));
    QVERIFY(a);
    QSignalSpy finishedA(a, &CWavOut::playerVoiceFinished);
    // Signals of the sound thread may come before a wait() would start: counts are polled instead.
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, 5000);
    QVERIFY(output.isStreamOpen());
    // The second voice starts while the stream plays: it is heard in that one.
    CWavOut* b = talk(source, 1, constantVoice(500, 4000));
    QVERIFY(b);
    QSignalSpy finishedB(b, &CWavOut::playerVoiceFinished);
    QTRY_COMPARE_WITH_TIMEOUT(finishedA.count(), 1, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(finishedB.count(), 1, 5000);
    // Two voices, one stream; it stays a few seconds in case someone talks again, then goes.
    QCOMPARE(streams.made.load(), 1);
    QCOMPARE(closed.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, int(MixerOutput::kIdleCloseSeconds * 1000) + 3000);
    QVERIFY(!output.isStreamOpen());
    QCOMPARE(streams.closed.load(), 1);
    QVERIFY(streams.samples.load() >= 4000);

    // The next voice opens it again.
    QVERIFY(talk(source, 2, constantVoice(500, 500)));
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 2, 5000);
    QCOMPARE(streams.made.load(), 2);
}

void TstVoiceMixer::failedOpenReportedOnceAndRetriedOnNextVoice()
{
    VoiceMixer mixer;
    FakeStreams streams;
    streams.failuresLeft = 2;
    MixerOutput output(mixer, streams.maker());
    QSignalSpy failed(&output, &MixerOutput::streamFailed);
    QSignalSpy opened(&output, &MixerOutput::streamOpened);
    MixerSource source(&mixer);
    // The outputs play into this mixer: they go before it does.
    const auto dropOutputs = qScopeGuard([this] { m_outputs.clear(); });

    // Without a stream the voice is still played out, unheard, at the pace of playback, and finishes.
    const double t0 = getcurtime();
    CWavOut* first = talk(source, 0, constantVoice(500, 2204));
    QVERIFY(first);
    QSignalSpy finished(first, &CWavOut::playerVoiceFinished);
    QVERIFY(finished.wait(5000));
    QVERIFY(getcurtime() - t0 > 0.15);
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 5000);
    QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("Connection refused"));
    QCOMPARE(output.openAttempts(), 1);

    // The next voice tries again; failing again is not reported again.
    CWavOut* second = talk(source, 1, constantVoice(500, 500));
    QSignalSpy finishedSecond(second, &CWavOut::playerVoiceFinished);
    QVERIFY(finishedSecond.wait(5000));
    QTRY_COMPARE_WITH_TIMEOUT(output.openAttempts(), 2, 5000);
    QCOMPARE(failed.count(), 1);

    // And the one after that gets through.
    QVERIFY(talk(source, 2, constantVoice(500, 500)));
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, 5000);
    QCOMPARE(output.openAttempts(), 3);
    QCOMPARE(failed.count(), 1);
}

QTEST_GUILESS_MAIN(TstVoiceMixer)
#include "tst_voicemixer.moc"
