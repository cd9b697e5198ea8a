#pragma once

#include <QDBusVariant>
#include <QObject>
#include <QString>
#include <QTimer>

class QDBusPendingCallWatcher;

// Asks the Secret Service to unlock the collections that hold this program's locked passwords, and the
// one new passwords are written to, the standard way: its Unlock method, and when that needs the user, the
// prompt it hands back, which the desktop shows (typically a password dialog of the keyring). Everything is
// asynchronous; every step has a bound, so a keyring that cannot show its prompt ends in finished(Failed),
// never in a wait forever.
class KeyringUnlock : public QObject
{
    Q_OBJECT

public:
    enum class Outcome
    {
        Unlocked,      // unlocked now, with or without asking the user
        NothingLocked, // nothing of this program's was locked
        Dismissed,     // the user closed the prompt
        Failed,        // no Secret Service, an error, or no answer in time
    };
    Q_ENUM(Outcome)

    static constexpr int kCallTimeoutMs = 10000;
    // How long the user has for the prompt before it is given up.
    static constexpr int kDefaultPromptTimeoutMs = 5 * 60 * 1000;

    // `service` is what the passwords are filed under (the keychain library's "server" attribute).
    explicit KeyringUnlock(const QString& service, QObject* parent = nullptr);
    ~KeyringUnlock() override;

    void setPromptTimeout(int ms) { m_promptTimeoutMs = ms; }
    // Starts unlocking; `windowId` is the asking window's native id, which the prompt is placed over (empty:
    // none). Does nothing while an unlock is under way.
    void start(const QString& windowId = QString());
    bool isRunning() const { return m_running; }

signals:
    void finished(KeyringUnlock::Outcome outcome);

private slots:
    // The prompt's Completed signal.
    void promptCompleted(bool dismissed, const QDBusVariant& result);

private:
    // Calls a method of the Secret Service with one argument; `answered` gets the reply.
    void ask(const QString& path, const QString& interface, const QString& method, const QVariant& argument,
             void (KeyringUnlock::*answered)(QDBusPendingCallWatcher*));
    void searched(QDBusPendingCallWatcher* call);
    void unlockAnswered(QDBusPendingCallWatcher* call);
    void promptAnswered(QDBusPendingCallWatcher* call);
    void giveUp();
    void dismissPrompt();
    void finish(Outcome outcome);

    QString m_service;
    QString m_windowId;
    QString m_prompt; // path of the prompt being shown
    QTimer m_deadline;
    int m_promptTimeoutMs = kDefaultPromptTimeoutMs;
    bool m_running = false;
};
