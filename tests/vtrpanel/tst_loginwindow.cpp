/*
 * Drives the login form through its own widgets and checks what the user sees, what ends up in the
 * saved server list and the secret store, and that refused logins leave the network alone. A test
 * shapes the fixture's list and secret store first and then calls makeWindow(), so that the form
 * starts from that state. Message boxes and input dialogs are answered by a callback armed before
 * the step that opens them. Where a network end point matters, the test opens a listener on the
 * loopback address with a port the system picks. Changes of the keyring are played by switching
 * the fixture's store and emitting the watcher's signal by hand.
 */
#include "keyringunlockaction.h"
#include "loginharness.h"
#include "secretstorewatcher.h"
#include "servereditor.h"
#include "vtrresources.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <QSignalSpy>
#include <QTcpServer>
#include <QToolButton>
#include <QUuid>
#include <QtTest>

// The form on its own: what it shows, what it refuses, the editor round trip and Exit. Nothing here
// gets as far as a server.
class TestLoginWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once, before the first init(), so the resources are in place when the
    // first window is built.
    void initTestCase() { vtrInitResources(); }
    // Runs before every test and, in data-driven tests, before every row, so no row sees the list,
    // the secrets or the window of the row before it.
    void init() { m_fixture = std::make_unique<LoginFixture>(); }
    // Runs after a failed row as well: a check that returns early does not leave its window to the
    // next one.
    void cleanup() { m_fixture.reset(); }

    void startsWithTheSelectedServer_data();
    void startsWithTheSelectedServer();
    void choosingAServerFillsTheForm();
    void validation_data();
    void validation();
    void editorClosed_data();
    void editorClosed();
    void exitClosesWithResultZero();
    void showsTheProgramsVersion();
    void keepsItsShapeWithLongStatusTexts();
    void refusedBeforeAnythingIsSent_data();
    void refusedBeforeAnythingIsSent();
    void failedAttemptsSayWhy_data();
    void failedAttemptsSayWhy();
    void unlockKeyringBesideALockedPassword();
    void passwordSavedWhileLockedIsUsedAndWrittenOnUnlock();

private:
    void saveTwo(int selected);
    // This helper and the two below dereference the fixture's window, so they may be used only
    // after makeWindow().
    QComboBox* servers() { return part<QComboBox>(*m_fixture->window, "cmbServers"); }
    QString field(const char* name) { return part<QLineEdit>(*m_fixture->window, name)->text(); }
    int port() { return part<QSpinBox>(*m_fixture->window, "txtPort")->value(); }

    std::unique_ptr<LoginFixture> m_fixture;
};

// Puts Alpha (index 0, port 2400) and Beta (index 1, port 0, meaning none of its own) into the
// list. The selection is stored as given, also when it is -1 or lies beyond the two entries. If
// the save fails the test is marked as failed, but QVERIFY returns from this helper only and the
// caller goes on.
void TestLoginWindow::saveTwo(int selected)
{
    SavedServerList& list = *m_fixture->list;
    list.entries = {SavedServer{QStringLiteral("Alpha"), QStringLiteral("10.0.0.1"), 2400,
                                QStringLiteral("ann"), QStringLiteral("pa")},
                    SavedServer{QStringLiteral("Beta"), QStringLiteral("beta.example"), 0,
                                QStringLiteral("bob"), QStringLiteral("pb")}};
    list.selected = selected;
    QVERIFY(list.save());
    // Read back, so that a test works with what the stored form yields and not with the values
    // assigned above.
    list.load();
}

// The selection counts only if it names an entry. With two entries 0 and 1 are valid, so both -1
// and 5 must give combo index -1 and the empty form with port 2375.
void TestLoginWindow::startsWithTheSelectedServer_data()
{
    QTest::addColumn<int>("entries"); // 0: empty list, 2: Alpha and Beta
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("comboIndex");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");

    QTest::newRow("empty list") << 0 << -1 << -1 << "" << 2375 << ""
                                << "";
    QTest::newRow("second, port 0 shows 2375") << 2 << 1 << 1 << "beta.example" << 2375 << "bob"
                                               << "pb";
    QTest::newRow("first, own port") << 2 << 0 << 0 << "10.0.0.1" << 2400 << "ann"
                                     << "pa";
    QTest::newRow("none selected") << 2 << -1 << -1 << "" << 2375 << ""
                                   << "";
    QTest::newRow("selection beyond the list shows nothing") << 2 << 5 << -1 << "" << 2375 << ""
                                                             << "";
}

void TestLoginWindow::startsWithTheSelectedServer()
{
    QFETCH(int, entries);
    QFETCH(int, selected);
    QFETCH(int, comboIndex);
    QFETCH(QString, ip);
    QFETCH(int, port);
    QFETCH(QString, user);
    QFETCH(QString, password);

    // The row for the empty list leaves the list as init() made it; its value for selected is not
    // used.
    if (entries)
        saveTwo(selected);
    LoginWindow& window = m_fixture->makeWindow();

    QCOMPARE(window.windowTitle(), QStringLiteral("Login to Vantor Server"));
    // Checked apart from the index: a selection of 5 is dropped, but both entries must still be
    // offered.
    QCOMPARE(servers()->count(), entries);
    QCOMPARE(servers()->currentIndex(), comboIndex);
    QCOMPARE(field("txtIP"), ip);
    // The fetched local variable port hides the member function of that name, hence this->.
    QCOMPARE(this->port(), port);
    QCOMPARE(field("txtUsername"), user);
    QCOMPARE(field("txtPassword"), password);
    QVERIFY(!part<QProgressBar>(window, "progressBar")->isVisible());
    QVERIFY(!part<QLabel>(window, "lblStatus")->isVisible());
    QCOMPARE(m_fixture->loginButton()->text(), QStringLiteral("Login"));
    QVERIFY(m_fixture->loginButton()->isDefault());
}

// Sets the combo box from code, which emits the same index change as a choice by the user, and
// follows it into the form and into the list.
void TestLoginWindow::choosingAServerFillsTheForm()
{
    saveTwo(0);
    m_fixture->makeWindow();
    servers()->setCurrentIndex(1);
    QCOMPARE(field("txtIP"), QStringLiteral("beta.example"));
    QCOMPARE(port(), 2375);
    // The list takes over the new selection with the choice itself; no login is needed for it.
    QCOMPARE(m_fixture->list->selected, 1);

    // Typed-over fields are the form's business; choosing the entry again brings back what it holds.
    part<QLineEdit>(*m_fixture->window, "txtIP")->setText(QStringLiteral("typed.example"));
    servers()->setCurrentIndex(0);
    QCOMPARE(field("txtIP"), QStringLiteral("10.0.0.1"));
    // Beta was left with another address typed over its own. The entry must still hold the old
    // one, so moving to another server does not save the form.
    QCOMPARE(m_fixture->list->entries.at(1).ip, QStringLiteral("beta.example"));
}

// The fields are checked in the order address, user name, password, and the first empty one
// decides the message. The row with all three empty therefore expects the address message, and the
// one with only an address the user name message.
void TestLoginWindow::validation_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");

    QTest::newRow("nothing") << ""
                             << ""
                             << ""
                             << "You must enter an IP address.";
    QTest::newRow("no address") << ""
                                << "ann"
                                << "pa"
                                << "You must enter an IP address.";
    QTest::newRow("only the address") << "127.0.0.1"
                                      << ""
                                      << ""
                                      << "You must enter a username.";
    QTest::newRow("no password") << "127.0.0.1"
                                 << "ann"
                                 << ""
                                 << "You must enter a password.";
}

void TestLoginWindow::validation()
{
    QFETCH(QString, ip);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, message);

    LoginWindow& window = m_fixture->makeWindow();
    m_fixture->fill(ip, 2375, user, password);

    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Armed before the click, because the box is opened and answered while mouseClick() is still
    // running; a handler set up afterwards would come too late.
    auto seen = answerNextModal<QMessageBox>([&](QMessageBox* box) {
        // The texts are copied out here, as the box may no longer exist once it has been accepted.
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        box->accept();
    });
    QTest::mouseClick(m_fixture->loginButton(), Qt::LeftButton);

    QVERIFY(*seen);
    QCOMPARE(title, QStringLiteral("Validation Error"));
    QCOMPARE(text, message);
    QCOMPARE(icon, QMessageBox::Critical);
    // A refused login opens no socket and leaves the form at rest: no status text, and the button
    // still reads Login.
    QCOMPARE(window.connection().socketState(), QAbstractSocket::UnconnectedState);
    QVERIFY(!part<QLabel>(window, "lblStatus")->isVisible());
    QCOMPARE(m_fixture->loginButton()->text(), QStringLiteral("Login"));
}

void TestLoginWindow::editorClosed_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK rebuilds and selects the new entry") << true;
    QTest::newRow("Cancel leaves the list as it was") << false;
}

// Takes the editor through one new entry named Gamma and closes it with OK or Cancel, depending on
// the row. Both rows do the same work up to the last click, so the difference in the combo box
// comes from that button alone.
void TestLoginWindow::editorClosed()
{
    QFETCH(bool, ok);
    saveTwo(0);
    m_fixture->makeWindow();
    // An address typed into the form, not saved yet: the editor's new entry starts from it.
    part<QLineEdit>(*m_fixture->window, "txtIP")->setText(QStringLiteral("203.0.113.9"));
    part<QSpinBox>(*m_fixture->window, "txtPort")->setValue(27030);
    QTest::mouseClick(part<QPushButton>(*m_fixture->window, "cmdServerEdit"), Qt::LeftButton);
    // The editor does not block the click that opens it: mouseClick() has returned and the editor
    // is still up as the active modal widget, so the test can work on it directly.
    auto* editor = qobject_cast<ServerEditor*>(QApplication::activeModalWidget());
    QVERIFY(editor);
    QCOMPARE(editor->windowTitle(), QStringLiteral("Saved Servers"));

    // newClicked() asks for the name in an input dialog and returns after the answer, so the
    // answer has to be ready before the call.
    auto named = answerNextModal<QInputDialog>([](QInputDialog* dialog) {
        dialog->setTextValue(QStringLiteral("Gamma"));
        dialog->accept();
    });
    editor->newClicked();
    QVERIFY(*named);
    auto* buttons = editor->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QTest::mouseClick(buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel), Qt::LeftButton);
    // Carries out pending deleteLater() calls now; no event loop is running here that would do it
    // before the checks below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    if (ok) {
        // Gamma comes after Alpha (0) and Beta (1), so it is index 2, and it is selected. Its
        // address and port are the ones typed into the form before the editor was opened.
        QCOMPARE(servers()->count(), 3);
        QCOMPARE(servers()->itemText(2), QStringLiteral("Gamma"));
        QCOMPARE(servers()->currentIndex(), 2);
        QCOMPARE(field("txtIP"), QStringLiteral("203.0.113.9"));
        QCOMPARE(port(), 27030);
    } else {
        // Gamma existed in the editor when Cancel was clicked, yet it must not reach the combo
        // box.
        QCOMPARE(servers()->count(), 2);
        QCOMPARE(servers()->currentIndex(), 0);
        QCOMPARE(field("txtIP"), QStringLiteral("203.0.113.9")); // the form as the user left it
    }
    // The editor is gone and another one can be opened.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QTest::mouseClick(part<QPushButton>(*m_fixture->window, "cmdServerEdit"), Qt::LeftButton);
    auto* again = qobject_cast<ServerEditor*>(QApplication::activeModalWidget());
    QVERIFY(again);
    // Closed again so that no modal widget is left when the fixture goes.
    again->reject();
}

// The version is set before the window is built, and the label puts a "v" in front of it. Only the
// end of the tool tip is checked, so other text may stand before the version. The application
// version belongs to the process and stays set for the tests that follow.
void TestLoginWindow::showsTheProgramsVersion()
{
    QCoreApplication::setApplicationVersion(QStringLiteral("7.8.9"));
    LoginWindow& window = m_fixture->makeWindow();
    QLabel* version = part<QLabel>(window, "label_6");
    QCOMPARE(version->text(), QStringLiteral("v7.8.9"));
    QVERIFY2(version->toolTip().endsWith(QStringLiteral("Version 7.8.9")), qPrintable(version->toolTip()));
}

void TestLoginWindow::exitClosesWithResultZero()
{
    LoginWindow& window = m_fixture->makeWindow();
    // Connected before the click, since a spy records only what is emitted after it was made.
    QSignalSpy finished(&window, &QDialog::finished);
    // Run the program's event loop, as the entry function does: Exit must be what ends it.
    bool timedOut = false;
    // Queued with no delay, so the click arrives once exec() below is running. Clicked earlier,
    // Exit would have no loop to end.
    QTimer::singleShot(0, &window,
                       [&] { QTest::mouseClick(part<QPushButton>(window, "cmdExit"), Qt::LeftButton); });
    // Ends the loop after 5 s if Exit does not, so a failure is reported instead of hanging the
    // run. The timer is declared after timedOut and thus destroyed before it, so its handler
    // cannot write to a variable that is gone.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, qApp, [&] {
        timedOut = true;
        QCoreApplication::quit();
    });
    guard.start(5000);
    // The guard's quit() also makes exec() return 0, so the value alone does not tell who ended
    // the loop; timedOut does.
    QCOMPARE(qApp->exec(), 0);
    QVERIFY(!timedOut);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), 0);
    QVERIFY(!window.isVisible());
}

// Measures the window once with no status text, then shows each long text and compares. The width
// must stay exactly the same, and the room for the text must not come from the input fields.
void TestLoginWindow::keepsItsShapeWithLongStatusTexts()
{
    LoginWindow& window = m_fixture->makeWindow();
    const int width = window.width();
    // A SHA-256 digest has 64 hexadecimal digits. With the prefix this is a run of 71 characters
    // without a space, which word wrap cannot break between words.
    const QString print = QStringLiteral("sha256:") + QString(64, QLatin1Char('a'));
    const QString host = QStringLiteral("a-rather-long-host-name.game-servers.example.org:2375");
    // The longest texts the connection gives, with the detail the socket adds.
    const QStringList texts = {
        QStringLiteral("The certificate of %1 has changed: pinned %2, presented %3. Connection aborted.")
            .arg(host, print, print),
        QStringLiteral(
            "Nothing is listening on %1 (is the server running, is the port right?) \u2014 Connection "
            "refused\nNext attempt in 30 s")
            .arg(host),
        QStringLiteral(
            "%1 accepted the connection but did not answer the TLS handshake within 15 s: is this the "
            "administration port?")
            .arg(host),
        QStringLiteral(
            "The server at %1 does not speak TLS: is this the administration port? \u2014 Error during "
            "SSL handshake: error:0A00010B:SSL routines::wrong version number")
            .arg(host)};
    const QRect screen = window.screen()->availableGeometry();
    for (const QString& text : texts) {
        window.show();
        // Emitted by hand in place of the connection, so the texts can be shown without any
        // attempt to connect.
        emit window.connection().statusUpdated(text);
        part<QLabel>(window, "lblStatus")->show();
        window.updateControls();
        // Lets the pending layout work happen before anything is measured.
        QCoreApplication::processEvents();
        // The frame is compared with the screen, so the window's borders count too.
        QVERIFY2(window.frameGeometry().width() <= screen.width(), qPrintable(text));
        QCOMPARE(window.width(), width);
        // No field is squashed to make room for the text.
        for (const char* name : {"txtIP", "txtUsername", "txtPassword"}) {
            auto* field = part<QLineEdit>(window, name);
            QVERIFY2(field->height() >= field->sizeHint().height(), name);
        }
        auto* port = part<QSpinBox>(window, "txtPort");
        QVERIFY(port->height() >= port->sizeHint().height());
    }
}

// Latin-1 ends at U+00FF. The euro sign is U+20AC, and U+0410 is a Cyrillic letter that looks like
// a Latin A. The last two rows never use their password column: there the field stays as the store
// left it.
void TestLoginWindow::refusedBeforeAnythingIsSent_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("storeAnswers");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("message");

    QTest::newRow("password beyond Latin-1") << "ann" << QStringLiteral("pa\u20ac") << true << false
                                             << "The password holds characters the login cannot carry";
    QTest::newRow("user name beyond Latin-1") << QStringLiteral("\u0410nna") << "pa" << true << false
                                              << "The user name holds characters the login cannot carry";
    QTest::newRow("credential store did not answer")
        << "ann" << QString() << false << false << "The saved password of this server could not be read";
    QTest::newRow("keyring locked") << "ann" << QString() << true << true
                                    << "The saved password of this server is in a locked keyring";
}

// Points the entry at a listener of the test's own and checks that the click ends in a message box
// and not in a connection. Four causes are covered: two texts that cannot be encoded, a store that
// does not answer and a locked keyring.
void TestLoginWindow::refusedBeforeAnythingIsSent()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, storeAnswers);
    QFETCH(bool, locked);
    QFETCH(QString, message);

    QTcpServer listener; // would see any attempt at all
    QVERIFY(listener.listen(QHostAddress::LocalHost, 0));
    SavedServerList& list = *m_fixture->list;
    list.entries = {SavedServer{QStringLiteral("Alpha"), QStringLiteral("127.0.0.1"), listener.serverPort(),
                                user, QStringLiteral("saved")}};
    list.selected = 0;
    // The password has to be saved while the store still answers and is unlocked, because a save
    // into a locked store fails. Only then is the store switched and the list loaded again, so
    // that loading meets the obstacle.
    QVERIFY(list.save());
    m_fixture->secrets.setAvailable(storeAnswers);
    m_fixture->secrets.setLocked(locked);
    list.load();
    LoginWindow& window = m_fixture->makeWindow();
    // The user name always comes from the entry. The password is typed over the saved one only
    // where the store could deliver it; otherwise the field's placeholder has to say something to
    // the user.
    if (storeAnswers && !locked)
        part<QLineEdit>(window, "txtPassword")->setText(password);
    else
        QVERIFY(!part<QLineEdit>(window, "txtPassword")->placeholderText().isEmpty());

    QString text;
    auto seen = answerNextModal<QMessageBox>([&](QMessageBox* box) {
        text = box->text();
        box->accept();
    });
    QTest::mouseClick(m_fixture->loginButton(), Qt::LeftButton);
    QVERIFY(*seen);
    // Only the beginning is compared; the message may go on with advice.
    QVERIFY2(text.startsWith(message), qPrintable(text));
    QCOMPARE(window.connection().socketState(), QAbstractSocket::UnconnectedState);
    // Runs the event loop for a moment so that a connection, had there been one, would have
    // reached the listener.
    QTest::qWait(50);
    QVERIFY(!listener.hasPendingConnections());

    if (locked) {
        // Unlocked while the form is open: the saved password fills the empty field.
        m_fixture->secrets.setLocked(false);
        auto* keyring = window.findChild<SecretStoreWatcher*>();
        QVERIFY(keyring);
        // Stands for the notice that the store has changed. The window must react by reading the
        // password again, without a new choice of server.
        emit keyring->changed();
        QCOMPARE(part<QLineEdit>(window, "txtPassword")->text(), QString("saved"));
        QVERIFY(part<QLineEdit>(window, "txtPassword")->placeholderText().isEmpty());
    }
}

// Follows the unlock button through its whole life: shown for the entry with a locked password,
// hidden for the one that has none, still there after an attempt that changed nothing, and gone
// once the password is in the field.
void TestLoginWindow::unlockKeyringBesideALockedPassword()
{
    SavedServerList& list = *m_fixture->list;
    list.entries = {SavedServer{QStringLiteral("Locked"), QStringLiteral("127.0.0.1"), 2375, "ann", "saved"},
                    SavedServer{QStringLiteral("Open"), QStringLiteral("127.0.0.2"), 2375, "bob", ""}};
    list.selected = 0;
    // Saved while the store is open, then locked, then loaded: this gives an entry whose password
    // exists but cannot be read.
    QVERIFY(list.save());
    m_fixture->secrets.setLocked(true);
    list.load();
    LoginWindow& window = m_fixture->makeWindow();
    auto* button = part<QToolButton>(window, "cmdUnlockKeyring");
    QVERIFY(button && button->isVisible());
    QVERIFY(!button->accessibleName().isEmpty());
    // Reached from the password field.
    part<QLineEdit>(window, "txtPassword")->setFocus();
    QVERIFY(part<QLineEdit>(window, "txtPassword")->nextInFocusChain() == button);
    // Only beside a password that is locked.
    servers()->setCurrentIndex(1);
    QVERIFY(!button->isVisible());
    servers()->setCurrentIndex(0);
    QVERIFY(button->isVisible());

    auto* unlock = window.findChild<KeyringUnlockAction*>();
    QVERIFY(unlock);
    // A service of this test's own: the real keyring holds nothing locked under it, so no prompt comes up
    // and the outcome rests on the store alone.
    unlock->setService(QUuid::createUuid().toString());
    // The signal comes even though the store is still locked, so it says that the attempt is over
    // and not that the password can be read. The status text and the empty field show that the
    // window checked for itself.
    QSignalSpy unlocked(unlock, &KeyringUnlockAction::unlocked);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(unlocked.wait(20000));
    QCOMPARE(m_fixture->status(), QStringLiteral("The saved password is still locked."));
    QCOMPARE(field("txtPassword"), QString());

    m_fixture->secrets.setLocked(false);
    // The second attempt uses the Space key, so the button is shown to work from the keyboard too.
    // The result arrives later through the event loop, hence the repeated comparison.
    QTest::keyClick(button, Qt::Key_Space);
    QTRY_COMPARE_WITH_TIMEOUT(field("txtPassword"), QStringLiteral("saved"), 20000);
    QVERIFY(!button->isVisible());
}

void TestLoginWindow::passwordSavedWhileLockedIsUsedAndWrittenOnUnlock()
{
    SavedServerList& list = *m_fixture->list;
    m_fixture->secrets.setLocked(true);
    list.entries = {SavedServer{QStringLiteral("Typed"), QStringLiteral("127.0.0.1"), 2375, "ann", "typed"}};
    list.selected = 0;
    // Saving reports failure because the password could not be stored. The list is not loaded
    // afterwards, so the entry still carries the typed password in memory.
    QVERIFY(!list.save());
    LoginWindow& window = m_fixture->makeWindow();
    // Used as it is, and the way to save it is offered beside it.
    QCOMPARE(field("txtPassword"), QString("typed"));
    auto* button = part<QToolButton>(window, "cmdUnlockKeyring");
    QVERIFY(button && button->isVisible());
    QVERIFY(!part<QLineEdit>(window, "txtPassword")->toolTip().isEmpty());

    // The keyring opens (unlocked anywhere): the password goes into it.
    m_fixture->secrets.setLocked(false);
    // In refusedBeforeAnythingIsSent() the same signal makes the window read a password; here,
    // where the store lacks one that the list holds, it makes the window write it.
    emit window.findChild<SecretStoreWatcher*>()->changed();
    QCOMPARE(m_fixture->secrets.secrets().size(), 1);
    QCOMPARE(m_fixture->secrets.secrets().cbegin().value(), QString("typed"));
    QVERIFY(!button->isVisible());
    QVERIFY(part<QLineEdit>(window, "txtPassword")->toolTip().isEmpty());
}

// %1 stands for the port, which is known only when the test has its listener. The 0.3 s in the
// second text are the 300 ms set as time limit in the test.
void TestLoginWindow::failedAttemptsSayWhy_data()
{
    QTest::addColumn<bool>("silent"); // a listener that accepts and never answers; else nothing listens
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing listening") << false << "Nothing is listening on 127.0.0.1:%1";
    QTest::newRow("no TLS answer in time")
        << true
        << "127.0.0.1:%1 accepted the connection but did not answer the TLS "
           "handshake within 0.3 s";
}

void TestLoginWindow::failedAttemptsSayWhy()
{
    QFETCH(bool, silent);
    QFETCH(QString, text);
    QTcpServer listener;
    QVERIFY(listener.listen(QHostAddress::LocalHost, 0));
    const int port = listener.serverPort();
    // Closing the listener gives a port that was free a moment ago and now refuses connections. In
    // the silent row it stays open: the connection is made, but nothing ever answers the TLS
    // handshake.
    if (!silent)
        listener.close();

    LoginWindow& window = m_fixture->makeWindow();
    window.connection().setStepTimeLimit(300);
    m_fixture->fill(QStringLiteral("127.0.0.1"), port, QStringLiteral("ann"), QStringLiteral("pa"));
    QTest::mouseClick(m_fixture->loginButton(), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return m_fixture->status().startsWith(text.arg(port)); }, 5000));
    // The button may change back after the status text appears, so this is tried repeatedly. A
    // failed attempt must leave the form ready for the next one.
    QTRY_COMPARE(m_fixture->loginButton()->text(), QStringLiteral("Login"));
    QVERIFY(part<QLineEdit>(window, "txtIP")->isEnabled());
    QVERIFY(!part<QProgressBar>(window, "progressBar")->isVisible());
}

// Supplies main() with a QApplication. The include below is needed because a class with Q_OBJECT
// is declared in a source file and not in a header.
QTEST_MAIN(TestLoginWindow)
#include "tst_loginwindow.moc"
