#include "loginwindow.h"
#include "ui_loginwindow.h"

#include "changedcertificatedialog.h"
#include "keyringunlockaction.h"
#include "knownhosts.h"
#include "mainwindow.h"
#include "secretstorewatcher.h"
#include "servereditor.h"
#include "svc_authcomplete.h"
#include "unknowncertificatedialog.h"

#include <QCoreApplication>
#include <QLayout>
#include <QMessageBox>
#include <QPalette>

namespace {

constexpr int kDefaultPort = 2375;

QString certificateKey(const QString& host, int port, const QString& fingerprint)
{
    return KnownHosts::key(host, port) + QLatin1Char('|') + fingerprint;
}

// A label wraps only at spaces: a fingerprint or an address in one piece would be cut off at the window's
// edge. Long runs get invisible break chances.
QString breakable(const QString& text)
{
    constexpr int kLongestRun = 24;
    QString out;
    out.reserve(text.size() + text.size() / kLongestRun);
    int run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > kLongestRun) {
            out += QChar(0x200B);
            run = 1;
        }
        out += c;
    }
    return out;
}

} // namespace

LoginWindow::LoginWindow(SavedServerList* list) : QDialog(nullptr), ui(new Ui::frmLogin), m_list(list)
{
    ui->setupUi(this);
    // The build's version, which the application carries (set from the one in the build files).
    const QString version = QCoreApplication::applicationVersion();
    ui->label_6->setText(QStringLiteral("v") + version);
    ui->label_6->setToolTip(tr("Vantor Administration Control Panel Version %1").arg(version));
    ui->progressBar->hide();
    ui->lblStatus->hide();
    m_formHeight = height();

    connect(ui->cmbServers, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &LoginWindow::indexChanged);
    connect(ui->cmdExit, &QPushButton::clicked, this, &LoginWindow::exitClicked);
    connect(ui->cmdLogin, &QPushButton::clicked, this, [this] {
        // The user's own attempt asks again about a certificate the loop was told to refuse, so a "Refuse"
        // (or an Enter too many) never locks the user out of accepting it.
        m_refusedCertificates.clear();
        login();
    });
    connect(ui->cmdServerEdit, &QPushButton::clicked, this, &LoginWindow::serverEditClicked);
    connect(ui->cmdTryNow, &QPushButton::clicked, this, &LoginWindow::tryNow);
    connect(ui->cmdStopReconnect, &QPushButton::clicked, this, &LoginWindow::stopReconnecting);
    ui->cmdTryNow->hide();
    ui->cmdStopReconnect->hide();
    connect(this, &LoginWindow::needReconnect, this, &LoginWindow::reconnect, Qt::QueuedConnection);
    connect(&m_retryTimer, &QTimer::timeout, this, &LoginWindow::retryTick);
    m_connection.setCertificateDecider(
        [this](const ServerConnection::UnknownCertificate& unknown) { return decideCertificate(unknown); });
    attachToLogin();
    connect(new SecretStoreWatcher(this), &SecretStoreWatcher::changed, this, &LoginWindow::keyringChanged);
    // Beside the password field while the keyring holds the saved password locked.
    m_unlockKeyring = new KeyringUnlockAction(this, this);
    ui->cmdUnlockKeyring->setDefaultAction(m_unlockKeyring);
    ui->cmdUnlockKeyring->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ui->cmdUnlockKeyring->setAccessibleName(tr("Unlock keyring"));
    ui->cmdUnlockKeyring->hide();
    connect(m_unlockKeyring, &KeyringUnlockAction::unlocked, this, [this] {
        keyringChanged();
        // Unlocked, yet not the collection that holds this password.
        if (m_passwordLocked || m_passwordAwaitingKeyring)
            showKeyringStatus(tr("The saved password is still locked."));
    });
    connect(m_unlockKeyring, &KeyringUnlockAction::notUnlocked, this, &LoginWindow::showKeyringStatus);

    m_suppressIndexChange = true;
    m_attemptingReconnect = false;
    populateServerListBox();
    // A selection beyond the list (a damaged store) would leave the combo box on one entry and the form on
    // none; show nothing instead.
    int selected = m_list->selected;
    if (selected >= ui->cmbServers->count())
        selected = -1;
    ui->cmbServers->setCurrentIndex(selected);
    m_suppressIndexChange = false;
    indexChanged(selected);
    // The form's size is the design's; a larger font or a screen at scale 2 needs more height.
    keepShape();
}

LoginWindow::~LoginWindow()
{
    m_retryTimer.stop();
    // Before the connection it borrows goes.
    m_mainWindow.reset();
    delete editor;
}

// --- the form --------------------------------------------------------------------------------------------

void LoginWindow::populateServerListBox()
{
    ui->cmbServers->clear();
    for (int i = 0; i < m_list->entries.size(); ++i)
        ui->cmbServers->addItem(m_list->entries.at(i).name, i);
}

void LoginWindow::indexChanged(int index)
{
    if (m_suppressIndexChange)
        return;
    bool ok = false;
    const int entry = index >= 0 ? ui->cmbServers->itemData(index).toInt(&ok) : -1;
    if (index != -1 && !m_list->entries.isEmpty() && ok && entry >= 0 && entry < m_list->entries.size()) {
        const SavedServer& server = m_list->entries.at(entry);
        ui->txtIP->setText(server.ip);
        ui->txtPassword->setText(server.password);
        ui->txtPort->setValue(server.port == 0 ? kDefaultPort : server.port);
        ui->txtUsername->setText(server.username);
        m_list->selected = index;
        m_passwordUnreadable = m_list->passwordUnreadable(entry);
        m_passwordLocked = m_list->passwordLocked(entry);
        m_passwordAwaitingKeyring = m_list->passwordAwaitingKeyring(entry);
    } else {
        ui->txtIP->clear();
        ui->txtUsername->clear();
        ui->txtPassword->clear();
        ui->txtPort->setValue(kDefaultPort);
        m_passwordUnreadable = false;
        m_passwordLocked = false;
        m_passwordAwaitingKeyring = false;
    }
    ui->txtPassword->setPlaceholderText(m_passwordLocked       ? tr("Locked in the keyring")
                                        : m_passwordUnreadable ? tr("The saved password could not be read")
                                                               : QString());
    showPasswordAwaitingKeyring();
}

void LoginWindow::showPasswordAwaitingKeyring()
{
    const QString notSaved =
        m_passwordAwaitingKeyring
            ? tr("This password is used, but not saved yet: it is saved once the keyring is unlocked.")
            : QString();
    ui->txtPassword->setToolTip(notSaved);
    ui->txtPassword->setAccessibleDescription(notSaved);
    ui->cmdUnlockKeyring->setVisible(m_passwordLocked || m_passwordAwaitingKeyring);
}

void LoginWindow::keyringChanged()
{
    // Passwords typed while it was locked go into it first.
    if (m_list->hasPasswordsAwaitingKeyring() && m_list->storeAwaitingPasswords() > 0 &&
        m_passwordAwaitingKeyring) {
        const int entry = ui->cmbServers->currentData().toInt();
        m_passwordAwaitingKeyring = m_list->passwordAwaitingKeyring(entry);
        showPasswordAwaitingKeyring();
    }
    // Unlocked while the form waits: the saved password fills the field the user has not typed into.
    if (!m_passwordUnreadable || m_list->rereadUnreadablePasswords() == 0)
        return;
    bool ok = false;
    const int entry = ui->cmbServers->currentData().toInt(&ok);
    if (!ok || entry < 0 || entry >= m_list->entries.size() || m_list->passwordUnreadable(entry))
        return;
    m_passwordUnreadable = false;
    m_passwordLocked = false;
    ui->txtPassword->setPlaceholderText(QString());
    showPasswordAwaitingKeyring();
    if (ui->txtPassword->text().isEmpty())
        ui->txtPassword->setText(m_list->entries.at(entry).password);
}

void LoginWindow::showKeyringStatus(const QString& text)
{
    ui->lblStatus->show();
    setStatusText(text);
}

void LoginWindow::updateControls()
{
    const bool busy = m_connection.socketState() != QAbstractSocket::UnconnectedState;
    // A reconnect keeps the form locked, unless the server refused its login and the user must correct it.
    const bool locked = m_attemptingReconnect && !m_loopHeld;
    const bool editable = !busy && !locked;
    for (QWidget* input : std::initializer_list<QWidget*>{ui->cmbServers, ui->cmdServerEdit, ui->txtIP,
                                                          ui->txtPort, ui->txtUsername, ui->txtPassword})
        input->setEnabled(editable);
    ui->cmdLogin->setEnabled(!locked);
    if (busy) {
        ui->progressBar->setMaximum(0);
        ui->progressBar->setValue(-1);
        ui->progressBar->show();
        ui->cmdLogin->setText(QCoreApplication::translate("frmLogin", "Cancel"));
    } else {
        ui->cmdLogin->setText(QCoreApplication::translate("frmLogin", "Login"));
        ui->progressBar->hide();
    }
    updateReconnectButtons();
    keepShape();
}

void LoginWindow::updateReconnectButtons()
{
    const bool looping = m_attemptingReconnect && !m_loopHeld;
    ui->cmdTryNow->setVisible(looping);
    ui->cmdStopReconnect->setVisible(looping);
    // An attempt under way is "now" already.
    ui->cmdTryNow->setEnabled(m_retryTimer.isActive());
}

void LoginWindow::tryNow()
{
    if (!m_attemptingReconnect || m_loopHeld)
        return;
    stopRetryWait();
    m_waitBeforeFirstAttempt = false;
    m_refusedCertificates.clear();
    login();
}

void LoginWindow::stopReconnecting()
{
    if (!m_attemptingReconnect)
        return;
    stopRetryWait();
    // Held as after a refused login: the form is the user's, and Login tries again with the same window.
    m_loopHeld = true;
    if (m_connection.socketState() != QAbstractSocket::UnconnectedState)
        m_connection.abortConnection();
    setStatusText(tr("Reconnecting stopped. Press Login to try again."));
    updateControls();
}

void LoginWindow::setStatusText(const QString& text)
{
    ui->lblStatus->setText(breakable(text));
    // A fingerprint does not wrap; the whole text stays at hand.
    ui->lblStatus->setToolTip(text);
    keepShape();
}

void LoginWindow::keepShape()
{
    QLayout* top = layout();
    if (!top)
        return;
    top->activate();
    const int needed =
        top->hasHeightForWidth() ? top->totalHeightForWidth(width()) : top->totalSizeHint().height();
    if (needed > height()) {
        resize(width(), needed);
        m_grownHeight = height();
    } else if (m_grownHeight == height() && needed < height()) {
        // Grown by us for a longer text, not by the user: back to what the form needs now.
        resize(width(), qMax(needed, m_formHeight));
        m_grownHeight = height() > m_formHeight ? height() : 0;
    }
}

bool LoginWindow::validateForm()
{
    const char* problem = nullptr;
    if (ui->txtIP->text().isEmpty())
        problem = QT_TR_NOOP("You must enter an IP address.");
    else if (ui->txtPort->value() < 1 || ui->txtPort->value() > 65535)
        problem = QT_TR_NOOP("You must enter a valid port.");
    else if (ui->txtUsername->text().isEmpty())
        problem = QT_TR_NOOP("You must enter a username.");
    else if (ui->txtPassword->text().isEmpty() && m_passwordLocked)
        problem =
            QT_TR_NOOP("The saved password of this server is in a locked keyring. Unlock the keyring, or "
                       "type the password to log in.");
    else if (ui->txtPassword->text().isEmpty() && m_passwordUnreadable)
        problem =
            QT_TR_NOOP("The saved password of this server could not be read: the system's password store "
                       "did not answer. Type the password to log in.");
    else if (ui->txtPassword->text().isEmpty())
        problem = QT_TR_NOOP("You must enter a password.");
    // Sent as '?', such a character fails as a wrong password, which servers that count failures hold
    // against the account.
    else if (!ServerConnection::fitsLoginText(ui->txtUsername->text()))
        problem = QT_TR_NOOP("The user name holds characters the login cannot carry: only Latin-1 characters "
                             "(those of Western European languages) can be sent. Nothing was sent.");
    else if (!ServerConnection::fitsLoginText(ui->txtPassword->text()))
        problem = QT_TR_NOOP("The password holds characters the login cannot carry: only Latin-1 characters "
                             "(those of Western European languages) can be sent. Nothing was sent.");
    if (!problem)
        return true;
    QMessageBox::critical(this, tr("Validation Error"), tr(problem));
    return false;
}

// --- connecting ------------------------------------------------------------------------------------------

void LoginWindow::login()
{
    if (m_mainWindow && !m_attemptingReconnect)
        return;
    if (m_connection.socketState() != QAbstractSocket::UnconnectedState) {
        setStatusText(tr("User cancelled"));
        m_connection.abortConnection();
        updateControls();
        return;
    }
    // Dropped soon after its login, the last session does not earn an immediate new one: a server that
    // accepts and drops at once would otherwise get a login as fast as the link can make them.
    if (m_attemptingReconnect && m_waitBeforeFirstAttempt) {
        m_waitBeforeFirstAttempt = false;
        startRetryWait();
        return;
    }
    // An attempt now replaces whatever wait was counting down.
    stopRetryWait();
    if (!validateForm())
        return;
    m_loopHeld = false;
    m_lastStatus.clear();
    setStatusText(tr("Connecting"));
    ui->lblStatus->show();
    secureConnect();
}

void LoginWindow::secureConnect()
{
    m_connection.setIP(ui->txtIP->text());
    m_connection.setPort(ui->txtPort->value());
    m_connection.setUsername(ui->txtUsername->text());
    m_connection.setPassword(ui->txtPassword->text());
    m_connection.connectToServer();
    updateControls();
}

void LoginWindow::attachToLogin()
{
    // The connection comes back: what the label said about the last login ("Success") is over.
    if (m_mainWindow) {
        m_lastStatus.clear();
        ui->lblStatus->hide();
        setStatusText(QString());
    }
    connect(&m_connection, &ServerConnection::socketStateChanged, this, &LoginWindow::socketStateChanged);
    connect(&m_connection, &ServerConnection::statusUpdated, this, &LoginWindow::statusUpdated);
    connect(&m_connection, &ServerConnection::authenticationSuccessful, this,
            &LoginWindow::authenticationSuccessful);
    connect(&m_connection, &ServerConnection::certificateChanged, this, &LoginWindow::certificateChanged);
}

void LoginWindow::statusUpdated(const QString& status)
{
    m_lastStatus = status;
    // A socket reports why it failed only after it has gone unconnected, so the wait may already show.
    if (m_retryTimer.isActive())
        showRetryWait();
    else
        setStatusText(status);
}

void LoginWindow::socketStateChanged(QAbstractSocket::SocketState state)
{
    if (state != QAbstractSocket::UnconnectedState) {
        updateControls();
        return;
    }
    const ServerConnection::Failure failure = m_connection.lastFailure();
    const bool credentialsWrong = failure == ServerConnection::Failure::LoginRefused ||
                                  failure == ServerConnection::Failure::CredentialsUnsendable;
    // Trying the same user name and password again would only be refused again (and counts against the
    // account on servers that lock after failures): the loop waits for the user.
    if (credentialsWrong && m_attemptingReconnect) {
        stopRetryWait();
        m_loopHeld = true;
        setStatusText(m_lastStatus + QLatin1Char('\n') +
                      tr("Correct the user name or password and press Login."));
    }
    updateControls();
    ui->txtIP->setPalette(QPalette());
    if (credentialsWrong) {
        ui->txtPassword->setFocus();
        ui->txtPassword->selectAll();
        return;
    }
    ui->txtIP->setFocus();
    if (m_attemptingReconnect)
        startRetryWait();
}

void LoginWindow::authenticationSuccessful(SVC_AuthComplete*)
{
    stopRetryWait();
    m_loopHeld = false;
    m_sessionClock.start();
    if (!m_mainWindow) {
        m_mainWindow = std::make_unique<MainWindow>(this);
        if (!m_recordPath.isEmpty())
            m_mainWindow->recordWholeSession(m_recordPath);
        if (m_selectSteamId)
            m_mainWindow->selectWhenSeen(m_selectSteamId);
    }
    m_mainWindow->attachConnection(&m_connection);
    disconnect(&m_connection, nullptr, this, nullptr);
    m_mainWindow->startSession();
    hide();
    m_mainWindow->show();
    m_mainWindow->activateWindow();
    m_mainWindow->setFocus();
}

// --- giving the connection back --------------------------------------------------------------------------

void LoginWindow::setAttemptingReconnect(bool reconnect)
{
    const bool wasReconnecting = m_attemptingReconnect;
    m_attemptingReconnect = reconnect;
    m_loopHeld = false;
    if (reconnect && m_sessionClock.isValid()) {
        // A session has ended. Only one that stayed up wipes out the waits that earlier failures earned.
        const bool stable = m_sessionClock.elapsed() >= m_stableSessionMs;
        m_sessionClock.invalidate();
        if (stable)
            m_backoff.reset();
        // The user's own Close and Connect are no server dropping the link, and get their attempt at once.
        m_waitBeforeFirstAttempt = !stable && m_connection.lastFailure() != ServerConnection::Failure::None;
    }
    if (!reconnect) {
        // Logout: whatever comes next starts afresh.
        m_backoff.reset();
        m_waitBeforeFirstAttempt = false;
        m_sessionClock.invalidate();
    }
    if (reconnect || !wasReconnecting)
        return;
    // Logout while the loop runs: stop it, including an attempt under way, which would otherwise log in
    // after the user asked to leave.
    if (m_retryTimer.isActive()) {
        stopRetryWait();
        setStatusText(m_lastStatus);
    }
    if (m_connection.socketState() != QAbstractSocket::UnconnectedState) {
        setStatusText(tr("User cancelled"));
        m_connection.abortConnection();
    }
}

void LoginWindow::reconnect()
{
    login();
}

void LoginWindow::destroyMainWindow()
{
    if (m_mainWindow)
        m_mainWindow.release()->deleteLater();
}

void LoginWindow::exitClicked()
{
    stopRetryWait();
    m_mainWindow.reset();
    done(0);
}

// --- the reconnect loop's wait ---------------------------------------------------------------------------

void LoginWindow::startRetryWait()
{
    // One failure can report its end more than once; it still earns one wait.
    if (m_retryTimer.isActive())
        return;
    m_retryWaitSeconds = m_backoff.nextWaitSeconds();
    m_retryRemaining = m_retryWaitSeconds;
    m_retryTimer.start(m_retrySecondMs);
    showRetryWait();
    updateReconnectButtons();
    emit retryScheduled(m_retryWaitSeconds);
}

void LoginWindow::stopRetryWait()
{
    m_retryTimer.stop();
    m_retryWaitSeconds = 0;
    m_retryRemaining = 0;
    updateReconnectButtons();
}

void LoginWindow::showRetryWait()
{
    const QString wait = tr("Next attempt in %1 s").arg(m_retryRemaining);
    ui->lblStatus->show();
    setStatusText(m_lastStatus.isEmpty() ? wait : m_lastStatus + QLatin1Char('\n') + wait);
}

void LoginWindow::retryTick()
{
    // Held while the user is reading a certificate warning: the next attempt would raise it again.
    if (m_certificateQuestionOpen)
        return;
    if (--m_retryRemaining > 0) {
        showRetryWait();
        return;
    }
    stopRetryWait();
    emit needReconnect();
}

// --- certificates ----------------------------------------------------------------------------------------

ServerConnection::CertificateTrust
LoginWindow::decideCertificate(const ServerConnection::UnknownCertificate& unknown)
{
    const QString key = certificateKey(unknown.host, unknown.port, unknown.fingerprint);
    if (m_attemptingReconnect && m_refusedCertificates.contains(key))
        return ServerConnection::CertificateTrust::Refuse;

    QStringList reasons;
    for (const QSslError& error : unknown.errors)
        reasons << error.errorString();
    reasons.removeDuplicates();

    UnknownCertificateDialog dialog(KnownHosts::key(unknown.host, unknown.port), unknown.fingerprint, reasons,
                                    this);
    m_certificateQuestionOpen = true;
    const bool trusted = dialog.exec() == QDialog::Accepted;
    m_certificateQuestionOpen = false;
    if (!trusted) {
        m_refusedCertificates.insert(key);
        return ServerConnection::CertificateTrust::Refuse;
    }
    m_refusedCertificates.remove(key);
    return ServerConnection::CertificateTrust::TrustAndPin;
}

void LoginWindow::certificateChanged(const QString& host, int port, const QString& pinned,
                                     const QString& presented)
{
    const QString key = certificateKey(host, port, presented);
    if (m_attemptingReconnect && m_refusedCertificates.contains(key))
        return;

    ChangedCertificateDialog dialog(KnownHosts::key(host, port), pinned, presented, this);
    m_certificateQuestionOpen = true;
    const bool replace = dialog.exec() == QDialog::Accepted;
    m_certificateQuestionOpen = false;
    if (!replace) {
        m_refusedCertificates.insert(key);
        return;
    }

    m_refusedCertificates.remove(key);
    KnownHosts().replacePin(host, port, presented);
    // The user has just decided to go on: try again now rather than at the end of a wait (or never, when
    // this was a Login from the form).
    stopRetryWait();
    emit needReconnect();
}

// --- the server editor -----------------------------------------------------------------------------------

void LoginWindow::serverEditClicked()
{
    if (editor)
        return;
    editor = new ServerEditor(m_list);
    // What the user typed here is what they mean to save, when it is not saved yet.
    SavedServer typed;
    typed.ip = ui->txtIP->text().trimmed();
    typed.port = ui->txtPort->value() == kDefaultPort ? 0 : ui->txtPort->value();
    typed.username = ui->txtUsername->text();
    typed.password = ui->txtPassword->text();
    editor->offerTypedServer(typed);
    connect(editor, &ServerEditor::editorClosing, this, &LoginWindow::serverEditorClosed);
    editor->show();
}

void LoginWindow::serverEditorClosed(int result)
{
    if (result) {
        const qint32 selected = m_list->selected;
        m_suppressIndexChange = true;
        populateServerListBox();
        m_list->selected = selected;
        ui->cmbServers->setCurrentIndex(selected < ui->cmbServers->count() ? selected : -1);
        m_suppressIndexChange = false;
        indexChanged(selected);
    }
    if (editor) {
        editor->deleteLater();
        editor = nullptr;
    }
}
