#include "secretserviceprobe.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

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

QString SecretServiceProbe::lockedWriteTarget(int timeoutMs)
{
    if (!serviceRunning())
        return QString();
    const QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusMessage alias = QDBusMessage::createMethodCall(
        kSecretsName, QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("ReadAlias"));
    alias << QStringLiteral("default");
    const QDBusMessage aliasReply = bus.call(alias, QDBus::Block, timeoutMs);
    if (aliasReply.type() != QDBusMessage::ReplyMessage || aliasReply.arguments().isEmpty())
        return QString();
    // "/" stands for no such collection.
    const QString path = aliasReply.arguments().at(0).value<QDBusObjectPath>().path();
    if (path.isEmpty() || path == QLatin1String("/"))
        return QString();
    QDBusMessage get = QDBusMessage::createMethodCall(
        kSecretsName, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.freedesktop.Secret.Collection") << QStringLiteral("Locked");
    const QDBusMessage lockedReply = bus.call(get, QDBus::Block, timeoutMs);
    if (lockedReply.type() != QDBusMessage::ReplyMessage || lockedReply.arguments().isEmpty())
        return QString();
    return lockedReply.arguments().at(0).value<QDBusVariant>().variant().toBool() ? path : QString();
}
