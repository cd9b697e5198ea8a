/*
 * Unlocks the keyring over the session bus in a chain of asynchronous calls, each started by the
 * answer to the one before: search for locked items, ask for the unlock, then show a prompt if one
 * is handed back. The chain ends in finish, whichever step it stops at. Two members carry the
 * state between steps: m_running bars a second start, and a non-empty m_prompt marks the stage
 * where a prompt is out.
 */
#include "keyringunlock.h"
#include "secretserviceprobe.h"
#include "serverslogging.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace {

const QString kSecretsName = QStringLiteral("org.freedesktop.secrets");
const QString kServicePath = QStringLiteral("/org/freedesktop/secrets");
const QString kServiceInterface = QStringLiteral("org.freedesktop.Secret.Service");
const QString kPromptInterface = QStringLiteral("org.freedesktop.Secret.Prompt");
// Answered in place of a prompt when none is needed.
const QString kNoPrompt = QStringLiteral("/");

// Reads a list of object paths from a reply argument, which arrives still marshalled as a
// QDBusArgument. A value of another kind gives an empty list.
QList<QDBusObjectPath> paths(const QVariant& value)
{
    QList<QDBusObjectPath> list;
    if (value.canConvert<QDBusArgument>())
        value.value<QDBusArgument>() >> list;
    return list;
}

// An array of object paths (ao), written out by hand: the real programs register no list type with the bus.
QDBusArgument pathArray(const QList<QDBusObjectPath>& list)
{
    QDBusArgument arg;
    arg.beginArray(qMetaTypeId<QDBusObjectPath>());
    for (const QDBusObjectPath& path : list)
        arg << path;
    arg.endArray();
    return arg;
}

} // namespace

KeyringUnlock::KeyringUnlock(const QString& service, QObject* parent) : QObject(parent), m_service(service)
{
    // Queued connections and signal spies carry the outcome too.
    qRegisterMetaType<KeyringUnlock::Outcome>();
    // Bounds the prompt stage; the calls before it are bounded by kCallTimeoutMs in ask.
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &KeyringUnlock::giveUp);
}

KeyringUnlock::~KeyringUnlock()
{
    // A prompt left on the screen would unlock for no one.
    if (m_running && !m_prompt.isEmpty())
        dismissPrompt();
}

// Sends the request without waiting for a reply, so the destructor can use it too. It needs
// m_prompt, so it must run before finish clears that.
void KeyringUnlock::dismissPrompt()
{
    QDBusConnection::sessionBus().asyncCall(
        QDBusMessage::createMethodCall(kSecretsName, m_prompt, kPromptInterface, QStringLiteral("Dismiss")));
}

void KeyringUnlock::start(const QString& windowId)
{
    if (m_running)
        return;
    m_running = true;
    m_windowId = windowId;
    m_prompt.clear();
    // Without a service the outcome is emitted from inside start, so listeners must be connected
    // before start is called.
    if (!SecretServiceProbe::serviceRunning()) {
        finish(Outcome::Failed);
        return;
    }
    // Only the collections that hold this program's passwords: the user is not asked for others.
    QDBusArgument attributes;
    // The search filter is a string-to-string map with one entry, "server" set to the service
    // name.
    attributes.beginMap(QVariant::String, QVariant::String);
    attributes.beginMapEntry();
    attributes << QStringLiteral("server") << m_service;
    attributes.endMapEntry();
    attributes.endMap();
    ask(kServicePath, kServiceInterface, QStringLiteral("SearchItems"), QVariant::fromValue(attributes),
        &KeyringUnlock::searched);
}

void KeyringUnlock::ask(const QString& path, const QString& interface, const QString& method,
                        const QVariant& argument, void (KeyringUnlock::*answered)(QDBusPendingCallWatcher*))
{
    QDBusMessage message = QDBusMessage::createMethodCall(kSecretsName, path, interface, method);
    message << argument;
    // The watcher is a child of this object, so a reply still pending at destruction is dropped. A
    // call that gets no answer in time finishes with an error, so the handler runs in that case
    // too and has to check for it.
    auto* call =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(message, kCallTimeoutMs), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, answered);
}

void KeyringUnlock::searched(QDBusPendingCallWatcher* call)
{
    call->deleteLater();
    const QDBusMessage reply = call->reply();
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2) {
        qCWarning(lcServers, "The keyring did not say what it holds locked: %s",
                  qPrintable(reply.errorMessage()));
        finish(Outcome::Failed);
        return;
    }
    // SearchItems answers with two lists, the unlocked items first and the locked ones second.
    QList<QDBusObjectPath> locked = paths(reply.arguments().at(1));
    // New passwords are written to the keyring's default collection: while it is locked they wait in
    // memory, so it is unlocked too. (A quick property read, answered without asking anyone.)
    const QDBusObjectPath target(SecretServiceProbe::lockedWriteTarget(kCallTimeoutMs));
    // An empty path means there is no locked write target to add. With no locked items but a
    // locked target, the list holds one path and the unlock still goes ahead.
    if (!target.path().isEmpty() && !locked.contains(target))
        locked.append(target);
    if (locked.isEmpty()) {
        finish(Outcome::NothingLocked);
        return;
    }
    ask(kServicePath, kServiceInterface, QStringLiteral("Unlock"), QVariant::fromValue(pathArray(locked)),
        &KeyringUnlock::unlockAnswered);
}

void KeyringUnlock::unlockAnswered(QDBusPendingCallWatcher* call)
{
    call->deleteLater();
    const QDBusMessage reply = call->reply();
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2) {
        qCWarning(lcServers, "The keyring refused to unlock: %s", qPrintable(reply.errorMessage()));
        finish(Outcome::Failed);
        return;
    }
    // Unlock answers with the objects it opened at once, then the path of a prompt for the rest.
    const QString prompt = reply.arguments().at(1).value<QDBusObjectPath>().path();
    if (prompt.isEmpty() || prompt == kNoPrompt) {
        finish(Outcome::Unlocked);
        return;
    }
    // Set before the prompt is requested, because promptAnswered and promptCompleted ignore
    // whatever comes while it is empty.
    m_prompt = prompt;
    // Listening before the prompt is shown, so a quick answer is not missed.
    QDBusConnection::sessionBus().connect(kSecretsName, m_prompt, kPromptInterface,
                                          QStringLiteral("Completed"), this,
                                          SLOT(promptCompleted(bool, QDBusVariant)));
    ask(m_prompt, kPromptInterface, QStringLiteral("Prompt"), m_windowId, &KeyringUnlock::promptAnswered);
    // By default 300000 ms, five minutes for the user to answer.
    m_deadline.start(m_promptTimeoutMs);
}

// A successful reply means just that the prompt was started, so nothing is finished here; the
// user's answer comes through promptCompleted. The reply may also arrive after that answer, when
// finish has already cleared the state.
void KeyringUnlock::promptAnswered(QDBusPendingCallWatcher* call)
{
    call->deleteLater();
    if (!m_running || m_prompt.isEmpty())
        return;
    if (call->isError()) {
        qCWarning(lcServers, "The keyring could not show its prompt: %s",
                  qPrintable(call->error().message()));
        finish(Outcome::Failed);
    }
}

void KeyringUnlock::promptCompleted(bool dismissed, const QDBusVariant&)
{
    if (!m_running || m_prompt.isEmpty())
        return;
    finish(dismissed ? Outcome::Dismissed : Outcome::Unlocked);
}

void KeyringUnlock::giveUp()
{
    if (!m_running)
        return;
    if (!m_prompt.isEmpty()) {
        qCWarning(lcServers, "The keyring's prompt got no answer in time; it is withdrawn.");
        // Withdrawn before finish, which forgets the path.
        dismissPrompt();
    }
    finish(Outcome::Failed);
}

// The common end of a run, with or without a prompt. The Completed subscription is tied to the
// prompt's path, so it is removed while m_prompt still holds it.
void KeyringUnlock::finish(Outcome outcome)
{
    m_deadline.stop();
    if (!m_prompt.isEmpty()) {
        QDBusConnection::sessionBus().disconnect(kSecretsName, m_prompt, kPromptInterface,
                                                 QStringLiteral("Completed"), this,
                                                 SLOT(promptCompleted(bool, QDBusVariant)));
        m_prompt.clear();
    }
    m_running = false;
    // Emitted last, with the state already reset, so a slot may call start again directly.
    emit finished(outcome);
}
