/*
 * Makes, fills, locks, unlocks and deletes one keyring collection through blocking calls on the
 * session bus. Requests to the Secret Service go through call(), which turns a failed reply into
 * false and keeps its text for errorString(). create() has to succeed first, because store(),
 * lock() and unlock() address the collection by the path it saves. Secrets travel with the path of
 * a session that openSession() opens once and the later calls reuse.
 */
#include "lockablecollection.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QUuid>

namespace {

const QString kService = QStringLiteral("org.freedesktop.secrets");
const QString kServicePath = QStringLiteral("/org/freedesktop/secrets");
const QString kServiceInterface = QStringLiteral("org.freedesktop.Secret.Service");
// The keyring daemon's own calls that take a collection's password without asking a person.
const QString kMasterInterface = QStringLiteral("org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface");
// Bounds each blocking call on its own, so a sequence such as unlock and delete can take twice
// this long.
constexpr int kTimeoutMs = 10000;

// A secret as the Secret Service carries it: (session, parameters, value, content type).
struct Secret
{
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray value;
    QString contentType = QStringLiteral("text/plain");
};

// The order of the fields fixes the D-Bus signature, here (oayays), so it has to stay the same as
// in operator>> below.
QDBusArgument& operator<<(QDBusArgument& arg, const Secret& s)
{
    arg.beginStructure();
    arg << s.session << s.parameters << s.value << s.contentType;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, Secret& s)
{
    arg.beginStructure();
    arg >> s.session >> s.parameters >> s.value >> s.contentType;
    arg.endStructure();
    return arg;
}

// a{ss}, written out by hand: registering QMap<QString, QString> with the bus here would hide a missing
// registration in the code under test, which runs in the same process.
QDBusArgument stringMap(const QMap<QString, QString>& map)
{
    QDBusArgument arg;
    // The key and value types are named up front, so an empty map still goes out as a{ss}.
    arg.beginMap(QVariant::String, QVariant::String);
    for (auto it = map.begin(); it != map.end(); ++it) {
        arg.beginMapEntry();
        arg << it.key() << it.value();
        arg.endMapEntry();
    }
    arg.endMap();
    return arg;
}

} // namespace

Q_DECLARE_METATYPE(Secret)

bool LockableCollection::serviceRunning()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface()->isServiceRegistered(kService);
}

// The password is a fresh random UUID in text form, 36 characters without the braces. The metatype
// has to be registered before a Secret inside a QVariant can be written to a message, so it
// happens here, ahead of any call.
LockableCollection::LockableCollection() : m_password(QUuid::createUuid().toByteArray(QUuid::WithoutBraces))
{
    qDBusRegisterMetaType<Secret>();
}

// Without a path create() never got a collection, and there is nothing to delete. Otherwise it is
// unlocked first, as the test may have left it locked. Both results are ignored.
LockableCollection::~LockableCollection()
{
    if (!m_path.isEmpty()) {
        unlock();
        call(m_path, QStringLiteral("org.freedesktop.Secret.Collection"), QStringLiteral("Delete"), {});
    }
}

// Anything but a normal reply, a timeout included, counts as failure and leaves *answer untouched.
// Success does not clear m_error, so it holds the latest failure, prefixed with the method's name.
bool LockableCollection::call(const QString& path, const QString& interface, const QString& method,
                              const QVariantList& args, QVariantList* answer)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kService, path, interface, method);
    message.setArguments(args);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(message, QDBus::Block, kTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        m_error = method + QStringLiteral(": ") + reply.errorMessage();
        return false;
    }
    if (answer)
        *answer = reply.arguments();
    return true;
}

bool LockableCollection::openSession()
{
    if (!m_session.isEmpty())
        return true;
    QVariantList answer;
    // "plain": the secrets travel as they are over the private bus of the test run.
    if (!call(kServicePath, kServiceInterface, QStringLiteral("OpenSession"),
              {QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString()))}, &answer) ||
        answer.size() != 2)
        return false;
    // OpenSession answers with two values, the algorithm's output and then the session's path;
    // only the path is needed for "plain".
    m_session = answer.at(1).value<QDBusObjectPath>().path();
    return !m_session.isEmpty();
}

bool LockableCollection::create()
{
    if (!openSession())
        return false;
    // The parameters stay empty because the "plain" algorithm has none.
    const Secret master{QDBusObjectPath(m_session), {}, m_password};
    QVariantMap properties;
    properties.insert(QStringLiteral("org.freedesktop.Secret.Collection.Label"),
                      QStringLiteral("test ") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    QVariantList answer;
    if (!call(kServicePath, kMasterInterface, QStringLiteral("CreateWithMasterPassword"),
              {properties, QVariant::fromValue(master)}, &answer) ||
        answer.isEmpty())
        return false;
    // From here on the destructor has a collection to remove.
    m_path = answer.at(0).value<QDBusObjectPath>().path();
    return !m_path.isEmpty();
}

bool LockableCollection::store(const QMap<QString, QString>& attributes, const QByteArray& secret)
{
    if (!openSession())
        return false;
    QVariantMap properties;
    properties.insert(QStringLiteral("org.freedesktop.Secret.Item.Label"), QStringLiteral("test item"));
    properties.insert(QStringLiteral("org.freedesktop.Secret.Item.Attributes"),
                      QVariant::fromValue(stringMap(attributes)));
    const Secret value{QDBusObjectPath(m_session), {}, secret};
    // The last argument asks the service to replace an item with the same attributes, so storing
    // twice under them keeps the newer secret.
    return call(m_path, QStringLiteral("org.freedesktop.Secret.Collection"), QStringLiteral("CreateItem"),
                {properties, QVariant::fromValue(value), true});
}

bool LockableCollection::lock()
{
    // Lock takes a list of paths, so the one collection goes in as a list of one. True means that
    // the service answered the call.
    return call(kServicePath, kServiceInterface, QStringLiteral("Lock"),
                {QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath(m_path)})});
}

bool LockableCollection::unlock()
{
    if (!openSession())
        return false;
    // Sends the password given at creation, so no prompt has to be answered.
    const Secret master{QDBusObjectPath(m_session), {}, m_password};
    return call(kServicePath, kMasterInterface, QStringLiteral("UnlockWithMasterPassword"),
                {QVariant::fromValue(QDBusObjectPath(m_path)), QVariant::fromValue(master)});
}
