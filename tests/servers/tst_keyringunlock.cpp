#include "keychaincredentialstore.h"
#include "keyringunlock.h"
#include "lockablecollection.h"
#include "secretserviceprobe.h"

#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

using Result = ICredentialStore::Result;

namespace {

const QString kService = QStringLiteral("Vantor/Zodizi Rovav");

// An item of this program's in the collection, filed as the keychain library files it.
bool storeItem(LockableCollection& collection, const QString& key)
{
    return collection.store({{QStringLiteral("server"), kService},
                             {QStringLiteral("user"), key},
                             {QStringLiteral("type"), QStringLiteral("plaintext")},
                             {QStringLiteral("xdg:schema"), QStringLiteral("org.qt.keychain")}},
                            "kept");
}

KeyringUnlock::Outcome outcomeOf(const QSignalSpy& spy)
{
    return spy.at(0).at(0).value<KeyringUnlock::Outcome>();
}

} // namespace

// Unlocking through the real keyring's own Unlock method and prompt.
class TestKeyringUnlock : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void promptThatCannotBeShownEnds();
    void promptAnswered();
};

void TestKeyringUnlock::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    qunsetenv("XDG_CURRENT_DESKTOP");
    qunsetenv("DESKTOP_SESSION");
    qunsetenv("KDE_FULL_SESSION");
}

void TestKeyringUnlock::promptThatCannotBeShownEnds()
{
    if (!SecretServiceProbe::serviceRunning())
        QSKIP("No Secret Service runs on the session bus (scripts/test.sh starts one).");
    LockableCollection collection;
    if (!collection.create())
        QSKIP(qPrintable(QStringLiteral("This keyring cannot make a collection to lock: ") +
                         collection.errorString()));
    const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QVERIFY2(storeItem(collection, key), qPrintable(collection.errorString()));
    QVERIFY2(collection.lock(), qPrintable(collection.errorString()));

    // The test run's bus has no prompter for the keyring to show: the unlock ends, and nothing opened.
    KeyringUnlock unlock(kService);
    QSignalSpy finished(&unlock, &KeyringUnlock::finished);
    unlock.start();
    QVERIFY(unlock.isRunning());
    QVERIFY(finished.wait(30000));
    QCOMPARE(finished.count(), 1);
    QVERIFY(outcomeOf(finished) == KeyringUnlock::Outcome::Dismissed ||
            outcomeOf(finished) == KeyringUnlock::Outcome::Failed);
    QVERIFY(!unlock.isRunning());
    QString password;
    QCOMPARE(KeychainCredentialStore(kService, 5000).readPassword(key, password), Result::Locked);
}

void TestKeyringUnlock::promptAnswered()
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
    if (daemon.isEmpty() || !QDBusConnection::sessionBus().isConnected() ||
        SecretServiceProbe::serviceRunning())
        QSKIP("Needs gnome-keyring and a session bus of its own (run through dbus-run-session by ctest).");

    QProcess prompter;
    prompter.start(QStringLiteral(MOCK_PROMPTER), QStringList());
    QVERIFY(prompter.waitForStarted(5000));
    QVERIFY(prompter.waitForReadyRead(10000));
    const QByteArray greeting = prompter.readLine().trimmed();
    if (!greeting.startsWith("prompter :"))
        QSKIP(qPrintable(QStringLiteral("No mock prompter here: ") + QString::fromUtf8(greeting)));
    const auto answerNextPrompt = [&prompter](const QByteArray& line) {
        prompter.write(line + '\n');
        return prompter.waitForReadyRead(5000) && prompter.readLine().trimmed() == "ok";
    };

    // A keyring of this test's own, whose prompts go to the mock prompter.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcess keyring;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("GNOME_KEYRING_TEST_PROMPTER"), QString::fromUtf8(greeting.mid(9)));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    keyring.setProcessEnvironment(env);
    keyring.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    keyring.start(daemon, {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                           QStringLiteral("--components=secrets")});
    QVERIFY(keyring.waitForStarted(5000));
    keyring.write("login-password");
    QVERIFY(keyring.waitForBytesWritten(5000));
    keyring.closeWriteChannel();
    const auto stopAll = qScopeGuard([&] {
        keyring.terminate();
        if (!keyring.waitForFinished(5000))
            keyring.kill();
        keyring.waitForFinished(5000);
        prompter.closeWriteChannel();
        if (!prompter.waitForFinished(5000))
            prompter.kill();
        prompter.waitForFinished(5000);
    });
    QDeadlineTimer deadline(20000);
    while (!SecretServiceProbe::serviceRunning() && !deadline.hasExpired())
        QTest::qWait(50);
    QVERIFY(SecretServiceProbe::serviceRunning());

    LockableCollection collection;
    QVERIFY2(collection.create(), qPrintable(collection.errorString()));
    const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QVERIFY2(storeItem(collection, key), qPrintable(collection.errorString()));
    QVERIFY2(collection.lock(), qPrintable(collection.errorString()));
    KeychainCredentialStore store(kService, 5000);
    QString password;
    QCOMPARE(store.readPassword(key, password), Result::Locked);

    KeyringUnlock unlock(kService);
    QSignalSpy finished(&unlock, &KeyringUnlock::finished);
    // The user closes the prompt: still locked.
    QVERIFY(answerNextPrompt("cancel"));
    unlock.start();
    QVERIFY(finished.wait(30000));
    QCOMPARE(outcomeOf(finished), KeyringUnlock::Outcome::Dismissed);
    QCOMPARE(store.readPassword(key, password), Result::Locked);

    // The user would type the keyring's password; reading the item does not bring the prompt up (the
    // program would wait on the user), only the unlock does.
    finished.clear();
    QVERIFY(answerNextPrompt("password " + collection.password()));
    QCOMPARE(store.readPassword(key, password), Result::Locked);
    unlock.start();
    QVERIFY(finished.wait(30000));
    QCOMPARE(outcomeOf(finished), KeyringUnlock::Outcome::Unlocked);
    QCOMPARE(store.readPassword(key, password), Result::Ok);
    QCOMPARE(password, QString("kept"));

    // Nothing left to unlock: no prompt at all.
    finished.clear();
    unlock.start();
    QVERIFY(finished.wait(30000));
    QCOMPARE(outcomeOf(finished), KeyringUnlock::Outcome::NothingLocked);
}

QTEST_GUILESS_MAIN(TestKeyringUnlock)
#include "tst_keyringunlock.moc"
