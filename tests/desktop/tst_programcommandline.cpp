#include "vtrversion.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Both programs' command lines as a real process answers them. Help, version and --data-files work without
// any display;
// a bad command line ends the program with a message and exit code 1 before anything is shown.
class TestProgramCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
};

void TestProgramCommandLine::answers_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // contained in standard output
    QTest::addColumn<QString>("err"); // the end of standard error; empty: nothing of ours there

    const QString console = QStringLiteral(VTRPANEL_PROGRAM);
    const QString monitor = QStringLiteral(PANOPTA_PROGRAM);
    QTest::newRow("console version") << console << QStringList{"--version"} << 0
                                     << "vtrpanel " VTR_VERSION "\n"
                                     << "";
    QTest::newRow("console help") << console << QStringList{"-h"} << 0 << "--server <name>"
                                  << "";
    QTest::newRow("console help beats a Qt option")
        << console << QStringList{"-platform", "offscreen", "--help"} << 0 << "vtrpanel://host:port"
        << "";
    QTest::newRow("console data files") << console << QStringList{"--data-files"} << 0
                                        << "sound/talk_tfc.wav: " VTR_DATA_DIR "/sound/talk_tfc.wav\n"
                                        << "";
    // Qt's own options are taken out only by the GUI application, which then answers.
    QTest::newRow("console data files after a Qt option")
        << console << QStringList{"-platform", "offscreen", "--data-files"} << 0 << "sound/talk_hl2.wav: "
        << "";
    QTest::newRow("console: not a link") << console << QStringList{"ftp://x"} << 1 << ""
                                         << "vtrpanel: 'ftp://x' is not a vtrpanel:// link.\n"
                                            "Try 'vtrpanel --help'.\n";
    QTest::newRow("console: unknown option") << console << QStringList{"--bogus"} << 1 << ""
                                             << "vtrpanel: Unknown option 'bogus'.\nTry 'vtrpanel --help'.\n";
    QTest::newRow("console: unknown option beside a Qt option")
        << console << QStringList{"-style", "fusion", "--bogus"} << 1 << ""
        << "vtrpanel: Unknown option 'bogus'.\nTry 'vtrpanel --help'.\n";
    QTest::newRow("monitor version") << monitor << QStringList{"-v"} << 0 << "panopta " VTR_VERSION "\n"
                                     << "";
    QTest::newRow("simulator version")
        << QStringLiteral(VTRSIM_PROGRAM) << QStringList{"--version"} << 0 << "vtrsim " VTR_VERSION "\n"
        << "";
    QTest::newRow("monitor help") << monitor << QStringList{"--help"} << 0 << "--version"
                                  << "";
    QTest::newRow("monitor takes no argument")
        << monitor << QStringList{"somewhere"} << 1 << ""
        << "panopta: Unexpected argument 'somewhere'.\nTry 'panopta --help'.\n";
}

void TestProgramCommandLine::answers()
{
    QFETCH(QString, program);
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    QTemporaryDir config;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    // Answers must not need a display; the failing rows get the offscreen one, so they are seen to
    // end before a window would open.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (exitCode == 0)
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    else
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QStringLiteral(VTR_DATA_DIR));
    process.start(program, args);
    QVERIFY(process.waitForStarted(10000));
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished(3000);
        QFAIL("the program did not end by itself");
    }
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    const QString stdOut = QString::fromLocal8Bit(process.readAllStandardOutput());
    const QString stdErr = QString::fromLocal8Bit(process.readAllStandardError());
    if (out.isEmpty())
        QVERIFY2(stdOut.isEmpty(), qPrintable(stdOut));
    else
        QVERIFY2(stdOut.contains(out), qPrintable(stdOut));
    // The platform may warn first; what the program says comes last.
    const QString name = QFileInfo(program).fileName();
    QVERIFY2(err.isEmpty() ? !stdErr.contains(name + QLatin1Char(':')) : stdErr.endsWith(err),
             qPrintable(stdErr));
}

QTEST_MAIN(TestProgramCommandLine)
#include "tst_programcommandline.moc"
