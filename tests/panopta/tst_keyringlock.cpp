#include "headlessmonitor.h"
#include "lockablecollection.h"
#include "monitorcore.h"
#include "savedserverlist.h"
#include "server.h"
#include "serverroster.h"
#include "simulatorprocess.h"

#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>

#include <cstdio>
#include <memory>

// The monitor started while the keyring holds its saved passwords locked (a service started before the
// user's login): it must not log in without them, must say why once, and must log in when the keyring is
// unlocked. Runs against the test run's real keyring and a real simulator.
class TstKeyringLock : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lockedAtStartWaitsAndLogsInOnceUnlocked();
};

namespace {

// What the monitor has written to its log so far.
QStringList linesOf(FILE* out)
{
    std::fflush(out);
    std::rewind(out);
    QStringList lines;
    char buffer[1024];
    while (std::fgets(buffer, sizeof buffer, out))
        lines << QString::fromUtf8(buffer).trimmed();
    std::fseek(out, 0, SEEK_END);
    return lines;
}

} // namespace

void TstKeyringLock::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // The desktop variables steer the keychain library to other wallets; the test bus offers the Secret
    // Service.
    qunsetenv("XDG_CURRENT_DESKTOP");
    qunsetenv("DESKTOP_SESSION");
    qunsetenv("KDE_FULL_SESSION");
}

void TstKeyringLock::lockedAtStartWaitsAndLogsInOnceUnlocked()
{
    LOCKABLE_COLLECTION_OR_SKIP(keyring);

    QTemporaryDir config;
    QVERIFY(config.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    SimulatorProcess sim({QStringLiteral("--quiet"), QStringLiteral("--voice"), QStringLiteral("off")});
    QVERIFY2(sim.start(), qPrintable(sim.errorString()));

    QString file;
    {
        QSettings s(SavedServerList::kOrganization, SavedServerList::kApplication);
        s.setValue("servers/count", 1);
        s.setValue("servers/0_name", "Behind the lock");
        s.setValue("servers/0_ip", "127.0.0.1");
        s.setValue("servers/0_port", sim.port());
        s.setValue("servers/0_username", "demo");
        file = s.fileName();
    }
    // Filed by position, the way earlier versions filed it, then locked as before the user's login.
    const QString service =
        QLatin1String(SavedServerList::kOrganization) + QLatin1Char('/') + SavedServerList::kApplication;
    QVERIFY2(keyring.store({{QStringLiteral("server"), service},
                            {QStringLiteral("user"), SavedServerList::positionKey(file, 0)},
                            {QStringLiteral("type"), QStringLiteral("plaintext")},
                            {QStringLiteral("xdg:schema"), QStringLiteral("org.qt.keychain")}},
                           "demo"),
             qPrintable(keyring.errorString()));
    QVERIFY2(keyring.lock(), qPrintable(keyring.errorString()));

    SavedServerList list;
    QVERIFY(list.passwordLocked(0));

    std::unique_ptr<FILE, int (*)(FILE*)> log(std::tmpfile(), &std::fclose);
    QVERIFY(log);
    MonitorCore::Options options;
    options.voice = false;
    MonitorCore core(list, options);
    HeadlessMonitor headless(core, log.get());
    QSignalSpy alerts(&core.alerts(), &AlertCenter::alertRaised);
    // The servers made the way the window makes them (the headless run's start() makes them the same way).
    core.roster().createAll();

    Server* server = core.servers().value(0);
    QVERIFY(server);
    QSignalSpy loggedIn(server, &Server::loggedIn);
    QSignalSpy ended(server, &Server::attemptEnded);
    QVERIFY(server->heldForPassword());
    QCOMPARE(server->connection().socketState(), QAbstractSocket::UnconnectedState);
    // Neither the retry cycle nor the user's "now" logs in without the password.
    server->reconnectNow();
    QCOMPARE(server->connection().socketState(), QAbstractSocket::UnconnectedState);
    QCOMPARE(linesOf(log.get()),
             QStringList{QStringLiteral("event=passwords-unreadable servers=1 reason=\"keyring locked\"")});

    // The keyring announces the unlock; the monitor reads and logs in.
    QVERIFY2(keyring.unlock(), qPrintable(keyring.errorString()));
    QVERIFY(loggedIn.wait(20000));
    QVERIFY(!server->heldForPassword());
    QCOMPARE(ended.count(), 0);
    QCOMPARE(alerts.count(), 0);
    QCOMPARE(server->loginFailures(), quint64(0));
    QCOMPARE(linesOf(log.get()).value(1), QStringLiteral("event=passwords-read"));
}

QTEST_GUILESS_MAIN(TstKeyringLock)
#include "tst_keyringlock.moc"
