/*
 * Checks how compressed voice becomes samples: the codec alone, the pool that lends codecs to
 * players, the automatic gain and the volume. A frame is 28 bytes and gives 160 samples;
 * capacities are passed in bytes, results come back in samples. Codec tests compare against
 * decodeAll(), which decodes the same bytes in one go. Pool tests follow the order beginTalk,
 * select, decodeCurrent. Gain tests feed hand-made samples whose average and peak can be worked
 * out on paper.
 */
#include "autogain.h"
#include "cspeexcodec.h"
#include "ivoicesettings.h"
#include "speextestvoice.h"
#include "voicedecoderpool.h"

#include <QtTest>

#include <memory>
#include <vector>

namespace {

// Stands in for the user's settings; a test writes the fields and the pool reads them through the
// interface.
struct FixedSettings : IVoiceSettings
{
    int volume = 100;
    bool mute = false;
    int voiceVolume() const override { return volume; }
    bool muteVoice() const override { return mute; }
};

// Uses a new codec on each call, because the decoder carries state from one frame to the next and
// a used one would give other samples.
std::vector<int16_t> decodeAll(const QByteArray& bytes)
{
    CSpeexCodec codec;
    codec.initialise(4);
    // Dividing first leaves out an unfinished frame at the end: 60 bytes make room for 2 frames,
    // 320 samples.
    std::vector<int16_t> out(size_t(bytes.size() / 28 * 160));
    out.resize(size_t(codec.decode(reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size(),
                                   out.data(), int(out.size() * 2))));
    return out;
}

} // namespace

// The class has no fields, so no state passes from one slot to the next. A slot with a matching
// _data function runs once per row of it.
class TstVoiceCodec : public QObject
{
    Q_OBJECT

private slots:
    void frameAccounting_data();
    void frameAccounting();
    void splitFramesDecodeLikeWholeOnes();
    void outputCapacityKeepsFramesThatFit();
    void withoutDecoderNothingIsDecoded();

    void poolHandsOutFromFrontAndTakesBackAtBack();
    void poolKeepsCodecOfPlayerStillTalking();
    void poolCreatesCodecWhenSpareIsEmpty();
    void poolSelectAndDecodeCurrent();
    void poolsSharingSparesHoldOnlyTheirTalkersCodecs();

    void gainOnSilence();
    void gainOnLoudBurst();
    void gainRecomputedAfterShortChunkAndHeldWithinTalk();
    void gainNeverNegative();

    void volume_data();
    void volume();
    void poolAppliesVolumeAfterGain();
};

// Each row lists the bytes handed over per call, the samples that call must return and the bytes
// left waiting after it. For 27 then 57 bytes, the first call completes no frame; the second
// brings the total to 84, three frames, so 480 samples and nothing pending.
void TstVoiceCodec::frameAccounting_data()
{
    QTest::addColumn<QVector<int>>("chunks");
    QTest::addColumn<QVector<int>>("samples");
    QTest::addColumn<QVector<int>>("pending");
    QTest::newRow("56 bytes, two frames") << QVector<int>{56} << QVector<int>{320} << QVector<int>{0};
    QTest::newRow("60 then 24") << QVector<int>{60, 24} << QVector<int>{320, 160} << QVector<int>{4, 0};
    QTest::newRow("frame in three pieces")
        << QVector<int>{10, 10, 10} << QVector<int>{0, 0, 160} << QVector<int>{10, 20, 2};
    QTest::newRow("pending plus whole frames")
        << QVector<int>{27, 57} << QVector<int>{0, 480} << QVector<int>{27, 0};
    QTest::newRow("empty message") << QVector<int>{0} << QVector<int>{0} << QVector<int>{0};
}

void TstVoiceCodec::frameAccounting()
{
    QFETCH(QVector<int>, chunks);
    QFETCH(QVector<int>, samples);
    QFETCH(QVector<int>, pending);
    const QByteArray voice = speextest::voiceFrames(10);
    CSpeexCodec codec;
    QVERIFY(codec.initialise(4));
    QCOMPARE(codec.frameSize(), 160);
    int16_t out[4096];
    int offset = 0;
    for (int i = 0; i < chunks.size(); ++i) {
        // The pieces follow on from each other in one stream and go to the same codec, so bytes
        // left over from one call are completed by the next.
        const auto* data = reinterpret_cast<const uint8_t*>(voice.constData()) + offset;
        QCOMPARE(codec.decode(data, chunks[i], out, sizeof out), samples[i]);
        QCOMPARE(codec.pendingCount(), pending[i]);
        offset += chunks[i];
    }
}

void TstVoiceCodec::splitFramesDecodeLikeWholeOnes()
{
    // Frames cut at odd places must reach the decoder byte for byte as if they had come whole.
    const QByteArray voice = speextest::voiceFrames(12);
    const std::vector<int16_t> reference = decodeAll(voice);
    QCOMPARE(int(reference.size()), 12 * 160);

    CSpeexCodec codec;
    codec.initialise(4);
    std::vector<int16_t> got;
    int16_t out[4096];
    // The cuts add up to 336 bytes, 12 frames, and leave 5, 9, 10, 26, 0, 14 and 0 bytes waiting.
    // They cover a call that completes nothing, one that completes several frames, and one that
    // ends exactly on a frame.
    const int cuts[] = {5, 60, 1, 100, 30, 70, 70};
    int offset = 0;
    for (int cut : cuts) {
        const int n =
            codec.decode(reinterpret_cast<const uint8_t*>(voice.constData()) + offset, cut, out, sizeof out);
        got.insert(got.end(), out, out + n);
        offset += cut;
    }
    QCOMPARE(offset, voice.size());
    QCOMPARE(codec.pendingCount(), 0);
    QVERIFY(got == reference);
}

void TstVoiceCodec::outputCapacityKeepsFramesThatFit()
{
    const QByteArray voice = speextest::voiceFrames(6);
    const std::vector<int16_t> reference = decodeAll(voice);
    CSpeexCodec codec;
    codec.initialise(4);
    // Zeroed so that the sample just past the third frame can show that nothing was written there.
    int16_t out[2048] = {};
    // Room for three frames and a bit: three are kept, two are decoded and dropped.
    QCOMPARE(codec.decode(reinterpret_cast<const uint8_t*>(voice.constData()), 5 * 28, out, 3 * 320 + 100),
             480);
    QVERIFY(std::equal(out, out + 480, reference.begin()));
    QCOMPARE(out[480], int16_t(0));
    // The dropped frames still went through the decoder, so the next frame decodes as in the full stream.
    QCOMPARE(codec.decode(reinterpret_cast<const uint8_t*>(voice.constData()) + 5 * 28, 28, out, sizeof out),
             160);
    QVERIFY(std::equal(out, out + 160, reference.begin() + 5 * 160));
    QCOMPARE(codec.decode(reinterpret_cast<const uint8_t*>(voice.constData()), 56, out, 0), 0);
}

void TstVoiceCodec::withoutDecoderNothingIsDecoded()
{
    const QByteArray voice = speextest::voiceFrames(2);
    CSpeexCodec codec;
    int16_t out[640];
    // A codec that was not initialised returns 0 samples rather than failing in some other way;
    // shutdown() below brings an initialised one back to that state.
    QCOMPARE(codec.decode(reinterpret_cast<const uint8_t*>(voice.constData()), 56, out, sizeof out), 0);
    QVERIFY(!codec.resetState());
    codec.initialise(4);
    codec.shutdown();
    QCOMPARE(codec.decode(reinterpret_cast<const uint8_t*>(voice.constData()), 56, out, sizeof out), 0);
}

void TstVoiceCodec::poolHandsOutFromFrontAndTakesBackAtBack()
{
    VoiceDecoderPool pool;
    pool.initialise();
    // A copy of the list as it was at the start; the checks below follow its pointers while the
    // pool's own list changes.
    const std::vector<IVoiceCodec*> start = pool.spare();
    QCOMPARE(int(start.size()), 6);

    pool.beginTalk(3);
    pool.beginTalk(7);
    QCOMPARE(pool.codecOf(3), start[0]);
    QCOMPARE(pool.codecOf(7), start[1]);
    pool.release(3);
    QVERIFY(!pool.codecOf(3));
    // Players 3 and 7 took the first two codecs and player 3 gave his back, so the list now runs
    // start[2] to start[5], then start[0].
    const std::vector<IVoiceCodec*> after = pool.spare();
    QCOMPARE(int(after.size()), 5);
    QCOMPARE(after.front(), start[2]);
    QCOMPARE(after.back(), start[0]);
    pool.release(3); // nothing to give back twice
    QCOMPARE(int(pool.spare().size()), 5);

    // A second initialise adds six more behind those already spare.
    pool.initialise();
    QCOMPARE(int(pool.spare().size()), 11);
    QCOMPARE(pool.spare().front(), start[2]);
    // Initialising again also ends what players held: player 7 has no codec any more, though his
    // stretch was never released.
    QVERIFY(!pool.codecOf(7));
    QCOMPARE(pool.codecsCreated(), 12);
}

void TstVoiceCodec::poolKeepsCodecOfPlayerStillTalking()
{
    VoiceDecoderPool pool;
    pool.initialise();
    pool.beginTalk(5);
    auto* codec = static_cast<CSpeexCodec*>(pool.codecOf(5));
    const QByteArray voice = speextest::voiceFrames(1);
    int16_t out[320];
    pool.select(5);
    // 10 bytes are less than a frame, so they stay pending and give the second beginTalk something
    // to clear.
    pool.decodeCurrent(reinterpret_cast<const uint8_t*>(voice.constData()), 10, out, sizeof out);
    QCOMPARE(codec->pendingCount(), 10);

    pool.beginTalk(5);
    QCOMPARE(pool.codecOf(5), codec);
    // The codec stays with the player, but the unfinished frame is dropped; otherwise its bytes
    // would be joined to the first ones of the new stretch and shift every frame after them.
    QCOMPARE(codec->pendingCount(), 0);
    QCOMPARE(int(pool.spare().size()), 5);
}

void TstVoiceCodec::poolCreatesCodecWhenSpareIsEmpty()
{
    VoiceDecoderPool pool;
    pool.initialise();
    // The first six players empty the spare list and the last two get codecs made for them. On
    // release those two join the list as well, so it ends at 8, longer than it began.
    for (int p = 0; p < 8; ++p)
        pool.beginTalk(p);
    QCOMPARE(int(pool.spare().size()), 0);
    QCOMPARE(pool.codecsCreated(), 8);
    QVERIFY(pool.codecOf(7));
    for (int p = 0; p < 8; ++p)
        pool.release(p);
    QCOMPARE(int(pool.spare().size()), 8);
    QCOMPARE(pool.spare().back(), pool.spare()[7]);
    pool.beginTalk(200); // out of range: ignored
    pool.release(-1);
    QCOMPARE(int(pool.spare().size()), 8);
}

void TstVoiceCodec::poolSelectAndDecodeCurrent()
{
    VoiceDecoderPool pool;
    pool.initialise();
    const QByteArray voice = speextest::voiceFrames(2);
    const auto* data = reinterpret_cast<const uint8_t*>(voice.constData());
    int16_t out[640];
    pool.select(1);
    QCOMPARE(pool.decodeCurrent(data, 56, out, sizeof out), 0); // no codec yet

    pool.beginTalk(1);
    pool.select(1);
    QCOMPARE(pool.decodeCurrent(data, 56, out, sizeof out), 320);
    QCOMPARE(pool.gainOf(1).peak > 0, true);

    // A player without a codec leaves the current codec in place but gets its own gain state.
    pool.select(2);
    // The samples come out of player 1's codec, which is still the current one. Pools with shared
    // spares behave differently, see poolsSharingSparesHoldOnlyTheirTalkersCodecs().
    QCOMPARE(pool.decodeCurrent(data, 28, out, sizeof out), 160);
    QVERIFY(pool.gainOf(2).peak > 0);
}

void TstVoiceCodec::poolsSharingSparesHoldOnlyTheirTalkersCodecs()
{
    // Declared before both pools so that it is destroyed after them: a pool hands its codecs back
    // to this list when it goes.
    VoiceCodecSpares spares;
    auto a = std::make_unique<VoiceDecoderPool>();
    VoiceDecoderPool b;
    a->shareSpares(&spares);
    b.shareSpares(&spares);
    a->initialise();
    b.initialise();
    // Six in all, not six per pool.
    QCOMPARE(spares.created(), 6);

    const std::vector<IVoiceCodec*> start = spares.spare();
    a->beginTalk(3);
    b.beginTalk(3);
    QCOMPARE(a->codecOf(3), start[0]);
    QCOMPARE(b.codecOf(3), start[1]);

    // A's player stops; the codec goes back to the shared list and another of B's players gets it in turn.
    a->release(3);
    // The list is now start[2] to start[5], then start[0]. Players 10 to 13 take the first four,
    // 14 gets the one player 3 gave back, and 15 finds the list empty.
    for (int p = 10; p < 16; ++p)
        b.beginTalk(p);
    QCOMPARE(b.codecOf(14), start[0]);
    QCOMPARE(spares.created(), 7); // the last had to be made

    // Voice for A's player, who holds no codec now, decodes nothing instead of running through B's codec.
    const QByteArray voice = speextest::voiceFrames(2);
    int16_t out[640];
    a->select(3);
    // 30 bytes are one frame and 2 over, so running them through a codec by mistake would show
    // twice: in the samples returned and in 2 bytes pending.
    QCOMPARE(a->decodeCurrent(reinterpret_cast<const uint8_t*>(voice.constData()), 30, out, sizeof out), 0);
    QCOMPARE(static_cast<CSpeexCodec*>(b.codecOf(14))->pendingCount(), 0);

    // A pool that goes (a server removed) gives back what its players held.
    a->beginTalk(5);
    // The list was empty already, so player 5 got the eighth codec, the one that comes back when
    // the pool goes.
    QCOMPARE(int(spares.spare().size()), 0);
    a.reset();
    QCOMPARE(int(spares.spare().size()), 1);
    QCOMPARE(spares.created(), 8);
}

void TstVoiceCodec::gainOnSilence()
{
    AutoGain gain;
    // Chunks of 128 samples, a gain of at most 10, and a level half way between average and peak.
    gain.initialise(128, 10.0f, 0.5f, 1.0f);
    int16_t silence[256] = {};
    gain.process(silence, 128);
    // The gain worked out from one chunk takes effect in the next, which ramps towards it.
    // fixedGain is the gain times 128, so 128 is unity and 1280 is ten.
    QCOMPARE(gain.currentGain, 1.0f);
    QCOMPARE(gain.fixedGain, 128);
    QCOMPARE(gain.nextGain, 10.0f);
    QCOMPARE(gain.gainStep, 9); // (10 - 1) / 127 * 128 = 9.07
    gain.process(silence + 128, 128);
    QCOMPARE(gain.currentGain, 10.0f);
    // The ramp alone would stop short, at 128 + 127 * 9 = 1271. After a full chunk the gain is set
    // from the target itself, so the truncated step leaves no lasting error.
    QCOMPARE(gain.fixedGain, 1280);
    QCOMPARE(gain.gainStep, 0);
}

void TstVoiceCodec::gainOnLoudBurst()
{
    AutoGain gain;
    gain.initialise(128, 10.0f, 0.5f, 1.0f);
    int16_t burst[256];
    // The signs alternate so that the samples cancel: the average is 0 and the level is just half
    // the peak.
    for (int i = 0; i < 256; ++i)
        burst[i] = (i % 2) ? -20000 : 20000;
    gain.process(burst, 128);
    // The first chunk passes unchanged.
    QCOMPARE(burst[0], int16_t(20000));
    QCOMPARE(burst[127], int16_t(-20000));
    QCOMPARE(gain.peak, 20000);
    QCOMPARE(gain.total, 0);
    // level 10000, target 3.2767; step (3.2767 - 1) / 127 * 128 = 2.29
    QCOMPARE(gain.nextGain, 3.2767f);
    QCOMPARE(gain.gainStep, 2);

    gain.process(burst + 128, 128);
    QCOMPARE(burst[128], int16_t(20000));  // g = 128
    QCOMPARE(burst[129], int16_t(-20313)); // g = 130: -2600000 shifted right by 7 rounds down
    QCOMPARE(burst[130], int16_t(20625));  // g = 132
    QCOMPARE(burst[255], int16_t(-32768)); // g = 382 overshoots and is clamped
    QCOMPARE(gain.fixedGain, 419);         // 3.2767 * 128

    // Full scale: ramps clamp instead of wrapping.
    AutoGain loud;
    loud.initialise(128, 10.0f, 0.5f, 1.0f);
    int16_t quiet[128];
    std::fill(quiet, quiet + 128, int16_t(100));
    loud.process(quiet, 128); // 100 constant: level 100, target 327.67 → max gain 10
    int16_t full[128];
    std::fill(full, full + 128, int16_t(-30000));
    loud.process(full, 128);
    // The last sample is multiplied by 128 + 127 * 9 = 1271, giving about -297890 after the shift,
    // far outside 16 bits.
    QCOMPARE(full[127], int16_t(-32768));
}

void TstVoiceCodec::gainRecomputedAfterShortChunkAndHeldWithinTalk()
{
    AutoGain gain;
    gain.initialise(128, 10.0f, 0.5f, 1.0f);
    int16_t samples[200];
    std::fill(samples, samples + 200, int16_t(0));
    // One spike among zeros: the peak is 32000 and the average over the chunk 32000 / 128 = 250.
    samples[10] = 32000;
    // Chunks of 128 and 12. After the first: level (32000 - 250) / 2 + 250 = 16125, target 2.032.
    // The short second chunk moves the fixed gain onto that target.
    gain.process(samples, 140);
    // 2.032 * 128 = 260.1, cut to 260.
    QCOMPARE(gain.fixedGain, 260);
    QCOMPARE(gain.gainStep, 0);
    // Quiet speech later in the same stretch does not raise the gain again: the peak is kept.
    std::fill(samples, samples + 200, int16_t(50));
    gain.process(samples, 200);
    QCOMPARE(gain.peak, 32000);
    // With the peak still 32000 and an average of 50 the level is 16025 and the gain about 2.04.
    // Judged by the quiet samples alone it would have gone to 10.
    QVERIFY(gain.nextGain < 2.1f);
    // A new stretch of talk starts from unity.
    gain.initialise(128, 10.0f, 0.5f, 1.0f);
    QCOMPARE(gain.peak, 0);
    QCOMPARE(gain.total, 0);
    QCOMPARE(gain.fixedGain, 128);
}

void TstVoiceCodec::gainNeverNegative()
{
    // A large negative offset drives the level below zero; the gain then goes to the maximum instead of
    // turning negative.
    AutoGain gain;
    gain.initialise(128, 10.0f, 0.5f, 1.0f);
    int16_t samples[128];
    // With 127 samples at -1000 and one at 10 the average is about -992, and it enters the level
    // with its sign.
    std::fill(samples, samples + 128, int16_t(-1000));
    samples[0] = 10;
    gain.process(samples, 128);
    QVERIFY(gain.nextGain > 0.0f);
    QCOMPARE(gain.nextGain, 10.0f);
}

void TstVoiceCodec::volume_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("in");
    QTest::addColumn<int>("out");
    QTest::newRow("50 positive") << 50 << 1001 << 500;
    // Truncation is towards zero on both sides: -500.5 becomes -500, where a right shift would
    // give -501.
    QTest::newRow("50 negative") << 50 << -1001 << -500;
    QTest::newRow("300 clamps high") << 300 << 16384 << 32767;
    QTest::newRow("300 clamps low") << 300 << -16384 << -32768;
    QTest::newRow("100 untouched") << 100 << -32768 << -32768;
    QTest::newRow("0 silences") << 0 << 12345 << 0;
    // The factor is 20000000, so 3 becomes 60 million and is clamped. Multiplying sample by
    // percent in 32 bits would overflow, as 6000000000 doesn't fit.
    QTest::newRow("huge percent stays in range") << 2000000000 << 3 << 32767;
}

void TstVoiceCodec::volume()
{
    QFETCH(int, percent);
    QFETCH(int, in);
    QFETCH(int, out);
    int16_t sample = int16_t(in);
    applyVoiceVolume(&sample, 1, percent);
    QCOMPARE(int(sample), out);
}

void TstVoiceCodec::poolAppliesVolumeAfterGain()
{
    const QByteArray voice = speextest::voiceFrames(4);
    const auto* data = reinterpret_cast<const uint8_t*>(voice.constData());
    // Each call builds a new pool, so decoder and gain start from the same state and only the
    // settings differ between the two runs.
    auto decodeWith = [&](const IVoiceSettings* settings) {
        VoiceDecoderPool pool;
        pool.initialise();
        pool.setSettings(settings);
        pool.beginTalk(0);
        pool.select(0);
        std::vector<int16_t> out(640);
        out.resize(size_t(pool.decodeCurrent(data, voice.size(), out.data(), int(out.size() * 2))));
        return out;
    };
    const std::vector<int16_t> plain = decodeWith(nullptr);
    FixedSettings half;
    half.volume = 50;
    const std::vector<int16_t> halved = decodeWith(&half);
    QCOMPARE(halved.size(), plain.size());
    // Halving the finished samples matches only if volume comes after gain. Applied before, it
    // would halve the level too, and the gain would rise to make up for it. The cast cuts towards
    // zero, so -1001 gives -500.
    for (size_t i = 0; i < plain.size(); ++i)
        QCOMPARE(halved[i], int16_t(int(float(plain[i]) * 0.5f)));
}

QTEST_APPLESS_MAIN(TstVoiceCodec)
#include "tst_voicecodec.moc"
