/*
 * Drives the server editor as a user would and checks the form, the list in memory and what
 * reaches the settings and the store. Each test gets isolated settings, an in-memory credential
 * store and a list, and opens editors on that list. An editor works on the shared list directly:
 * switching entries puts the form's edits into it, OK saves it and Cancel brings the stored one
 * back. Modal dialogs block the click that opens them, so their answer has to be arranged before
 * that click.
 */
#include "isolatedsettings.h"
#include "memorycredentialstore.h"
#include "savedserverlist.h"
#include "servereditor.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Answers the next modal dialog of type T from the event loop. Returns a flag
// that tells whether one came; after 5 s it stops looking and rejects any
// modal dialog still open, so a test fails instead of hanging.
template <typename T> std::shared_ptr<bool> answerNextModal(std::function<void(T*)> answer)
{
    // Shared between the caller and the timer, because either may be the last to use it.
    auto seen = std::make_shared<bool>(false);
    // Owned by the application, so one still watching when the suite ends goes with it.
    auto* timer = new QTimer(QCoreApplication::instance());
    // A modal dialog holds up the caller but runs an event loop of its own, in which this timer
    // still fires and finds the dialog.
    timer->setInterval(10);
    // The 5 s count from this call, not from the click, so arrange the answer right before the
    // action that opens the dialog.
    const QDeadlineTimer deadline(5000);
    // Everything is captured by value since the timer outlives this function. What the answer
    // itself captures by reference must live until the dialog has come.
    QObject::connect(timer, &QTimer::timeout, [timer, answer, seen, deadline] {
        // A modal dialog of another type does not match and stays open until the deadline.
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // Stopped before the answer runs, so events handled during the answer cannot start it
            // a second time.
            timer->stop();
            // Deleted later, because this code runs inside the timer's own signal.
            timer->deleteLater();
            *seen = true;
            answer(dialog);
        } else if (deadline.hasExpired()) {
            timer->stop();
            timer->deleteLater();
            // Closing a stray dialog lets the blocked caller go on to its check of the flag.
            if (auto* stray = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                stray->reject();
        }
    });
    timer->start();
    return seen;
}

} // namespace

class TestServerEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();
    void cleanup();

    void formTexts_data();
    void formTexts();
    void newThenOkStoresEntry_data();
    void newThenOkStoresEntry();
    void editsSurviveSwitchingEntries();
    void deleteKeepsPositionAndRenumbers();
    void deletingTheOnlyEntryEmptiesTheForm();
    void cancelRestoresTheStoredList();
    void copyDuplicatesTheShownEntry();
    void entriesTheLoginCannotUseAreNotSaved_data();
    void entriesTheLoginCannotUseAreNotSaved();
    void newStartsFromTheServerTypedElsewhere();
    void groupsAreShownKeptAndStored();
    void lockedKeyringSaysThePasswordWaitsForIt();
    // Last: it leaves a watcher for a message box that must not come.
    void withoutCredentialStoreSaysSoOnce();

private:
    void storeThree();
    QString storeValue(const QString& key);
    template <typename T> T* child(ServerEditor& editor, const char* name)
    {
        // Looks through the whole widget tree by object name and gives null when no child has that
        // name and type.
        return editor.findChild<T*>(QLatin1String(name));
    }
    void clickOk(ServerEditor& editor);
    void clickNew(ServerEditor& editor, const QString& name);

    // Declared in order of dependence: the list uses the store and the settings, so it has to go
    // first when they are destroyed.
    std::unique_ptr<IsolatedSettings> m_settings;
    std::unique_ptr<MemoryCredentialStore> m_store;
    std::unique_ptr<SavedServerList> m_list;
};

void TestServerEditor::init()
{
    m_settings = std::make_unique<IsolatedSettings>();
    QVERIFY(m_settings->isValid());
    m_store = std::make_unique<MemoryCredentialStore>();
    // The constructor loads at once, so the isolated settings and the store must be in place by
    // now.
    m_list = std::make_unique<SavedServerList>(m_store.get());
}

void TestServerEditor::cleanup()
{
    // The list's destructor may still write back a change, for which it needs the store and the
    // isolated settings.
    m_list.reset();
    m_store.reset();
    m_settings.reset();
}

void TestServerEditor::storeThree()
{
    // A has no port of its own, so tests can see how an unset port is shown and stored next to
    // explicit ones.
    m_list->entries = {{"A", "10.0.0.1", 0, "ua", "pa"},
                       {"B", "10.0.0.2", 27016, "ub", "pb"},
                       {"C", "10.0.0.3", 27017, "uc", "pc"}};
    m_list->selected = 0;
    // After the save, memory and storage agree, and whatever a test finds different later comes
    // from the editor.
    QVERIFY(m_list->save());
}

QString TestServerEditor::storeValue(const QString& key)
{
    // The two names must match those the list stores under. A missing key also reads as an empty
    // string, so tests for absence use contains() instead.
    return QSettings("Vantor", "Zodizi Rovav").value("servers/" + key).toString();
}

void TestServerEditor::clickOk(ServerEditor& editor)
{
    child<QDialogButtonBox>(editor, "buttonBox")->button(QDialogButtonBox::Ok)->click();
}

void TestServerEditor::clickNew(ServerEditor& editor, const QString& name)
{
    // Arranged before the click, which does not return until the name dialog has closed.
    auto seen = answerNextModal<QInputDialog>([name](QInputDialog* d) {
        QCOMPARE(d->windowTitle(), QString("Enter server name"));
        QCOMPARE(d->labelText(), QString("Server name:"));
        // The name field starts empty each time, without the name given for an earlier entry.
        QCOMPARE(d->textValue(), QString());
        d->setTextValue(name);
        d->accept();
    });
    QTest::mouseClick(child<QPushButton>(editor, "cmdNew"), Qt::LeftButton);
    // The dialog has come and gone by the time the click returns, so the flag can be read without
    // waiting.
    QVERIFY(*seen);
}

void TestServerEditor::formTexts_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("expected");
    struct Row
    {
        const char* object;
        const char* property;
        const char* expected;
    };
    const Row rows[] = {
        {"ServerEditor", "windowTitle", "Saved Servers"},
        {"label", "text", "Server"},
        {"label_3", "text", "Server IP Address"},
        {"label_2", "text", "Vantor Port"},
        {"label_4", "text", "Username"},
        {"label_5", "text", "Password"},
        {"cmdNew", "text", "New"},
        {"cmdCopy", "text", "Copy"},
        {"cmdDelete", "text", "Delete"},
        {"cmbServers", "whatsThis", "List of saved servers"},
        {"txtIP", "whatsThis", "Enter the server's IP address here."},
        {"txtPort", "whatsThis",
         "Enter the servers Vantor port here. Note that this is different from the game port."},
        {"txtUser", "whatsThis", "Enter your username here."},
        {"txtPass", "whatsThis", "Enter your password here."},
        {"cmdNew", "whatsThis", "Press this to create a new server in the list."},
        {"cmdCopy", "whatsThis", "Press this to copy the current server."},
        {"cmdDelete", "whatsThis", "Press this to delete the selected server from the list."},
    };
    for (const Row& row : rows) {
        // Object and property together make the row name, as some widgets are checked for both
        // their text and their help.
        QTest::addRow("%s %s", row.object, row.property)
            << QString(row.object) << QString(row.property) << QString(row.expected);
    }
}

void TestServerEditor::formTexts()
{
    QFETCH(QString, object);
    QFETCH(QString, property);
    QFETCH(QString, expected);
    ServerEditor editor(m_list.get());
    // findChild() searches below the editor and does not find the editor itself.
    QObject* target = object == "ServerEditor" ? &editor : editor.findChild<QObject*>(object);
    QVERIFY2(target, qPrintable(object));
    QCOMPARE(target->property(property.toLatin1()).toString(), expected);

    // Checked before the editor is shown, so this is the size the form sets for itself.
    QCOMPARE(editor.size(), QSize(371, 260));
    QCOMPARE(editor.windowModality(), Qt::ApplicationModal);
    // Without a parent the editor is a window of its own, and its modality blocks the rest of the
    // application.
    QVERIFY(!editor.parent());
    QCOMPARE(child<QLineEdit>(editor, "txtPass")->echoMode(), QLineEdit::Password);
}

void TestServerEditor::newThenOkStoresEntry_data()
{
    QTest::addColumn<QString>("portText");
    QTest::addColumn<int>("storedPort");
    // A null string means that the port field is not touched, unlike the empty string below, which
    // clears it.
    QTest::newRow("default left alone") << QString() << 0;
    // Text that is no number is stored as 0, not refused, and so counts as no port given.
    QTest::newRow("not a number") << "abc" << 0;
    QTest::newRow("emptied") << "" << 0;
    QTest::newRow("typed port") << "27016" << 27016;
}

void TestServerEditor::newThenOkStoresEntry()
{
    QFETCH(QString, portText);
    QFETCH(int, storedPort);
    {
        ServerEditor editor(m_list.get());
        editor.show();
        QSignalSpy closing(&editor, &ServerEditor::editorClosing);
        // An editor on an empty list already shows the default port.
        QCOMPARE(child<QLineEdit>(editor, "txtPort")->text(), QString("2375"));

        clickNew(editor, "A");
        QCOMPARE(child<QComboBox>(editor, "cmbServers")->currentText(), QString("A"));
        QCOMPARE(child<QLineEdit>(editor, "txtPort")->text(), QString("2375"));
        QTest::keyClicks(child<QLineEdit>(editor, "txtIP"), "192.0.2.7");
        if (!portText.isNull())
            child<QLineEdit>(editor, "txtPort")->setText(portText);
        clickOk(editor);
        QCOMPARE(closing.count(), 1);
        // The signal's argument is 1 for OK; cancelRestoresTheStoredList expects 0 for Cancel.
        QCOMPARE(closing.at(0).at(0).toInt(), 1);
    }
    QCOMPARE(storeValue("count"), QString("1"));
    QCOMPARE(storeValue("selected"), QString("0"));
    QCOMPARE(storeValue("0_name"), QString("A"));
    QCOMPARE(storeValue("0_ip"), QString("192.0.2.7"));
    // In the first row the field shows 2375 and still 0 is stored: the default is displayed but
    // not taken for a typed port.
    QCOMPARE(storeValue("0_port").toInt(), storedPort);

    ServerEditor again(m_list.get());
    // A stored 0 shows as 2375 again, while 27016 comes back as typed.
    QCOMPARE(child<QLineEdit>(again, "txtPort")->text(), storedPort ? QString::number(storedPort) : "2375");
}

void TestServerEditor::editsSurviveSwitchingEntries()
{
    storeThree();
    ServerEditor editor(m_list.get());
    auto* combo = child<QComboBox>(editor, "cmbServers");
    auto* ip = child<QLineEdit>(editor, "txtIP");
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(ip->text(), QString("10.0.0.1"));
    QCOMPARE(child<QLineEdit>(editor, "txtPort")->text(), QString("2375"));
    QCOMPARE(child<QLineEdit>(editor, "txtPass")->text(), QString("pa"));

    ip->setText("edited.example");
    child<QLineEdit>(editor, "txtUser")->setText("someone");
    // Switching has to put the form's text into entry 0 before it shows entry 1; otherwise both
    // edits would be lost.
    combo->setCurrentIndex(1);
    QCOMPARE(ip->text(), QString("10.0.0.2"));
    QCOMPARE(child<QLineEdit>(editor, "txtPort")->text(), QString("27016"));
    combo->setCurrentIndex(0);
    QCOMPARE(ip->text(), QString("edited.example"));
    QCOMPARE(child<QLineEdit>(editor, "txtUser")->text(), QString("someone"));
    // Switching away does not turn the unset port into an explicit one.
    QCOMPARE(m_list->entries.at(0).port, 0);
}

void TestServerEditor::groupsAreShownKeptAndStored()
{
    storeThree();
    // A list written before groups existed has no group keys, and reads as three entries without one.
    QVERIFY(!QSettings("Vantor", "Zodizi Rovav").contains("servers/0_group"));
    m_list->entries[1].group = "EU";
    QVERIFY(m_list->save());
    QCOMPARE(storeValue("1_group"), QString("EU"));
    // An empty group writes no key, even in a save that writes another entry's group.
    QVERIFY(!QSettings("Vantor", "Zodizi Rovav").contains("servers/0_group"));

    {
        ServerEditor editor(m_list.get());
        auto* combo = child<QComboBox>(editor, "cmbServers");
        auto* group = child<QLineEdit>(editor, "txtGroup");
        QVERIFY(group);
        QCOMPARE(group->text(), QString());
        combo->setCurrentIndex(1);
        QCOMPARE(group->text(), QString("EU"));
        combo->setCurrentIndex(0);
        // The blanks around the name are removed when the entry is left, so "  US " comes back as
        // "US".
        group->setText("  US ");
        child<QLineEdit>(editor, "txtIP")->setText("10.0.0.9"); // another edit keeps the group
        combo->setCurrentIndex(2);
        // C has no group, and the field must not go on showing A's.
        QCOMPARE(group->text(), QString());
        combo->setCurrentIndex(0);
        QCOMPARE(group->text(), QString("US"));
        clickOk(editor);
    }
    SavedServerList reread(m_store.get());
    QCOMPARE(reread.entries.at(0).group, QString("US"));
    QCOMPARE(reread.entries.at(1).group, QString("EU"));
    QCOMPARE(reread.entries.at(2).group, QString());

    // An entry moving up to another position takes its group along, and leaves none behind.
    reread.removeAt(0);
    QVERIFY(reread.save());
    QCOMPARE(storeValue("0_group"), QString("EU"));
    QVERIFY(!QSettings("Vantor", "Zodizi Rovav").contains("servers/1_group"));
}

void TestServerEditor::deleteKeepsPositionAndRenumbers()
{
    storeThree();
    {
        ServerEditor editor(m_list.get());
        auto* combo = child<QComboBox>(editor, "cmbServers");
        combo->setCurrentIndex(1);
        // Text typed into the entry about to be deleted must not end up in the entry that takes
        // its place.
        child<QLineEdit>(editor, "txtIP")->setText("discarded");
        QTest::mouseClick(child<QPushButton>(editor, "cmdDelete"), Qt::LeftButton);
        QCOMPARE(combo->count(), 2);
        // Index 1 stays current and now stands for C, which moved up from 2.
        QCOMPARE(combo->currentIndex(), 1);
        QCOMPARE(combo->currentText(), QString("C"));
        QCOMPARE(child<QLineEdit>(editor, "txtIP")->text(), QString("10.0.0.3"));

        // Deleting the last item moves to the new last item.
        QTest::mouseClick(child<QPushButton>(editor, "cmdDelete"), Qt::LeftButton);
        QCOMPARE(combo->currentText(), QString("A"));
        QCOMPARE(child<QLineEdit>(editor, "txtIP")->text(), QString("10.0.0.1"));
    }
    // The deletions above were made in the shared list without OK; loading brings back the stored
    // list.
    m_list->load();
    storeThree();
    {
        ServerEditor editor(m_list.get());
        child<QComboBox>(editor, "cmbServers")->setCurrentIndex(1);
        QTest::mouseClick(child<QPushButton>(editor, "cmdDelete"), Qt::LeftButton);
        clickOk(editor);
    }
    QCOMPARE(storeValue("count"), QString("2"));
    QCOMPARE(storeValue("1_name"), QString("C"));
    QCOMPARE(storeValue("1_ip"), QString("10.0.0.3"));
    // The selection saved is the position shown after the deletion, where C now is.
    QCOMPARE(storeValue("selected"), QString("1"));
    QCOMPARE(storeValue("2_name"), QString("C")); // left behind, not read
    SavedServerList reloaded(m_store.get());
    QCOMPARE(reloaded.entries.size(), 2);
    // C's password was filed under index 2 and had to follow it to index 1.
    QCOMPARE(reloaded.entries.at(1).password, QString("pc"));
}

void TestServerEditor::deletingTheOnlyEntryEmptiesTheForm()
{
    // Not saved first, as the editor works on the list in memory.
    m_list->entries = {{"Only", "10.0.0.1", 27020, "u", "p"}};
    m_list->selected = 0;
    ServerEditor editor(m_list.get());
    QTest::mouseClick(child<QPushButton>(editor, "cmdDelete"), Qt::LeftButton);
    QCOMPARE(child<QComboBox>(editor, "cmbServers")->count(), 0);
    QCOMPARE(child<QLineEdit>(editor, "txtIP")->text(), QString());
    QCOMPARE(child<QLineEdit>(editor, "txtUser")->text(), QString());
    QCOMPARE(child<QLineEdit>(editor, "txtPass")->text(), QString());
    QCOMPARE(child<QLineEdit>(editor, "txtPort")->text(), QString("2375"));
    // Nothing left to delete or copy.
    QTest::mouseClick(child<QPushButton>(editor, "cmdDelete"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(editor, "cmdCopy"), Qt::LeftButton);
    // With no current entry, Delete and Copy must leave the list alone and not reach for an index
    // that does not exist.
    QVERIFY(m_list->entries.isEmpty());
}

void TestServerEditor::cancelRestoresTheStoredList()
{
    storeThree();
    // A copy of the entries, passwords included, since the editor changes the list in place.
    const QVector<SavedServer> stored = m_list->entries;
    m_list->selected = 2; // chosen in the login window, not yet saved
    {
        ServerEditor editor(m_list.get());
        editor.show();
        QSignalSpy closing(&editor, &ServerEditor::editorClosing);
        QCOMPARE(child<QComboBox>(editor, "cmbServers")->currentText(), QString("C"));
        clickNew(editor, "X");
        child<QLineEdit>(editor, "txtIP")->setText("x.example");
        // Leaving X puts its edits into the list, so Cancel has more to undo than the text in the
        // form.
        child<QComboBox>(editor, "cmbServers")->setCurrentIndex(0);
        QTest::mouseClick(child<QPushButton>(editor, "cmdDelete"), Qt::LeftButton);
        child<QLineEdit>(editor, "txtPass")->setText("changed");
        child<QDialogButtonBox>(editor, "buttonBox")->button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(closing.count(), 1);
        QCOMPARE(closing.at(0).at(0).toInt(), 0);
    }
    QVERIFY(m_list->entries == stored);
    // The stored selection is 0. Cancel goes back to the one in force when the editor opened, not
    // to the one in the file.
    QCOMPARE(m_list->selected, 2);
    QCOMPARE(storeValue("count"), QString("3"));
}

void TestServerEditor::copyDuplicatesTheShownEntry()
{
    storeThree();
    ServerEditor editor(m_list.get());
    auto* combo = child<QComboBox>(editor, "cmbServers");
    combo->setCurrentIndex(1);
    // Copying has to take in the form's text first: the change must appear in the original B and
    // in its copy.
    child<QLineEdit>(editor, "txtIP")->setText("edited-before-copy");
    QTest::mouseClick(child<QPushButton>(editor, "cmdCopy"), Qt::LeftButton);

    QCOMPARE(m_list->entries.size(), 4);
    // This refers into the list itself, so it is used only before the next edit changes the
    // entries.
    const SavedServer& copy = m_list->entries.at(3);
    QCOMPARE(copy.name, QString("Copy of B"));
    QCOMPARE(copy.ip, QString("edited-before-copy"));
    QCOMPARE(copy.port, 27016);
    QCOMPARE(copy.username, QString("ub"));
    QCOMPARE(copy.password, QString("pb"));
    QCOMPARE(m_list->entries.at(1).ip, QString("edited-before-copy"));
    // The copy is added at the end, index 3, and becomes the entry shown.
    QCOMPARE(combo->currentIndex(), 3);
    QCOMPARE(combo->currentText(), QString("Copy of B"));

    // The copy is its own entry: editing it leaves the original alone.
    child<QLineEdit>(editor, "txtIP")->setText("copy.example");
    clickOk(editor);
    QCOMPARE(storeValue("3_ip"), QString("copy.example"));
    QCOMPARE(storeValue("1_ip"), QString("edited-before-copy"));
    QCOMPARE(storeValue("selected"), QString("3"));
}

void TestServerEditor::lockedKeyringSaysThePasswordWaitsForIt()
{
    m_store->setLocked(true);
    m_list->entries = {{"A", "10.0.0.1", 0, "u", QString()}};
    m_list->selected = 0;
    ServerEditor editor(m_list.get());
    editor.show();
    child<QLineEdit>(editor, "txtPass")->setText("typed-secret");
    // Filled in by the answer and checked afterwards, once the box is gone.
    QString noticeText;
    bool offersUnlock = false;
    auto seen = answerNextModal<QMessageBox>([&](QMessageBox* box) {
        noticeText = box->text();
        auto* unlock = box->findChild<QPushButton*>("cmdUnlockKeyring");
        // Visibility has to be read here, while the box is open.
        offersUnlock = unlock && unlock->isVisible() && !unlock->text().isEmpty();
        box->reject(); // later
    });
    clickOk(editor);
    QVERIFY(*seen);
    QVERIFY(offersUnlock);
    // Not the missing-store notice: the password is saved later, and is meanwhile used.
    QVERIFY2(noticeText.contains("unlocked"), qPrintable(noticeText));
    // With a store present but locked, the notice about a missing store must not be pending
    // either.
    QVERIFY(!m_list->takeUnsavedPasswordNotice());
    QCOMPARE(m_list->entries.at(0).password, QString("typed-secret"));

    m_store->setLocked(false);
    // The password typed in the editor is the one that was waiting.
    QCOMPARE(m_list->storeAwaitingPasswords(), 1);
    QCOMPARE(m_store->secrets().size(), 1);
}

void TestServerEditor::withoutCredentialStoreSaysSoOnce()
{
    m_store->setAvailable(false);
    m_list->entries = {{"A", "10.0.0.1", 0, "u", QString()}};
    m_list->selected = 0;
    QString noticeText;
    {
        ServerEditor editor(m_list.get());
        editor.show();
        child<QLineEdit>(editor, "txtPass")->setText("typed-secret");
        auto seen = answerNextModal<QMessageBox>([&noticeText](QMessageBox* box) {
            noticeText = box->text();
            box->accept();
        });
        QSignalSpy closing(&editor, &ServerEditor::editorClosing);
        clickOk(editor);
        QVERIFY(*seen);
        // The notice does not keep the editor open: OK still closes it, once.
        QCOMPARE(closing.count(), 1);
    }
    QVERIFY2(noticeText.contains("can't be saved"), qPrintable(noticeText));
    QCOMPARE(m_list->entries.at(0).password, QString("typed-secret"));
    QFile file(QSettings("Vantor", "Zodizi Rovav").fileName());
    // The file must exist: the entry itself was saved, only without its password.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("typed-secret"));

    // A second OK in the same run does not repeat it.
    ServerEditor editor(m_list.get());
    editor.show();
    // The list is the same as before, and its notice has already been given.
    auto seenAgain = answerNextModal<QMessageBox>([](QMessageBox* box) { box->accept(); });
    clickOk(editor);
    // Five times the watcher's 10 ms interval, enough for it to notice a box that did come up.
    QTest::qWait(50);
    QVERIFY(!*seenAgain);
}

void TestServerEditor::entriesTheLoginCannotUseAreNotSaved_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("bad");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("good");
    // The euro sign, U+20AC, lies beyond Latin-1, whose last character is U+00FF; the accented e,
    // U+00E9, lies within it.
    QTest::newRow("password beyond Latin-1") << "txtPass" << QStringLiteral("p\u20acss") << "Latin-1"
                                             << QStringLiteral("p\u00e9ss"); // Latin-1 is fine
    QTest::newRow("user name beyond Latin-1") << "txtUser" << QStringLiteral("\u0443ser") << "Latin-1"
                                              << "user";
    QTest::newRow("no address") << "txtIP"
                                << ""
                                << "no address"
                                << "10.0.0.9";
    // An address of blanks counts as none, so testing for an empty string alone would not do.
    QTest::newRow("address of blanks") << "txtIP"
                                       << "   "
                                       << "no address"
                                       << "host.example";
}

void TestServerEditor::entriesTheLoginCannotUseAreNotSaved()
{
    QFETCH(QString, field);
    QFETCH(QString, bad);
    QFETCH(QString, said);
    QFETCH(QString, good);
    storeThree();
    ServerEditor editor(m_list.get());
    editor.show();
    auto* combo = child<QComboBox>(editor, "cmbServers");
    // Typed into B, then the user switches to C and presses OK there.
    combo->setCurrentIndex(1);
    // Taken before the bad value goes in, to compare with what the store still holds.
    const SavedServer before = m_list->entries.at(1);
    child<QLineEdit>(editor, qPrintable(field))->setText(bad);
    // Leaving an entry with a bad value is allowed; the entries are checked on OK.
    combo->setCurrentIndex(2);

    QString text;
    auto seen = answerNextModal<QMessageBox>([&text](QMessageBox* box) {
        text = box->text();
        box->accept();
    });
    QSignalSpy closing(&editor, &ServerEditor::editorClosing);
    clickOk(editor);
    QVERIFY(*seen);
    // The message has to name B, since C is the entry on show when OK is pressed.
    QVERIFY2(text.contains("\"B\"") && text.contains(said), qPrintable(text));
    // The editor stays open on the entry to correct; nothing reached the store.
    QCOMPARE(closing.count(), 0);
    QVERIFY(editor.isVisible());
    QCOMPARE(combo->currentIndex(), 1);
    // The key is built from the entry as it was stored, because a changed user name or address
    // would give another key.
    QCOMPARE(m_store->secrets().value(SavedServerList::credentialKey(m_list->settingsFileName(), 1, before)),
             QString("pb"));
    // A second list reads the settings and the store afresh, while m_list still holds the bad
    // value.
    SavedServerList stored(m_store.get());
    QVERIFY(stored.entries.at(1) == before);

    child<QLineEdit>(editor, qPrintable(field))->setText(good);
    clickOk(editor);
    QCOMPARE(closing.count(), 1);
    stored.load();
    const SavedServer& saved = stored.entries.at(1);
    // Picks the one field that this row corrected.
    QCOMPARE(field == "txtPass" ? saved.password : field == "txtUser" ? saved.username : saved.ip, good);
}

void TestServerEditor::newStartsFromTheServerTypedElsewhere()
{
    storeThree();
    ServerEditor editor(m_list.get());
    // Address, port and user name match B and only the password differs, which is enough to count
    // as saved already.
    editor.offerTypedServer({QString(), "10.0.0.2", 27016, "ub", "other"}); // B's login: saved already
    clickNew(editor, "Same");
    // The offer was passed over, so the new entry starts with an empty address.
    QCOMPARE(child<QLineEdit>(editor, "txtIP")->text(), QString());

    editor.offerTypedServer({QString(), "203.0.113.5", 27020, "me", "secret"});
    // No saved entry has this address, so the new entry is filled from the offer and takes only
    // its name from the dialog.
    clickNew(editor, "Typed");
    QCOMPARE(child<QLineEdit>(editor, "txtIP")->text(), QString("203.0.113.5"));
    QCOMPARE(child<QLineEdit>(editor, "txtPort")->text(), QString("27020"));
    QCOMPARE(child<QLineEdit>(editor, "txtUser")->text(), QString("me"));
    QCOMPARE(child<QLineEdit>(editor, "txtPass")->text(), QString("secret"));
    QCOMPARE(m_list->entries.last().name, QString("Typed"));
    // Offered once: the next new entry starts empty.
    clickNew(editor, "Next");
    QCOMPARE(child<QLineEdit>(editor, "txtIP")->text(), QString());
    QCOMPARE(child<QLineEdit>(editor, "txtPort")->text(), QString("2375"));
}

// Widgets need a full QApplication, unlike the tests of the list alone.
QTEST_MAIN(TestServerEditor)
#include "tst_servereditor.moc"
