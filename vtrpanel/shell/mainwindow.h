#pragma once

#include "consolesession.h"
#include "iremoteservermessagehandler.h"
#include "ivtrnetchannel.h"
#include "iwavoutlistener.h"
#include "messagetable.h"

#include <QAbstractSocket>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <bitset>
#include <memory>

class ActionJournal;
class AdminsWindow;
class MapOverview;
class PlayerLinker;
class ILoginHandBack;
class ConsoleRecorder;
class ConsoleVoice;
class PlayerAvatarCache;
class PlayersWindow;
class IVoiceSettings;
class QAction;
class QMdiArea;
class QMenu;
class GuardedFetch;
class QToolBar;
class ServerConnection;
class SessionState;
class StatusWindow;
class StoreFeed;
class SubWindowHost;
class VoiceDecoderPool;
class WindowMenu;

// The console's window after login. It owns the sub-windows, is the dispatcher and handler of every server
// message (the handlers decode, hand the message to the session update functions, feed the status window
// and emit), forwards what the sub-windows send to the connection it has been lent, and reacts to the
// connection's state. The login window creates it once, lends it the connection after each successful login
// (attachConnection, then startSession) and gets the connection back on reconnect and Logout.
// The meta-object answers casts to both interface names (moc lists every base class).
class MainWindow : public QMainWindow,
                   public IRemoteServerMessageHandler,
                   public IVTRNetChannel,
                   private IWavOutListener
{
    Q_OBJECT

public:
    // `login` is the window to give the connection back to (not owned). The session is the console's one
    // program-wide session unless a test brings its own.
    explicit MainWindow(ILoginHandBack* login, SessionState& session = consoleSession());
    ~MainWindow() override;

    // Remembers the connection (not owned) and connects its signals to this window.
    void attachConnection(ServerConnection* connection);
    // After attachConnection: menus, "Successfully authenticated.", mode selection, session reset, first
    // ping.
    void startSession();

    ServerConnection* connection() const { return m_connection; }
    SessionState& session() const { return m_session; }
    StatusWindow* statusWindow() const { return m_statusWindow; }
    SubWindowHost* subWindows() const { return m_windows; }
    PlayersWindow* playersWindow() const;
    AdminsWindow* adminsWindow() const;
    PlayerAvatarCache* avatars() const { return m_avatars; }
    ConsoleRecorder* recorder() const { return m_recorder; }
    ActionJournal* journal() const { return m_journal; }

    // Opens a replay file: the session is what the file holds, handled as it came in, with no connection (one
    // that is attached is closed first). A file that is not one is refused with a message box; a damaged one
    // opens up to its last whole record and the status window says so.
    bool openReplay(const QString& path);
    bool isReplay() const { return m_replayMode; }
    // vtrpanel --record: the whole session from the next login on goes into this file.
    void recordWholeSession(const QString& path);
    // Selects the player with this SteamID in the players table and on the map as soon as they are in the
    // session (vtrpanel --select, "Open in console" of the monitor).
    void selectWhenSeen(quint64 steamId);
    // File > Save Replay: the kept minutes into `path`.
    bool saveReplay(const QString& path, bool leaveOutAddresses);

    // Unregistered messages seen by this process (never reset); only the first ones are reported.
    static int unhandledMessageCount();

    // Sending: forwarded to the attached connection; dropped while none is attached.
    void SendDatagram(ByteBufWrite& payload) override;
    void SendFrame(ByteBufWrite& payload) override;
    void SendNetMessage(IVTRNetMessage& msg, bool overUdp) override;
    bool canSend() const override;

    VTR_SERVER_MESSAGE_HANDLER_OVERRIDES

signals:
    void needReconnect();
    void gameChanged();
    void playerDataUpdated();
    void adminDataUpdated();
    // The message object is reused for the next message of its type: take what you need during the call.
    void adminChatArrived(SVC_AdminChat* message);
    void chatArrived(SVC_PlayerChat* message);
    void logTextArrived(const QString& text);
    void updatedServerData();
    void mapChanged(const QString& oldMap, const QString& newMap);
    void gotMapListItem(unsigned int requestNumber, const QString& mapname);

public slots:
    // The connection's messageReady: decode with the registered object of the type and process it.
    void findPacketHandler(int type, ByteBufRead& buf);
    // "Show on Map": the map window, with the player selected.
    void showPlayerOnMap(int player);
    // "History…": the Player History window with this player's record.
    void showPlayerHistory(quint64 steamId);

private slots:
    void updateConnectionMenus();
    void socketStateChanged(QAbstractSocket::SocketState state);
    void connectionStatusUpdated(const QString& status);
    void abortConnection();
    void reconnect();
    void connectMenu_Connect();
    void connectMenu_Close();
    void connectMenu_Logout();
    void connectMenu_Play();
    void helpMenu_OnlineHelp();
    void showStatusWindow();
    void hideStatusWindow();
    void showPlayersWindow();
    void playersWindowDestroyed();
    void showAdminsWindow();
    void adminsWindowDestroyed();
    void showChatWindow();
    void hideChatWindow();
    void showAdminChatWindow();
    void hideAdminChatWindow();
    void showSettingsWindow();
    void settingsWindowDestroyed(QObject* obj = nullptr);
    void showRconWindow();
    void hideRconWindow();
    void showMapWindow();
    void showMapListWindow();
    void voiceFrame();
    void playerVoiceFinished(int player);
    void fileMenu_SaveReplay();
    void fileMenu_OpenReplay();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildForm();
    void addReplayActions();
    // A login ends a replay: the live clock again, the ring as the setting says.
    void leaveReplay();
    // The players window shows the rewound moment while the map's timeline asks it to.
    void followTimeline(MapOverview* map);
    // A name clicked anywhere: the player selected in the players table and on the map.
    void pickPlayer(int slot);
    void openPlayerMenu(int slot, const QPoint& globalPos);
    void showMoment(double localTime);
    void linkPlayerNames();
    void selectAwaitedPlayer();
    void syncPlayersWithTimeline();
    void updateReplayActions();
    void addPlayerWindows();
    // Chat, admin chat, rcon (long-lived) and settings (on demand) in the sub-window host.
    void addTalkWindows();
    void addMapWindows();
    // Player History and Ban List (on demand).
    void addHistoryWindows();
    // The outputs' errors go to the status window, their end of talk to playerVoiceFinished.
    void wavOutError(const QString& err) override;
    void wavOutFinished(int player) override;
    void loadMainState();
    void saveMainState();
    void handBackConnection(bool attemptReconnect);
    void detachConnection();
    // The player store's lines go to the status log; what it said before this window existed too.
    void showStoreStatus();
    void startStatsLookup();
    void statsFinderLoaded(bool ok, const QByteArray& page);
    void cancelStatsLookup();
    // What an action did: a line in the status log and, for a few seconds, in the status bar; the server's
    // answer that follows shortly after is shown there too.
    void reportAction(const QString& text, bool isError = false);
    void reportDispatchFailure(DispatchFailure failure, const IVTRNetMessage& msg);

    ILoginHandBack* m_login; // not owned
    SessionState& m_session;
    std::unique_ptr<VoiceDecoderPool> m_voicePool;
    std::unique_ptr<IVoiceSettings> m_voiceSettings;
    ConsoleVoice* m_voice = nullptr; // child; the session's voices play through it
    std::unique_ptr<StoreFeed> m_storeFeed; // joins, names and chat into the program's player store

    SubWindowHost* m_windows = nullptr;     // child
    WindowMenu* m_windowMenu = nullptr;     // child
    bool m_deskPending = false;             // a first start: the desk is laid out once the window is shown
    bool m_shownOnce = false;
    double m_answerUntil = 0; // getcurtime() until which a server's status message answers an action
    StatusWindow* m_statusWindow = nullptr; // made and kept by the host; lives as long as this window
    PlayerAvatarCache* m_avatars = nullptr; // child; outlives the players windows and their tooltips
    ConsoleRecorder* m_recorder = nullptr;  // child; the rewind ring and the session's recording
    PlayerLinker* m_linker = nullptr;       // child; names in the text views lead to their players
    ActionJournal* m_journal = nullptr;     // child

    ServerConnection* m_connection = nullptr; // lent by the login window
    bool m_userClosing = false;
    QTimer m_voiceTimer;
    MessageList registeredMessages;
    std::bitset<256> m_unhandledShown;     // type bytes named in the status log this session
    GuardedFetch* m_statsFinder = nullptr; // child, made on first use
    quint64 m_statsFetch = 0;              // the lookup of this login, while in flight

    QMdiArea* m_mdiArea = nullptr;
    QMenu* m_menuFile = nullptr;
    QMenu* m_menuConnection = nullptr;
    QMenu* m_menuMemory = nullptr;
    QMenu* m_menuHelp = nullptr;
    QToolBar* m_toolBars[4] = {};
    QAction* actionExit = nullptr;
    QAction* actionSave_Replay = nullptr;
    QAction* actionOpen_Replay = nullptr;
    bool m_replayMode = false;
    quint64 m_awaitedSteamId = 0; // selectWhenSeen: selected when they appear
    QString m_replayFile;
    QAction* actionConnect = nullptr;
    QAction* actionClose = nullptr;
    QAction* actionLogout = nullptr;
    QAction* actionAuto_Reconnect = nullptr;
    QAction* actionPlay = nullptr;
    QAction* actionOnline_Help = nullptr;
    QAction* actionAbout = nullptr;
    QAction* actionStatus = nullptr;
    QAction* actionPlayers = nullptr;
    QAction* actionAdmins = nullptr;
    QAction* actionChat = nullptr;
    QAction* actionAdmin_Chat = nullptr;
    QAction* actionShow_Map = nullptr;
    QAction* actionMap_List = nullptr;
    QAction* actionSettings = nullptr;
    QAction* actionRcon = nullptr;
    QAction* actionPlayer_History = nullptr;
    QAction* actionBan_List = nullptr;
};
