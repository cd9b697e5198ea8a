#pragma once

#include "keyringunlock.h"

#include <QAction>
#include <QPointer>

// "Unlock keyring...": asks the desktop's keyring to unlock the collections that hold the saved passwords,
// with the keyring's own prompt over the given window. Disabled while the keyring asks. Where the keyring
// opened (or held nothing locked), unlocked() tells the owner to read the passwords again; otherwise
// notUnlocked() carries a sentence for the user.
class KeyringUnlockAction : public QAction
{
    Q_OBJECT

public:
    KeyringUnlockAction(QWidget* window, QObject* parent = nullptr);

    // The passwords' service in the keyring (the saved servers' one unless set).
    void setService(const QString& service);
    KeyringUnlock& unlock() { return *m_unlock; }

signals:
    void unlocked();
    void notUnlocked(const QString& why);

private:
    void begin();
    void ended(KeyringUnlock::Outcome outcome);
    // The id the keyring places its prompt over, where the window system has such ids.
    QString windowId() const;

    QPointer<QWidget> m_window; // may close while the prompt is up
    KeyringUnlock* m_unlock;    // child
};
