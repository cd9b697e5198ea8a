/*
 * Unlocks a locked keyring over the session bus and checks both the outcome carried by the
 * finished signal and what a credential store can read afterwards. The first test works with the
 * service the run's bus already has. The other two start a gnome-keyring of their own and are
 * skipped where that cannot run. In those, the answer to a prompt has to be queued with the mock
 * prompter before the unlock that raises the prompt. The spy is cleared before each further start,
 * because outcomes are read from its first entry.
 */
#include "keychaincredentialstore.h"
#include "keyringunlock.h"
#include "lockablecollection.h"
#include "savedserverlist.h"
#include "secretserviceprobe.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDeadlineTimer>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

using Result = ICredentialStore::Result;

namespace {

// Items are filed under this name, and the store and the unlock under test are constructed with
// it, so all three must use the same constant to meet.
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

// Where the keyring writes new items: its default collection.
QString defaultCollection()
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("ReadAlias"));
    call << QStringLiteral("default");
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
    // No arguments gives an empty string. An alias that is not set comes back as the path "/", so
    // a caller has to rule out both.
    return reply.arguments().isEmpty() ? QString() : reply.arguments().at(0).value<QDBusObjectPath>().path();
}

// Locked as at the end of a user's session; locking asks no one.
bool lockCollection(const QString& path)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("Lock"));
    // Lock takes an array of object paths, so even a single collection is sent as a list.
    call << QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath(path)});
    // True only says that the service answered without an error. Whether the collection is now
    // locked is for the caller to check.
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 10000).type() == QDBusMessage::ReplyMessage;
}

// Needs at least one recorded signal, so call it after a successful wait. It reads the oldest one,
// which is why a reused spy must be cleared first.
KeyringUnlock::Outcome outcomeOf(const QSignalSpy& spy)
{
    return spy.at(0).at(0).value<KeyringUnlock::Outcome>();
}

} // namespace

// A keyring daemon of the test's own, on the test's own bus, whose prompts a mock prompter answers; its
// default collection ("login") is open at start. Stopped, with the prompter, by the destructor.
class OwnKeyring
{
public:
    ~OwnKeyring()
    {
        // The keyring is stopped before the prompter, so the daemon does not outlive the process
        // it sends its prompts to.
        for (QProcess* p : {&m_keyring, &m_prompter}) {
            if (p == &m_prompter)
                p->closeWriteChannel();
            else
                p->terminate();
            // This is also false for a process that was not started, as when start() returned
            // early; kill() then has nothing to do.
            if (!p->waitForFinished(5000))
                p->kill();
            p->waitForFinished(5000);
        }
    }

    // Empty when running, else why not.
    QString start()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
        // A service already on the bus would own the name, and the tests would then lock and
        // prompt on a keyring that is not theirs.
        if (daemon.isEmpty() || !QDBusConnection::sessionBus().isConnected() ||
            SecretServiceProbe::serviceRunning())
            return QStringLiteral("needs gnome-keyring and a session bus of its own (run through "
                                  "dbus-run-session by ctest)");
        m_prompter.start(QStringLiteral(MOCK_PROMPTER), QStringList());
        if (!m_prompter.waitForStarted(5000) || !m_prompter.waitForReadyRead(10000))
            return QStringLiteral("the mock prompter did not start");
        // The first line carries the prompter's bus name, so it must be read before the daemon's
        // environment is put together.
        const QByteArray greeting = m_prompter.readLine().trimmed();
        if (!greeting.startsWith("prompter :"))
            return QStringLiteral("no mock prompter here: ") + QString::fromUtf8(greeting);
        if (!m_home.isValid())
            return QStringLiteral("no temporary directory");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Dropping nine characters removes "prompter " and keeps the colon, which belongs to a
        // unique bus name: "prompter :1.5" gives ":1.5".
        env.insert(QStringLiteral("GNOME_KEYRING_TEST_PROMPTER"), QString::fromUtf8(greeting.mid(9)));
        // Data and runtime files both go to the temporary directory, which keeps the daemon away
        // from the user's own keyrings and sockets.
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path());
        m_keyring.setProcessEnvironment(env);
        m_keyring.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_keyring.start(daemon, {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                                 QStringLiteral("--components=secrets")});
        if (!m_keyring.waitForStarted(5000))
            return QStringLiteral("the keyring did not start");
        // Sent without a line break, since the daemon takes what it reads from standard input as
        // the password.
        m_keyring.write(kLoginPassword);
        m_keyring.waitForBytesWritten(5000);
        // The end of input tells the daemon that the password is complete.
        m_keyring.closeWriteChannel();
        // A started process is not yet a service on the bus, so the name is polled every 50 ms for
        // up to 20 s.
        QDeadlineTimer deadline(20000);
        while (!SecretServiceProbe::serviceRunning() && !deadline.hasExpired())
            QTest::qWait(50);
        return SecretServiceProbe::serviceRunning() ? QString()
                                                    : QStringLiteral("the keyring did not come up");
    }

    // The next prompt is answered so ("password TEXT" or "cancel").
    bool answerNextPrompt(const QByteArray& line)
    {
        m_prompter.write(line + '\n');
        // Waiting for "ok" makes sure the answer is in place before the caller triggers a prompt.
        // Silence for 5 s or another reply gives false.
        return m_prompter.waitForReadyRead(5000) && m_prompter.readLine().trimmed() == "ok";
    }

    static constexpr char kLoginPassword[] = "login-password";

private:
    QProcess m_prompter;
    QProcess m_keyring;
    // Removed only after the destructor's body has ended the daemon that writes into it.
    QTemporaryDir m_home;
};

// Unlocking through the real keyring's own Unlock method and prompt.
class TestKeyringUnlock : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void promptThatCannotBeShownEnds();
    void promptAnswered();
    void passwordSavedWhileLockedIsWrittenOnUnlock();
};

void TestKeyringUnlock::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // The keychain library picks its backend from these variables. In a KDE session it could
    // choose KWallet, and the Secret Service used here would be passed by.
    qunsetenv("XDG_CURRENT_DESKTOP");
    qunsetenv("DESKTOP_SESSION");
    qunsetenv("KDE_FULL_SESSION");
}

void TestKeyringUnlock::promptThatCannotBeShownEnds()
{
    LOCKABLE_COLLECTION_OR_SKIP(collection);
    // A random key keeps this item apart from those of earlier runs in the same keyring.
    const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QVERIFY2(storeItem(collection, key), qPrintable(collection.errorString()));
    QVERIFY2(collection.lock(), qPrintable(collection.errorString()));

    // The test run's bus has no prompter for the keyring to show: the unlock ends, and nothing opened.
    KeyringUnlock unlock(kService);
    QSignalSpy finished(&unlock, &KeyringUnlock::finished);
    unlock.start();
    // Still running right after start(): the outcome arrives through the event loop, not from
    // inside the call.
    QVERIFY(unlock.isRunning());
    QVERIFY(finished.wait(30000));
    QCOMPARE(finished.count(), 1);
    // Either outcome will do, as it depends on how the service reports a prompt it could not show.
    QVERIFY(outcomeOf(finished) == KeyringUnlock::Outcome::Dismissed ||
            outcomeOf(finished) == KeyringUnlock::Outcome::Failed);
    QVERIFY(!unlock.isRunning());
    QString password;
    QCOMPARE(KeychainCredentialStore(kService, 5000).readPassword(key, password), Result::Locked);
}

void TestKeyringUnlock::promptAnswered()
{
    OwnKeyring keyring;
    const QString why = keyring.start();
    if (!why.isEmpty())
        QSKIP(qPrintable(why));
    const auto answerNextPrompt = [&keyring](const QByteArray& line) {
        return keyring.answerNextPrompt(line);
    };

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
    // The right answer is already queued. Had this read raised the prompt, the collection would
    // have opened and the result would be Ok.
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

void TestKeyringUnlock::passwordSavedWhileLockedIsWrittenOnUnlock()
{
    OwnKeyring keyring;
    const QString why = keyring.start();
    if (!why.isEmpty())
        QSKIP(qPrintable(why));
    QTemporaryDir settings;
    QVERIFY(settings.isValid());
    // Both formats are redirected, and before the list is created, so that it reads and writes in
    // the temporary directory.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    const QString login = defaultCollection();
    QVERIFY(!login.isEmpty() && login != "/");
    // Empty while the default collection is open, its path once locked. Checking both sides gives
    // the later comparison with login its meaning.
    QCOMPARE(SecretServiceProbe::lockedWriteTarget(5000), QString());
    QVERIFY(lockCollection(login));
    QCOMPARE(SecretServiceProbe::lockedWriteTarget(5000), login);

    // Had saving brought up the keyring's prompt, this answer would have opened it.
    QVERIFY(keyring.answerNextPrompt(QByteArray("password ") + OwnKeyring::kLoginPassword));
    KeychainCredentialStore store(kService, 5000);
    SavedServerList list(&store);
    list.entries = {{"Typed", "typed.example", 0, "user", "typed-while-locked"}};
    // False because one password did not reach the keyring; the entry keeps it in memory and is
    // marked as waiting.
    QVERIFY(!list.save());
    QVERIFY(list.passwordAwaitingKeyring(0));
    QCOMPARE(list.entries.at(0).password, QString("typed-while-locked"));
    QVERIFY(!KeychainCredentialStore::hasStalled());
    QCOMPARE(SecretServiceProbe::lockedWriteTarget(5000), login);

    // No password of this program's is in the keyring yet; the unlock opens the collection they go to.
    KeyringUnlock unlock(kService);
    QSignalSpy finished(&unlock, &KeyringUnlock::finished);
    unlock.start();
    QVERIFY(finished.wait(30000));
    QCOMPARE(outcomeOf(finished), KeyringUnlock::Outcome::Unlocked);
    QCOMPARE(list.storeAwaitingPasswords(), 1);
    QVERIFY(!list.hasPasswordsAwaitingKeyring());
    const QString key = SavedServerList::credentialKey(
        QSettings(SavedServerList::kOrganization, SavedServerList::kApplication).fileName(), 0,
        list.entries.at(0));
    QString password;
    // Read through the store rather than the list, which would still hold the typed password in
    // memory.
    QCOMPARE(store.readPassword(key, password), Result::Ok);
    QCOMPARE(password, QString("typed-while-locked"));
}

QTEST_GUILESS_MAIN(TestKeyringUnlock)
#include "tst_keyringunlock.moc"
