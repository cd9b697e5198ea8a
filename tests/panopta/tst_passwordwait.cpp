#include "memorycredentialstore.h"
#include "passwordretry.h"
#include "savedserverlist.h"
#include "secretstorewatcher.h"
#include "server.h"
#include "serverroster.h"

#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

// Servers whose saved password cannot be read wait for it instead of logging in without it, and go on once
// it can be read. The store is the in-memory one, so each way a read can fail is set up at will.
class TstPasswordWait : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void unreadablePasswordWaitsForTheStore_data();
    void unreadablePasswordWaitsForTheStore();
    void passwordSavedWhileLockedLogsInAndIsWrittenOnUnlock();

private:
    std::unique_ptr<QTemporaryDir> m_config;
};

namespace {

// A loopback port that accepts connections (and never answers): an attempt shows as a connection.
struct Listener
{
    QTcpServer server;
    Listener() { server.listen(QHostAddress::LocalHost, 0); }
};

} // namespace

void TstPasswordWait::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TstPasswordWait::init()
{
    m_config = std::make_unique<QTemporaryDir>();
    QVERIFY(m_config->isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config->path());
}

void TstPasswordWait::unreadablePasswordWaitsForTheStore_data()
{
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("answers");
    QTest::addColumn<QString>("status");

    QTest::newRow("keyring locked") << true << true << "Waiting for the keyring to be unlocked";
    QTest::newRow("store not answering") << false << false << "Waiting for the password store";
}

void TstPasswordWait::unreadablePasswordWaitsForTheStore()
{
    QFETCH(bool, locked);
    QFETCH(bool, answers);
    QFETCH(QString, status);

    Listener listener;
    QVERIFY(listener.server.isListening());
    const quint16 port = listener.server.serverPort();
    MemoryCredentialStore store;
    {
        SavedServerList list(&store);
        list.entries = {{"Kept", "127.0.0.1", port, "u", "secret"},
                        {"None saved", "127.0.0.1", port, "u", ""}};
        QVERIFY(list.save());
    }
    store.setLocked(locked);
    store.setAvailable(answers);

    SavedServerList list(&store);
    ServerRoster roster(list);
    SecretStoreWatcher keyring;
    QSignalSpy waitChanged(&roster, &ServerRoster::passwordWaitChanged);
    roster.createAll();
    PasswordRetry retry(roster, &keyring);

    Server* kept = roster.servers().at(0);
    Server* none = roster.servers().at(1);
    QVERIFY(kept->heldForPassword());
    QCOMPARE(kept->statusText(), status);
    QCOMPARE(kept->connection().socketState(), QAbstractSocket::UnconnectedState);
    QCOMPARE(roster.waitingForPasswords(), answers ? 1 : 2);
    QCOMPARE(waitChanged.count(), 1);
    QVERIFY(retry.retryTimerActive());
    if (answers) {
        // Known to have no password: it tries as before.
        QVERIFY(!none->heldForPassword());
        QVERIFY(none->connection().socketState() != QAbstractSocket::UnconnectedState);
    }

    // A change that does not open the store leaves it waiting.
    emit keyring.changed();
    QVERIFY(kept->heldForPassword());

    store.setLocked(false);
    store.setAvailable(true);
    emit keyring.changed();
    QVERIFY(!kept->heldForPassword());
    QVERIFY(kept->connection().socketState() != QAbstractSocket::UnconnectedState);
    QCOMPARE(list.entries.at(0).password, QString("secret"));
    QCOMPARE(roster.waitingForPasswords(), 0);
    QCOMPARE(waitChanged.count(), 2);
    QVERIFY(!retry.retryTimerActive());
    QVERIFY(!list.needsSave());
}

void TstPasswordWait::passwordSavedWhileLockedLogsInAndIsWrittenOnUnlock()
{
    Listener listener;
    QVERIFY(listener.server.isListening());
    MemoryCredentialStore store;
    store.setLocked(true);
    SavedServerList list(&store);
    list.entries = {{"Typed", "127.0.0.1", listener.server.serverPort(), "u", "typed"}};
    QVERIFY(!list.save());
    ServerRoster roster(list);
    SecretStoreWatcher keyring;
    roster.createAll();
    PasswordRetry retry(roster, &keyring);

    // The password is known, if not saved: the server does not wait for the keyring.
    Server* server = roster.servers().at(0);
    QVERIFY(!server->heldForPassword());
    QVERIFY(server->connection().socketState() != QAbstractSocket::UnconnectedState);
    QSignalSpy waitChanged(&roster, &ServerRoster::passwordWaitChanged);
    emit keyring.changed();
    QVERIFY(store.secrets().isEmpty());

    store.setLocked(false);
    emit keyring.changed();
    QCOMPARE(store.secrets().size(), 1);
    QCOMPARE(store.secrets().cbegin().value(), QString("typed"));
    QVERIFY(!list.hasPasswordsAwaitingKeyring());
    // The window hides its unlock action on this.
    QCOMPARE(waitChanged.count(), 1);
}

QTEST_GUILESS_MAIN(TstPasswordWait)
#include "tst_passwordwait.moc"
