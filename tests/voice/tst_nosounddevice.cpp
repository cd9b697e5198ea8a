#include "cwavout.h"
#include "mixeroutput.h"
#include "voicedecoderpool.h"
#include "voicemixer.h"

#include <QElapsedTimer>
#include <QtTest>

// The programs' own sound output on a machine whose sound server is not there: voices still start and
// finish at once for their callers, the failure is reported once, and each new voice tries again.
class TstNoSoundDevice : public QObject
{
    Q_OBJECT

private slots:
    void voicesFinishAndTheFailureIsReportedOnce();
};

void TstNoSoundDevice::voicesFinishAndTheFailureIsReportedOnce()
{
    MixerOutput* output = VoiceMixer::shared().output();
    QVERIFY(output);
    QSignalSpy failed(output, &MixerOutput::streamFailed);
    VoiceDecoderPool pool;
    pool.initialise();
    CWavOut out(&pool);
    out.initialise(0);
    QSignalSpy errors(&out, &CWavOut::error);
    QSignalSpy finished(&out, &CWavOut::playerVoiceFinished);
    const QByteArray pcm(4000, '\x10');

    QElapsedTimer timer;
    timer.start();
    for (int stretch = 1; stretch <= 3; ++stretch) {
        out.append(pcm.constData(), pcm.size());
        // Starting never waits for the sound server.
        QElapsedTimer start;
        start.start();
        QVERIFY(out.start());
        QVERIFY(start.elapsed() < 100);
        QVERIFY(out.isPlaying());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), stretch, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(output->openAttempts(), stretch, 10000);
    }
    QVERIFY2(timer.elapsed() < 20000, "a missing sound server must fail fast");
    QCOMPARE(failed.count(), 1);
    qInfo("%s", qPrintable(failed.at(0).at(0).toString()));
    QVERIFY(!failed.at(0).at(0).toString().isEmpty());
    QCOMPARE(output->streamOpens(), 0);
    QCOMPARE(errors.count(), 0);
}

int main(int argc, char** argv)
{
    // Before any sound code runs: point every sound client at a server that does not exist.
    qputenv("PULSE_SERVER", "unix:/nonexistent/vtr-no-sound-server");
    qputenv("PULSE_NO_AUTOSPAWN", "1");
    QCoreApplication app(argc, argv);
    TstNoSoundDevice test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_nosounddevice.moc"
