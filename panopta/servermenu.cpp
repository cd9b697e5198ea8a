/*
 * Offers the actions on saved servers and carries them out on the server selected in the table.
 * The same QAction objects serve the window's shortcuts, the context menu and the menu filled by
 * addTo, so enabling or hiding one counts everywhere. Editing and removing find the entry by its
 * position in the roster, read the list again if it changed elsewhere, and finish with
 * applySavedList so that the roster takes over the result. An unlock action and a status bar
 * button appear while passwords are locked.
 */
#include "servermenu.h"

#include "keyringunlockaction.h"
#include "server.h"
#include "servereditor.h"
#include "serverroster.h"
#include "servertable.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

ServerMenu::ServerMenu(QWidget* window, ServerRoster& roster, ServerTable& table, QObject* parent)
    : QObject(parent), m_window(window), m_roster(roster), m_table(table)
{
    // The action belongs to this object, and is returned so that the caller can add a shortcut.
    const auto make = [this](const QString& text, const QString& name, void (ServerMenu::*slot)()) {
        auto* action = new QAction(text, this);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    m_add = make(tr("&Add..."), QStringLiteral("actionAddServer"), &ServerMenu::addServer);
    m_add->setShortcut(QKeySequence::New);
    m_edit = make(tr("&Edit..."), QStringLiteral("actionEditServer"), &ServerMenu::editServer);
    m_remove = make(tr("&Remove..."), QStringLiteral("actionRemoveServer"), &ServerMenu::removeServer);
    m_remove->setShortcut(QKeySequence::Delete);
    m_openInConsole =
        make(tr("&Open in console"), QStringLiteral("actionOpenInConsole"), &ServerMenu::openInConsole);
    m_openInConsole->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    m_reconnect = make(tr("Re&connect"), QStringLiteral("actionReconnect"), &ServerMenu::reconnectServer);
    m_reconnect->setShortcut(QKeySequence::Refresh);
    // The shortcuts work wherever the focus is in the window.
    for (QAction* action : {m_add, m_edit, m_remove, m_openInConsole, m_reconnect})
        window->addAction(action);

    m_context = new QMenu(window);
    m_context->setObjectName(QStringLiteral("serverContextMenu"));
    m_context->addActions({m_openInConsole, m_reconnect});
    m_context->addSeparator();
    m_context->addActions({m_edit, m_remove, m_add});

    QTableWidget* view = m_table.widget();
    // With this policy the view emits customContextMenuRequested instead of handling the request
    // itself.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, &ServerMenu::showContextMenu);
    connect(&m_table, &ServerTable::serverSelected, this, &ServerMenu::updateActions);
    // No selection signal has arrived yet, so the starting state is set by hand.
    updateActions();
    // Must follow the creation of m_context, to which it adds its entry.
    setupKeyringUnlock();
}

void ServerMenu::setupKeyringUnlock()
{
    m_unlockKeyring = new KeyringUnlockAction(m_window, this);
    // QMenu by default does not draw a separator with nothing visible after it, so none is left at
    // the end while the unlock action is hidden.
    m_context->addSeparator();
    m_context->addAction(m_unlockKeyring);
    // Only a QMainWindow has a status bar. With another widget m_unlockButton stays null, which
    // updateKeyringUnlock checks.
    if (auto* window = qobject_cast<QMainWindow*>(m_window)) {
        m_unlockButton = new QToolButton(window);
        m_unlockButton->setObjectName(QStringLiteral("cmdUnlockKeyring"));
        m_unlockButton->setDefaultAction(m_unlockKeyring);
        m_unlockButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
        m_unlockButton->setAutoRaise(true);
        m_unlockButton->setAccessibleName(tr("Unlock keyring"));
        window->statusBar()->addPermanentWidget(m_unlockButton);
    }
    connect(m_unlockKeyring, &KeyringUnlockAction::unlocked, this, &ServerMenu::keyringUnlocked);
    connect(m_unlockKeyring, &KeyringUnlockAction::notUnlocked, this, &ServerMenu::showStatus);
    // The offer depends on both the waiting passwords and the saved list, so it is worked out
    // again when either changes.
    connect(&m_roster, &ServerRoster::passwordWaitChanged, this, &ServerMenu::updateKeyringUnlock);
    connect(&m_roster, &ServerRoster::serversChanged, this, &ServerMenu::updateKeyringUnlock);
    updateKeyringUnlock();
}

void ServerMenu::updateKeyringUnlock()
{
    const bool locked =
        m_roster.lockedPasswords() > 0 || m_roster.savedServers().hasPasswordsAwaitingKeyring();
    m_unlockKeyring->setVisible(locked);
    // A tool button does not hide along with its default action, so it is switched separately.
    if (m_unlockButton)
        m_unlockButton->setVisible(locked);
}

void ServerMenu::keyringUnlocked()
{
    // The passwords are read first, so that the checks below see the state after unlocking.
    m_roster.rereadPasswords();
    updateKeyringUnlock();
    // Unlocked, yet not the collection that holds these passwords.
    if (m_roster.lockedPasswords() > 0 || m_roster.savedServers().hasPasswordsAwaitingKeyring())
        showStatus(tr("The saved passwords are still locked."));
}

void ServerMenu::showStatus(const QString& text)
{
    // The text stays for ten seconds; without a QMainWindow it is dropped.
    if (auto* window = qobject_cast<QMainWindow*>(m_window))
        window->statusBar()->showMessage(text, 10000);
}

void ServerMenu::addTo(QMenu* menu) const
{
    menu->addActions({m_add, m_edit, m_remove});
    menu->addSeparator();
    menu->addActions({m_openInConsole, m_reconnect});
    menu->addSeparator();
    menu->addAction(m_unlockKeyring);
}

void ServerMenu::updateActions()
{
    // Adding needs no selection, so m_add is left out and stays enabled.
    const bool one = m_table.selectedServer() != nullptr;
    for (QAction* action : {m_edit, m_remove, m_openInConsole, m_reconnect})
        action->setEnabled(one);
}

void ServerMenu::showContextMenu(const QPoint& position)
{
    QTableWidget* view = m_table.widget();
    // The position is relative to the viewport, as rowAt and the mapping below expect. The clicked
    // row is selected first because the actions read the selection when triggered. Below the last
    // row rowAt gives -1, and the menu applies to the existing selection.
    const int row = view->rowAt(position.y());
    if (row >= 0)
        view->selectRow(row);
    updateActions();
    m_context->popup(view->viewport()->mapToGlobal(position));
}

void ServerMenu::addServer()
{
    runEditor(-1);
}

void ServerMenu::editServer()
{
    const int index = m_roster.indexOf(m_table.selectedServer());
    if (index >= 0)
        runEditor(index);
}

void ServerMenu::runEditor(int index)
{
    // Edits start from the list as stored, so the console's changes are not written over.
    const SavedServer shown = index >= 0 ? m_roster.savedServers().entries.value(index) : SavedServer();
    // The reload stands first in the condition so that it also runs for a new entry. A reload can
    // shift positions, so the entry is found again by its copy: if entry 0 was removed elsewhere,
    // the one at 2 is now at 1. An entry that no longer equals the copy ends the edit.
    if (m_roster.reloadIfChangedElsewhere() && index >= 0) {
        index = m_roster.savedServers().entries.indexOf(shown);
        if (index < 0)
            return; // gone meanwhile; the table shows the list as it is now
    }
    SavedServerList& list = m_roster.savedServers();
    const int selectedBefore = list.selected;
    // The editor is given only the list, so the entry to edit is passed through selected.
    if (index >= 0)
        list.selected = index;

    // Nothing may return between here and setEditing(false), or the roster would stay in its
    // editing state.
    m_roster.setEditing(true);
    ServerEditor editor(&list);
    editor.setWindowTitle(index >= 0 ? tr("Edit server") : tr("Add server"));
    int result = 0;
    // Capturing the local by reference works because exec() blocks until the editor is done. If
    // the signal never comes, result stays 0 and nothing is saved below.
    connect(&editor, &ServerEditor::editorClosing, this, [&result](int r) { result = r; });
    // The zero timer fires once exec() runs its event loop, so newClicked is called on an editor
    // already running.
    if (index < 0)
        QTimer::singleShot(0, &editor, &ServerEditor::newClicked);
    editor.exec();
    // Which entry the console offers first is the console's choice, not a side effect of editing here
    // (the editor's OK stores the entry it showed last; its Cancel read the list again).
    if (list.selected != selectedBefore) {
        // If 0 was selected and entry 3 was edited, selected goes back to 0. It is written to
        // storage only for result 1; otherwise the change in memory is enough.
        list.selected = selectedBefore;
        if (result == 1)
            list.save();
    }
    // Runs after a cancel as well, since the reload above may have brought in a changed list.
    m_roster.applySavedList();
    m_roster.setEditing(false);
    updateKeyringUnlock();
}

void ServerMenu::removeServer()
{
    Server* server = m_table.selectedServer();
    int index = m_roster.indexOf(server);
    if (index < 0)
        return;
    // A copy, not a reference: it has to outlast the reload below and is used to find the entry
    // again.
    const SavedServer entry = m_roster.savedServers().entries.value(index);
    // The list can change while the question is open, so the old index is not used after it. No is
    // the default button, so pressing Enter at once removes nothing.
    const QMessageBox::StandardButton answer =
        QMessageBox::question(m_window, tr("Remove server"),
                              tr("Remove the saved server \"%1\" (%2)? The console's list loses it as well.")
                                  .arg(entry.name, entry.ip),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    m_roster.reloadIfChangedElsewhere();
    SavedServerList& list = m_roster.savedServers();
    index = list.entries.indexOf(entry);
    if (index < 0)
        return;
    list.removeAt(index);
    // selected is a position and has to follow its entry. With index 1 removed, 3 becomes 2, 1
    // becomes -1 for no selection, and 0 stays.
    if (list.selected == index)
        list.selected = -1;
    else if (list.selected > index)
        --list.selected;
    list.save();
    m_roster.applySavedList();
}

void ServerMenu::openInConsole()
{
    const int index = m_roster.indexOf(m_table.selectedServer());
    if (index < 0)
        return;
    const QString name = m_roster.savedServers().entries.at(index).name;
    QString error;
    auto* window = qobject_cast<QMainWindow*>(m_window);
    // The entry is handed over by name. On failure the launcher's error text is shown and the
    // status message is skipped.
    if (!m_launcher.open(name, &error)) {
        QMessageBox::warning(m_window, tr("Open in console"), error);
        return;
    }
    if (window)
        window->statusBar()->showMessage(tr("The console opens %1.").arg(name), 5000);
}

void ServerMenu::reconnectServer()
{
    // Works on the server itself and leaves the saved list alone, so no position is looked up.
    if (Server* server = m_table.selectedServer())
        server->reconnectNow();
}
