#pragma once

#include "consolelauncher.h"

#include <QObject>
#include <QPoint>

class KeyringUnlockAction;
class QAction;
class QToolButton;
class QMenu;
class QWidget;
class Server;
class ServerRoster;
class ServerTable;

// What can be done with the saved servers from the monitor: add and edit them with the console's server
// editor, remove one, open one in the console, try one again now. The actions sit in the Servers menu and
// in the server table's context menu, and act on the server selected in the table. While servers wait for
// a locked keyring, "Unlock keyring..." is there too, and in the status bar.
class ServerMenu : public QObject
{
    Q_OBJECT

public:
    ServerMenu(QWidget* window, ServerRoster& roster, ServerTable& table, QObject* parent = nullptr);

    QAction* addAction() const { return m_add; }
    QAction* editAction() const { return m_edit; }
    QAction* removeAction() const { return m_remove; }
    QAction* openInConsoleAction() const { return m_openInConsole; }
    QAction* reconnectAction() const { return m_reconnect; }
    KeyringUnlockAction* unlockKeyringAction() const { return m_unlockKeyring; }
    // The server table's context menu; others may add their entries to it.
    QMenu* contextMenu() const { return m_context; }
    // Fills a menu bar menu with the actions.
    void addTo(QMenu* menu) const;

    ConsoleLauncher& launcher() { return m_launcher; }

public slots:
    void addServer();
    void editServer();
    void removeServer();
    void openInConsole();
    void reconnectServer();
    // Enables what applies to the selection.
    void updateActions();

private:
    void showContextMenu(const QPoint& position);
    // Opens the editor on entry `index` (-1: a new entry); the servers follow what it saved.
    void runEditor(int index);
    void setupKeyringUnlock();
    // Offered while servers wait for passwords that the keyring holds locked.
    void updateKeyringUnlock();
    void keyringUnlocked();
    void showStatus(const QString& text);

    QWidget* m_window;
    ServerRoster& m_roster;
    ServerTable& m_table;
    ConsoleLauncher m_launcher;
    QAction* m_add;
    QAction* m_edit;
    QAction* m_remove;
    QAction* m_openInConsole;
    QAction* m_reconnect;
    KeyringUnlockAction* m_unlockKeyring = nullptr;
    QToolButton* m_unlockButton = nullptr; // in the status bar
    QMenu* m_context;
};
