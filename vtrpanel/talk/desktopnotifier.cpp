#include "desktopnotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

DesktopNotifier::DesktopNotifier(QObject* parent) : QObject(parent) {}

bool DesktopNotifier::notify(const QString& summary, const QString& body)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                                       QLatin1String(kInterface), QStringLiteral("Notify"));
    // A chat line is a stranger's text: some servers render markup in the body.
    call << QStringLiteral("vtrpanel") << uint(0) << QString() << summary << body.toHtmlEscaped()
         << QStringList() << QVariantMap() << int(kTimeoutMs);
    // Sent without waiting for the answer; a desktop may start its notification service on this first call.
    return bus.send(call);
}
