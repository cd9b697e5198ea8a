#include "secretstorewatcher.h"

#include <QDBusConnection>

SecretStoreWatcher::SecretStoreWatcher(QObject* parent) : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // A collection that is unlocked is announced as changed; so are new and removed ones, where a
    // password may now be found.
    const QString service = QStringLiteral("org.freedesktop.secrets");
    const QString path = QStringLiteral("/org/freedesktop/secrets");
    const QString iface = QStringLiteral("org.freedesktop.Secret.Service");
    for (const char* signal : {"CollectionChanged", "CollectionCreated", "CollectionDeleted"})
        bus.connect(service, path, iface, QLatin1String(signal), this, SIGNAL(changed()));
}
