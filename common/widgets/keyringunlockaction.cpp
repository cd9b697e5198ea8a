#include "keyringunlockaction.h"
#include "savedserverlist.h"

#include <QGuiApplication>
#include <QWidget>

KeyringUnlockAction::KeyringUnlockAction(QWidget* window, QObject* parent)
    : QAction(tr("Unlock &keyring..."), parent ? parent : window), m_window(window),
      m_unlock(new KeyringUnlock(SavedServerList::credentialService(), this))
{
    setObjectName(QStringLiteral("actionUnlockKeyring"));
    // On a button, with its key (Alt+K) kept.
    setIconText(tr("Unlock &keyring"));
    const QString tip = tr("Ask the keyring to unlock, so that the saved passwords can be read");
    setToolTip(tip);
    setStatusTip(tip);
    connect(this, &QAction::triggered, this, &KeyringUnlockAction::begin);
    connect(m_unlock, &KeyringUnlock::finished, this, &KeyringUnlockAction::ended);
}

void KeyringUnlockAction::setService(const QString& service)
{
    delete m_unlock;
    m_unlock = new KeyringUnlock(service, this);
    connect(m_unlock, &KeyringUnlock::finished, this, &KeyringUnlockAction::ended);
}

void KeyringUnlockAction::begin()
{
    if (m_unlock->isRunning())
        return;
    setEnabled(false);
    m_unlock->start(windowId());
}

void KeyringUnlockAction::ended(KeyringUnlock::Outcome outcome)
{
    setEnabled(true);
    switch (outcome) {
    case KeyringUnlock::Outcome::Unlocked:
    case KeyringUnlock::Outcome::NothingLocked:
        emit unlocked();
        break;
    case KeyringUnlock::Outcome::Dismissed:
        emit notUnlocked(tr("The keyring stayed locked."));
        break;
    case KeyringUnlock::Outcome::Failed:
        emit notUnlocked(tr("The keyring could not be asked to unlock."));
        break;
    }
}

QString KeyringUnlockAction::windowId() const
{
    // Only X11 window ids mean something to the keyring's prompt.
    if (!m_window || QGuiApplication::platformName() != QLatin1String("xcb"))
        return QString();
    return QString::number(m_window->window()->winId());
}
