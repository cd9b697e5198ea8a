/*
 * Checks how the saved server list divides its data between a settings file and a credential
 * store, with an in-memory store standing for the keyring. Each test starts with an empty settings
 * directory and a fresh store. Building another list on the same store and directory plays the
 * part of a program restart, since the constructor loads both. Switching the store to locked or
 * unavailable between lists, or during the life of one, shows which passwords wait, which move and
 * which are given up. The tests look at the raw settings and the stored secrets directly, not only
 * through the list.
 */
#include "memorycredentialstore.h"
#include "savedserverlist.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Result = ICredentialStore::Result;

// Lists often live in an inner block because their destructor writes back a pending change. The
// block must end before the file or the store is checked for the final state.
class TestSavedServers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loadReadsStore_data();
    void loadReadsStore();
    void saveWritesKeysAndKeepsPasswordsOutOfTheFile();
    void deletingRenumbersAndDropsCredentialsOfGoneEntries();
    void legacyPasswordMovesToTheStore();
    void withoutStoreNothingIsWrittenInTheClear();
    void unreadPasswordIsNeverHandedToAnotherEntry();
    void lockedPasswordsWaitForTheUnlock();
    void passwordTypedWhileLockedIsWrittenOnceUnlocked();
    void passwordsFiledByPositionAreReadAndMoved();
    void deletedWhileLockedIsNeverReadForTheNextEntry_data();
    void deletedWhileLockedIsNeverReadForTheNextEntry();
    void settingsLocationsKeepTheirOwnPasswords();
    void writeBackOnlyWhenNeededAndNeverOverOthers();

private:
    void useLocation(const QString& dir);
    void writeStore(const QVariantMap& values);
    QVariant storeValue(const QString& key);
    QByteArray fileBytes();
    QString key(int index, const SavedServer& entry);
    QString positionKey(int index);

    std::unique_ptr<QTemporaryDir> m_dir;
    // Lists keep this object's address, so it stays in place and init() assigns a fresh value to
    // it.
    MemoryCredentialStore m_store;
};

void TestSavedServers::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestSavedServers::init()
{
    // Runs before each data row too, so rows do not see each other's settings.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    useLocation(m_dir->path());
    // Besides the secrets, this clears the locked or unavailable state that an earlier test may
    // have left.
    m_store = MemoryCredentialStore();
}

void TestSavedServers::cleanup()
{
    m_dir.reset();
}

void TestSavedServers::useLocation(const QString& dir)
{
    // QSettings applies a path only to objects created afterwards, so call this before building a
    // list for the new location.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir);
}

void TestSavedServers::writeStore(const QVariantMap& values)
{
    QSettings s(SavedServerList::kOrganization, SavedServerList::kApplication);
    s.beginGroup(QStringLiteral("servers"));
    // Only the given keys are set and the others stay. Tests rely on this to change one value of a
    // list that is already stored.
    for (auto it = values.begin(); it != values.end(); ++it)
        s.setValue(it.key(), it.value());
    s.endGroup();
    // Written out at once, so that a list created next, or a check of the file's bytes, sees the
    // values.
    s.sync();
}

QVariant TestSavedServers::storeValue(const QString& key)
{
    QSettings s(SavedServerList::kOrganization, SavedServerList::kApplication);
    // A missing key gives an invalid variant, which lets a test tell "not there" from "stored
    // empty".
    return s.value(QStringLiteral("servers/") + key);
}

QByteArray TestSavedServers::fileBytes()
{
    // The whole file is returned, so a search finds a clear-text password under whatever key it
    // was written.
    QFile f(QSettings(SavedServerList::kOrganization, SavedServerList::kApplication).fileName());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString TestSavedServers::key(int index, const SavedServer& entry)
{
    // The settings file's name is part of the key, so the result depends on the location in use at
    // the time of the call.
    return SavedServerList::credentialKey(
        QSettings(SavedServerList::kOrganization, SavedServerList::kApplication).fileName(), index, entry);
}

QString TestSavedServers::positionKey(int index)
{
    // The older way of filing, by file and index alone, with nothing in it that tells one entry
    // from another.
    return SavedServerList::positionKey(
        QSettings(SavedServerList::kOrganization, SavedServerList::kApplication).fileName(), index);
}

void TestSavedServers::loadReadsStore_data()
{
    QTest::addColumn<QVariantMap>("store");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("selected");
    // Compared only when entries are expected; the -1 in the rows without entries is a filler.
    QTest::addColumn<int>("firstPort");

    QTest::newRow("no group") << QVariantMap() << 0 << -1 << -1;
    // "abc" does not convert to a number and reads as port 0, the value for a port that is not
    // set.
    QTest::newRow("port not a number")
        << QVariantMap{{"count", 1}, {"selected", 0}, {"0_name", "A"}, {"0_port", "abc"}} << 1 << 0 << 0;
    // With a count of 1, only the keys starting with 0_ belong to the list. A missing "selected"
    // reads as -1, no selection.
    QTest::newRow("keys beyond count ignored")
        << QVariantMap{{"count", 1}, {"0_port", 27016}, {"1_name", "stale"}, {"1_ip", "10.0.0.9"}} << 1 << -1
        << 27016;
    QTest::newRow("negative count") << QVariantMap{{"count", -5}, {"0_name", "A"}} << 0 << -1 << -1;
    // The largest 32-bit int is cut down to kMaxEntries, so a damaged file cannot make the list
    // allocate billions of entries. These have no keys of their own, hence port 0.
    QTest::newRow("damaged huge count")
        << QVariantMap{{"count", 2147483647}} << SavedServerList::kMaxEntries << -1 << 0;
}

void TestSavedServers::loadReadsStore()
{
    QFETCH(QVariantMap, store);
    QFETCH(int, count);
    QFETCH(int, selected);
    QFETCH(int, firstPort);

    writeStore(store);
    SavedServerList list(&m_store);
    QCOMPARE(list.entries.size(), count);
    QCOMPARE(list.selected, selected);
    if (count > 0)
        QCOMPARE(list.entries.first().port, firstPort);
    // Correcting odd values while loading does not count as a change, so merely opening the list
    // does not rewrite the file.
    QVERIFY(!list.needsSave());
    QVERIFY(!list.storeChangedSinceLoad());
}

void TestSavedServers::saveWritesKeysAndKeepsPasswordsOutOfTheFile()
{
    {
        SavedServerList list(&m_store);
        list.entries = {{"Alpha", "10.0.0.1", 2375, "admin", "pw-alpha-1"},
                        {"Beta", "beta.example", 0, "root", "pw-beta-2"}};
        list.selected = 1;
        QVERIFY(list.needsSave());
        QVERIFY(list.save());
        QVERIFY(!list.needsSave());
    }
    QCOMPARE(storeValue("count").toInt(), 2);
    QCOMPARE(storeValue("selected").toInt(), 1);
    QCOMPARE(storeValue("0_name").toString(), QString("Alpha"));
    QCOMPARE(storeValue("0_ip").toString(), QString("10.0.0.1"));
    QCOMPARE(storeValue("0_port").toInt(), 2375);
    QCOMPARE(storeValue("1_username").toString(), QString("root"));
    // An unset port is written as 0.
    QCOMPARE(storeValue("1_port").toInt(), 0);
    QVERIFY(!storeValue("0_password").isValid());
    QVERIFY(!fileBytes().contains("pw-alpha-1"));
    QVERIFY(!fileBytes().contains("pw-beta-2"));
    // The key is built here without name and password and still finds the secret, so renaming an
    // entry or changing its password leaves its key as it was.
    QCOMPARE(m_store.secrets().value(key(0, {"", "10.0.0.1", 2375, "admin", ""})), QString("pw-alpha-1"));
    QCOMPARE(m_store.secrets().value(key(1, {"", "beta.example", 0, "root", ""})), QString("pw-beta-2"));

    SavedServerList again(&m_store);
    QCOMPARE(again.entries.size(), 2);
    QCOMPARE(again.entries.at(1).password, QString("pw-beta-2"));
    QCOMPARE(again.entries.at(1).ip, QString("beta.example"));
    QCOMPARE(again.selected, 1);
    // Saving what was read asks the keyring nothing.
    const int before = m_store.requestCount();
    // The passwords were read when the list was built. Saving them unchanged must not go to the
    // store again.
    QVERIFY(again.save());
    QCOMPARE(m_store.requestCount(), before);
}

void TestSavedServers::deletingRenumbersAndDropsCredentialsOfGoneEntries()
{
    {
        SavedServerList list(&m_store);
        list.entries = {{"A", "a", 1, "ua", "pa"}, {"B", "b", 2, "ub", "pb"}, {"C", "c", 3, "uc", "pc"}};
        QVERIFY(list.save());
    }
    // An old clear-text key of the entry that goes away must go with it.
    writeStore({{"2_password", "pc-clear"}});
    {
        SavedServerList list(&m_store);
        // C moves from index 2 to 1. As the index is part of the key, saving has to file its
        // password anew and drop the items of B at 1 and of C at 2.
        list.removeAt(1);
        QVERIFY(list.save());
    }
    QCOMPARE(storeValue("count").toInt(), 2);
    QCOMPARE(storeValue("1_name").toString(), QString("C"));
    QCOMPARE(storeValue("1_port").toInt(), 3);
    // Old keys of the third entry stay but are not read.
    QCOMPARE(storeValue("2_name").toString(), QString("C"));
    QVERIFY(!storeValue("2_password").isValid());
    // C had "pc" in the store and "pc-clear" in the file; the clear-text value wins when both
    // exist.
    QCOMPARE(m_store.secrets().value(key(1, {"C", "c", 3, "uc", ""})), QString("pc-clear"));
    QVERIFY(!m_store.secrets().contains(key(2, {"C", "c", 3, "uc", ""})));
    // What remains is A at index 0 and C at index 1.
    QCOMPARE(m_store.secrets().size(), 2);

    SavedServerList reloaded(&m_store);
    QCOMPARE(reloaded.entries.size(), 2);
    QCOMPARE(reloaded.entries.at(0).password, QString("pa"));
    QCOMPARE(reloaded.entries.at(1).name, QString("C"));
    QCOMPARE(reloaded.entries.at(1).password, QString("pc-clear"));
}

void TestSavedServers::legacyPasswordMovesToTheStore()
{
    writeStore({{"count", 1}, {"selected", 0}, {"0_name", "Old"}, {"0_password", "legacy-pw"}});
    SavedServerList list(&m_store);
    QCOMPARE(list.entries.at(0).password, QString("legacy-pw"));
    // A password found in the clear is not an edit, yet it makes a save necessary so that it can
    // move to the store.
    QVERIFY(!list.isModified());
    QVERIFY(list.hasPendingMigration());
    QVERIFY(list.needsSave());

    QVERIFY(list.save());
    QCOMPARE(m_store.secrets().value(key(0, {"Old", "", 0, "", ""})), QString("legacy-pw"));
    // The clear-text key goes only in a save that got the password into the store; the next test
    // shows it staying otherwise.
    QVERIFY(!storeValue("0_password").isValid());
    QVERIFY(!fileBytes().contains("legacy-pw"));
    QVERIFY(!list.needsSave());
}

void TestSavedServers::withoutStoreNothingIsWrittenInTheClear()
{
    writeStore({{"count", 2}, {"0_name", "Old"}, {"0_password", "legacy-pw"}, {"1_name", "New"}});
    m_store.setAvailable(false);
    {
        SavedServerList list(&m_store);
        QCOMPARE(list.entries.at(0).password, QString("legacy-pw"));
        list.entries[0].password = "changed-pw";
        list.entries[1].password = "typed-pw";

        // The save reports failure because neither password could be stored.
        QVERIFY(!list.save());
        QVERIFY(list.hasUnsavedPasswords());
        // Kept for this run.
        QCOMPARE(list.entries.at(1).password, QString("typed-pw"));
        // Taking the notice uses it up. The second failed save does not raise it again, so the
        // user would hear of it once in a run.
        QVERIFY(list.takeUnsavedPasswordNotice());
        QVERIFY(list.save() == false);
        QVERIFY(!list.takeUnsavedPasswordNotice());
    }
    // The old value stays in the file because it is the only lasting copy. The changed one is not
    // written over it, since that would put a new password there in the clear.
    QCOMPARE(storeValue("0_password").toString(), QString("legacy-pw"));
    QVERIFY(!fileBytes().contains("typed-pw"));
    QVERIFY(!fileBytes().contains("changed-pw"));

    SavedServerList next(&m_store);
    QCOMPARE(next.entries.at(0).password, QString("legacy-pw"));
    // The typed password lived only in the first list, so it ends with that run.
    QCOMPARE(next.entries.at(1).password, QString());
    QVERIFY(next.hasPendingMigration());

    // Once the store answers again, the old key is moved on the next save.
    m_store.setAvailable(true);
    QVERIFY(next.save());
    QCOMPARE(m_store.secrets().value(key(0, {"Old", "", 0, "", ""})), QString("legacy-pw"));
    QVERIFY(!storeValue("0_password").isValid());
}

void TestSavedServers::unreadPasswordIsNeverHandedToAnotherEntry()
{
    const SavedServer a{"A", "a", 0, "u", "secret-a"};
    const SavedServer b{"B", "b", 0, "u", "secret-b"};
    {
        SavedServerList list(&m_store);
        list.entries = {a, b};
        QVERIFY(list.save());
    }
    // The store cannot be read at start but answers later in the run.
    m_store.setAvailable(false);
    SavedServerList list(&m_store);
    // An unreadable password shows as empty, though the list has to remember that it was not read.
    QCOMPARE(list.entries.at(0).password, QString());
    m_store.setAvailable(true);

    list.selected = 0; // an unrelated change keeps what could not be read
    // Writing the empty passwords back here would wipe two good secrets.
    QVERIFY(list.save());
    QCOMPARE(m_store.secrets().value(key(0, a)), QString("secret-a"));
    QCOMPARE(m_store.secrets().value(key(1, b)), QString("secret-b"));

    // After renumbering, index 0 holds B: A's password must not become B's.
    list.removeAt(0);
    QVERIFY(list.save());
    // B's secret is given up as well: it was filed under index 1 and had not been read, so there
    // is nothing to file under index 0.
    QVERIFY(m_store.secrets().isEmpty());
}

void TestSavedServers::lockedPasswordsWaitForTheUnlock()
{
    {
        SavedServerList list(&m_store);
        // B has no password on purpose, to set a missing one beside two locked ones.
        list.entries = {
            {"A", "a", 0, "u", "secret-a"}, {"B", "b", 0, "u", ""}, {"C", "c", 0, "u", "secret-c"}};
        QVERIFY(list.save());
    }
    m_store.setLocked(true);
    SavedServerList list(&m_store);
    // Locked is told apart from missing, and one locked entry does not stop the others being read.
    QVERIFY(list.passwordLocked(0));
    QVERIFY(!list.passwordUnreadable(1));
    QVERIFY(list.passwordLocked(2));
    // Locked passwords alone are no reason to write.
    QVERIFY(!list.needsSave());

    // Still locked: reading again changes nothing.
    QCOMPARE(list.rereadUnreadablePasswords(), 0);
    QVERIFY(list.passwordLocked(0));

    // Removing C while locked cannot remove its password; a new entry at its index must not inherit it.
    list.removeAt(2);
    QVERIFY(list.save());
    list.entries.append({"D", "d", 0, "u", ""});
    QVERIFY(list.save());
    // D sits at C's old index but has another address, so C's locked item does not count as D's.
    QVERIFY(!list.passwordUnreadable(2));
    QCOMPARE(m_store.secrets().value(key(0, list.entries.at(0))), QString("secret-a"));

    m_store.setLocked(false);
    // Only A is left to read: B and D have no password, and C is no longer in the list.
    QCOMPARE(list.rereadUnreadablePasswords(), 1);
    QCOMPARE(list.entries.at(0).password, QString("secret-a"));
    QCOMPARE(list.entries.at(2).password, QString());
    QVERIFY(!list.passwordUnreadable(0));
    // Read, not edited: nothing to write back.
    QVERIFY(!list.isModified());
}

void TestSavedServers::passwordTypedWhileLockedIsWrittenOnceUnlocked()
{
    // Entry 0 comes from an earlier version, its password still in the clear; entry 1's is typed now.
    writeStore({{"count", 2},
                {"0_name", "Old"},
                {"0_ip", "o"},
                {"0_password", "legacy-pw"},
                {"1_name", "New"},
                {"1_ip", "n"}});
    m_store.setLocked(true);
    SavedServerList list(&m_store);
    list.entries[1].password = "typed-pw";
    QVERIFY(!list.save());
    // A store is there: what the user hears about is the locked keyring, not a missing store.
    QVERIFY(!list.hasUnsavedPasswords());
    // Entry 0 waits too, since its clear-text password could not move to the locked store.
    QVERIFY(list.passwordAwaitingKeyring(0));
    QVERIFY(list.passwordAwaitingKeyring(1));
    QVERIFY(!fileBytes().contains("typed-pw"));
    // The clear-text copy has to stay until the store has taken the password.
    QCOMPARE(storeValue("0_password").toString(), QString("legacy-pw"));

    // Reading the list again (an editor's Cancel, a change made elsewhere) keeps the typed password.
    list.load();
    QCOMPARE(list.entries.at(1).password, QString("typed-pw"));
    QVERIFY(list.passwordAwaitingKeyring(1));
    QVERIFY(!list.passwordUnreadable(1));
    // Waiting for the keyring is tracked apart from being modified: the reload dropped the edits
    // but kept the waiting password.
    QVERIFY(!list.isModified());
    QCOMPARE(list.storeAwaitingPasswords(), 0);
    QVERIFY(m_store.secrets().isEmpty());

    m_store.setLocked(false);
    // Both are written now: the one from the file and the typed one.
    QCOMPARE(list.storeAwaitingPasswords(), 2);
    QVERIFY(!list.hasPasswordsAwaitingKeyring());
    QCOMPARE(m_store.secrets().value(key(0, list.entries.at(0))), QString("legacy-pw"));
    QCOMPARE(m_store.secrets().value(key(1, list.entries.at(1))), QString("typed-pw"));
    // The clear-text copy goes once the store holds it, and that is no change made by someone else.
    QVERIFY(!storeValue("0_password").isValid());
    // Removing the clear-text key changes the file, so the list has to take its own write into
    // account when it later looks for changes by others.
    QVERIFY(!list.storeChangedSinceLoad());
    QVERIFY(!list.needsSave());

    SavedServerList restarted(&m_store);
    QCOMPARE(restarted.entries.at(0).password, QString("legacy-pw"));
    QCOMPARE(restarted.entries.at(1).password, QString("typed-pw"));
}

void TestSavedServers::passwordsFiledByPositionAreReadAndMoved()
{
    writeStore({{"count", 2}, {"0_name", "A"}, {"0_ip", "a"}, {"1_name", "B"}, {"1_ip", "b"}});
    // Put straight into the store, as saving through the list would use the newer keys.
    m_store.secrets().insert(positionKey(0), "secret-a");
    m_store.secrets().insert(positionKey(1), "secret-b");
    const SavedServer a{"A", "a", 0, "", ""};
    const SavedServer b{"B", "b", 0, "", ""};

    // Locked at start: the old item counts as this entry's locked password.
    m_store.setLocked(true);
    SavedServerList list(&m_store);
    QVERIFY(list.passwordLocked(0));
    m_store.setLocked(false);
    QCOMPARE(list.rereadUnreadablePasswords(), 2);
    QCOMPARE(list.entries.at(1).password, QString("secret-b"));
    // The move happens in the store while reading and leaves nothing to write to the settings.
    QVERIFY(!list.needsSave());
    // Read once the store is open, each moves to its entry's own key.
    const QHash<QString, QString> moved{{key(0, a), "secret-a"}, {key(1, b), "secret-b"}};
    // Comparing the whole map also shows that the two items filed by position are gone.
    QCOMPARE(m_store.secrets(), moved);

    SavedServerList again(&m_store);
    QCOMPARE(again.entries.at(0).password, QString("secret-a"));
    QCOMPARE(m_store.secrets(), moved);
}

void TestSavedServers::deletedWhileLockedIsNeverReadForTheNextEntry_data()
{
    // The two flags give four cases: which kind of key the deleted password has, and whether its
    // successor arrives before or after the unlock.
    QTest::addColumn<bool>("filedByPosition");
    QTest::addColumn<bool>("addedWhileLocked");
    QTest::newRow("own key, next entry added after the unlock") << false << false;
    QTest::newRow("own key, next entry added while locked") << false << true;
    QTest::newRow("earlier version's key, added after the unlock") << true << false;
    QTest::newRow("earlier version's key, added while locked") << true << true;
}

void TestSavedServers::deletedWhileLockedIsNeverReadForTheNextEntry()
{
    QFETCH(bool, filedByPosition);
    QFETCH(bool, addedWhileLocked);
    const SavedServer a{"A", "a", 0, "u", "secret-a"};
    const SavedServer gone{"Gone", "g", 0, "u", "secret-gone"};
    if (filedByPosition) {
        // The settings are written by hand here because the list's own save would file the
        // passwords under the newer keys.
        writeStore({{"count", 2},
                    {"0_name", "A"},
                    {"0_ip", "a"},
                    {"0_username", "u"},
                    {"1_name", "Gone"},
                    {"1_ip", "g"},
                    {"1_username", "u"}});
        m_store.secrets().insert(positionKey(0), a.password);
        m_store.secrets().insert(positionKey(1), gone.password);
    } else {
        SavedServerList list(&m_store);
        list.entries = {a, gone};
        QVERIFY(list.save());
    }
    const SavedServer next{"Next", "n", 0, "u", ""};

    m_store.setLocked(true);
    {
        SavedServerList list(&m_store);
        QVERIFY(list.passwordLocked(1));
        list.removeAt(1);
        // Succeeds although the locked store cannot delete the password; the removal is noted in
        // the settings and carried out later.
        QVERIFY(list.save());
        if (addedWhileLocked) {
            // The first list is still alive but has just saved, so its destructor has no change
            // left to write over this one's entry.
            SavedServerList restarted(&m_store);
            restarted.entries.append(next);
            QVERIFY(restarted.save());
        }
    }
    m_store.setLocked(false);
    {
        // The first run after the unlock carries out the removal.
        SavedServerList list(&m_store);
        QCOMPARE(list.entries.at(0).password, QString("secret-a"));
        if (!addedWhileLocked) {
            list.entries.append(next);
            QVERIFY(list.save());
        }
        // Index 1 belonged to the deleted entry. Its password must not show up here, whichever way
        // it was filed.
        QCOMPARE(list.entries.at(1).password, QString());
    }
    SavedServerList restarted(&m_store);
    QCOMPARE(restarted.entries.size(), 2);
    QCOMPARE(restarted.entries.at(1).name, QString("Next"));
    QCOMPARE(restarted.entries.at(1).password, QString());
    QVERIFY(!restarted.passwordUnreadable(1));
    // A's own key is the only one left. In the rows filed by position this also means that A's
    // item was moved.
    QCOMPARE(m_store.secrets().keys(), QStringList{key(0, a)});
    // Once the removal is done, its note in the settings is gone too, so it is not repeated on
    // later starts.
    QVERIFY(!fileBytes().contains("stalePasswords"));
}

void TestSavedServers::settingsLocationsKeepTheirOwnPasswords()
{
    QTemporaryDir other;
    QVERIFY(other.isValid());
    {
        SavedServerList list(&m_store);
        list.entries = {{"Mine", "a", 0, "u", "first-location"}};
        QVERIFY(list.save());
    }
    useLocation(other.path());
    {
        SavedServerList list(&m_store);
        QVERIFY(list.entries.isEmpty());
        list.entries = {{"Demo", "127.0.0.1", 0, "u", "second-location"}};
        QVERIFY(list.save());
        // Read while the second location is still in use, as the key depends on it.
        SavedServerList reread(&m_store);
        QCOMPARE(reread.entries.at(0).password, QString("second-location"));
    }
    useLocation(m_dir->path());
    SavedServerList mine(&m_store);
    QCOMPARE(mine.entries.at(0).password, QString("first-location"));
    // Both locations have an entry at index 0 in the same store, and neither password replaced the
    // other.
    QCOMPARE(m_store.secrets().size(), 2);
}

void TestSavedServers::writeBackOnlyWhenNeededAndNeverOverOthers()
{
    writeStore({{"count", 1}, {"selected", 0}, {"0_name", "A"}, {"0_ip", "10.0.0.1"}});
    {
        SavedServerList list(&m_store);
        const int before = m_store.requestCount();
        // Nothing differs from what was loaded, so neither the file nor the store is touched.
        QCOMPARE(list.saveIfNeeded(), SavedServerList::WriteBack::NotNeeded);
        QCOMPARE(m_store.requestCount(), before);
    }
    {
        // Another program edits the list while this one runs with a change of its own.
        SavedServerList list(&m_store);
        // The stored selection is 0, so this is a real change that would normally be written.
        list.selected = -1;
        QVERIFY(list.needsSave());
        writeStore({{"0_ip", "10.9.9.9"}});
        QVERIFY(list.storeChangedSinceLoad());
        // The file no longer matches what was loaded. Writing would undo the other program's edit,
        // so the list's own change is dropped instead.
        QCOMPARE(list.saveIfNeeded(), SavedServerList::WriteBack::StoreChanged);
    } // the destructor must not write either
    QCOMPARE(storeValue("0_ip").toString(), QString("10.9.9.9"));
    // Still 0: neither saveIfNeeded() nor the destructor wrote the -1.
    QCOMPARE(storeValue("selected").toInt(), 0);
    {
        SavedServerList list(&m_store);
        // No save is called; leaving the block has to write this.
        list.entries[0].username = "admin";
    } // unchanged store, real change: written at destruction
    QCOMPARE(storeValue("0_username").toString(), QString("admin"));
    QCOMPARE(storeValue("0_ip").toString(), QString("10.9.9.9"));
}

// Needs an application object but no display, since no widgets are involved.
QTEST_GUILESS_MAIN(TestSavedServers)
#include "tst_savedservers.moc"
