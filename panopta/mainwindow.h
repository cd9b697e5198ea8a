#pragma once

#include "svc_playerchat.h"

#include <QAbstractSocket>
#include <QColor>
#include <QDateTime>
#include <QList>
#include <QMainWindow>
#include <QMetaObject>
#include <QTimer>

#include <memory>

class SavedServerList;
class Server;
class ServerTable;

namespace Ui {
class MainWindow;
}

// The monitor's one window: every saved server in one table, the players talking anywhere, the merged chat
// of all servers, and the details of the server selected in the table. Plays the voice of all servers.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Lines the merged chat keeps unless the settings say otherwise (group "settings", key
    // "chatLineLimit" in the monitor's own settings store).
    static constexpr int kDefaultChatLineLimit = 5000;
    static constexpr int kVoiceTickMs = 10;
    static constexpr int kChatFollowSlack = 3;

    // One Server per entry of `savedServers`, in its order; all connect at once. The list is only read.
    explicit MainWindow(const SavedServerList& savedServers, QWidget* parent = nullptr);
    ~MainWindow() override;

    const QList<Server*>& servers() const { return m_servers; }
    // The server whose details the docks show, or nullptr.
    Server* selectedServer() const { return m_selected; }
    int chatLineLimit() const { return m_chatLineLimit; }

public slots:
    void updateServerList();
    void handleStatusChanged(const QString& status);
    void handleSocketStateChanged(QAbstractSocket::SocketState state);
    void handleChat(Server* server, SVC_PlayerChat* message);
    void voiceFrame();
    void playerVoiceFinished(Server* server, int player);

private slots:
    void selectServer(Server* server);
    void updateServerInfo();
    void updateServerPlayers();

private:
    void setupTables();
    void createServers();
    void updateTalkingPlayers();

    std::unique_ptr<Ui::MainWindow> ui;
    QTimer m_voiceTimer;
    const SavedServerList& m_savedServers;
    QList<Server*> m_servers; // children of this window
    ServerTable* m_serverTable = nullptr;
    Server* m_lastChatServer = nullptr;
    int m_chatLineLimit = kDefaultChatLineLimit;

    Server* m_selected = nullptr;
    QList<QMetaObject::Connection> m_selectedConnections;
};
