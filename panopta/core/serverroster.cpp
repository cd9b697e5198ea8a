/*
 * Keeps the servers and a copy of the entry each was made from in step by index, and compares
 * those copies with the saved list to decide which servers stay, change, start or go.
 * followPassword stands before each connection and holds a server whose password cannot be read;
 * rereadPasswords releases it later. Changes on disk come in through the watcher, wait out the
 * settle timer and end in reloadIfChangedElsewhere, which leaves them alone while the list is
 * being edited.
 */
#include "serverroster.h"

#include "server.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>

#include <algorithm>

namespace {

constexpr int kSettleMs = 300;

// The name is left out, so renaming an entry does not end its session.
bool sameLogin(const SavedServer& a, const SavedServer& b)
{
    return a.ip == b.ip && a.effectivePort() == b.effectivePort() && a.username == b.username &&
           a.password == b.password;
}

} // namespace

ServerRoster::ServerRoster(SavedServerList& list, QObject* parent) : QObject(parent), m_list(list)
{
    // Each start begins the wait anew, so a burst of file events leads to one look, 300 ms after
    // the last.
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, [this] { reloadIfChangedElsewhere(); });
}

ServerRoster::~ServerRoster()
{
    // Children go with the QObject base; nothing they say may reach the window meanwhile.
    for (Server* server : qAsConst(m_servers))
        server->disconnect();
}

Server* ServerRoster::createServer(const SavedServer& entry)
{
    auto* server = new Server(entry.ip, quint16(entry.effectivePort()), entry.username, entry.password, this);
    server->setSavedName(entry.name);
    // Emitted before any connection attempt, so listeners also get the first status changes.
    emit serverCreated(server);
    return server;
}

void ServerRoster::createAll()
{
    for (const SavedServer& entry : qAsConst(m_list.entries)) {
        Server* server = createServer(entry);
        m_servers.append(server);
        m_made.append(entry);
        // The server and its copy must be in their lists by now, since followPassword finds both
        // by index.
        if (followPassword(m_servers.size() - 1))
            server->connectToServer();
    }
    emit serversChanged();
    announceWaiting();
}

// False has two meanings: the server is held, or it was just released and its attempt already
// started here. In both cases the caller must not connect it.
bool ServerRoster::followPassword(int i)
{
    Server* server = m_servers.at(i);
    if (m_list.passwordUnreadable(i)) {
        // Logging in without it would only be refused, again and again, with an alert each time.
        server->holdForPassword(m_list.passwordLocked(i) ? tr("Waiting for the keyring to be unlocked")
                                                         : tr("Waiting for the password store"));
        return false;
    }
    if (server->heldForPassword()) {
        server->releaseHold();
        // setLogin starts an attempt only when something differs, so a server whose login is the
        // same as before has to be connected here.
        if (!server->setLogin(m_made.at(i).ip, quint16(m_made.at(i).effectivePort()), m_made.at(i).username,
                              m_made.at(i).password))
            server->connectToServer();
        return false;
    }
    return true;
}

int ServerRoster::waitingForPasswords() const
{
    return int(std::count_if(m_servers.cbegin(), m_servers.cend(),
                             [](const Server* s) { return s->heldForPassword(); }));
}

int ServerRoster::lockedPasswords() const
{
    int locked = 0;
    for (int i = 0; i < m_servers.size(); ++i) {
        if (m_servers.at(i)->heldForPassword() && m_list.passwordLocked(i))
            ++locked;
    }
    return locked;
}

void ServerRoster::rereadPasswords()
{
    // Passwords typed while the keyring was locked go into it first, now that it may be open.
    if (m_list.hasPasswordsAwaitingKeyring() && m_list.storeAwaitingPasswords() > 0)
        emit passwordWaitChanged();
    if (waitingForPasswords() == 0 || m_list.rereadUnreadablePasswords() == 0)
        return;
    // Both sizes are checked because the saved list can differ in length from the servers until
    // applySavedList has run.
    for (int i = 0; i < m_servers.size() && i < m_list.entries.size(); ++i) {
        if (!m_servers.at(i)->heldForPassword() || m_list.passwordUnreadable(i))
            continue;
        // The copy is updated first: followPassword logs in from it, and applySavedList would
        // otherwise see a changed login later.
        m_made[i].password = m_list.entries.at(i).password;
        followPassword(i);
    }
    announceWaiting();
}

void ServerRoster::announceWaiting()
{
    const int waiting = waitingForPasswords();
    if (waiting == m_waiting)
        return;
    m_waiting = waiting;
    emit passwordWaitChanged();
}

void ServerRoster::applySavedList()
{
    const QVector<SavedServer>& entries = m_list.entries;
    QList<Server*> servers;
    QVector<SavedServer> made;
    QVector<bool> taken(m_servers.size(), false);
    QList<Server*> fresh;
    QList<Server*> changed;

    // Finds the first old entry that matches and is not yet claimed, and claims it, so two entries
    // with the same name never share one server.
    const auto take = [&](auto&& matches) -> int {
        for (int j = 0; j < m_made.size(); ++j) {
            if (!taken[j] && matches(m_made.at(j))) {
                taken[j] = true;
                return j;
            }
        }
        return -1;
    };
    // With servers A and B and a new list of B, A on another port, and C: B matches whole and is
    // left alone, A matches by name and counts as changed, C gets a new server.
    for (const SavedServer& entry : entries) {
        // The same entry, else one of the same name (edited), else a new server.
        int j = take([&entry](const SavedServer& m) { return m == entry; });
        if (j < 0)
            j = take([&entry](const SavedServer& m) { return m.name == entry.name; });
        Server* server = nullptr;
        if (j >= 0) {
            server = m_servers.at(j);
            if (!sameLogin(m_made.at(j), entry))
                changed.append(server);
        } else {
            server = createServer(entry);
            fresh.append(server);
        }
        servers.append(server);
        made.append(entry);
    }

    QList<Server*> gone;
    for (int j = 0; j < m_servers.size(); ++j) {
        if (!taken[j])
            gone.append(m_servers.at(j));
    }
    // The new lists are in place before serverRemoving goes out, so a listener that asks for the
    // servers no longer finds the one leaving.
    m_servers = servers;
    m_made = made;
    for (Server* server : qAsConst(gone)) {
        emit serverRemoving(server);
        server->disconnect();
        // Deletion waits for the event loop, so a call still running in the server can return
        // first.
        server->deleteLater();
    }
    // Runs only after the lists are swapped, because followPassword uses one index for the saved
    // list, the servers and the copies. A server in neither list below just keeps its session.
    for (int i = 0; i < m_servers.size(); ++i) {
        Server* server = m_servers.at(i);
        const SavedServer& entry = m_made.at(i);
        server->setSavedName(entry.name);
        if (!followPassword(i))
            continue;
        if (changed.contains(server))
            server->setLogin(entry.ip, quint16(entry.effectivePort()), entry.username, entry.password);
        else if (fresh.contains(server))
            server->connectToServer();
    }
    emit serversChanged();
    announceWaiting();
}

bool ServerRoster::reloadIfChangedElsewhere()
{
    if (m_editing || !m_list.storeChangedSinceLoad())
        return false;
    m_list.load();
    applySavedList();
    return true;
}

void ServerRoster::setEditing(bool editing)
{
    m_editing = editing;
    // Changes that came during editing were passed over, so the store is looked at once more when
    // it ends.
    if (!editing && m_watcher)
        m_settle.start();
}

void ServerRoster::watchStore()
{
    if (m_watcher)
        return;
    m_watcher = new QFileSystemWatcher(this);
    const QFileInfo file(m_list.settingsFileName());
    // The settings file is replaced on every save, which ends a watch on the file itself; its folder sees
    // each replacement.
    // The folder is made if need be: the first save of either program would make it anyway.
    QDir().mkpath(file.absolutePath());
    m_watcher->addPath(file.absolutePath());
    // The file is watched as well because a write in place need not show as a change of its
    // folder.
    if (file.exists())
        m_watcher->addPath(file.absoluteFilePath());
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &ServerRoster::storeTouched);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &ServerRoster::storeTouched);
}

void ServerRoster::storeTouched()
{
    const QString file = QFileInfo(m_list.settingsFileName()).absoluteFilePath();
    // A replaced file drops out of the watcher, so the new one is added again as soon as it
    // exists.
    if (!m_watcher->files().contains(file) && QFileInfo::exists(file))
        m_watcher->addPath(file);
    m_settle.start();
}
