#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs the start-up probe (the entry function, ending once the login window has painted) to its end.
// Returns what went wrong, or an empty text.
QString runProbe(QProcess& probe, const QProcessEnvironment& env, const QString& workingDir = QString())
{
    probe.setProcessEnvironment(env);
    if (!workingDir.isEmpty())
        probe.setWorkingDirectory(workingDir);
    // A console of its own: the desktop's one-console name on the run's shared bus is another test's.
    probe.start(QStringLiteral(VTRPANEL_STARTUP_PROBE), {QStringLiteral("--new-instance")});
    if (!probe.waitForStarted(10000))
        return probe.errorString();
    if (!probe.waitForFinished(30000)) {
        probe.kill();
        probe.waitForFinished(3000);
        return QStringLiteral("the console did not come up to its login window within 30 s");
    }
    if (probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return QStringLiteral("the console ended with status %1").arg(probe.exitCode());
    return QString();
}

} // namespace

// The entry function as a real process: it comes up to a painted login window, and at the end writes the
// program settings back into the settings location it was started with.
class TestLoginEntry : public QObject
{
    Q_OBJECT

private slots:
    void startsAndWritesBackAtExit();
    void loadsNoPluginsFromTheWorkingDirectory();
};

void TestLoginEntry::startsAndWritesBackAtExit()
{
    QTemporaryDir config;
    QVERIFY(config.isValid());
    const QString file = config.filePath(QStringLiteral("Vantor/Zodizi Rovav.conf"));
    {
        QSettings before(file, QSettings::IniFormat);
        before.setValue(QStringLiteral("settings/chatTFC"), 0);
        before.setValue(QStringLiteral("settings/voiceVolume"), 150);
    }

    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString failure = runProbe(probe, env);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    QSettings after(file, QSettings::IniFormat);
    after.beginGroup(QStringLiteral("settings"));
    // What was there is read and written back; what was missing is written with its default.
    QCOMPARE(after.value(QStringLiteral("chatTFC")).toString(), QStringLiteral("0"));
    QCOMPARE(after.value(QStringLiteral("voiceVolume")).toString(), QStringLiteral("150"));
    QCOMPARE(after.value(QStringLiteral("showPlayerTooltips")).toString(), QStringLiteral("1"));
    QCOMPARE(after.value(QStringLiteral("adminChatFlashWindow")).toString(), QStringLiteral("1"));
}

// A program started inside a downloaded folder must not load libraries lying there: only Qt's own plugin
// locations and the program's folder are searched.
void TestLoginEntry::loadsNoPluginsFromTheWorkingDirectory()
{
    QTemporaryDir config;
    QTemporaryDir workingDir;
    QVERIFY(config.isValid() && workingDir.isValid());
    QVERIFY(QDir(workingDir.path()).mkpath(QStringLiteral("plugins/styles")));

    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_DEBUG_PLUGINS"), QStringLiteral("1")); // names every folder searched
    env.remove(QStringLiteral("QT_PLUGIN_PATH"));
    const QString failure = runProbe(probe, env, workingDir.path());
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const QString searched = QString::fromLocal8Bit(probe.readAllStandardError());
    QVERIFY2(searched.contains(QStringLiteral("checking directory path")), "no plugin search was reported");
    QVERIFY2(!searched.contains(QDir(workingDir.path()).canonicalPath()), qPrintable(searched.left(4000)));
}

QTEST_MAIN(TestLoginEntry)
#include "tst_loginentry.moc"
