/*
 * Drives voice outputs through queueing, starting, refilling and closing against a simulated sound
 * system. Voice enters as raw sound through append() or as packets through
 * voice::deliverVoiceData(), which decodes them into the queue of the slot's output; nothing is
 * written until start() or voice::startDueOutputs() opens the device. The sound system records the
 * writes, and a test completes buffers by hand, which leads to refills and at last to the finished
 * signal. Times are passed in as arguments, so deadlines are reached without sleeping. init() and
 * cleanup() give each test its own sound system, pool and slots.
 */
#include "cwavout.h"
#include "ivoicesettings.h"
#include "speextestvoice.h"
#include "svc_voicedata.h"
#include "testsoundsystem.h"
#include "util.h"
#include "voicedecoderpool.h"
#include "voicepath.h"

#include <QtTest>

#include <malloc.h>

namespace {

struct FixedSettings : IVoiceSettings
{
    int volume = 100;
    bool mute = false;
    int voiceVolume() const override { return volume; }
    bool muteVoice() const override { return mute; }
};

// The bytes run from 1 to 251 and never reach 0, so played sound cannot be mistaken for silence.
// The period does not divide a 2204-byte buffer (2204 % 251 = 196), so swapped or repeated buffers
// change the joined result.
QByteArray pattern(int bytes)
{
    QByteArray data(bytes, '\0');
    for (int i = 0; i < bytes; ++i)
        data[i] = char(1 + i % 251);
    return data;
}

// Reduces the recorded writes to their sizes, in playing order. This shows how a queue was cut up:
// whole buffers first, then one shorter piece at the end of a stretch.
QVector<int> writeLengths(const TestSoundSystem& sys)
{
    QVector<int> lengths;
    for (const auto& w : sys.writes)
        lengths << w.data.size();
    return lengths;
}

} // namespace

class TstWavOut : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void steadyStreamStartsAtThresholdWithoutWaiting();
    void shortPacketPlaysAtDeadlineAsOnePartialBuffer();
    void refillsAreWholeBuffersAndQueueDropsOverflow();
    void muteConsumesQueueAsSilence();
    void openFailuresReportedHundredTimesThenQuiet();
    void deviceFailures_data();
    void deviceFailures();
    void voiceOutsideSlotsIsIgnored();
    void voiceDuringDrainStartsNextStretch();
    void idleOutputsHoldNoBuffers();

private:
    CWavOut* makeOutput(int slot);

    TestSoundSystem* m_sys = nullptr;
    VoiceDecoderPool* m_pool = nullptr;
    // Indexed by player slot and owned by the test. A null entry is a slot without an output, and
    // the voice functions are handed the array with such gaps in it.
    CWavOut* m_outputs[voice::kSlots] = {};
};

void TstWavOut::init()
{
    m_sys = new TestSoundSystem;
    m_pool = new VoiceDecoderPool;
    m_pool->initialise();
    // The count of failed opens is static and outlives the outputs. Without the reset, the
    // failures of one test would use up the error reports of the tests after it.
    CWavOut::resetOpenFailureCount();
}

void TstWavOut::cleanup()
{
    // The outputs go first because they were given pointers to the pool and the sound system.
    // Taking each entry by reference lets the loop null the array itself, so the next test starts
    // with empty slots.
    for (CWavOut*& out : m_outputs) {
        delete out;
        out = nullptr;
    }
    delete m_pool;
    delete m_sys;
}

// The device factory is set before anything can start, so no output reaches a real sound device.
// The array takes ownership and cleanup() deletes the output; ask for a slot only once per test,
// since an earlier pointer would be overwritten.
CWavOut* TstWavOut::makeOutput(int slot)
{
    auto* out = new CWavOut(m_pool);
    out->setDeviceFactory(m_sys);
    out->initialise(slot);
    m_outputs[slot] = out;
    return out;
}

void TstWavOut::steadyStreamStartsAtThresholdWithoutWaiting()
{
    CWavOut* out = makeOutput(9);
    // The threshold is four and a half buffers (4.5 * 2204 = 9918), so a start by threshold fills
    // all three buffers and still leaves sound queued for refills.
    QCOMPARE(out->startThreshold(), 9918);
    QCOMPARE(out->bufferBytes(), 2204);
    QSignalSpy finished(out, &CWavOut::playerVoiceFinished);
    const QByteArray voice = speextest::voiceFrames(32);
    SVC_VoiceData msg;
    msg.index = 9;
    msg.length = 56;
    // Taken before the first packet, so it lies before the deadline and a start at this time can
    // only come from the threshold.
    const double now = getcurtime();
    // Each 56-byte packet holds two frames that decode to 320 bytes each. Fifteen packets give
    // 9600 bytes, just under 9918; the sixteenth brings 10240 and crosses it.
    for (int i = 0; i < 15; ++i) {
        memcpy(msg.data, voice.constData() + i * 56, 56);
        QVERIFY(voice::deliverVoiceData(msg, m_outputs, *m_pool));
    }
    QCOMPARE(out->queued(), 15 * 640);
    QCOMPARE(voice::startDueOutputs(m_outputs, now), 0);
    memcpy(msg.data, voice.constData() + 15 * 56, 56);
    voice::deliverVoiceData(msg, m_outputs, *m_pool);
    QVERIFY(now < out->deadline());
    QCOMPARE(voice::startDueOutputs(m_outputs, now), 1);
    QVERIFY(out->isPlaying());
    QCOMPARE(writeLengths(*m_sys), (QVector<int>{2204, 2204, 2204}));
    QCOMPARE(out->queued(), 10240 - 3 * 2204);
    QCOMPARE(voice::startDueOutputs(m_outputs, now + 10), 0); // already playing

    // Completing a buffer only posts the refill; sendPostedEvents() then carries it out on this
    // thread. After three writes 3628 bytes are queued, so the first refill takes 2204 and the
    // second takes the remaining 1424.
    QVERIFY(m_sys->completeOldest());
    QCOMPARE(writeLengths(*m_sys).size(), 3); // the refill waits for the GUI thread
    QCoreApplication::sendPostedEvents();
    QCOMPARE(writeLengths(*m_sys).last(), 2204);
    QVERIFY(m_pool->codecOf(9));
    m_sys->completeOldest();
    QCoreApplication::sendPostedEvents();
    // The last piece: the codec goes back to the pool at once.
    QCOMPARE(writeLengths(*m_sys).last(), 10240 - 4 * 2204);
    QVERIFY(out->isDraining());
    QVERIFY(!m_pool->codecOf(9));
    QCOMPARE(finished.count(), 0);
    // Both completed buffers were refilled, so three are still with the device. The stretch counts
    // as finished only when the last of them returns, not when the queue runs empty.
    QCOMPARE(m_sys->completeAll(), 3);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), 9);
    QVERIFY(!out->isPlaying());
    QVERIFY(!out->holdsBuffers());
    QCOMPARE(m_sys->devicesAlive, 0);
    QCOMPARE(m_sys->closes, 1);
}

void TstWavOut::shortPacketPlaysAtDeadlineAsOnePartialBuffer()
{
    CWavOut* out = makeOutput(0);
    QSignalSpy finished(out, &CWavOut::playerVoiceFinished);
    const QByteArray data = pattern(1280);
    const double before = getcurtime();
    out->append(data.constData(), data.size());
    // The clock was read before append(), so half a second after that reading is a lower bound for
    // the deadline, however slowly the test runs.
    QVERIFY(out->deadline() >= before + 0.5);
    QCOMPARE(voice::startDueOutputs(m_outputs, out->deadline() - 0.01), 0);
    QCOMPARE(voice::startDueOutputs(m_outputs, out->deadline()), 1);
    QCOMPARE(m_sys->writes.size(), 1);
    // 1280 bytes are less than one buffer, and they are written at their true length, without
    // padding up to 2204.
    QCOMPARE(m_sys->writes[0].data, data);
    QVERIFY(out->isDraining());
    QCOMPARE(m_sys->completeAll(), 1);
    QCOMPARE(finished.count(), 1);
    // A passed deadline alone starts nothing: the queue is empty by now.
    QCOMPARE(voice::startDueOutputs(m_outputs, out->deadline() + 1), 0);
}

void TstWavOut::refillsAreWholeBuffersAndQueueDropsOverflow()
{
    CWavOut* out = makeOutput(1);
    // 16884 bytes are offered to a queue of 16384. The first append fits whole; of the second,
    // 6384 bytes fit and the last 500 are dropped, so what was queued earlier stays intact.
    const QByteArray data = pattern(CWavOut::kQueueBytes + 500);
    out->append(data.constData(), 10000);
    out->append(data.constData() + 10000, data.size() - 10000);
    QCOMPARE(out->queued(), CWavOut::kQueueBytes);
    QVERIFY(out->start());
    m_sys->completeAll();
    // Seven whole buffers take 15428 bytes and the eighth write carries the remaining 956.
    QCOMPARE(writeLengths(*m_sys),
             (QVector<int>{2204, 2204, 2204, 2204, 2204, 2204, 2204, 16384 - 7 * 2204}));
    QByteArray played;
    for (const auto& w : m_sys->writes)
        played += w.data;
    QCOMPARE(played, data.left(CWavOut::kQueueBytes));
    // Buffers rotate 0, 1, 2, 0, ...
    QCOMPARE(m_sys->writes[3].buffer, 0);
    QCOMPARE(m_sys->writes[4].buffer, 1);
    QVERIFY(!out->isPlaying());
}

void TstWavOut::muteConsumesQueueAsSilence()
{
    FixedSettings settings;
    settings.mute = true;
    m_pool->setSettings(&settings);
    CWavOut* out = makeOutput(2);
    QSignalSpy finished(out, &CWavOut::playerVoiceFinished);
    const QByteArray data = pattern(5000);
    out->append(data.constData(), data.size());
    QVERIFY(out->start());
    m_sys->completeAll();
    // Muting does not skip the device: it is opened and fed as usual, so 5000 bytes still take the
    // time of 2204 + 2204 + 592 and the finished signal comes at the end of that.
    QCOMPARE(m_sys->opens, 1);
    QCOMPARE(writeLengths(*m_sys), (QVector<int>{2204, 2204, 592}));
    for (const auto& w : m_sys->writes)
        QCOMPARE(w.data, QByteArray(w.data.size(), '\0'));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(out->queued(), 0);
}

void TstWavOut::openFailuresReportedHundredTimesThenQuiet()
{
    CWavOut* out = makeOutput(3);
    CWavOut* other = makeOutput(4);
    QSignalSpy errors(out, &CWavOut::error);
    QSignalSpy otherErrors(other, &CWavOut::error);
    m_sys->setFailing(TestSoundSystem::Open, true);
    const QByteArray data = pattern(2000);
    out->append(data.constData(), data.size());
    other->append(data.constData(), data.size());
    // The later of the two deadlines, so both outputs are due on every tick. 150 ticks with two
    // outputs make the 300 failed opens counted below, of which 100 are reported.
    const double due = std::max(out->deadline(), other->deadline());
    for (int tick = 0; tick < 150; ++tick)
        QCOMPARE(voice::startDueOutputs(m_outputs, due + tick * 0.01), 0);
    // The limit is per process, shared by all outputs.
    QCOMPARE(errors.count() + otherErrors.count(), 100);
    QCOMPARE(errors.at(0).at(0).toString(),
             QStringLiteral("The sound output could not be opened: device failure\n"));
    QCOMPARE(CWavOut::openFailureCount(), 300);
    QCOMPARE(out->queued(), 2000);
    QVERIFY(!out->isPlaying());
    QCOMPARE(m_sys->devicesAlive, 0);

    // Failed opens leave the queued sound in place, so both outputs start as soon as the device
    // opens again, with no new voice needed.
    m_sys->setFailing(TestSoundSystem::Open, false);
    QCOMPARE(voice::startDueOutputs(m_outputs, due), 2);
}

void TstWavOut::deviceFailures_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<bool>("starts");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<bool>("finishes");
    QTest::addColumn<bool>("playingAfter");
    QTest::newRow("prepare") << int(TestSoundSystem::Prepare) << false
                             << QStringList{"The sound output could not prepare a buffer: device failure\n"}
                             << false << false;
    // The failed buffer never comes back, so the output stays busy.
    QTest::newRow("write") << int(TestSoundSystem::Write) << true
                           << QStringList{"The sound output could not play a buffer: device failure\n"}
                           << false << true;
    // The 2000 bytes fill only one buffer, yet all three are released at the end and each reports
    // its own failure. The stretch still finishes.
    QTest::newRow("unprepare") << int(TestSoundSystem::Unprepare) << true
                               << QStringList{"The sound output could not release buffer 0\n",
                                              "The sound output could not release buffer 1\n",
                                              "The sound output could not release buffer 2\n"}
                               << true << false;
    QTest::newRow("close") << int(TestSoundSystem::Close) << true
                           << QStringList{"The sound output could not be closed: device failure\n"} << false
                           << true;
}

namespace {

// What an owner hears of all its outputs.
struct RecordingListener : IWavOutListener
{
    QStringList errors;
    QList<int> finished;
    void wavOutError(const QString& err) override { errors << err; }
    void wavOutFinished(int player) override { finished << player; }
};

} // namespace

void TstWavOut::deviceFailures()
{
    QFETCH(int, operation);
    QFETCH(bool, starts);
    QFETCH(QStringList, errors);
    QFETCH(bool, finishes);
    QFETCH(bool, playingAfter);
    CWavOut* out = makeOutput(5);
    QSignalSpy errorSpy(out, &CWavOut::error);
    QSignalSpy finished(out, &CWavOut::playerVoiceFinished);
    RecordingListener listener;
    // The listener and the signals are both attached, and both must hear the same errors and the
    // same finish.
    out->setListener(&listener);
    m_sys->setFailing(TestSoundSystem::Operation(operation), true);
    const QByteArray data = pattern(2000);
    out->append(data.constData(), data.size());
    QCOMPARE(out->start(), starts);
    m_sys->completeAll();
    QStringList texts;
    for (const auto& args : errorSpy)
        texts << args.at(0).toString();
    QCOMPARE(texts, errors);
    QCOMPARE(finished.count(), finishes ? 1 : 0);
    QCOMPARE(listener.errors, errors);
    QCOMPARE(listener.finished, finishes ? QList<int>{5} : QList<int>{});
    QCOMPARE(out->isPlaying(), playingAfter);
    if (!starts) {
        QCOMPARE(out->queued(), 2000); // kept for the next tick
        QCOMPARE(m_sys->devicesAlive, 0);
    }
    if (playingAfter) {
        // Never restarted over a device it could not give back.
        out->append(data.constData(), data.size());
        QCOMPARE(voice::startDueOutputs(m_outputs, out->deadline() + 1), 0);
    }
}

void TstWavOut::voiceOutsideSlotsIsIgnored()
{
    makeOutput(127);
    const QByteArray voice = speextest::voiceFrames(2);
    SVC_VoiceData msg;
    msg.length = 56;
    memcpy(msg.data, voice.constData(), 56);
    for (int slot : {128, 200, 65535}) {
        msg.index = uint16_t(slot);
        QVERIFY(!voice::deliverVoiceData(msg, m_outputs, *m_pool));
    }
    msg.index = 126; // no output made for it
    QVERIFY(!voice::deliverVoiceData(msg, m_outputs, *m_pool));
    // Checked after four refused packets: a codec handed out for one of them would be missing from
    // the spare ones.
    QCOMPARE(int(m_pool->spare().size()), 6);
    msg.index = 127;
    msg.length = 600; // more than the message holds: only its 512 bytes are read
    QVERIFY(voice::deliverVoiceData(msg, m_outputs, *m_pool));
    // 512 bytes hold 18 whole frames of 28 bytes (504); the 8 bytes left over give no sound.
    QCOMPARE(m_outputs[127]->queued(), 18 * 320);
}

void TstWavOut::voiceDuringDrainStartsNextStretch()
{
    CWavOut* out = makeOutput(6);
    QSignalSpy finished(out, &CWavOut::playerVoiceFinished);
    const QByteArray voice = speextest::voiceFrames(8);
    SVC_VoiceData msg;
    msg.index = 6;
    msg.length = 112;
    memcpy(msg.data, voice.constData(), 112);
    voice::deliverVoiceData(msg, m_outputs, *m_pool);
    IVoiceCodec* first = m_pool->codecOf(6);
    QVERIFY(first);
    const int peak = m_pool->gainOf(6).peak;
    QVERIFY(peak > 0);
    QCOMPARE(out->queued(), 4 * 320);
    // Calling start() directly needs neither threshold nor deadline. The 1280 bytes go out in one
    // partial buffer, which empties the queue, so the output drains at once and gives its codec
    // back.
    QVERIFY(out->start());
    QVERIFY(out->isDraining());
    QVERIFY(!m_pool->codecOf(6));

    // New voice while the last piece plays: a new stretch, with codec and gain reset.
    memcpy(msg.data, voice.constData() + 112, 112);
    voice::deliverVoiceData(msg, m_outputs, *m_pool);
    QVERIFY(m_pool->codecOf(6));
    QCOMPARE(out->queued(), 4 * 320);
    m_sys->completeAll();
    // The old stretch finishes by itself; the new voice is not joined to it but waits for its own
    // deadline, and the device is opened a second time.
    QCOMPARE(finished.count(), 1);
    QVERIFY(out->holdsBuffers()); // the queue still holds the new voice
    QCOMPARE(voice::startDueOutputs(m_outputs, out->deadline()), 1);
    m_sys->completeAll();
    QCOMPARE(finished.count(), 2);
    QCOMPARE(m_sys->opens, 2);
    QVERIFY(!out->holdsBuffers());
}

void TstWavOut::idleOutputsHoldNoBuffers()
{
    // Measured on the heap: 128 outputs as made for one server, wired to their owner the way the programs
    // do it (one listener for all), and, for comparison, with two signal connections each.
    const size_t before = mallinfo2().uordblks;
    for (int slot = 0; slot < voice::kSlots; ++slot)
        makeOutput(slot);
    RecordingListener listener;
    for (CWavOut* out : m_outputs)
        out->setListener(&listener);
    const size_t idle = mallinfo2().uordblks - before;
    QObject receiver;
    for (CWavOut* out : m_outputs) {
        connect(out, &CWavOut::error, &receiver, [] {});
        connect(out, &CWavOut::playerVoiceFinished, &receiver, [] {});
    }
    const size_t wired = mallinfo2().uordblks - before;
    qInfo(
        "128 idle outputs with their listener: %zu bytes on the heap; %zu with two connections each instead",
        idle, wired);
    // 64 KiB over 128 slots allows 512 bytes for each idle output, far less than a single sound
    // buffer of 2204.
    QVERIFY2(idle < 64 * 1024, qPrintable(QString::number(idle)));

    // After a stretch of talk everything is given back.
    const QByteArray data = pattern(3000);
    for (CWavOut* out : m_outputs)
        out->append(data.constData(), data.size());
    // 3000 bytes stay below the threshold, so the outputs start by deadline; the time passed in
    // lies one second ahead to be past it.
    QCOMPARE(voice::startDueOutputs(m_outputs, getcurtime() + 1), voice::kSlots);
    m_sys->completeAll();
    for (CWavOut* out : m_outputs)
        QVERIFY(!out->holdsBuffers());
    QCOMPARE(m_sys->devicesAlive, 0);
}

QTEST_GUILESS_MAIN(TstWavOut)
#include "tst_wavout.moc"
