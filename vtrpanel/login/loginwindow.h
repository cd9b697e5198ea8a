#pragma once

#include "iloginhandback.h"
#include "reconnectbackoff.h"
#include "savedserverlist.h"
#include "serverconnection.h"
#include "startrequest.h"

#include <QAbstractSocket>
#include <QDialog>
#include <QElapsedTimer>
#include <QSet>
#include <QString>
#include <QTimer>

#include <memory>

class KeyringUnlockAction;
class MainWindow;
class ServerEditor;
class SVC_AuthComplete;

namespace Ui {
class frmLogin;
}

// The console's first window. It owns the one connection, checks the form, shows how the connection is
// getting on and, once logged in, lends the connection to the main window. It gets the connection back on a
// reconnect (and then retries until a login succeeds) or on Logout.
class LoginWindow : public QDialog, public ILoginHandBack
{
    Q_OBJECT

public:
    // The list is borrowed; the program's own one unless a test brings another.
    explicit LoginWindow(SavedServerList* list = savedServers);
    ~LoginWindow() override;

    ServerConnection& connection() { return m_connection; }
    MainWindow* mainWindow() const { return m_mainWindow.get(); }
    bool attemptingReconnect() const { return m_attemptingReconnect; }

    // The connection's socketStateChanged, statusUpdated, authenticationSuccessful (and certificateChanged)
    // to the slots of the same names.
    void attachToLogin() override;
    void updateControls() override;
    QWidget* loginWidget() override { return this; }

    // What the command line asked for: log in to a saved server by name, or fill in a link's address.
    void startWith(const StartRequest& request);
    // Opens a replay in the main window (made for it when there is none), with no connection.
    void openReplay(const QString& path);

    // Every wait of the reconnect loop lasts this many milliseconds per second shown; tests shorten it.
    void setRetrySecondLength(int milliseconds) { m_retrySecondMs = milliseconds; }
    // The wait, in seconds, that the loop announced last (0 while it is not waiting).
    int retryWaitSeconds() const { return m_retryWaitSeconds; }
    // A session that stayed up this long counts as good: the back-off starts from its shortest wait again
    // and the first reconnect is immediate. Tests shorten it.
    static constexpr int kStableSessionMs = 30000;
    void setStableSessionLength(int milliseconds) { m_stableSessionMs = milliseconds; }

signals:
    void needReconnect();
    // The reconnect loop starts waiting this many seconds before its next attempt.
    void retryScheduled(int seconds);

public slots:
    void destroyMainWindow() override;
    void login() override;
    void setAttemptingReconnect(bool reconnect) override;

private slots:
    void indexChanged(int index);
    void keyringChanged();
    // The unlock button and the password's tip, as the keyring holds the shown entry's password.
    void showPasswordAwaitingKeyring();
    void exitClicked();
    void serverEditClicked();
    void serverEditorClosed(int result);
    void populateServerListBox();
    void secureConnect();
    void socketStateChanged(QAbstractSocket::SocketState state);
    void statusUpdated(const QString& status);
    void authenticationSuccessful(SVC_AuthComplete* authcomplete);
    void reconnect();
    void certificateChanged(const QString& host, int port, const QString& pinned, const QString& presented);
    void retryTick();

private:
    ServerConnection::CertificateTrust decideCertificate(const ServerConnection::UnknownCertificate& unknown);
    void startRetryWait();
    void stopRetryWait();
    void showRetryWait();
    bool validateForm();
    // Grows the window to what its layout needs at its present width, so that a status text that wraps
    // onto more lines never squashes the fields.
    void keepShape();
    // "Try Now" and "Stop Reconnecting" are there while the reconnect loop runs.
    void updateReconnectButtons();
    void tryNow();
    void stopReconnecting();
    void setStatusText(const QString& text);
    void showKeyringStatus(const QString& text);
    int savedServerNamed(const QString& name) const;
    int savedServerAt(const StartRequest& address) const;
    void selectSavedServer(int entry);
    void fillAddress(const StartRequest& address);

    std::unique_ptr<Ui::frmLogin> ui;
    ServerEditor* editor = nullptr; // deleted when closed
    std::unique_ptr<MainWindow> m_mainWindow;
    QString m_recordPath;        // --record: the whole session goes into this file
    quint64 m_selectSteamId = 0; // --select: handed to the main window
    ServerConnection m_connection;
    bool m_suppressIndexChange = false;
    bool m_attemptingReconnect = false;

    SavedServerList* m_list;
    QString m_lastStatus;

    // Waits of the reconnect loop, counted down a second at a time in the status label.
    ReconnectBackoff m_backoff;
    QTimer m_retryTimer;
    int m_retrySecondMs = 1000;
    int m_retryWaitSeconds = 0;
    int m_retryRemaining = 0;
    bool m_certificateQuestionOpen = false;
    // The server refused the reconnect's login: the loop waits for the user to correct the form.
    bool m_loopHeld = false;
    // The session that just ended was too short to trust: the reconnect waits its turn.
    bool m_waitBeforeFirstAttempt = false;
    QElapsedTimer m_sessionClock; // since the last successful login
    int m_stableSessionMs = kStableSessionMs;
    int m_formHeight = 0;  // as the form was laid out
    int m_grownHeight = 0; // the height keepShape gave the window, while it is still that
    // The form shows a saved server whose password the credential store could not give us.
    bool m_passwordUnreadable = false;
    bool m_passwordLocked = false;                  // of those, the keyring said it holds it locked
    bool m_passwordAwaitingKeyring = false;         // typed while the keyring was locked; not saved yet
    KeyringUnlockAction* m_unlockKeyring = nullptr; // child

    // Certificates ("host:port|fingerprint") the user turned down this run; the reconnect loop does not ask
    // about them again on every attempt.
    QSet<QString> m_refusedCertificates;
};
