#include "loginwindow.h"
#include "ui_loginwindow.h"

#include "mainwindow.h"
#include "savedserverlist.h"
#include "serverconnection.h"

// The login window's side of the command line (vtrpanel --server NAME, vtrpanel://host:port).

namespace {

constexpr int kDefaultPort = 2375;

} // namespace

void LoginWindow::startWith(const StartRequest& request)
{
    m_recordPath = request.recordPath;
    m_selectSteamId = request.selectSteamId;
    if (m_mainWindow && m_selectSteamId)
        m_mainWindow->selectWhenSeen(m_selectSteamId);
    switch (request.kind) {
    case StartRequest::Kind::Form:
        return;
    case StartRequest::Kind::Replay:
        openReplay(request.replayPath);
        return;
    case StartRequest::Kind::SavedServer: {
        const int entry = savedServerNamed(request.serverName);
        if (entry < 0) {
            ui->lblStatus->show();
            setStatusText(tr("No saved server is called '%1'.").arg(request.serverName));
            return;
        }
        // Asked again for the server it is logged in to (a second start handed over): nothing to redo.
        if (m_mainWindow && m_mainWindow->connection() && m_mainWindow->canSend() &&
            m_mainWindow->connection()->peerHost().compare(m_list->entries.at(entry).ip,
                                                           Qt::CaseInsensitive) == 0)
            return;
        selectSavedServer(entry);
        login();
        return;
    }
    case StartRequest::Kind::Address: {
        // A link to a server that is saved uses what is saved for it; the user still presses Login, since a
        // link can come from anywhere.
        const int entry = savedServerAt(request);
        if (entry >= 0)
            selectSavedServer(entry);
        else
            fillAddress(request);
        if (ui->txtUsername->text().isEmpty())
            ui->txtUsername->setFocus();
        else if (ui->txtPassword->text().isEmpty())
            ui->txtPassword->setFocus();
        else
            ui->cmdLogin->setFocus();
        return;
    }
    }
}

int LoginWindow::savedServerNamed(const QString& name) const
{
    const QVector<SavedServer>& entries = m_list->entries;
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).name == name)
            return i;
    }
    // Typed by hand, a name's case is easily off; an exact match above always wins.
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int LoginWindow::savedServerAt(const StartRequest& address) const
{
    const QVector<SavedServer>& entries = m_list->entries;
    for (int i = 0; i < entries.size(); ++i) {
        const SavedServer& server = entries.at(i);
        const int port = server.port == 0 ? kDefaultPort : server.port;
        if (server.ip.compare(address.host, Qt::CaseInsensitive) == 0 && port == address.port &&
            (address.username.isEmpty() || server.username == address.username))
            return i;
    }
    return -1;
}

void LoginWindow::selectSavedServer(int entry)
{
    const int index = ui->cmbServers->findData(entry);
    // Setting the index the box already has emits nothing; the form is filled either way.
    m_suppressIndexChange = true;
    ui->cmbServers->setCurrentIndex(index);
    m_suppressIndexChange = false;
    indexChanged(index);
}

void LoginWindow::fillAddress(const StartRequest& address)
{
    m_suppressIndexChange = true;
    ui->cmbServers->setCurrentIndex(-1);
    m_suppressIndexChange = false;
    ui->txtIP->setText(address.host);
    ui->txtPort->setValue(address.port);
    ui->txtUsername->setText(address.username);
    ui->txtPassword->clear();
}

void LoginWindow::openReplay(const QString& path)
{
    if (!m_mainWindow)
        m_mainWindow = std::make_unique<MainWindow>(this);
    if (!m_mainWindow->openReplay(path))
        return;
    hide();
    m_mainWindow->show();
    m_mainWindow->raise();
    m_mainWindow->activateWindow();
}
