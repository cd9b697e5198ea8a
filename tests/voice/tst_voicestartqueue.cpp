/*
 * Checks when outputs enter and leave the start queue by calling startDue() with chosen times, in
 * place of the timer. Each test gets a fresh sound system, decoder pool and queue from init();
 * makeOutput() ties its outputs to all three and fill() gives them voice. The tests then compare
 * the count startDue() returns with pendingCount(), isTicking() and the state of the outputs.
 */
#include "cwavout.h"
#include "testsoundsystem.h"
#include "util.h"
#include "voicedecoderpool.h"
#include "voicestartqueue.h"

#include <QtTest>

#include <memory>
#include <vector>

// The voice tick looks only at outputs with voice waiting: silent outputs cost it nothing, and without
// waiting voice there is no tick at all.
class TstVoiceStartQueue : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void silentOutputsAreNeverLookedAt();
    void outputWaitsUntilDueThenLeaves();
    void failedOpenStaysForTheNextTick();
    void voiceDuringDrainComesBackAfterTheEnd();
    void destroyedOutputLeavesTheQueue();

private:
    CWavOut* makeOutput(int slot);
    void fill(CWavOut* out, int bytes) const;

    std::unique_ptr<TestSoundSystem> m_sys;
    std::unique_ptr<VoiceDecoderPool> m_pool;
    std::unique_ptr<VoiceStartQueue> m_queue;
    std::vector<std::unique_ptr<CWavOut>> m_outputs;
};

void TstVoiceStartQueue::init()
{
    m_sys = std::make_unique<TestSoundSystem>();
    m_pool = std::make_unique<VoiceDecoderPool>();
    m_pool->initialise();
    m_queue = std::make_unique<VoiceStartQueue>();
    CWavOut::resetOpenFailureCount();
}

void TstVoiceStartQueue::cleanup()
{
    // The outputs go first: they were given plain pointers to the queue, the pool and the sound
    // system, and destroying one that still has voice waiting changes the queue.
    m_outputs.clear();
    m_queue.reset();
    m_pool.reset();
    m_sys.reset();
}

// m_outputs owns the output; the returned pointer is borrowed and dies with m_outputs.clear().
// Growing the vector moves only the unique_ptrs, so pointers returned earlier stay valid.
CWavOut* TstVoiceStartQueue::makeOutput(int slot)
{
    auto out = std::make_unique<CWavOut>(m_pool.get());
    out->setDeviceFactory(m_sys.get());
    out->setStartQueue(m_queue.get());
    out->initialise(slot);
    m_outputs.push_back(std::move(out));
    return m_outputs.back().get();
}

void TstVoiceStartQueue::fill(CWavOut* out, int bytes) const
{
    const QByteArray samples(bytes, '\x11');
    out->append(samples.constData(), samples.size());
}

void TstVoiceStartQueue::silentOutputsAreNeverLookedAt()
{
    // A thousand servers' worth of silent slots: nothing waits, so there is nothing to tick.
    for (int i = 0; i < 1000; ++i)
        makeOutput(i % 128);
    QCOMPARE(m_queue->pendingCount(), 0);
    QVERIFY(!m_queue->isTicking());

    CWavOut* talker = m_outputs.at(500).get();
    fill(talker, 640);
    fill(talker, 640); // still one entry
    QCOMPARE(m_queue->pendingCount(), 1);
    QVERIFY(m_queue->isTicking());
}

void TstVoiceStartQueue::outputWaitsUntilDueThenLeaves()
{
    CWavOut* shortBurst = makeOutput(1);
    CWavOut* stream = makeOutput(2);
    fill(shortBurst, 1280);
    fill(stream, stream->startThreshold());
    QSignalSpy started(m_queue.get(), &VoiceStartQueue::started);

    const double before = shortBurst->deadline() - 0.1;
    // The test itself enters the event loop only in wait() below, so the timer cannot start
    // anything ahead of these direct calls.
    QCOMPARE(m_queue->startDue(before), 1); // the stream is due at once, the burst at its deadline
    QVERIFY(stream->isPlaying());
    QCOMPARE(m_queue->pendingCount(), 1);
    QCOMPARE(m_queue->startDue(shortBurst->deadline()), 1);
    QVERIFY(shortBurst->isPlaying());
    QCOMPARE(m_queue->pendingCount(), 0);
    QVERIFY(!m_queue->isTicking());

    // The timer does the same on its own.
    CWavOut* third = makeOutput(3);
    fill(third, third->startThreshold());
    QVERIFY(started.wait(1000));
    // Reads last() because the spy has been listening since before the startDue() calls and may
    // hold their signals too.
    QCOMPARE(started.last().at(0).toInt(), 1);
    QVERIFY(third->isPlaying());
}

void TstVoiceStartQueue::failedOpenStaysForTheNextTick()
{
    CWavOut* out = makeOutput(4);
    fill(out, out->startThreshold());
    m_sys->setFailing(TestSoundSystem::Open, true);
    // Voice up to the threshold is due at once, so the current time is enough and the 0 comes from
    // the failing open alone.
    QCOMPARE(m_queue->startDue(getcurtime()), 0);
    QCOMPARE(m_queue->pendingCount(), 1);
    m_sys->setFailing(TestSoundSystem::Open, false);
    QCOMPARE(m_queue->startDue(getcurtime()), 1);
    QCOMPARE(m_queue->pendingCount(), 0);
}

void TstVoiceStartQueue::voiceDuringDrainComesBackAfterTheEnd()
{
    CWavOut* out = makeOutput(5);
    fill(out, 1000);
    // The start takes all 1000 bytes, so no voice is left to follow and the output is draining
    // straight away.
    QCOMPARE(m_queue->startDue(out->deadline()), 1);
    QVERIFY(out->isDraining());
    fill(out, 640); // arrives while the last piece plays: waits for the end
    QCOMPARE(m_queue->pendingCount(), 0);
    m_sys->completeAll();
    QVERIFY(!out->isPlaying());
    QCOMPARE(m_queue->pendingCount(), 1);
    QCOMPARE(m_queue->startDue(out->deadline()), 1);
}

void TstVoiceStartQueue::destroyedOutputLeavesTheQueue()
{
    CWavOut* out = makeOutput(6);
    fill(out, 640);
    QCOMPARE(m_queue->pendingCount(), 1);
    m_outputs.clear();
    QCOMPARE(m_queue->pendingCount(), 0);
    // Ten past the current time a leftover entry would be due, and startDue() would reach a
    // destroyed output.
    QCOMPARE(m_queue->startDue(getcurtime() + 10), 0);
}

QTEST_GUILESS_MAIN(TstVoiceStartQueue)
#include "tst_voicestartqueue.moc"
