#include "desktopnotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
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
    // The desktop entry names the program to the desktop (its name, its icon, its notification settings),
    // and the entry's icon is the theme icon of the same name.
    const QString entry = QGuiApplication::desktopFileName();
    QVariantMap hints;
    if (!entry.isEmpty())
        hints.insert(QStringLiteral("desktop-entry"), entry);
    // A chat line or a server name is a stranger's text: some servers render markup in the body.
    call << m_applicationName << uint(0) << entry << summary << body.toHtmlEscaped() << QStringList() << hints
         << int(kTimeoutMs);
    // Sent without waiting for the answer; a desktop may start its notification service on this first call.
    return bus.send(call);
}
