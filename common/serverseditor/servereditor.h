#pragma once

#include <QDialog>

#include <memory>

#include "savedserverlist.h"

namespace Ui {
class ServerEditor;
}

// Creates, copies, deletes and edits saved servers. Works on the list
// directly; Cancel reloads it from the store, OK saves it.
class ServerEditor : public QDialog
{
    Q_OBJECT

public:
    explicit ServerEditor(SavedServerList* list = savedServers);
    ~ServerEditor() override;

    // A server typed in elsewhere (the login form) and not on the list: New starts from it, once.
    void offerTypedServer(const SavedServer& typed);

signals:
    void editorClosing(int result);

public slots:
    void populateServerListBox();
    void indexChanged(int index);
    void saveSelectedData();
    void newClicked();
    void copyClicked();
    void deleteClicked();
    void okClicked();
    void cancelClicked();
    // OK: refused while an entry holds a user name or password the login could not send as typed.
    void accept() override;

private:
    int entryIndexOf(int comboIndex) const;
    // After a save the locked keyring refused: says so, and offers to unlock it.
    void offerKeyringUnlock();
    void appendAndShow(const SavedServer& entry);

    std::unique_ptr<Ui::ServerEditor> ui;
    bool m_suppressIndexChange = false;
    qint32 m_current = -1;
    qint32 m_selectedAtOpen = -1;
    SavedServer m_typed; // no address: none offered
    SavedServerList* m_list;
};
