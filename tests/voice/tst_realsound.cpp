#include "cwavout.h"
#include "mixeroutput.h"
#include "mixersource.h"
#include "pulsesoundstream.h"
#include "speextestvoice.h"
#include "svc_voicedata.h"
#include "util.h"
#include "voicedecoderpool.h"
#include "voicepath.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <cmath>

// Real Speex voice through an output, the mixer and its sound thread into a null sink of the sound
// server, recorded from its monitor. Needs the sound server the test run starts. The test adds a sink
// of its own, so that other programs playing on the default sink meanwhile do not disturb the recording.
// Voice is handed over as fast as the output's queue takes it rather than in real time, so a test thread
// that a loaded machine holds up for a moment does not leave gaps that are not the player's.
class TstRealSound : public QObject
{
    Q_OBJECT

    QString m_sink;
    QString m_module;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void voiceReachesTheSoundServer_data();
    void voiceReachesTheSoundServer();
};

namespace {

constexpr int kRate = 11025;
constexpr int kWindow = 110; // 10 ms

// Start and end of the sounding part and the share of 10 ms windows in between that sound.
struct Activity
{
    int first = -1;
    int last = -1;
    double coverage = 0.0;
    int peak = 0;
    QByteArray pattern; // one character per window, '#' sounding
};

Activity measure(const QByteArray& recording)
{
    const auto* s = reinterpret_cast<const int16_t*>(recording.constData());
    const int n = recording.size() / 2;
    Activity a;
    QVector<bool> loud;
    for (int w = 0; w + kWindow <= n; w += kWindow) {
        double sum = 0.0;
        for (int i = w; i < w + kWindow; ++i) {
            sum += double(s[i]) * s[i];
            a.peak = std::max(a.peak, std::abs(int(s[i])));
        }
        loud << (std::sqrt(sum / kWindow) > 200.0);
    }
    for (bool b : loud)
        a.pattern += b ? '#' : '.';
    int sounding = 0;
    for (int i = 0; i < loud.size(); ++i) {
        if (!loud[i])
            continue;
        if (a.first < 0)
            a.first = i;
        a.last = i;
        ++sounding;
    }
    if (a.first >= 0)
        a.coverage = double(sounding) / (a.last - a.first + 1);
    return a;
}

} // namespace

void TstRealSound::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        return;
    m_sink = QStringLiteral("vtr_voice_test_%1").arg(QCoreApplication::applicationPid());
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {"load-module", "module-null-sink", "sink_name=" + m_sink});
    QVERIFY2(pactl.waitForFinished(10000) && pactl.exitCode() == 0, pactl.readAllStandardError().constData());
    m_module = QString::fromLatin1(pactl.readAllStandardOutput()).trimmed();
}

void TstRealSound::cleanupTestCase()
{
    if (m_module.isEmpty())
        return;
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {"unload-module", m_module});
    pactl.waitForFinished(10000);
}

void TstRealSound::voiceReachesTheSoundServer_data()
{
    QTest::addColumn<int>("messages");
    QTest::addColumn<int>("framesPerMessage");
    QTest::newRow("two seconds of talk") << 17 << 8;
    // Less than the stream's start level: must still play and finish.
    QTest::newRow("one short packet") << 1 << 4;
}

void TstRealSound::voiceReachesTheSoundServer()
{
    QFETCH(int, messages);
    QFETCH(int, framesPerMessage);
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        QSKIP("PULSE_SERVER is not set: no private sound server for this run (scripts/test.sh starts one)");
    const QString parec = QStandardPaths::findExecutable(QStringLiteral("parec"));
    QVERIFY2(!parec.isEmpty(), "parec is needed to record the null sink");

    QProcess recorder;
    recorder.start(parec, {"--device=" + m_sink + ".monitor", "--raw", "--format=s16le", "--rate=11025",
                           "--channels=1", "--latency-msec=20"});
    QVERIFY2(recorder.waitForStarted(5000), qPrintable(recorder.errorString()));
    QByteArray recording;
    connect(&recorder, &QProcess::readyReadStandardOutput, this,
            [&] { recording += recorder.readAllStandardOutput(); });
    QTRY_VERIFY_WITH_TIMEOUT(recording.size() > kRate / 5, 5000); // the monitor is live

    VoiceDecoderPool pool;
    pool.initialise();
    VoiceMixer mixer;
    const QString sinkName = m_sink;
    MixerOutput output(mixer,
                       [sinkName] { return std::make_unique<PulseSoundStream>("tst_realsound", sinkName); });
    QSignalSpy streamFailed(&output, &MixerOutput::streamFailed);
    MixerSource source(&mixer);
    std::unique_ptr<CWavOut> outputs[voice::kSlots];
    outputs[12] = std::make_unique<CWavOut>(&pool);
    outputs[12]->initialise(12);
    outputs[12]->setDeviceFactory(&source);
    QSignalSpy errors(outputs[12].get(), &CWavOut::error);
    QSignalSpy finished(outputs[12].get(), &CWavOut::playerVoiceFinished);

    // Voice messages while the queue has room for them; the 10 ms tick starts playback.
    const QByteArray voice = speextest::voiceFrames(messages * framesPerMessage);
    const double voiceSeconds = messages * framesPerMessage * 160.0 / kRate;
    int sent = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, this, [&] {
        while (sent < messages && outputs[12]->queued() + framesPerMessage * 320 <= CWavOut::kQueueBytes) {
            SVC_VoiceData msg;
            msg.index = 12;
            msg.length = framesPerMessage * 28;
            memcpy(msg.data, voice.constData() + sent * msg.length, msg.length);
            voice::deliverVoiceData(msg, outputs, pool);
            ++sent;
        }
        voice::startDueOutputs(outputs, getcurtime());
    });
    const int recordedBefore = recording.size();
    tick.start(10);
    QVERIFY(finished.wait(int(voiceSeconds * 1000) + 5000));
    tick.stop();
    QTest::qWait(700); // the stream's tail and the recorder's latency
    recorder.terminate();
    QVERIFY(recorder.waitForFinished(5000));
    recording += recorder.readAllStandardOutput();

    for (const auto& e : errors)
        qWarning("%s", qPrintable(e.at(0).toString()));
    QCOMPARE(errors.count(), 0);
    QCOMPARE(streamFailed.count(), 0);
    QCOMPARE(output.streamOpens(), 1);
    QCOMPARE(sent, messages);
    const Activity a = measure(recording.mid(recordedBefore & ~1));
    const double heard = (a.last - a.first + 1) * kWindow / double(kRate);
    qInfo("voice sent %.2f s, heard %.2f s, %.0f%% of it sounding, peak %d", voiceSeconds, heard,
          a.coverage * 100, a.peak);
    qInfo("%s", a.pattern.constData());
    QVERIFY2(a.first >= 0, "the recording is silent");
    QVERIFY(a.peak > 2000);
    QVERIFY2(std::abs(heard - voiceSeconds) < 0.3, "the recording does not last as long as the voice");
    QVERIFY2(a.coverage > 0.9, "the playback has gaps");
}

QTEST_GUILESS_MAIN(TstRealSound)
#include "tst_realsound.moc"
