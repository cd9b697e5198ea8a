#include "cwavout.h"
#include "qtsounddevice.h"
#include "voicedecoderpool.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

// The Qt Multimedia backend on a machine without a usable sound device: every start fails with the
// open-failure text, quickly, and nothing crashes.
class TstNoSoundDevice : public QObject
{
    Q_OBJECT

private slots:
    void startFailsWithOpenText_data();
    void startFailsWithOpenText();
};

void TstNoSoundDevice::startFailsWithOpenText_data()
{
    QTest::addColumn<bool>("withPlugins");
    // No audio plugin at all, as on a machine without sound support.
    QTest::newRow("no audio backend") << false;
    // The plugins are there but the sound server they reach is not.
    QTest::newRow("sound server unreachable") << true;
}

void TstNoSoundDevice::startFailsWithOpenText()
{
    QFETCH(bool, withPlugins);
    const QStringList paths = QCoreApplication::libraryPaths();
    QTemporaryDir empty;
    if (!withPlugins)
        QCoreApplication::setLibraryPaths({empty.path()});

    CWavOut::resetOpenFailureCount();
    VoiceDecoderPool pool;
    pool.initialise();
    CWavOut out(&pool);
    out.initialise(0);
    QSignalSpy errors(&out, &CWavOut::error);
    const QByteArray pcm(4000, '\x10');
    out.append(pcm.constData(), pcm.size());
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 120; ++i)
        QVERIFY(!out.start());
    QVERIFY2(timer.elapsed() < 20000, "opening must fail fast");
    QCOMPARE(errors.count(), 100);
    const QString text = errors.at(0).at(0).toString();
    QVERIFY2(text.startsWith(QLatin1String("waveOutOpen failed ")) && text.endsWith('\n'), qPrintable(text));
    qInfo("%s", qPrintable(text.trimmed()));
    QVERIFY(text.size() > QStringLiteral("waveOutOpen failed \n").size());
    QVERIFY(!out.isPlaying());
    QCOMPARE(out.queued(), 4000);
    QCoreApplication::setLibraryPaths(paths);
}

int main(int argc, char** argv)
{
    // Before any audio code runs: point every sound client at a server that does not exist.
    qputenv("PULSE_SERVER", "unix:/nonexistent/vtr-no-sound-server");
    qputenv("ALSA_CONFIG_PATH", "/nonexistent/vtr-no-alsa.conf");
    QCoreApplication app(argc, argv);
    TstNoSoundDevice test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_nosounddevice.moc"
