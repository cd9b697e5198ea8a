#pragma once

#include <QObject>

// Tells when the Secret Service's collections change: locked, unlocked, created or removed. Someone
// waiting for a locked keyring reads again on this instead of polling. Emits nothing where no Secret
// Service answers on the session bus.
class SecretStoreWatcher : public QObject
{
    Q_OBJECT

public:
    explicit SecretStoreWatcher(QObject* parent = nullptr);

signals:
    void changed();
};
