#pragma once

#include "alertrules.h"
#include "svc_playerchat.h"
#include "watchedplayers.h"

#include <QAbstractSocket>
#include <QColor>
#include <QDateTime>
#include <QList>
#include <QMainWindow>
#include <QMetaObject>
#include <QTimer>

#include <memory>

class DesktopNotifier;
class HistoryGraph;
class MonitorCore;
class MonitorVoice;
class SavedServerList;
class Server;
class QLabel;
class ServerDetails;
class ServerFilterBar;
class ServerMenu;
class ServerRoster;
class ServerTable;
class TalkingPlayersTable;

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
    static constexpr int kChatFollowSlack = 3;
    static constexpr int kCountsDelayMs = 250;

    // One Server per entry of `savedServers`, in its order; all connect at once. The list changes only
    // through the Servers menu (and then is saved at once) or when the console changed it.
    explicit MainWindow(SavedServerList& savedServers, QWidget* parent = nullptr);
    ~MainWindow() override;

    const QList<Server*>& servers() const;
    // The server whose details the docks show, or nullptr.
    Server* selectedServer() const;
    ServerRoster& roster() const { return *m_roster; }
    MonitorCore& core() const { return *m_core; }
    ServerFilterBar& filterBar() const { return *m_filterBar; }
    ServerMenu& serverMenu() const { return *m_serverMenu; }
    int chatLineLimit() const { return m_chatLineLimit; }
    MonitorVoice* voice() const { return m_voice; }

public slots:
    void updateServerList();
    void handleStatusChanged(const QString& status);
    void handleSocketStateChanged(QAbstractSocket::SocketState state);
    void handleChat(Server* server, SVC_PlayerChat* message);
    void voiceFrame();
    void playerVoiceFinished(Server* server, int player);

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void selectServer(Server* server);
    void showAbout();

private:
    void setupTables();
    void buildMenus();
    void wireServer(Server* server);
    void forgetServer(Server* server);
    void updateTalkingPlayers();
    void setupVoice();
    // The player memory's flags in the talking players and the server rows; a watched player's join in
    // the merged chat.
    void setupWatchedPlayers();
    void watchedPlayerJoined(Server* server, const WatchedPlayers::Join& join);
    void setupFilter();
    void refreshServerRow(Server* server);
    void setupHistory();
    void setupTabOrder();
    void showHistory();
    void updateCounts();
    void showAlert(const AlertRules::Alert& alert);
    // Window size, dock layout and column widths, in the monitor's own settings store.
    void restoreLayout();
    void saveLayout() const;

    std::unique_ptr<Ui::MainWindow> ui;
    MonitorCore* m_core = nullptr;         // child
    ServerRoster* m_roster = nullptr;      // the core's
    DesktopNotifier* m_notifier = nullptr; // child
    ServerTable* m_serverTable = nullptr;
    ServerFilterBar* m_filterBar = nullptr; // child of the servers dock
    QLabel* m_counts = nullptr;             // in the status bar
    QTimer m_countsTimer;
    HistoryGraph* m_history = nullptr; // in the server information dock
    ServerDetails* m_details = nullptr;
    ServerMenu* m_serverMenu = nullptr;
    MonitorVoice* m_voice = nullptr;          // child: mute, solo, volume
    TalkingPlayersTable* m_talking = nullptr; // child
    Server* m_lastChatServer = nullptr;
    int m_chatLineLimit = kDefaultChatLineLimit;
};
