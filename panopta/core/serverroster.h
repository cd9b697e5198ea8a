#pragma once

#include "savedserverlist.h"

#include <QList>
#include <QObject>
#include <QTimer>
#include <QVector>

class QFileSystemWatcher;
class Server;

// The watched servers, one per entry of the saved list and in its order. When the list changes (edited
// here, or by the console in the same settings store) the servers follow it: an unchanged entry keeps its
// server, its session and its voices; a changed one takes the new address and login and tries at once; a new
// entry gets a new server; a removed entry's server goes.
class ServerRoster : public QObject
{
    Q_OBJECT

public:
    explicit ServerRoster(SavedServerList& list, QObject* parent = nullptr);
    ~ServerRoster() override;

    SavedServerList& savedServers() { return m_list; }
    const SavedServerList& savedServers() const { return m_list; }
    const QList<Server*>& servers() const { return m_servers; }
    int indexOf(const Server* server) const { return m_servers.indexOf(const_cast<Server*>(server)); }

    // One server per entry; each connects at once.
    void createAll();
    // Makes the servers follow the list as it is now.
    void applySavedList();
    // Reads the list again when another program changed it since; then the servers follow. Returns whether
    // it did.
    bool reloadIfChangedElsewhere();
    // While the list is being edited here, changes from elsewhere wait (the editor holds list positions).
    void setEditing(bool editing);

    // Watches the settings file, so a server fixed in the console is tried again here at once.
    void watchStore();

    // Servers whose saved password could not be read (a locked keyring, a store that did not answer) wait
    // instead of logging in without it.
    int waitingForPasswords() const;
    // Of those, how many the store holds locked.
    int lockedPasswords() const;
    // Reads the passwords of the waiting servers again; those now known log in. Writes the passwords that
    // wait for the keyring, as far as it lets them now.
    void rereadPasswords();

signals:
    // Made and about to connect: the window wires its signals.
    void serverCreated(Server* server);
    // About to be deleted: nothing may keep pointing at it.
    void serverRemoving(Server* server);
    // The list of servers changed (order, names, members).
    void serversChanged();
    // The number of servers waiting for their passwords changed, or passwords that waited for the keyring
    // were written to it.
    void passwordWaitChanged();

private:
    Server* createServer(const SavedServer& entry);
    // Holds the server of entry i while its password cannot be read, else lets it go on; true when it may
    // connect.
    bool followPassword(int i);
    void announceWaiting();
    void storeTouched();

    SavedServerList& m_list;
    QList<Server*> m_servers;    // children of this roster
    QVector<SavedServer> m_made; // the entry each server was made from, in the same order
    QFileSystemWatcher* m_watcher = nullptr;
    QTimer m_settle; // a save is several writes: look once they are done
    bool m_editing = false;
    int m_waiting = 0; // as last announced
};
