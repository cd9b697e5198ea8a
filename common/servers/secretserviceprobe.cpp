#include "secretserviceprobe.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>

#include <utility>

namespace {

const QString kSecretsName = QStringLiteral("org.freedesktop.secrets");

// A list of object paths from a D-Bus answer (type "ao").
int pathCount(const QVariant& value)
{
    if (value.canConvert<QDBusArgument>()) {
        const QDBusArgument arg = value.value<QDBusArgument>();
        QList<QDBusObjectPath> paths;
        arg >> paths;
        return paths.size();
    }
    return 0;
}

} // namespace

bool SecretServiceProbe::serviceRunning()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface()->isServiceRegistered(kSecretsName);
}

bool SecretServiceProbe::lockedItemExists(const QString& service, const QString& key, int timeoutMs)
{
    if (!serviceRunning())
        return false;
    // The attributes the keychain library files its passwords under, as a{ss}. Written out by hand: a
    // QMap would need a type registered with the bus first.
    QDBusArgument attributes;
    attributes.beginMap(QVariant::String, QVariant::String);
    for (const auto& [name, value] :
         {std::pair{QStringLiteral("server"), service}, {QStringLiteral("user"), key}}) {
        attributes.beginMapEntry();
        attributes << name << value;
        attributes.endMapEntry();
    }
    attributes.endMap();
    QDBusMessage call = QDBusMessage::createMethodCall(
        kSecretsName, QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SearchItems"));
    call << QVariant::fromValue(attributes);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, timeoutMs);
    // SearchItems answers (unlocked paths, locked paths).
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2)
        return false;
    return pathCount(reply.arguments().at(1)) > 0;
}
