/*
 * Keeps one console per desktop by means of a name on the session bus, and passes a later start's
 * request to the console that owns it. On the asking side, handOver() turns the request back into
 * a command line with argumentsFor() and calls Open over the bus. On the owning side, Open()
 * parses that line with ConsoleCommandLine, the same parser a normal start uses, and queues the
 * work for the login window. So whatever argumentsFor() writes must be something parse() accepts.
 * registerOnBus() must have succeeded and setLoginWindow() been called before a request can be
 * taken.
 */
#include "consoleinstance.h"

#include "consolecommandline.h"
#include "loginwindow.h"
#include "mainwindow.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

namespace {

constexpr int kHandOverTimeoutMs = 5000;

QString absolute(const QString& path)
{
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

} // namespace

const QString& ConsoleInstance::serviceName()
{
    static const QString name = QStringLiteral("example.vantor.vtrpanel");
    return name;
}

const QString& ConsoleInstance::objectPath()
{
    static const QString path = QStringLiteral("/Console");
    return path;
}

ConsoleInstance::ConsoleInstance(QObject* parent) : QObject(parent) {}

ConsoleInstance::~ConsoleInstance()
{
    // Only the instance that took the name gives it back; one whose registration failed must leave
    // the name alone.
    if (m_registered) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterObject(objectPath());
        bus.unregisterService(serviceName());
    }
}

bool ConsoleInstance::registerOnBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Asked first: a connection that owns the name already would be told yes, and a failure after that
    // would give the name away.
    if (!bus.isConnected() || bus.interface()->isServiceRegistered(serviceName()))
        return false;
    // Two consoles starting together can both pass the test above, but the bus gives the name to
    // one of them and the other stops here.
    if (!bus.registerService(serviceName()))
        return false;
    if (!bus.registerObject(objectPath(), this, QDBusConnection::ExportScriptableSlots)) {
        // Without its object the name would be useless: later starts would find a console
        // registered, yet their Open calls would reach nothing.
        bus.unregisterService(serviceName());
        return false;
    }
    m_registered = true;
    return true;
}

QStringList ConsoleInstance::argumentsFor(const StartRequest& request)
{
    QStringList args;
    switch (request.kind) {
    case StartRequest::Kind::Form:
        break;
    case StartRequest::Kind::Replay:
        // Returned alone, because parse() refuses --replay beside --server, --record or a link.
        return {QStringLiteral("--replay"), absolute(request.replayPath)};
    case StartRequest::Kind::SavedServer:
        args << QStringLiteral("--server") << request.serverName;
        if (request.selectSteamId)
            args << QStringLiteral("--select") << QString::number(request.selectSteamId);
        break;
    case StartRequest::Kind::Address: {
        QUrl url;
        url.setScheme(QStringLiteral("vtrpanel"));
        url.setHost(request.host);
        url.setPort(request.port);
        url.setUserName(request.username);
        args << url.toString();
        break;
    }
    }
    if (!request.recordPath.isEmpty())
        args << QStringLiteral("--record") << absolute(request.recordPath);
    return args;
}

// error must not be null; it is set on each failure and left untouched on success.
bool ConsoleInstance::handOver(const StartRequest& request, QString* error)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(serviceName())) {
        *error = tr("No console runs on this desktop.");
        return false;
    }
    QDBusInterface console(serviceName(), objectPath(), QStringLiteral("example.vantor.vtrpanel.Console"),
                           bus);
    console.setTimeout(kHandOverTimeoutMs);
    const QDBusReply<bool> reply = console.call(QStringLiteral("Open"), argumentsFor(request));
    // Invalid means the call itself failed, for instance by running into the timeout. A console
    // that answered but declined is the separate case below.
    if (!reply.isValid()) {
        *error = reply.error().message();
        return false;
    }
    if (!reply.value()) {
        *error = tr("The running console did not take the request.");
        return false;
    }
    return true;
}

bool ConsoleInstance::Open(const QStringList& arguments)
{
    if (!m_login)
        return false;
    ConsoleCommandLine commandLine;
    // The parser takes the first argument for the program's name, so one is put in front; without
    // it the first real option would be skipped.
    if (commandLine.parse(QStringList{QStringLiteral("vtrpanel")} + arguments) !=
        ProgramCommandLine::Outcome::Run)
        return false;
    // Answered before anything opens: opening a replay or a login can take longer than the asking console
    // waits, and a console that gave up would open a second window of its own.
    QTimer::singleShot(0, m_login, [login = m_login, request = commandLine.request()] {
        // Only what a start asks of the windows; the windowless options (store export and the like) are
        // never run for another program.
        login->startWith(request);
        // Chosen after startWith(), which may have changed which window is showing.
        QWidget* front = login->mainWindow() && login->mainWindow()->isVisible()
                             ? static_cast<QWidget*>(login->mainWindow())
                             : static_cast<QWidget*>(login);
        front->show();
        front->raise();
        front->activateWindow();
    });
    // True says only that the request was understood and queued, not that the login or replay
    // succeeded.
    return true;
}
