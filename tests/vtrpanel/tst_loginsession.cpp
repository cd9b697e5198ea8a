/*
 * Drives a login window through whole logins against a simulator process on loopback, and checks
 * what the form shows, what the socket does and which certificate fingerprints end up pinned. Most
 * tests start a simulator, pin its fingerprint so that no certificate question interrupts, submit
 * the form, and poll until the expected state is reached. A test's simulator and window are shared
 * through two members and thrown away after each data row. The simulator has to be running before
 * its port or fingerprint is used, and answers to modal dialogs have to be armed before the step
 * that opens them. Most reconnect tests shrink the length of an announced second so that growing
 * waits pass quickly.
 */
#include "boundedtextview.h"
#include "changedcertificatedialog.h"
#include "knownhosts.h"
#include "loginharness.h"
#include "mainwindow.h"
#include "sessionstate.h"
#include "signalwait.h"
#include "simulatorprocess.h"
#include "statuswindow.h"
#include "unknowncertificatedialog.h"
#include "vtrresources.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QString kHost = QStringLiteral("127.0.0.1");
const QString kUser = QStringLiteral("admin");
const QString kPassword = QStringLiteral("s3cret");
// Upper limit for a single wait, not a pause: waitUntil returns as soon as its condition holds.
constexpr int kLoginTimeoutMs = 15000;

// The user and password given here are the ones loginToSimulator fills in by default, so a plain
// login is accepted. Extra options go at the end, as whole name and value pairs.
QStringList simulatorArgs(const QStringList& more = {})
{
    return QStringList{QStringLiteral("--quiet"),
                       QStringLiteral("--voice"),
                       QStringLiteral("off"),
                       QStringLiteral("--players"),
                       QStringLiteral("3"),
                       QStringLiteral("--user"),
                       kUser,
                       QStringLiteral("--password"),
                       kPassword} +
           more;
}

// Reads the whole log at the moment of the call, so it can be polled inside waitUntil. The pointer
// is used unchecked: call it only once the main window exists.
QString statusLog(MainWindow* window)
{
    BoundedTextView* log = window->statusWindow()->log();
    log->flush(); // lines are shown once per pass of the event loop
    return log->toPlainText();
}

// Finds the action by its object name, at any depth below the window. The result is null if there
// is none, and the callers use it unchecked, so an action renamed in the window has to be renamed
// here too.
QAction* action(MainWindow* window, const char* name)
{
    return window->findChild<QAction*>(QLatin1String(name));
}

} // namespace

// The login window against the real simulated server over TLS on loopback.
class TestLoginSession : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once, ahead of the first init(), so it is done before any window is made.
    void initTestCase() { vtrInitResources(); }
    // Runs before every test function and every data row, so no row sees the window of another.
    // The window itself comes later, from makeWindow().
    void init() { m_fixture = std::make_unique<LoginFixture>(); }
    void cleanup()
    {
        // The window goes first, while the server still runs. The other way round, a logged-in
        // window would see its link drop and start to reconnect in the middle of the clean-up.
        m_fixture.reset();
        m_sim.reset();
    }

    void loginFromTheForm();
    void wrongPasswordIsRefused();
    void refusedReconnectIsNotRetried();
    void shortSessionsDoNotResetTheWait_data();
    void shortSessionsDoNotResetTheWait();
    void cancelWhileConnecting_data();
    void cancelWhileConnecting();
    void unknownCertificate_data();
    void unknownCertificate();
    void changedCertificate_data();
    void changedCertificate();
    void reconnectsAfterTheServerDropsTheLink();
    void refusedCertificateIsAskedAgainOnLogin();
    void closeDoesNotReconnect();
    void logoutReturnsToTheLoginWindow();
    void tryNowAndStopReconnecting();
    void retriesWaitLongerEachTime_data();
    void retriesWaitLongerEachTime();

private:
    bool startSimulator(const QStringList& more = {});
    // Call only after startSimulator() has succeeded. The check inside returns from this helper
    // alone: a failed pin is recorded as a test failure, but the calling test carries on.
    void pinSimulator() { QVERIFY(KnownHosts().pin(kHost, m_sim->port(), m_sim->fingerprint())); }
    void loginToSimulator(const QString& password = kPassword);
    bool loggedIn();

    std::unique_ptr<LoginFixture> m_fixture;
    // Null until startSimulator() is called.
    std::unique_ptr<SimulatorProcess> m_sim;
};

// Replaces the simulator of the running test, if there is one. A failed start is logged with its
// reason and returned as false, so the caller's QVERIFY ends the test before a port is asked for.
bool TestLoginSession::startSimulator(const QStringList& more)
{
    m_sim = std::make_unique<SimulatorProcess>(simulatorArgs(more));
    if (!m_sim->start()) {
        qWarning("%s", qPrintable(m_sim->errorString()));
        return false;
    }
    return true;
}

// Keeps a window the test has already made, so lengths set and signals connected beforehand apply
// to this login. It returns right after the click with the attempt still under way; callers wait
// for the outcome themselves.
void TestLoginSession::loginToSimulator(const QString& password)
{
    if (!m_fixture->window)
        m_fixture->makeWindow();
    m_fixture->fill(kHost, m_sim->port(), kUser, password);
    QTest::mouseClick(m_fixture->loginButton(), Qt::LeftButton);
}

// True only when the hand-over is complete: the main window exists and is shown, the login window
// is hidden, and both use the very same connection object. Before the first login there is no main
// window and the first condition ends the check, so it can be polled from the start; only the
// login window must exist.
bool TestLoginSession::loggedIn()
{
    LoginWindow& window = *m_fixture->window;
    return window.mainWindow() && window.mainWindow()->isVisible() && !window.isVisible() &&
           window.mainWindow()->connection() == &window.connection();
}

void TestLoginSession::loginFromTheForm()
{
    QVERIFY(startSimulator());
    pinSimulator();
    loginToSimulator();
    // Checked straight after the click with no wait between, while the attempt is still open.
    QCOMPARE(m_fixture->loginButton()->text(), QStringLiteral("Cancel"));
    QVERIFY(part<QLabel>(*m_fixture->window, "lblStatus")->isVisible());

    QVERIFY(waitUntil([this] { return loggedIn(); }, kLoginTimeoutMs));
    MainWindow* main = m_fixture->window->mainWindow();
    QCOMPARE(m_fixture->status(), QStringLiteral("Success"));
    QVERIFY(statusLog(main).contains(QStringLiteral("Successfully authenticated.")));
    // The session runs: the server's data reaches the main window, not the login window.
    QVERIFY(waitUntil([main] { return main->session().serverPort != 0; }, kLoginTimeoutMs));
}

// A refusal has to end the attempt on the client's side: the socket is closed, the form is usable
// again with the cursor in the password field, and the reason stays readable.
void TestLoginSession::wrongPasswordIsRefused()
{
    QVERIFY(startSimulator());
    pinSimulator();
    loginToSimulator(QStringLiteral("wrong"));
    QVERIFY(
        waitUntil([this] { return m_fixture->status() == QStringLiteral("Invalid username or password"); },
                  kLoginTimeoutMs));
    // The attempt ends at once, whether or not the server closes the link.
    LoginWindow& window = *m_fixture->window;
    QVERIFY(waitUntil([&] { return m_fixture->loginButton()->text() == QStringLiteral("Login"); }, 2000));
    QCOMPARE(window.connection().socketState(), QAbstractSocket::UnconnectedState);
    QVERIFY(part<QLineEdit>(window, "txtPassword")->isEnabled());
    QVERIFY(part<QLineEdit>(window, "txtPassword")->hasFocus());
    QVERIFY(!part<QProgressBar>(window, "progressBar")->isVisible());
    // Gives a late close or answer from the server time to arrive. It must neither replace the
    // reason shown nor bring up a main window.
    QTest::qWait(200);
    QCOMPARE(m_fixture->status(), QStringLiteral("Invalid username or password"));
    QVERIFY(!m_fixture->window->mainWindow());
    QVERIFY(m_fixture->window->isVisible());
}

// A dropped link is normally retried, but a refused password would be refused again each time. The
// loop must therefore stop at the first refusal and hand the form back to the user.
void TestLoginSession::refusedReconnectIsNotRetried()
{
    QVERIFY(startSimulator({QStringLiteral("--drop-after"), QStringLiteral("0.5")}));
    pinSimulator();
    loginToSimulator();
    QVERIFY(waitUntil([this] { return loggedIn(); }, kLoginTimeoutMs));
    LoginWindow& login = *m_fixture->window;
    login.setRetrySecondLength(25);
    // A QPointer turns null if the window is deleted, so the comparison at the end fails unless
    // this same window has survived the refusal.
    QPointer<MainWindow> main = login.mainWindow();
    // The password changes on the server side while the session runs: the reconnect is refused.
    part<QLineEdit>(login, "txtPassword")->setText(QStringLiteral("changed"));
    // The simulator still accepts only kPassword; it is the form's text that was changed. The
    // reconnect takes its password from the form, so it is refused just as if the server's had
    // changed. The spy is made before the event loop runs again, so the refusal cannot slip past
    // it.
    QSignalSpy refusals(&login.connection(), &ServerConnection::authenticationFailed);
    QVERIFY(refusals.wait(kLoginTimeoutMs));

    // Counts from after the refusal. Even the start of a new connection changes the socket state,
    // so zero means that nothing was tried.
    QSignalSpy attempts(&login.connection(), &ServerConnection::socketStateChanged);
    // With a second of 25 ms, 400 ms are 16 announced seconds: enough for waits of 1, 2, 4 and 8
    // (15 together) to run out if the loop were still going.
    QTest::qWait(400); // many waits of the loop
    QCOMPARE(attempts.count(), 0);
    QCOMPARE(refusals.count(), 1);
    QVERIFY(login.isVisible());
    QVERIFY(m_fixture->status().startsWith(QStringLiteral("Invalid username or password")));
    QVERIFY(part<QLineEdit>(login, "txtPassword")->isEnabled());
    QVERIFY(part<QLineEdit>(login, "txtPassword")->hasFocus());
    QVERIFY(m_fixture->loginButton()->isEnabled());

    // Corrected, Login goes on into the same main window.
    part<QLineEdit>(login, "txtPassword")->setText(kPassword);
    QTest::mouseClick(m_fixture->loginButton(), Qt::LeftButton);
    QVERIFY(waitUntil([this] { return loggedIn(); }, kLoginTimeoutMs));
    QCOMPARE(login.mainWindow(), main.data());
}

void TestLoginSession::shortSessionsDoNotResetTheWait_data()
{
    QTest::addColumn<int>("stableMs"); // how long a session must stay up to count
    QTest::addColumn<bool>("immediate");
    // The simulator drops each session after about 0.3 s. That is far below 30000 ms, so no
    // session counts as stable, and well above 100 ms, so in the second row they do.
    QTest::newRow("login-then-drop waits longer each time") << 30000 << false;
    QTest::newRow("sessions that stayed up reconnect at once") << 100 << true;
}

// A server that accepts the login and then drops it must not be hammered: a successful login alone
// does not bring the wait back to its shortest, only a session that lasted long enough does.
void TestLoginSession::shortSessionsDoNotResetTheWait()
{
    QFETCH(int, stableMs);
    QFETCH(bool, immediate);
    QVERIFY(startSimulator({QStringLiteral("--drop-after"), QStringLiteral("0.3")}));
    pinSimulator();
    // Made here rather than by loginToSimulator(), so that both lengths and both listeners are in
    // place before the first session begins.
    m_fixture->makeWindow();
    LoginWindow& login = *m_fixture->window;
    login.setRetrySecondLength(25);
    login.setStableSessionLength(stableMs);
    QList<int> waits;
    connect(&login, &LoginWindow::retryScheduled, this, [&](int seconds) { waits << seconds; });
    QSignalSpy logins(&login.connection(), &ServerConnection::authenticationSuccessful);
    loginToSimulator();

    // Four logins have three gaps between them, hence three announced waits: 1, 2 and 4. Only the
    // first three are compared, as a further one may already have been added. Where sessions count
    // as stable, reconnecting announces no wait at all and the list stays empty.
    QVERIFY(waitUntil([&] { return logins.count() >= 4; }, kLoginTimeoutMs));
    if (immediate)
        QVERIFY2(waits.isEmpty(), qPrintable(QString::number(waits.size())));
    else
        QCOMPARE(waits.mid(0, 3), (QList<int>{1, 2, 4}));
}

void TestLoginSession::cancelWhileConnecting_data()
{
    QTest::addColumn<QString>(
        "when"); // the connection's status text at which Cancel is pressed; empty: at once
    QTest::newRow("before the socket is connected") << QString();
    QTest::newRow("while the login is being checked") << QStringLiteral("Verifying username/password");
}

// Cancel has to work at any stage: pressed by the test right after the click on Login, or from
// inside the connection's own status signal while the server is checking the password.
void TestLoginSession::cancelWhileConnecting()
{
    QFETCH(QString, when);
    QVERIFY(startSimulator());
    pinSimulator();
    // The window is needed before the login, since the listener below must be connected before the
    // first status text is sent.
    LoginWindow& window = m_fixture->makeWindow();
    QPushButton* button = m_fixture->loginButton();
    bool pressed = false;
    connect(&window.connection(), &ServerConnection::statusUpdated, this, [&](const QString& status) {
        if (!when.isEmpty() && status == when && !pressed) {
            // Set before the click, because cancelling can itself send a status text and lead back
            // into this slot. It is also set ahead of the check below, which on failure leaves
            // only the slot; the wait further down still ends.
            pressed = true;
            QCOMPARE(button->text(), QStringLiteral("Cancel"));
            QTest::mouseClick(button, Qt::LeftButton);
        }
    });
    loginToSimulator();

    QCOMPARE(button->text(), QStringLiteral("Cancel"));
    QVERIFY(button->isEnabled());
    QVERIFY(part<QProgressBar>(window, "progressBar")->isVisible());
    // A maximum of 0, equal to the minimum, makes QProgressBar a busy indicator without a
    // percentage.
    QCOMPARE(part<QProgressBar>(window, "progressBar")->maximum(), 0);
    QVERIFY(!part<QLineEdit>(window, "txtIP")->isEnabled());
    QVERIFY(!part<QComboBox>(window, "cmbServers")->isEnabled());
    if (when.isEmpty()) {
        QTest::mouseClick(button, Qt::LeftButton);
        pressed = true;
    }
    // Already true in the row that pressed Cancel just above. In the other row, this is where the
    // event loop runs until the awaited status text arrives.
    QVERIFY(waitUntil([&] { return pressed; }, kLoginTimeoutMs));

    // Nothing is waited for between the press and these checks in the first row: the cancel is
    // complete when the click returns.
    QCOMPARE(m_fixture->status(), QStringLiteral("User cancelled"));
    QCOMPARE(button->text(), QStringLiteral("Login"));
    QCOMPARE(window.connection().socketState(), QAbstractSocket::UnconnectedState);
    QVERIFY(!part<QProgressBar>(window, "progressBar")->isVisible());
    QVERIFY(part<QLineEdit>(window, "txtIP")->isEnabled());
    // Whatever the server still answers does not log in.
    QTest::qWait(500);
    QVERIFY(!window.mainWindow());
    QVERIFY(window.isVisible());
}

void TestLoginSession::unknownCertificate_data()
{
    QTest::addColumn<bool>("trust");
    QTest::addColumn<bool>("seenByMonitor"); // the monitor pinned it on first sight, unconfirmed
    QTest::newRow("trusted: pinned and logged in") << true << false;
    QTest::newRow("cancelled: refused, nothing pinned") << false << false;
    QTest::newRow("monitor's pin trusted: confirmed") << true << true;
    QTest::newRow("monitor's pin cancelled: refused, still unconfirmed") << false << true;
}

// Covers a server without a confirmed pin, whether it was never seen or only noted by the monitor.
// Both lead to the same question, with one extra label in the monitor's case, and only Trust may
// leave a confirmed pin behind.
void TestLoginSession::unknownCertificate()
{
    QFETCH(bool, trust);
    QFETCH(bool, seenByMonitor);
    QVERIFY(startSimulator());
    if (seenByMonitor)
        QVERIFY(KnownHosts().pinUnconfirmed(kHost, m_sim->port(), m_sim->fingerprint()));

    // Copied out while the dialog is open and compared after it has been answered, when its
    // widgets may be gone.
    QString shownPrint;
    QString shownServer;
    bool cancelIsDefault = false;
    bool saysMonitor = false;
    // Armed before the login, since a modal dialog holds up the code that opened it and has to be
    // answered from within its own event loop. The flag behind the returned pointer tells when
    // that has happened.
    auto asked = answerNextModal<UnknownCertificateDialog>([&](UnknownCertificateDialog* dialog) {
        shownPrint = part<QLineEdit>(*dialog, "txtFingerprint")->text();
        shownServer = part<QLabel>(*dialog, "lblServer")->text();
        // The label is found only when the monitor's pin is the reason for the question; its mere
        // presence is what is tested.
        saysMonitor = part<QLabel>(*dialog, "lblSeenFirstByMonitor") != nullptr;
        cancelIsDefault = part<QPushButton>(*dialog, "cmdCancel")->isDefault();
        // Comes last in the callback, because the click ends the dialog whose widgets are read
        // above.
        QTest::mouseClick(part<QPushButton>(*dialog, trust ? "cmdTrust" : "cmdCancel"), Qt::LeftButton);
    });
    loginToSimulator();

    QVERIFY(waitUntil([&] { return *asked; }, kLoginTimeoutMs));
    QCOMPARE(shownPrint, m_sim->fingerprint());
    QVERIFY2(shownServer.contains(KnownHosts::key(kHost, m_sim->port())), qPrintable(shownServer));
    QVERIFY(cancelIsDefault);
    QCOMPARE(saysMonitor, seenByMonitor);
    if (trust) {
        QVERIFY(waitUntil([this] { return loggedIn(); }, kLoginTimeoutMs));
        QCOMPARE(KnownHosts().pinnedFingerprint(kHost, m_sim->port()), m_sim->fingerprint());
        // In the monitor's row the fingerprint was pinned before, so the previous check alone
        // would prove little there. What trusting changes is this mark.
        QVERIFY(!KnownHosts().isUnconfirmed(kHost, m_sim->port(), m_sim->fingerprint()));
    } else {
        QVERIFY(waitUntil([this] { return m_fixture->status().contains(QStringLiteral("not trusted")); },
                          kLoginTimeoutMs));
        QCOMPARE(m_fixture->loginButton()->text(), QStringLiteral("Login"));
        QVERIFY(!m_fixture->window->mainWindow());
        // A pin the monitor made stays as it was: refusing here does not make the monitor trust anew.
        QCOMPARE(KnownHosts().pinnedFingerprint(kHost, m_sim->port()),
                 seenByMonitor ? m_sim->fingerprint() : QString());
        QCOMPARE(KnownHosts().isUnconfirmed(kHost, m_sim->port(), m_sim->fingerprint()), seenByMonitor);
    }
}

void TestLoginSession::changedCertificate_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("Enter refuses") << false;
    QTest::newRow("replaced deliberately") << true;
}

// The server itself stays the same; a wrong pin is stored beforehand, so the fingerprint it
// presents counts as changed. Refusing must leave the old pin in place, and replacing must take a
// deliberate second step.
void TestLoginSession::changedCertificate()
{
    QFETCH(bool, replace);
    QVERIFY(startSimulator());
    // Written like a real fingerprint: a SHA-256 value has 32 bytes, hence 64 hexadecimal digits
    // after the prefix.
    const QString stale = QStringLiteral("sha256:") + QString(64, QLatin1Char('0'));
    QVERIFY(KnownHosts().pin(kHost, m_sim->port(), stale));

    QString shownPinned;
    QString shownPresented;
    bool replaceLockedAtFirst = false;
    auto asked = answerNextModal<ChangedCertificateDialog>([&](ChangedCertificateDialog* dialog) {
        shownPinned = part<QLineEdit>(*dialog, "txtPinned")->text();
        shownPresented = part<QLineEdit>(*dialog, "txtPresented")->text();
        auto* replaceButton = part<QPushButton>(*dialog, "cmdReplace");
        // Has to be read before the box is ticked, as ticking it is what unlocks the button.
        replaceLockedAtFirst = !replaceButton->isEnabled();
        if (replace) {
            // Must come before the click: a disabled button ignores it and the dialog would stay
            // open.
            part<QCheckBox>(*dialog, "chkConfirm")->setChecked(true);
            QTest::mouseClick(replaceButton, Qt::LeftButton);
        } else {
            // Sent to the dialog itself, not to a button, like a user who presses Enter without
            // reading. That has to refuse.
            QTest::keyClick(dialog, Qt::Key_Return);
        }
    });
    loginToSimulator();

    QVERIFY(waitUntil([&] { return *asked; }, kLoginTimeoutMs));
    QCOMPARE(shownPinned, stale);
    QCOMPARE(shownPresented, m_sim->fingerprint());
    QVERIFY(replaceLockedAtFirst);
    if (replace) {
        QVERIFY(waitUntil([this] { return loggedIn(); }, kLoginTimeoutMs));
        QCOMPARE(KnownHosts().pinnedFingerprint(kHost, m_sim->port()), m_sim->fingerprint());
    } else {
        QVERIFY(m_fixture->status().contains(QStringLiteral("has changed")));
        // Time for a login that went on in spite of the refusal to show up.
        QTest::qWait(300);
        QVERIFY(!m_fixture->window->mainWindow());
        QCOMPARE(m_fixture->window->connection().socketState(), QAbstractSocket::UnconnectedState);
        QCOMPARE(KnownHosts().pinnedFingerprint(kHost, m_sim->port()), stale);
    }
}

// A refusal given during a reconnect holds for the loop's later attempts, so that the user is not
// asked over and over. It must not hold for a login the user starts.
void TestLoginSession::refusedCertificateIsAskedAgainOnLogin()
{
    // The session lasts long enough for the pin to be swapped before the link drops.
    QVERIFY(startSimulator({QStringLiteral("--drop-after"), QStringLiteral("1.5")}));
    pinSimulator();
    loginToSimulator();
    QVERIFY(waitUntil([this] { return loggedIn(); }, kLoginTimeoutMs));
    LoginWindow& login = *m_fixture->window;

    // The server comes back with another certificate; the question is refused, and the loop does not ask again.
    const QString stale = QStringLiteral("sha256:") + QString(64, QLatin1Char('0'));
    // Stands in for a new certificate: the pin is changed instead of the server, and the mismatch
    // is found at the next connection.
    KnownHosts().replacePin(kHost, m_sim->port(), stale);
    // Given a time limit of its own, because the dialog comes only after the server has dropped
    // the link and the reconnect has begun.
    auto refused = answerNextModal<ChangedCertificateDialog>(
        [](ChangedCertificateDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Return); }, kLoginTimeoutMs);
    QVERIFY(waitUntil([&] { return *refused; }, kLoginTimeoutMs));
    // The visible button shows that the loop is still waiting to try again after the refusal. It
    // has to be stopped before Login can be pressed.
    QVERIFY(waitUntil([&] { return part<QPushButton>(login, "cmdStopReconnect")->isVisible(); }, kLoginTimeoutMs));
    part<QPushButton>(login, "cmdStopReconnect")->click();

    // Login is the user's own attempt: asked again, and the certificate can be taken this time.
    auto replaced = answerNextModal<ChangedCertificateDialog>(
        [](ChangedCertificateDialog* dialog) {
            part<QCheckBox>(*dialog, "chkConfirm")->setChecked(true);
            part<QPushButton>(*dialog, "cmdReplace")->click();
        },
        kLoginTimeoutMs);
    QTest::mouseClick(m_fixture->loginButton(), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return *replaced; }, kLoginTimeoutMs));
    QCOMPARE(KnownHosts().pinnedFingerprint(kHost, m_sim->port()), m_sim->fingerprint());
}

// The session ends and comes back without the user: same main window, same log, status window
// still open. In between, the login window shows a locked form.
void TestLoginSession::reconnectsAfterTheServerDropsTheLink()
{
    QVERIFY(startSimulator({QStringLiteral("--drop-after"), QStringLiteral("1.5")}));
    pinSimulator();
    loginToSimulator();
    QVERIFY(waitUntil([this] { return loggedIn(); }, kLoginTimeoutMs));
    QPointer<MainWindow> main = m_fixture->window->mainWindow();
    action(main, "actionStatus")->trigger();
    QVERIFY(main->statusWindow()->isVisible());

    // How the form looks while the login window makes the reconnect attempt.
    LoginWindow& login = *m_fixture->window;
    // The locked form is there only for a moment, so it is sampled at each status text sent during
    // a visible reconnect attempt. Each sample overwrites the one before, so the last one has to
    // have found both controls disabled.
    bool sawLockedForm = false;
    connect(&login.connection(), &ServerConnection::statusUpdated, this, [&] {
        if (login.attemptingReconnect() && login.isVisible())
            sawLockedForm = !part<QPushButton>(login, "cmdLogin")->isEnabled() &&
                            !part<QLineEdit>(login, "txtIP")->isEnabled();
    });

    // The log carries on across the reconnect: one line from the first login and one from the
    // second make 2.
    QVERIFY(
        waitUntil([&] { return statusLog(main).count(QStringLiteral("Successfully authenticated.")) == 2; },
                  kLoginTimeoutMs));
    const QString log = statusLog(main);
    // Compares the first occurrence of each text. A missing "Connection closed." would give -1 and
    // pass here, but the pattern below requires that text.
    QVERIFY(log.indexOf(QStringLiteral("Connection closed.")) < log.indexOf(QStringLiteral("Reconnecting.")));
    // Why it ended, and that it ended, each on a line of its own.
    QVERIFY2(log.contains(QRegularExpression(QStringLiteral("\nConnection: [^\n]+\nConnection closed\\.\n"))),
             qPrintable(log));
    QVERIFY(sawLockedForm);
    // The log line can come before the windows have changed places, so the hand-over is waited for
    // separately.
    QVERIFY(waitUntil([this] { return loggedIn(); }, kLoginTimeoutMs));
    QCOMPARE(login.mainWindow(), main.data());
    QVERIFY(main->statusWindow()->isVisible());
}

// Closing on purpose looks like a lost link to the socket, yet must not start the reconnect loop.
// The main window stays open with its log, and Connect takes the session up again.
void TestLoginSession::closeDoesNotReconnect()
{
    QVERIFY(startSimulator());
    pinSimulator();
    loginToSimulator();
    QVERIFY(waitUntil([this] { return loggedIn(); }, kLoginTimeoutMs));
    MainWindow* main = m_fixture->window->mainWindow();

    action(main, "actionClose")->trigger();
    QVERIFY(waitUntil([main] { return statusLog(main).contains(QStringLiteral("Connection closed.")); },
                      kLoginTimeoutMs));
    // Leaves time for an unwanted reconnect to begin and write its line.
    QTest::qWait(300);
    QVERIFY(!statusLog(main).contains(QStringLiteral("Reconnecting.")));
    QVERIFY(!m_fixture->window->isVisible());
    QVERIFY(main->isVisible());
    QCOMPARE(m_fixture->window->connection().socketState(), QAbstractSocket::UnconnectedState);
    QVERIFY(action(main, "actionConnect")->isVisible());

    // Closed: no pings into the closed connection (each would add a red line), until the next login.
    StatusWindow* status = main->statusWindow();
    QVERIFY(!status->isPinging());
    QVERIFY(!statusLog(main).contains(QStringLiteral("Cannot send message")));
    // Logs in again with what the form still holds; nothing is filled in anew.
    action(main, "actionConnect")->trigger();
    QVERIFY(waitUntil([this] { return loggedIn(); }, kLoginTimeoutMs));
    QVERIFY(status->isPinging());
    // The bare "Ping:" is the label without a result, so any other text shows that pinging really
    // goes on and not just that it is switched on.
    QVERIFY(waitUntil(
        [status] {
            return status->findChild<QLabel*>(QStringLiteral("lblPing"))->text() != QStringLiteral("Ping:");
        },
        kLoginTimeoutMs));
}

void TestLoginSession::logoutReturnsToTheLoginWindow()
{
    QVERIFY(startSimulator());
    pinSimulator();
    loginToSimulator();
    QVERIFY(waitUntil([this] { return loggedIn(); }, kLoginTimeoutMs));
    QPointer<MainWindow> main = m_fixture->window->mainWindow();

    // The checks below follow without a wait, so the login window has to be back, unlocked and
    // disconnected when the action returns.
    action(main, "actionLogout")->trigger();
    LoginWindow& login = *m_fixture->window;
    QVERIFY(login.isVisible());
    QVERIFY(!login.attemptingReconnect());
    QVERIFY(!login.mainWindow());
    QCOMPARE(login.connection().socketState(), QAbstractSocket::UnconnectedState);
    QCOMPARE(m_fixture->loginButton()->text(), QStringLiteral("Login"));
    QVERIFY(m_fixture->loginButton()->isEnabled());
    QVERIFY(part<QLineEdit>(login, "txtIP")->isEnabled());
    // The last login's "Success" is over.
    QVERIFY(!part<QLabel>(login, "lblStatus")->isVisible() ||
            m_fixture->status() != QStringLiteral("Success"));
    // The login window has already let go of the main window, but the object itself waits for a
    // deferred delete. Delivering those events here destroys it now instead of at a later pass of
    // the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(main.isNull());

    // And the form logs in again, into a new main window.
    QTest::mouseClick(m_fixture->loginButton(), Qt::LeftButton);
    // The form has kept its host, port, user and password, which is why a click alone is enough.
    QVERIFY(waitUntil([this] { return loggedIn(); }, kLoginTimeoutMs));
}

void TestLoginSession::tryNowAndStopReconnecting()
{
    QVERIFY(startSimulator());
    pinSimulator();
    loginToSimulator();
    QVERIFY(waitUntil([this] { return loggedIn(); }, kLoginTimeoutMs));
    LoginWindow& login = *m_fixture->window;
    auto* tryNow = part<QPushButton>(login, "cmdTryNow");
    auto* stop = part<QPushButton>(login, "cmdStopReconnect");
    QVERIFY(!tryNow->isVisible());
    QList<int> waits;
    QElapsedTimer sinceLast;
    connect(&login, &LoginWindow::retryScheduled, this, [&](int seconds) {
        waits << seconds;
        sinceLast.start();
    });

    // The server goes away: the loop counts down to its second attempt (2 s).
    m_sim->stop();
    // The length of an announced second is left at its default here. The second announcement means
    // that the 1 s wait has passed and another attempt has failed.
    QVERIFY(waitUntil([&] { return waits.size() >= 2; }, kLoginTimeoutMs));
    QVERIFY(tryNow->isVisible() && tryNow->isEnabled() && stop->isVisible());
    // The text also holds the reason of the last failure in front of the countdown, so only a part
    // is compared.
    QVERIFY2(m_fixture->status().contains(QLatin1String("Next attempt in")), qPrintable(m_fixture->status()));
    // Try Now does not wait the rest of the 2 s.
    sinceLast.restart();
    tryNow->click();
    QVERIFY(waitUntil([&] { return waits.size() >= 3; }, kLoginTimeoutMs));
    QVERIFY2(sinceLast.elapsed() < 1500, qPrintable(QString::number(sinceLast.elapsed())));

    // Stop: no further attempt, the buttons go, the form is the user's and Login tries again.
    stop->click();
    QVERIFY(!tryNow->isVisible() && !stop->isVisible());
    QVERIFY(m_fixture->loginButton()->isEnabled());
    QVERIFY(part<QLineEdit>(login, "txtIP")->isEnabled());
    QCOMPARE(m_fixture->status(), QStringLiteral("Reconnecting stopped. Press Login to try again."));
    QTest::qWait(2500);
    QCOMPARE(waits.size(), 3);
}

void TestLoginSession::retriesWaitLongerEachTime_data()
{
    // Names the way the loop is ended in the last part of the test; any value other than "logout"
    // takes the Exit branch.
    QTest::addColumn<QString>("end");
    QTest::newRow("Logout stops the loop") << "logout";
    QTest::newRow("Exit stops the loop") << "exit";
}

// Follows the loop through its whole life: waits that grow up to a limit, a login once a server is
// back, a fresh start at the shortest wait, and an end by Logout or Exit after which nothing is
// tried any more.
void TestLoginSession::retriesWaitLongerEachTime()
{
    QFETCH(QString, end);
    constexpr int kSecondMs = 25; // one announced second of waiting
    QVERIFY(startSimulator());
    pinSimulator();
    loginToSimulator();
    QVERIFY(waitUntil([this] { return loggedIn(); }, kLoginTimeoutMs));
    LoginWindow& login = *m_fixture->window;
    QPointer<MainWindow> main = login.mainWindow();
    action(main, "actionStatus")->trigger();
    // Set while the session is still up, so that the very first wait is already a short one.
    login.setRetrySecondLength(kSecondMs);

    QList<int> waits;
    QStringList labels;
    // Every announcement adds one wait and queues one reading of the label, so equal indexes
    // belong together. The label list can lag behind by an entry, which does no harm to index 2
    // once seven waits are in.
    connect(&login, &LoginWindow::retryScheduled, this, [&](int seconds) {
        waits << seconds;
        // Once the failing attempt has said all it has to say.
        QMetaObject::invokeMethod(
            this, [&] { labels << m_fixture->status(); }, Qt::QueuedConnection);
    });

    // The server goes away; nothing listens on its port any more.
    QElapsedTimer clock;
    clock.start();
    m_sim->stop();
    QVERIFY(waitUntil([&] { return waits.size() >= 7; }, 20000));
    // The seventh wait has only been announced, so six have passed: 1 + 2 + 4 + 8 + 16 + 30 = 61
    // seconds of 25 ms, or 1525 ms. Nine tenths of that, 1372 ms in whole numbers, is the least
    // accepted below.
    const qint64 elapsed = clock.elapsed();
    // The wait doubles up to 16; the next would be 32 but is held at 30, and stays there.
    QCOMPARE(waits.mid(0, 7), (QList<int>{1, 2, 4, 8, 16, 30, 30}));
    // Not a busy loop: the first six waits really passed (a little early firing allowed).
    QVERIFY2(elapsed >= (1 + 2 + 4 + 8 + 16 + 30) * kSecondMs * 9 / 10, qPrintable(QString::number(elapsed)));
    // Index 2 is the third wait, the one of 4 s. The reason for the failure comes first in the
    // text and the countdown last.
    QVERIFY2(labels.at(2).endsWith(QStringLiteral("Next attempt in 4 s")), qPrintable(labels.at(2)));
    QVERIFY2(labels.at(2).startsWith(QStringLiteral("Nothing is listening on 127.0.0.1:")),
             qPrintable(labels.at(2)));
    QVERIFY(!m_fixture->loginButton()->isEnabled());
    QVERIFY(!part<QLineEdit>(login, "txtIP")->isEnabled());

    // A server comes back (on another port, which the test slips into the locked form); the loop logs in
    // into the same main window, and after a session that stayed up the next failure waits the shortest
    // time again.
    login.setStableSessionLength(100);
    SimulatorProcess second(simulatorArgs());
    QVERIFY2(second.start(), qPrintable(second.errorString()));
    // Pins are kept per host and port, so the first simulator's pin does not cover this one. It
    // has to be stored before the loop tries the new port, or a certificate question would hold up
    // the login.
    QVERIFY(KnownHosts().pin(kHost, second.port(), second.fingerprint()));
    // Disabling a field keeps out the user but not setValue(), and the next attempt takes its port
    // from the form.
    part<QSpinBox>(login, "txtPort")->setValue(second.port());
    QVERIFY(waitUntil([this] { return loggedIn(); }, kLoginTimeoutMs));
    QCOMPARE(login.mainWindow(), main.data());
    QVERIFY(main->statusWindow()->isVisible());
    // Longer than the 100 ms set above, so this session counts as one that stayed up.
    QTest::qWait(150);
    // Removes the long waits of the first outage, so that the first entry belongs to the new one.
    waits.clear();
    second.stop();
    QVERIFY(waitUntil([&] { return !waits.isEmpty(); }, kLoginTimeoutMs));
    // The attempt made at once after a stable session fails, as the server is gone; the wait that
    // follows is 1 again and not 30.
    QCOMPARE(waits.first(), 1);

    if (end == QLatin1String("logout")) {
        action(main, "actionLogout")->trigger();
        QVERIFY(!login.attemptingReconnect());
        QVERIFY(m_fixture->loginButton()->isEnabled());
        QVERIFY(part<QLineEdit>(login, "txtIP")->isEnabled());
        QVERIFY(!m_fixture->status().contains(QStringLiteral("Next attempt")));
    } else {
        // Created before the click, because Exit finishes the dialog during the click itself.
        QSignalSpy finished(&login, &QDialog::finished);
        QTest::mouseClick(part<QPushButton>(login, "cmdExit"), Qt::LeftButton);
        QVERIFY(main.isNull()); // at once, not later
        QCOMPARE(finished.count(), 1);
    }
    QCOMPARE(login.retryWaitSeconds(), 0);
    QSignalSpy attempts(&login.connection(), &ServerConnection::socketStateChanged);
    // 125 ms, five times the wait of 1 that was running when the loop was ended: a timer left
    // behind would have fired and changed the socket state.
    QTest::qWait(5 * kSecondMs);
    QCOMPARE(attempts.count(), 0);
}

QTEST_MAIN(TestLoginSession)
#include "tst_loginsession.moc"
