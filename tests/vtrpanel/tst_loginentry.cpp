#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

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
    probe.setProcessEnvironment(env);
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(QStringLiteral(VTRPANEL_STARTUP_PROBE), QStringList());
    QVERIFY2(probe.waitForStarted(10000), qPrintable(probe.errorString()));
    if (!probe.waitForFinished(30000)) {
        probe.kill();
        probe.waitForFinished(3000);
        QFAIL("the console did not come up to its login window within 30 s");
    }
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), 0);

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
    probe.setProcessEnvironment(env);
    probe.setWorkingDirectory(workingDir.path());
    probe.start(QStringLiteral(VTRPANEL_STARTUP_PROBE), QStringList());
    QVERIFY2(probe.waitForStarted(10000), qPrintable(probe.errorString()));
    if (!probe.waitForFinished(30000)) {
        probe.kill();
        probe.waitForFinished(3000);
        QFAIL("the console did not come up to its login window within 30 s");
    }
    QCOMPARE(probe.exitCode(), 0);
    const QString searched = QString::fromLocal8Bit(probe.readAllStandardError());
    QVERIFY2(searched.contains(QStringLiteral("checking directory path")), "no plugin search was reported");
    QVERIFY2(!searched.contains(QDir(workingDir.path()).canonicalPath()), qPrintable(searched.left(4000)));
}

QTEST_MAIN(TestLoginEntry)
#include "tst_loginentry.moc"
