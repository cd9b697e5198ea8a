#include "monitortestsupport.h"

#include "cwavout.h"
#include "mainwindow.h"
#include "memorycredentialstore.h"
#include "mixeroutput.h"
#include "pulsesoundstream.h"
#include "savedserverlist.h"
#include "slowbuild.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableWidget>

#include <cmath>

// The monitor on the real sound server of the test run: simulators with 300 players talking at once,
// all of them played through one stream of the sound server into a null sink of the test's own, recorded
// from the sink's monitor, while the window keeps answering.
class TestMonitorSound : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void threeHundredTalkersThroughOneStream();

private:
    QString m_sink;
    QString m_module;
};

namespace {

constexpr int kSimulators = 3;
constexpr int kPlayersEach = 100;

QString pactl(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("pactl"), args);
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Sink inputs (playback streams) of this process, and those on the test's sink.
struct StreamCount
{
    int ofThisProcess = 0;
    int onSink = 0;
};

StreamCount countStreams(const QString& sink)
{
    StreamCount c;
    QString sinkIndex;
    for (const QString& line :
         pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")})
             .split(QLatin1Char('\n'))) {
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() > 1 && f.at(1) == sink)
            sinkIndex = f.at(0);
    }
    const QString pid =
        QStringLiteral("application.process.id = \"%1\"").arg(QCoreApplication::applicationPid());
    for (const QString& block : pactl({QStringLiteral("list"), QStringLiteral("sink-inputs")})
                                    .split(QStringLiteral("Sink Input #"), Qt::SkipEmptyParts)) {
        if (block.contains(pid))
            ++c.ofThisProcess;
        if (!sinkIndex.isEmpty() && block.contains(QStringLiteral("Sink: ") + sinkIndex + QLatin1Char('\n')))
            ++c.onSink;
    }
    return c;
}

// Seconds of the recording at the level of voice (in 10 ms windows), and the loudest sample.
void measure(const QByteArray& recording, double* sounding, int* peak)
{
    const auto* s = reinterpret_cast<const int16_t*>(recording.constData());
    const int n = recording.size() / 2;
    int loud = 0;
    int windows = 0;
    *peak = 0;
    for (int w = 0; w + 110 <= n; w += 110, ++windows) {
        double sum = 0;
        for (int i = w; i < w + 110; ++i) {
            sum += double(s[i]) * s[i];
            *peak = std::max(*peak, std::abs(int(s[i])));
        }
        loud += std::sqrt(sum / 110) > 200.0 ? 1 : 0;
    }
    *sounding = loud * 110 / 11025.0;
}

} // namespace

void TestMonitorSound::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        QSKIP("PULSE_SERVER is not set: no private sound server for this run (scripts/test.sh starts one)");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("parec")).isEmpty(), "parec records the sink");
    m_sink = QStringLiteral("vtr_monitor_test_%1").arg(QCoreApplication::applicationPid());
    m_module =
        pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"), "sink_name=" + m_sink})
            .trimmed();
    QVERIFY2(!m_module.isEmpty(), "the test's null sink could not be loaded");
}

void TestMonitorSound::cleanupTestCase()
{
    if (!m_module.isEmpty())
        pactl({QStringLiteral("unload-module"), m_module});
}

void TestMonitorSound::threeHundredTalkersThroughOneStream()
{
    if (kSlowBuildFactor > 1)
        QSKIP("300 voices in real time need an uninstrumented build");
    // The window's voices go to the test's sink through one mixer and its sound thread.
    VoiceMixer mixer;
    const QString sink = m_sink;
    MixerOutput output(mixer,
                       [sink] { return std::make_unique<PulseSoundStream>("tst_monitorsound", sink); });
    QSignalSpy failed(&output, &MixerOutput::streamFailed);
    VoiceMixer::setShared(&mixer);
    // Also when a check fails half-way: nothing may play into this mixer once it is gone.
    struct Restore
    {
        MixerOutput& output;
        ~Restore()
        {
            output.stop();
            VoiceMixer::setShared(nullptr);
        }
    } restore{output};

    std::vector<std::unique_ptr<SimulatorProcess>> sims;
    QVector<SavedServer> entries;
    for (int i = 0; i < kSimulators; ++i) {
        QString error;
        sims.push_back(startSimulator({QStringLiteral("--players"), QString::number(kPlayersEach),
                                       QStringLiteral("--talkers"), QString::number(kPlayersEach),
                                       QStringLiteral("--hostname"), QStringLiteral("Talk %1").arg(i)},
                                      &error));
        QVERIFY2(sims.back(), qPrintable(error));
        SavedServer e;
        e.name = QStringLiteral("Talk %1").arg(i);
        e.ip = QStringLiteral("127.0.0.1");
        e.port = sims.back()->port();
        e.username = e.password = QStringLiteral("demo");
        entries << e;
    }

    QProcess recorder;
    QByteArray recording;
    recorder.start(QStandardPaths::findExecutable(QStringLiteral("parec")),
                   {"--device=" + m_sink + ".monitor", "--raw", "--format=s16le", "--rate=11025",
                    "--channels=1", "--latency-msec=20"});
    QVERIFY2(recorder.waitForStarted(5000), qPrintable(recorder.errorString()));
    connect(&recorder, &QProcess::readyReadStandardOutput, this,
            [&] { recording += recorder.readAllStandardOutput(); });
    struct StopRecorder
    {
        QProcess& p;
        ~StopRecorder()
        {
            p.terminate();
            p.waitForFinished(5000);
        }
    } stopRecorder{recorder};

    MemoryCredentialStore store;
    SavedServerList list(&store);
    list.entries = entries;
    {
        MainWindow window(list);
        window.show();
        QTableWidget* talking = window.findChild<QTableWidget*>(QStringLiteral("tblTalkingPlayers"));

        // Watch who plays, how many at once, the stream count while they do, and how late the window's
        // event loop answers.
        QSet<QPair<int, int>> heard;
        int mostAtOnce = 0;
        int mostRows = 0;
        StreamCount streams;
        qint64 worstStall = 0;
        QElapsedTimer sinceTick;
        sinceTick.start();
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            worstStall = std::max(worstStall, sinceTick.restart());
            int playing = 0;
            for (int s = 0; s < window.servers().size(); ++s) {
                for (int slot = 0; slot < SessionState::MAX_PLAYERS; ++slot) {
                    const CWavOut* out = window.servers().at(s)->state.playerWavOuts[slot].get();
                    if (out && out->isPlaying()) {
                        heard.insert({s, slot});
                        ++playing;
                    }
                }
            }
            mostAtOnce = std::max(mostAtOnce, playing);
            mostRows = std::max(mostRows, talking->rowCount());
        });
        watch.start(10);
        const bool allHeard =
            QTest::qWaitFor([&] { return heard.size() >= kSimulators * kPlayersEach; }, 30000);
        // Once everybody is on: measure the streams and record a few seconds of the mix.
        const int recordedFrom = recording.size();
        QTest::qWait(500);
        streams = countStreams(m_sink);
        QTest::qWait(2500);
        const QByteArray mixed = recording.mid(recordedFrom & ~1);
        watch.stop();

        qInfo("players heard %d of %d, at most %d at once (%d talking rows), %d stream(s) of this process, "
              "%d on the sink, longest event-loop stall %lld ms",
              int(heard.size()), kSimulators * kPlayersEach, mostAtOnce, mostRows, streams.ofThisProcess,
              streams.onSink, worstStall);
        QVERIFY2(allHeard, "not every talking player was played");
        QCOMPARE(streams.ofThisProcess, 1);
        QCOMPARE(streams.onSink, 1);
        QVERIFY2(mostAtOnce >= 250, "the players should be playing at the same time");
        QCOMPARE(mostRows, mostAtOnce);
        QVERIFY2(worstStall < 2000, "the window stopped answering");
        QCOMPARE(failed.count(), 0);

        double sounding = 0;
        int peak = 0;
        measure(mixed, &sounding, &peak);
        qInfo("recorded %.1f s of the mix, %.1f s of it at voice level, peak %d", mixed.size() / 22050.0,
              sounding, peak);
        // How continuous playback is, tst_realsound shows; here it is enough that the mix is heard. A loaded
        // machine may hold up the simulators and the recorder for a moment.
        QVERIFY2(sounding > 1.0, "the recording does not carry the voices");
        QVERIFY(peak > 2000);
    }
}

int main(int argc, char* argv[])
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    vtrInitResources();
    TestMonitorSound test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_monitorsound.moc"
