#include "keychaincredentialstore.h"
#include "lockablecollection.h"
#include "savedserverlist.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

using Result = ICredentialStore::Result;

namespace {

const QString kService = QStringLiteral("Vantor/Zodizi Rovav");
const QString kSecretsName = QStringLiteral("org.freedesktop.secrets");

// QSettings::setPath acts on the whole process and does not touch QSettings objects that already
// exist, so call this before creating any.
void useLocation(const QString& dir)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir);
}

QString settingsFile()
{
    return QSettings(SavedServerList::kOrganization, SavedServerList::kApplication).fileName();
}

// Reads the raw file, so a password would be noticed under whatever key it was written. A file
// that cannot be opened gives an empty array.
QByteArray settingsBytes()
{
    QFile f(settingsFile());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The real secret store. scripts/test.sh provides a private bus with an
// unlocked keyring; the other cases run under their own bus set-ups (see the
// CMake file) and skip when that is not what they find.
class TestKeychainStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void legacyPasswordMovesToSecretService();
    void lockedItemIsNeitherMissingNorRemoved();
    void passwordDeletedWhileLockedStaysWithItsEntry();
    void silentSecretStoreTimesOut();
    void noSessionBus();
};

void TestKeychainStore::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // The desktop variables steer the keychain library to other wallets; the
    // bus set up for the test offers the Secret Service.
    qunsetenv("XDG_CURRENT_DESKTOP");
    qunsetenv("DESKTOP_SESSION");
    qunsetenv("KDE_FULL_SESSION");
}

void TestKeychainStore::legacyPasswordMovesToSecretService()
{
    if (!LockableCollection::serviceRunning())
        QSKIP("No Secret Service runs on the session bus (scripts/test.sh starts one).");

    QTemporaryDir first;
    QTemporaryDir second;
    QVERIFY(first.isValid() && second.isValid());
    KeychainCredentialStore store(kService, 5000);
    const QString password = QStringLiteral("legacy-") + QUuid::createUuid().toString(QUuid::WithoutBraces);

    useLocation(first.path());
    {
        QSettings s(SavedServerList::kOrganization, SavedServerList::kApplication);
        s.setValue("servers/count", 1);
        s.setValue("servers/0_name", "Old");
        s.setValue("servers/0_password", password);
    }
    const QString firstKey = SavedServerList::credentialKey(settingsFile(), 0, SavedServer());
    {
        SavedServerList list(&store);
        QCOMPARE(list.entries.at(0).password, password);
        QVERIFY(list.save());
    }
    QVERIFY(!settingsBytes().contains("_password"));
    QVERIFY(!settingsBytes().contains(password.toUtf8()));
    QString inKeyring;
    QCOMPARE(store.readPassword(firstKey, inKeyring), Result::Ok);
    QCOMPARE(inKeyring, password);
    {
        SavedServerList reloaded(&store);
        QCOMPARE(reloaded.entries.at(0).password, password);
    }

    // A second settings location with an entry at the same index.
    useLocation(second.path());
    const QString secondKey = SavedServerList::credentialKey(settingsFile(), 0, SavedServer());
    QVERIFY(secondKey != firstKey);
    {
        QSettings s(SavedServerList::kOrganization, SavedServerList::kApplication);
        s.setValue("servers/count", 1);
        s.setValue("servers/0_name", "Demo");
    }
    {
        SavedServerList list(&store);
        QCOMPARE(list.entries.at(0).password, QString());
        list.entries[0].password = QStringLiteral("other-location");
        QVERIFY(list.save());
    }
    QCOMPARE(store.readPassword(firstKey, inKeyring), Result::Ok);
    QCOMPARE(inKeyring, password);

    // Leave the keyring as found: saving empty lists removes both credentials.
    for (const QTemporaryDir* dir : {&second, &first}) {
        useLocation(dir->path());
        SavedServerList list(&store);
        list.entries.clear();
        QVERIFY(list.save());
    }
    QCOMPARE(store.readPassword(firstKey, inKeyring), Result::NotFound);
    QCOMPARE(store.readPassword(secondKey, inKeyring), Result::NotFound);
}

void TestKeychainStore::lockedItemIsNeitherMissingNorRemoved()
{
    LOCKABLE_COLLECTION_OR_SKIP(collection);

    const QString key = QStringLiteral("locked-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QVERIFY2(collection.store({{QStringLiteral("server"), kService},
                               {QStringLiteral("user"), key},
                               {QStringLiteral("type"), QStringLiteral("plaintext")},
                               {QStringLiteral("xdg:schema"), QStringLiteral("org.qt.keychain")}},
                              "kept"),
             qPrintable(collection.errorString()));
    KeychainCredentialStore store(kService, 5000);
    QString password;
    QCOMPARE(store.readPassword(key, password), Result::Ok);
    QCOMPARE(password, QString("kept"));

    QVERIFY2(collection.lock(), qPrintable(collection.errorString()));
    password.clear();
    QCOMPARE(store.readPassword(key, password), Result::Locked);
    QCOMPARE(password, QString());
    QCOMPARE(store.readPassword(key + QStringLiteral("-other"), password), Result::NotFound);
    // The library reports this removal as done although the item stays.
    QCOMPARE(store.removePassword(key), Result::Locked);

    QVERIFY2(collection.unlock(), qPrintable(collection.errorString()));
    QCOMPARE(store.readPassword(key, password), Result::Ok);
    QCOMPARE(password, QString("kept"));
}

void TestKeychainStore::passwordDeletedWhileLockedStaysWithItsEntry()
{
    LOCKABLE_COLLECTION_OR_SKIP(collection);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    useLocation(dir.path());
    {
        QSettings s(SavedServerList::kOrganization, SavedServerList::kApplication);
        s.setValue("servers/count", 2);
        s.setValue("servers/0_name", "Kept");
        s.setValue("servers/0_ip", "kept.example");
        s.setValue("servers/1_name", "Deleted");
        s.setValue("servers/1_ip", "deleted.example");
    }
    // Both filed by position, as earlier versions filed them, in a collection that is locked at start.
    const auto file = [&](int index, const QByteArray& secret) {
        return collection.store(
            {{QStringLiteral("server"), kService},
             {QStringLiteral("user"), SavedServerList::positionKey(settingsFile(), index)},
             {QStringLiteral("type"), QStringLiteral("plaintext")},
             {QStringLiteral("xdg:schema"), QStringLiteral("org.qt.keychain")}},
            secret);
    };
    QVERIFY2(file(0, "kept-secret") && file(1, "deleted-secret"), qPrintable(collection.errorString()));
    QVERIFY2(collection.lock(), qPrintable(collection.errorString()));

    KeychainCredentialStore store(kService, 5000);
    {
        SavedServerList list(&store);
        QVERIFY(list.passwordLocked(0));
        QVERIFY(list.passwordLocked(1));
        list.removeAt(1);
        QVERIFY(list.save());
    }
    QString password;
    QCOMPARE(store.readPassword(SavedServerList::positionKey(settingsFile(), 1), password), Result::Locked);

    QVERIFY2(collection.unlock(), qPrintable(collection.errorString()));
    SavedServer next;
    next.name = QStringLiteral("Next");
    next.ip = QStringLiteral("next.example");
    {
        // The first run with the keyring open removes what the deletion left.
        SavedServerList list(&store);
        QCOMPARE(list.entries.at(0).password, QString("kept-secret"));
        list.entries.append(next);
        QVERIFY(list.save());
    }
    QCOMPARE(store.readPassword(SavedServerList::positionKey(settingsFile(), 1), password), Result::NotFound);
    {
        SavedServerList list(&store);
        QCOMPARE(list.entries.at(1).name, QString("Next"));
        QCOMPARE(list.entries.at(1).password, QString());
        QVERIFY(!list.passwordUnreadable(1));
        QCOMPARE(list.entries.at(0).password, QString("kept-secret"));
        // Read once open, the kept password moved to its entry's own key.
        QCOMPARE(store.readPassword(SavedServerList::positionKey(settingsFile(), 0), password),
                 Result::NotFound);
        QCOMPARE(store.readPassword(SavedServerList::credentialKey(settingsFile(), 0, list.entries.at(0)),
                                    password),
                 Result::Ok);
        list.entries.clear();
        QVERIFY(list.save());
    }
    QVERIFY(!settingsBytes().contains("stalePasswords"));
}

void TestKeychainStore::silentSecretStoreTimesOut()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || bus.interface()->isServiceRegistered(kSecretsName))
        QSKIP("Needs a session bus without a secret store (run through dbus-run-session by ctest).");

    QProcess silent;
    silent.start(QStringLiteral(SILENT_SECRETS), QStringList());
    QVERIFY(silent.waitForStarted(5000));
    QVERIFY(silent.waitForReadyRead(5000));
    QCOMPARE(silent.readLine().trimmed(), QByteArray("ready"));

    QTemporaryDir dir;
    useLocation(dir.path());
    {
        QSettings s(SavedServerList::kOrganization, SavedServerList::kApplication);
        s.setValue("servers/count", 3);
        s.setValue("servers/0_password", "legacy-pw");
    }

    KeychainCredentialStore store(kService, 1000);
    QElapsedTimer clock;
    clock.start();
    SavedServerList list(&store);
    list.entries[1].password = QStringLiteral("typed-while-silent");
    QVERIFY(!list.save());
    // One timeout for the whole run, not one per entry and operation.
    QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(KeychainCredentialStore::hasStalled());
    QVERIFY(list.takeUnsavedPasswordNotice());
    QVERIFY(!settingsBytes().contains("typed-while-silent"));
    QCOMPARE(QSettings(SavedServerList::kOrganization, SavedServerList::kApplication)
                 .value("servers/0_password")
                 .toString(),
             QString("legacy-pw"));

    clock.restart();
    QString ignored;
    QCOMPARE(store.readPassword(QStringLiteral("any"), ignored), Result::Unavailable);
    QVERIFY(clock.elapsed() < 100);

    silent.closeWriteChannel();
    if (!silent.waitForFinished(3000)) {
        silent.kill();
        silent.waitForFinished(3000);
    }
    // The job that timed out ends in the end (here when the bus gives up on the silent store, after its own
    // call timeout of about 25 s; on a desktop when the user answers the prompt late): from then on the
    // store is asked again, not counted as dead for the rest of the run.
    QTRY_VERIFY_WITH_TIMEOUT(!KeychainCredentialStore::hasStalled(), 120000);
}

void TestKeychainStore::noSessionBus()
{
    if (QDBusConnection::sessionBus().isConnected())
        QSKIP("A session bus is there (ctest runs this case with an unreachable bus address).");

    // The 10 s timeout is twice the limit checked below, so even one request that waited it out
    // would fail the case.
    KeychainCredentialStore store(kService, 10000);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(store.writePassword(QStringLiteral("Vantor/Zodizi Rovav|nowhere|servers/0"), "x"),
             Result::Unavailable);
    QString ignored;
    QCOMPARE(store.readPassword(QStringLiteral("Vantor/Zodizi Rovav|nowhere|servers/0"), ignored),
             Result::Unavailable);
    // Refused at once, well before the timeout.
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
}

QTEST_GUILESS_MAIN(TestKeychainStore)
#include "tst_keychainstore.moc"
