/*
 * Runs the console's main window: it builds the menus, tool bars and sub-windows and ties them to
 * the session and the server connection. What the connection reports comes in through its signals
 * and goes on to the status window, the session's feeds and the sub-windows; outgoing messages
 * pass through SendNetMessage(), which notes them before they leave. A connection arrives by
 * attachConnection(), startSession() prepares everything for its session, and handBackConnection()
 * returns it to the login window. The sub-windows are registered with the host by name and made by
 * factories, so the code reaches them through that name.
 */
#include "mainwindow.h"

#include "aboutbox.h"
#include "actionjournal.h"
#include "adminchatwindow.h"
#include "adminswindow.h"
#include "banlistwindow.h"
#include "boundedtextview.h"
#include "chatwindow.h"
#include "clc_modeselection.h"
#include "commandhistory.h"
#include "consolerecorder.h"
#include "consolesettings.h"
#include "consolevoice.h"
#include "cwavout.h"
#include "datafiles.h"
#include "globalsettings.h"
#include "guardedfetch.h"
#include "iloginhandback.h"
#include "ivoicesettings.h"
#include "maplistwindow.h"
#include "mapoverview.h"
#include "playeractions.h"
#include "playeravatarcache.h"
#include "playerhistorywindow.h"
#include "playermenu.h"
#include "playerstore.h"
#include "playerswindow.h"
#include "programsettings.h"
#include "rconwindow.h"
#include "serverconnection.h"
#include "sessionstate.h"
#include "statslookup.h"
#include "statuswindow.h"
#include "storefeed.h"
#include "subwindowhost.h"
#include "util.h"
#include "voicedecoderpool.h"
#include "windowfit.h"
#include "windowmenu.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>

namespace {

// Period of the timer that calls voiceFrame(): 10 ms, so up to 100 calls a second.
constexpr int kVoiceTickMs = 10;
// How long reportAction() leaves its line in the status bar; the copy in the status log stays.
constexpr int kActionMessageMs = 6000;
// A server answers a command at once or not at all (it reports only what failed).
constexpr double kAnswerSeconds = 5.0;
constexpr int kStatsTimeoutMs = 30000;
// Volume and mute as the user last set them, read at each use.
class ConsoleVoiceSettings : public IVoiceSettings
{
public:
    // Full volume, and below unmuted, as long as the global settings do not exist.
    int voiceVolume() const override { return globalSettings ? globalSettings->voiceVolume : 100; }
    bool muteVoice() const override { return globalSettings && globalSettings->muteVoice; }
};

// A picture smaller than the tool bars' icon size is not scaled up by them; it would look out of place.
QIcon toolBarIcon(const QString& file)
{
    const QIcon icon(file);
    const QSize size(48, 48);
    // actualSize() does not go above what the icon holds, so a width under 48 means the picture is
    // too small. An icon without sizes has no picture to scale and is returned as it is.
    if (icon.availableSizes().isEmpty() || icon.actualSize(size).width() >= size.width())
        return icon;
    QIcon scaled;
    // The aspect ratio is kept: a 32 by 32 picture becomes 48 by 48, one of 32 by 16 becomes 48 by
    // 24.
    scaled.addPixmap(icon.pixmap(icon.availableSizes().last())
                         .scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return scaled;
}

// The one place that names the settings store for this window, so that loading and saving its
// state meet in the same place.
QSettings consoleStore()
{
    return QSettings{QLatin1String(ConsoleSettings::kOrganization),
                     QLatin1String(ConsoleSettings::kApplication)};
}

} // namespace

// The order matters. The form comes first because the window host needs its MDI area and the
// factories its actions; the status window comes before the other windows because their factories
// connect to it; the recorder comes before the map window, which reads its ring. The saved state
// is loaded after the windows are registered, since restoring reopens them by name.
MainWindow::MainWindow(ILoginHandBack* login, SessionState& session)
    : QMainWindow(nullptr), m_login(login), m_session(session),
      m_voicePool(std::make_unique<VoiceDecoderPool>()),
      m_voiceSettings(std::make_unique<ConsoleVoiceSettings>())
{
    // The pool gets its settings before it is initialised, and the session gets the pool only
    // after that. m_voiceSettings belongs to this window and has to live as long as the pool uses
    // it.
    m_voicePool->setSettings(m_voiceSettings.get());
    m_voicePool->initialise();
    m_session.setDecoderPool(m_voicePool.get());
    m_session.setWavOutListener(this);
    // A child of this window, so it is destroyed after the destructor's body has run. Its
    // destructor still reaches into the session, which therefore has to outlive this window.
    m_voice = new ConsoleVoice(
        m_session,
        [this](const QString& text, bool isError) {
            // Errors take the path of the other sound errors, through wavOutError(). Both branches
            // allow for a missing status window, because this object exists before that window
            // does.
            if (isError)
                wavOutError(text);
            else if (m_statusWindow)
                m_statusWindow->addStatusText(text);
        },
        this);
    // The player list decides who sits in which slot, so the gains are given out again after each
    // change of it.
    connect(this, &MainWindow::playerDataUpdated, m_voice, &ConsoleVoice::applyPlayerVolumes);
    connect(m_voice, &ConsoleVoice::clipReported, this,
            [this](const QString& text, bool saved) { reportAction(text, !saved); });
    m_session.reset();
    // The program's store may be null, as showStoreStatus() also allows for.
    m_storeFeed = std::make_unique<StoreFeed>(PlayerStore::programStore(), m_session);

    m_journal = new ActionJournal(m_session, nullptr, this);
    connect(this, &MainWindow::logTextArrived, m_journal, &ActionJournal::logText);
    connect(this, &MainWindow::playerDataUpdated, m_journal, &ActionJournal::playersChanged);

    buildForm();
    // Queued because the signal is emitted while the connection is still reporting its state.
    // reconnect() detaches that connection, which should wait until the report has returned.
    connect(this, &MainWindow::needReconnect, this, &MainWindow::reconnect, Qt::QueuedConnection);

    m_windows = new SubWindowHost(this, m_mdiArea);
    m_windowMenu = new WindowMenu(m_mdiArea, m_windows, this);
    // Inserted before Help, so Help stays the last menu.
    menuBar()->insertMenu(m_menuHelp->menuAction(), m_windowMenu->menu());
    m_windows->add(QStringLiteral("status"), SubWindowHost::Life::LongLived, actionStatus, [this]() {
        auto* w = new StatusWindow(this, &m_session, this);
        w->setLineLimit(globalSettings ? globalSettings->chatLineLimit : BoundedTextView::kDefaultLineLimit);
        connect(this, &MainWindow::updatedServerData, w, &StatusWindow::updateInfo);
        connect(w, &StatusWindow::hideWindow, this, &MainWindow::hideStatusWindow);
        return w;
    });
    // Kept as a plain pointer, since the status log is written to from many places. The destructor
    // clears it once the windows are closed.
    m_statusWindow = m_windows->windowAs<StatusWindow>(QStringLiteral("status"));
    m_recorder = new ConsoleRecorder(this);
    m_recorder->setSpanMinutes(GlobalSettings::current().rewindMinutes);
    // The recorder has no window of its own: its memory text and its problems are shown in the
    // status window, which therefore has to exist by now.
    connect(m_recorder, &ConsoleRecorder::memoryTextChanged, m_statusWindow, &StatusWindow::setRewindText);
    connect(m_recorder, &ConsoleRecorder::problem, m_statusWindow, &StatusWindow::addErrorText);
    addReplayActions();
    showStoreStatus();
    addPlayerWindows();
    addTalkWindows();
    addMapWindows();
    linkPlayerNames();
    addHistoryWindows();

    connect(&m_voiceTimer, &QTimer::timeout, this, &MainWindow::voiceFrame);
    m_voiceTimer.start(kVoiceTickMs);

    // Needs the registered windows, and also the auto reconnect action and the tool bars from
    // buildForm().
    loadMainState();

    // The handlers are given this window, so the destructor clears them while its members are
    // still there.
    registeredMessages = createRegisteredMessages(this);
}

// Takes the window apart in the reverse sense of its building: state is saved while the
// sub-windows are still open, then they are closed, then whatever could still call back is
// stopped, and last the session is freed of what belongs to this window.
MainWindow::~MainWindow()
{
    // The session may outlive this window.
    m_session.setWavOutListener(nullptr);
    // Has to come before closeAll(), or no sub-window would be recorded as open.
    saveMainState();
    m_windows->closeAll();
    // From here on the code that tests this pointer, such as wavOutError() and SendNetMessage(),
    // drops its text instead of writing to a closed window.
    m_statusWindow = nullptr;
    // A lookup in flight would otherwise answer into a half-destroyed window when the finder goes with the
    // children.
    cancelStatsLookup();
    // Deleted by hand although it is a child: the children go only after the members of this class
    // have been destroyed, and its callback uses those members.
    delete m_statsFinder;
    m_statsFinder = nullptr;
    registeredMessages.clear();

    // The outputs are made on this window's decoder pool, which goes with it; the session outlives the
    // window, so it must not keep outputs (or pictures, which need the GUI application) behind.
    for (int i = 0; i < SessionState::MAX_PLAYERS; ++i) {
        // With the console's own sound source in use, the outputs also depend on m_voice, which
        // goes with the children after this body. They are released while both it and the pool
        // exist.
        m_session.playerWavOuts[i].reset();
        m_session.playerAvatars[i].reset();
    }
    m_session.retiredWavOuts.clear();
    // The pool is a member and is destroyed right after this body, so the session must not hold on
    // to its address.
    m_session.setDecoderPool(nullptr);
}

// --- the form --------------------------------------------------------------------------------------------

void MainWindow::buildForm()
{
    // The object names are more than labels: style sheets and lookups by name can refer to them,
    // and the tool bars' names are part of the saved state.
    setObjectName(QStringLiteral("MainWindow"));
    resize(811, 686);
    setWindowIcon(QIcon(QStringLiteral(":/images/images/vtr2.ico")));
    setWindowTitle(tr("Vantor Administration Control Panel"));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralwidget"));
    auto* layout = new QHBoxLayout(central);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    // No spacing and no margins, so the MDI area fills the window up to its edges and the desk
    // gets the whole space.
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_mdiArea = new QMdiArea(central);
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    layout->addWidget(m_mdiArea);
    setCentralWidget(central);

    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menubar"));
    m_menuFile = bar->addMenu(tr("&File"));
    m_menuFile->setObjectName(QStringLiteral("menuFile"));
    m_menuConnection = bar->addMenu(tr("&Connection"));
    m_menuConnection->setObjectName(QStringLiteral("menuConnection"));
    m_menuMemory = bar->addMenu(tr("&Players"));
    m_menuMemory->setObjectName(QStringLiteral("menuMemory"));
    m_menuHelp = bar->addMenu(tr("&Help"));
    m_menuHelp->setObjectName(QStringLiteral("menuHelp"));
    statusBar()->setObjectName(QStringLiteral("statusbar"));

    const char* const toolBarNames[4] = {"toolBar", "toolBar_2", "toolBar_3", "toolBar_4"};
    const QString toolBarTitles[4] = {tr("Status Toolbar"), tr("Players/Users Toolbar"), tr("Server Toolbar"),
                                      tr("Settings Toolbar")};
    for (int i = 0; i < 4; ++i) {
        m_toolBars[i] = new QToolBar(toolBarTitles[i], this);
        // saveState() and restoreState() recognise a tool bar by its object name. Renaming one, or
        // leaving the name out, would lose its saved place.
        m_toolBars[i]->setObjectName(QLatin1String(toolBarNames[i]));
        m_toolBars[i]->setIconSize(QSize(48, 48));
        addToolBar(Qt::TopToolBarArea, m_toolBars[i]);
    }

    // The actions are children of the window and live as long as it does. Without a tool tip of
    // its own an action shows one derived from its text, so an empty string is not set; a null
    // icon leaves a text-only menu entry.
    auto makeAction = [this](const char* name, const QString& text, const QString& toolTip,
                             const char* icon) {
        auto* action = new QAction(text, this);
        action->setObjectName(QLatin1String(name));
        if (!toolTip.isEmpty())
            action->setToolTip(toolTip);
        if (icon)
            action->setIcon(toolBarIcon(QLatin1String(icon)));
        return action;
    };

    actionExit = makeAction("actionExit", tr("E&xit"), tr("Exit the application"), nullptr);
    actionConnect = makeAction("actionConnect", tr("&Connect"), QString(), nullptr);
    actionClose = makeAction("actionClose", tr("&Close"), tr("Closes your current connection"), nullptr);
    // The short text is for tool buttons; the menu keeps the text with its mnemonic.
    actionClose->setIconText(tr("Close"));
    actionLogout = makeAction("actionLogout", tr("&Logout"),
                              tr("Logs you out and returns you to the login window"), nullptr);
    actionAuto_Reconnect = makeAction("actionAuto_Reconnect", tr("&Auto Reconnect"),
                                      tr("Auto reconnect when connection to server is lost"), nullptr);
    actionAuto_Reconnect->setCheckable(true);
    // Only the starting value; loadMainState() replaces it with the saved choice, which is also on
    // when nothing is saved.
    actionAuto_Reconnect->setChecked(true);
    actionPlay = makeAction("actionPlay", tr("&Play"), tr("Start the game and join the server"), nullptr);
    actionOnline_Help = makeAction("actionOnline_Help", tr("&Online Help"),
                                   tr("Launches your browser to the online help page"), nullptr);
    actionAbout = makeAction("actionAbout", tr("&About"), tr("About"), nullptr);

    actionStatus = makeAction("actionStatus", tr("Status"), QString(), ":/images/images/Status2.ico");
    actionPlayers = makeAction("actionPlayers", tr("Players"), QString(), ":/images/images/player.gif");
    actionAdmins = makeAction("actionAdmins", tr("Admins"), QString(), ":/images/images/Admins.ico");
    actionChat = makeAction("actionChat", tr("Chat"), QString(), ":/images/images/Chat.ico");
    actionChat->setCheckable(false);
    actionAdmin_Chat =
        makeAction("actionAdmin_Chat", tr("Admin Chat"), QString(), ":/images/images/AdminChat.ico");
    actionShow_Map = makeAction("actionShow_Map", tr("Show Map"), QString(), ":/images/images/maps.ico");
    actionMap_List = makeAction("actionMap_List", tr("Map List"), QString(), ":/images/images/maplist.ico");
    actionSettings = makeAction("actionSettings", tr("Settings"), QString(), ":/images/images/settings.ico");
    actionRcon = makeAction("actionRcon", tr("Rcon"), QString(), ":/images/images/HL.ico");
    actionPlayer_History = makeAction("actionPlayer_History", tr("Player &History"),
                                      tr("Every player seen, with names, actions, notes and chat"), nullptr);
    actionBan_List =
        makeAction("actionBan_List", tr("&Ban List"), tr("The bans issued through our programs"), nullptr);

    // The play, history and ban entries are found in the menus only; the tool bars below hold the
    // windows used during a session.
    m_menuFile->addAction(actionExit);
    m_menuConnection->addAction(actionConnect);
    m_menuConnection->addAction(actionClose);
    m_menuConnection->addAction(actionLogout);
    m_menuConnection->addAction(actionAuto_Reconnect);
    m_menuConnection->addSeparator();
    m_menuConnection->addAction(actionPlay);
    m_menuMemory->addAction(actionPlayer_History);
    m_menuMemory->addAction(actionBan_List);
    m_menuHelp->addAction(actionOnline_Help);
    m_menuHelp->addSeparator();
    m_menuHelp->addAction(actionAbout);

    m_toolBars[0]->addAction(actionStatus);
    m_toolBars[1]->addAction(actionPlayers);
    m_toolBars[1]->addAction(actionAdmins);
    m_toolBars[2]->addAction(actionChat);
    m_toolBars[2]->addAction(actionAdmin_Chat);
    m_toolBars[2]->addAction(actionShow_Map);
    m_toolBars[2]->addAction(actionMap_List);
    m_toolBars[3]->addAction(actionSettings);
    m_toolBars[3]->addAction(actionRcon);

    connect(actionExit, &QAction::triggered, &QApplication::closeAllWindows);
    connect(actionConnect, &QAction::triggered, this, &MainWindow::connectMenu_Connect);
    connect(actionClose, &QAction::triggered, this, &MainWindow::connectMenu_Close);
    connect(actionLogout, &QAction::triggered, this, &MainWindow::connectMenu_Logout);
    connect(actionPlay, &QAction::triggered, this, &MainWindow::connectMenu_Play);
    connect(actionOnline_Help, &QAction::triggered, this, &MainWindow::helpMenu_OnlineHelp);
    connect(actionAbout, &QAction::triggered, this, [this] { AboutBox(this).exec(); });

    // The common actions from the keyboard: Ctrl+Q, F1, and Ctrl+1 to Ctrl+9 for the sub-windows in tool bar
    // order.
    actionExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    actionOnline_Help->setShortcut(QKeySequence(Qt::Key_F1));
    actionPlayer_History->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    actionBan_List->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B));
    // Counts up from 1, so Key_0 plus 1 is Key_1 for Status and Key_0 plus 9 is Key_9 for Rcon.
    // The list is full: a tenth window would get Key_0 plus 10, which is the colon and not a
    // digit.
    int number = 1;
    for (QAction* window : {actionStatus, actionPlayers, actionAdmins, actionChat, actionAdmin_Chat,
                            actionShow_Map, actionMap_List, actionSettings, actionRcon})
        window->setShortcut(QKeySequence(Qt::CTRL | (Qt::Key_0 + number++)));

    // Shows either Connect or Close from the start; both were added to the menu above.
    updateConnectionMenus();
}

// Puts the outcome of an action in the status log and, for six seconds, in the status bar. It also
// opens the time in which an answer of the server can be taken as belonging to this action.
void MainWindow::reportAction(const QString& text, bool isError)
{
    // Takes off one line end if there is one: the log gets it back below, the status bar shows the
    // line without it. "Kicked" and "Kicked\n" thus look the same in both places.
    const QString line = text.endsWith(QLatin1Char('\n')) ? text.chopped(1) : text;
    if (isError)
        m_statusWindow->addErrorText(line + QLatin1Char('\n'));
    else
        m_statusWindow->addStatusText(line + QLatin1Char('\n'));
    statusBar()->showMessage(line, kActionMessageMs);
    // An action reported at 100.0 is waiting for its answer until 105.0; a later report moves the
    // end further out.
    m_answerUntil = getcurtime() + kAnswerSeconds;
}

// Can be reached before the status window is made and after it is closed, so the text is dropped
// when there is none.
void MainWindow::wavOutError(const QString& err)
{
    if (m_statusWindow)
        m_statusWindow->wavOutError(err);
}

void MainWindow::wavOutFinished(int player)
{
    playerVoiceFinished(player);
}

// --- window state ----------------------------------------------------------------------------------------

void MainWindow::loadMainState()
{
    QSettings s = consoleStore();
    s.beginGroup(QStringLiteral("windows/main"));
    // Zero stands for a value that was never saved.
    const int width = s.value(QStringLiteral("width"), 0).toInt();
    const int height = s.value(QStringLiteral("height"), 0).toInt();
    const int x = s.value(QStringLiteral("x"), 0).toInt();
    const int y = s.value(QStringLiteral("y"), 0).toInt();
    // A place saved on a larger or another screen is brought wholly onto the screen it is on now.
    const bool haveSize = width != 0 && height != 0;
    const bool havePosition = x != 0 && y != 0;
    // Built from the saved values, or from the current ones where nothing was saved. It serves to
    // find the screen and to bound the size.
    const QRect wanted(havePosition ? QPoint(x, y) : pos(), haveSize ? QSize(width, height) : size());
    // The screen is chosen by the middle of the window. When that point lies on no screen, for
    // instance because a monitor was taken away, the primary one is used.
    const QScreen* screen = QGuiApplication::screenAt(wanted.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    if (haveSize) {
        // Only the size is taken here. The place follows below, worked out again from the size the
        // window really got, which its minimum size may have made larger.
        resize(windowfit::within(wanted, available).size());
    } else if (!available.isEmpty()) {
        // First start: most of the screen, so that the desk has room.
        setGeometry(windowfit::firstStart(available));
    }
    if (havePosition)
        move(windowfit::within(QRect(QPoint(x, y), size()), available).topLeft());
    // With nothing saved the array is empty, restoreState() refuses it, and the tool bars stay as
    // buildForm() arranged them.
    restoreState(s.value(QStringLiteral("toolbars")).toByteArray());
    actionAuto_Reconnect->setChecked(s.value(QStringLiteral("autoReconnect"), true).toBool());

    s.beginGroup(QStringLiteral("openSubWindows"));
    // The status window's key stands for the whole group: if it is missing, the open windows have
    // never been saved. This has to be asked before the host restores from the group.
    const bool fresh = !s.contains(QStringLiteral("status"));
    m_windows->restoreOpen(s);
    s.endGroup();
    s.endGroup();
    // A fresh profile has nothing to restore: its first login shows what the server is doing, and the desk
    // is laid out as soon as the window is on the screen.
    m_deskPending = fresh;
    if (fresh)
        showStatusWindow();
}

void MainWindow::showEvent(QShowEvent* event)
{
    // The base class handles each show event, also the later ones that come when the window is
    // shown again.
    QMainWindow::showEvent(event);
    // The desk is arranged or fitted for the first showing only; afterwards the user's own
    // arrangement is left alone.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // Only a shown window's MDI area has its final size, and the layout settles in the next pass.
    QTimer::singleShot(0, this, [this] {
        // A fresh profile gets the standard desk. Otherwise the restored windows keep their places
        // and are only brought onto the area, which may be smaller than when they were saved.
        if (m_deskPending)
            m_windows->arrangeDesk();
        else
            m_windows->fitAllOntoArea();
        m_deskPending = false;
    });
}

void MainWindow::saveMainState()
{
    QSettings s = consoleStore();
    s.beginGroup(QStringLiteral("windows/main"));
    // geometry() leaves out the window's frame and pos() includes it. That matches
    // loadMainState(), where resize() takes a size without the frame and move() a place with it;
    // mixing the two would let the window drift at each start.
    s.setValue(QStringLiteral("width"), geometry().width());
    s.setValue(QStringLiteral("height"), geometry().height());
    s.setValue(QStringLiteral("x"), pos().x());
    s.setValue(QStringLiteral("y"), pos().y());
    s.setValue(QStringLiteral("toolbars"), saveState());
    s.setValue(QStringLiteral("autoReconnect"), actionAuto_Reconnect->isChecked());
    // Nested in the window's group, so the keys end up under windows/main/openSubWindows, where
    // loadMainState() looks for them. Each beginGroup() needs its endGroup().
    s.beginGroup(QStringLiteral("openSubWindows"));
    m_windows->saveOpen(s);
    s.endGroup();
    s.endGroup();
}

void MainWindow::addTalkWindows()
{
    using Life = SubWindowHost::Life;
    // Each factory wires its window completely before returning it: incoming data from this
    // window's signals, hide requests back to the host, problems to the status log. A window made
    // again by its factory thus comes back with its connections.
    m_windows->add(QStringLiteral("chat"), Life::LongLived, actionChat, [this]() {
        auto* w = new ChatWindow(this, &m_session, this);
        connect(this, &MainWindow::chatArrived, w, &ChatWindow::handleChat);
        connect(this, &MainWindow::gameChanged, w, &ChatWindow::setupSayItems);
        connect(w, &ChatWindow::hideWindow, this, &MainWindow::hideChatWindow);
        connect(w, &ChatWindow::problem, m_statusWindow, &StatusWindow::addErrorText);
        return w;
    });
    m_windows->add(QStringLiteral("adminchat"), Life::LongLived, actionAdmin_Chat, [this]() {
        auto* w = new AdminChatWindow(this, this);
        connect(this, &MainWindow::adminChatArrived, w, &AdminChatWindow::handleChat);
        connect(w, &AdminChatWindow::hideWindow, this, &MainWindow::hideAdminChatWindow);
        connect(w, &AdminChatWindow::problem, m_statusWindow, &StatusWindow::addErrorText);
        return w;
    });
    m_windows->add(QStringLiteral("rcon"), Life::LongLived, actionRcon, [this]() {
        auto* w = new RconWindow(this, this);
        // Covers a window made while a connection is attached. For one that already exists at
        // login, startSession() adds the password.
        if (m_connection)
            w->history().addSessionSecret(m_connection->password());
        connect(this, &MainWindow::logTextArrived, w, &RconWindow::addLogText);
        connect(w, &RconWindow::hideWindow, this, &MainWindow::hideRconWindow);
        return w;
    });
    m_windows->add(
        QStringLiteral("settings"), Life::OnDemand, actionSettings,
        [this]() {
            auto* w = new ProgramSettings(this);
            // This window keeps no pointer to the settings window, so its slot has nothing to
            // clear.
            connect(w, &QObject::destroyed, this, &MainWindow::settingsWindowDestroyed);
            return w;
        },
        false);
}

// The show and hide functions go through the host by name. The string has to be the one given to
// add(), since the compiler cannot check it.
void MainWindow::showChatWindow()
{
    m_windows->show(QStringLiteral("chat"));
}

void MainWindow::hideChatWindow()
{
    m_windows->hide(QStringLiteral("chat"));
}

void MainWindow::showAdminChatWindow()
{
    m_windows->show(QStringLiteral("adminchat"));
}

void MainWindow::hideAdminChatWindow()
{
    m_windows->hide(QStringLiteral("adminchat"));
}

void MainWindow::showRconWindow()
{
    m_windows->show(QStringLiteral("rcon"));
}

void MainWindow::hideRconWindow()
{
    m_windows->hide(QStringLiteral("rcon"));
}

void MainWindow::showSettingsWindow()
{
    m_windows->show(QStringLiteral("settings"));
}

void MainWindow::settingsWindowDestroyed(QObject*)
{
    // The host forgets the window by itself; nothing else holds it.
}

void MainWindow::showStatusWindow()
{
    m_windows->show(QStringLiteral("status"));
}

void MainWindow::hideStatusWindow()
{
    m_windows->hide(QStringLiteral("status"));
}

void MainWindow::addPlayerWindows()
{
    // Made outside the factory and owned by the main window, so the cache stays when a players
    // window is closed and serves the next one.
    m_avatars = new PlayerAvatarCache(this);
    m_windows->add(QStringLiteral("players"), SubWindowHost::Life::OnDemand, actionPlayers, [this]() {
        auto* w = new PlayersWindow(this, m_session, m_avatars, this);
        // The player menu needs the voice object for volume, mute and clips; it was made early in
        // the constructor, before a factory can run.
        w->playerMenu()->setVoice(m_voice);
        w->setJournal(m_journal);
        connect(w, &PlayersWindow::requestPlayerHistory, this, &MainWindow::showPlayerHistory);
        connect(this, &MainWindow::gameChanged, w, &PlayersWindow::gameChanged);
        connect(this, &MainWindow::playerDataUpdated, w, &PlayersWindow::updatePlayerList);
        connect(w, &PlayersWindow::requestPlayerOnMap, this, &MainWindow::showPlayerOnMap);
        // Runs from the event loop, after the factory has returned and the host has taken the new
        // window over.
        QTimer::singleShot(0, this, &MainWindow::syncPlayersWithTimeline);
        // The lambda supplies the default for isError. The signal carries the text alone and could
        // not be connected to the two-argument function directly.
        connect(w->actions(), &PlayerActions::actionReported, this, [this](const QString& t) { reportAction(t); });
        connect(w, &QObject::destroyed, this, &MainWindow::playersWindowDestroyed);
        return w;
    });
    m_windows->add(QStringLiteral("admins"), SubWindowHost::Life::OnDemand, actionAdmins, [this]() {
        auto* w = new AdminsWindow(this, m_session, this);
        connect(this, &MainWindow::adminDataUpdated, w, &AdminsWindow::updateAdminList);
        connect(w, &QObject::destroyed, this, &MainWindow::adminsWindowDestroyed);
        return w;
    });
}

// Asked of the host each time instead of being kept, because an on-demand window may be destroyed
// while the main window lives on. Callers have to allow for null.
PlayersWindow* MainWindow::playersWindow() const
{
    return m_windows->windowAs<PlayersWindow>(QStringLiteral("players"));
}

AdminsWindow* MainWindow::adminsWindow() const
{
    return m_windows->windowAs<AdminsWindow>(QStringLiteral("admins"));
}

void MainWindow::showPlayersWindow()
{
    m_windows->show(QStringLiteral("players"));
}

// The host forgets a destroyed window by itself (its pointer is guarded).
void MainWindow::playersWindowDestroyed() {}

void MainWindow::showAdminsWindow()
{
    m_windows->show(QStringLiteral("admins"));
}

void MainWindow::adminsWindowDestroyed() {}

void MainWindow::addMapWindows()
{
    m_windows->add(QStringLiteral("map"), SubWindowHost::Life::OnDemand, actionShow_Map, [this]() {
        auto* w = new MapOverview(m_session, this);
        // The map gets the address of the ring inside the recorder and not a copy, so its timeline
        // sees new payloads as they are recorded. The recorder must therefore outlive the window.
        w->setRecording(&m_recorder->recording());
        followTimeline(w);
        connect(w, &MapOverview::playerMenuRequested, this, &MainWindow::openPlayerMenu);
        connect(this, &MainWindow::mapChanged, w, &MapOverview::mapChanged);
        connect(this, &MainWindow::gameChanged, w, &MapOverview::loadTeamIcons);
        connect(w, &MapOverview::statusText, m_statusWindow, &StatusWindow::addStatusText);
        return w;
    });
    m_windows->add(
        QStringLiteral("maplist"), SubWindowHost::Life::OnDemand, actionMap_List,
        [this]() {
            auto* w = new MapListWindow(this, this);
            connect(this, &MainWindow::gotMapListItem, w, &MapListWindow::addMapListItem);
            connect(w, &MapListWindow::statusText, m_statusWindow, &StatusWindow::addStatusText);
            // Reports from the map list always count as plain status here, because reportAction()
            // takes them with its default of no error.
            connect(w, &MapListWindow::actionReported, this, [this](const QString& t) { reportAction(t); });
            return w;
        },
        false);
}

void MainWindow::addHistoryWindows()
{
    // Both windows here read the journal, which the constructor makes before any window is
    // registered.
    m_windows->add(QStringLiteral("history"), SubWindowHost::Life::OnDemand, actionPlayer_History,
                   [this]() { return new PlayerHistoryWindow(m_journal, nullptr, this); });
    m_windows->add(QStringLiteral("bans"), SubWindowHost::Life::OnDemand, actionBan_List, [this]() {
        auto* w = new BanListWindow(this, m_session, m_journal, nullptr, this);
        connect(w, &BanListWindow::requestPlayerHistory, this, &MainWindow::showPlayerHistory);
        // News about the server can change which bans apply to it, so the list is read again.
        connect(this, &MainWindow::updatedServerData, w, &BanListWindow::reload);
        return w;
    });
}

void MainWindow::showPlayerHistory(quint64 steamId)
{
    // show() returns the window it has brought up; the cast gives null, and nothing is selected,
    // if that is not a history window.
    if (auto* w = qobject_cast<PlayerHistoryWindow*>(m_windows->show(QStringLiteral("history"))))
        w->showPlayer(steamId);
}

void MainWindow::showMapWindow()
{
    m_windows->show(QStringLiteral("map"));
}

void MainWindow::showPlayerOnMap(int player)
{
    // Showing comes first because the map window is made on demand: without this step the lookup
    // below might find none.
    showMapWindow();
    m_windows->windowAs<MapOverview>(QStringLiteral("map"))->selectPlayer(player);
}

void MainWindow::showMapListWindow()
{
    m_windows->show(QStringLiteral("maplist"));
}

// --- the connection --------------------------------------------------------------------------------------

void MainWindow::attachConnection(ServerConnection* connection)
{
    // Only the pointer is kept. The connection is not owned here and goes back to the login window
    // in handBackConnection().
    m_connection = connection;
    connect(connection, &ServerConnection::socketStateChanged, this, &MainWindow::socketStateChanged);
    connect(connection, &ServerConnection::statusUpdated, this, &MainWindow::connectionStatusUpdated);
    // This signal goes straight to the status window and not through this object, which is why
    // detachConnection() has to disconnect two receivers.
    connect(connection, &ServerConnection::sendError, m_statusWindow, &StatusWindow::addErrorText);
    // The way in for received messages: each one that is ready goes to findPacketHandler().
    connect(connection, &ServerConnection::messageReady, this, &MainWindow::findPacketHandler);
}

// Called for a connection that has just logged in. It names the server to the journal, clears what
// the last session left behind, and only then starts the recorder and the store's feed, so that
// neither begins with old data. Turning the status window live and sending the first ping come
// last.
void MainWindow::startSession()
{
    updateConnectionMenus();
    m_statusWindow->addStatusText(tr("Successfully authenticated.\n"));

    // The server is named as the store's feed names it, so its actions and sessions meet.
    if (m_connection)
        m_journal->setServer(m_connection->username(),
                             m_connection->peerHost() + QLatin1Char(':') + QString::number(m_connection->port()));

    // Goes through SendNetMessage() like other messages, so the journal and the recorder are told
    // of it too. The false asks for the stream connection instead of UDP.
    CLC_ModeSelection mode;
    mode.mode = 0;
    SendNetMessage(mode, false);

    // An answer still on its way belongs to the server of the last login.
    cancelStatsLookup();
    leaveReplay();
    // The recorder's sessionStarted() below expects a state that has just been reset, so nothing
    // may fill the session in between.
    m_session.reset();
    m_unhandledShown.reset();
    MapListWindow::resetResponses();
    // The login password is never kept in the rcon history, nor shown in its echo.
    if (m_connection)
        if (auto* rcon = m_windows->windowAs<RconWindow>(QStringLiteral("rcon")))
            rcon->history().addSessionSecret(m_connection->password());
    // Has to come before sessionStarted(), which begins the recording that uses this identity. The
    // host serves as both name and address.
    if (m_connection)
        m_recorder->setServerIdentity(m_connection->peerHost(), m_connection->peerHost());
    m_recorder->sessionStarted(m_session);
    if (m_connection)
        m_storeFeed->sessionStarted(m_connection->peerHost() + QLatin1Char(':') +
                                    QString::number(m_connection->port()));

    // Handlers can run inside this call, including those for data already received. The session,
    // the recorder and the feed are therefore ready before it.
    QCoreApplication::processEvents();
    m_statusWindow->setLive(true);
    m_statusWindow->sendPing();
}

// Forgets the connection without closing or deleting it. It needs an attached connection, since
// the pointer is used without a test; handBackConnection() is called only when there is one.
void MainWindow::detachConnection()
{
    // socketStateChanged() may already have reported the end when the socket closed, so the feed
    // has to bear being told twice.
    m_storeFeed->sessionEnded();
    m_journal->serverGone();
    // Cuts what attachConnection() connected. Otherwise the login window's next attempt would
    // still report here, and attaching again would deliver each signal twice.
    disconnect(m_connection, nullptr, this, nullptr);
    disconnect(m_connection, nullptr, m_statusWindow, nullptr);
    m_connection = nullptr;
    m_statusWindow->setLive(false);
}

void MainWindow::showStoreStatus()
{
    // Without a store there is nothing to report and nothing to listen to.
    PlayerStore* store = PlayerStore::programStore();
    if (!store)
        return;
    const auto show = [this](const QString& text) { m_statusWindow->addErrorText(text + QLatin1Char('\n')); };
    connect(store, &PlayerStore::statusMessage, this, show);
    // The store may have reached its state before the connection above was made, and that message
    // would be missed. The present state is therefore asked for once, and shown if the store
    // cannot be used.
    const PlayerStore::State state = store->state();
    if (state == PlayerStore::State::Unavailable || state == PlayerStore::State::Refused)
        show(store->stateText());
}

void MainWindow::updateConnectionMenus()
{
    // Anything but an unconnected socket counts as active, so Close is already offered while a
    // host is being looked up or a connection is being made.
    const bool active = m_connection && m_connection->socketState() != QAbstractSocket::UnconnectedState;
    actionClose->setVisible(active);
    actionConnect->setVisible(!active);
}

// Follows the socket from connected to closed. A close ends the store's session and, if the user
// did not ask for it and auto reconnect is on, requests a new attempt. The connection object stays
// attached, so that reconnect() has something to hand back.
void MainWindow::socketStateChanged(QAbstractSocket::SocketState state)
{
    updateConnectionMenus();
    if (state == QAbstractSocket::UnconnectedState) {
        m_storeFeed->sessionEnded();
        m_statusWindow->setLive(false);
        m_statusWindow->addStatusText(tr("Connection closed.\n"));
        // The signal is queued, so the attempt starts only after this function has returned and
        // the flag below has been cleared.
        if (actionAuto_Reconnect->isChecked() && !m_userClosing)
            emit needReconnect();
        // Good for one close only: the next loss of the connection may reconnect again.
        m_userClosing = false;
    } else if (state == QAbstractSocket::ConnectedState) {
        m_statusWindow->addStatusText(tr("Connection established.\n"));
    }
}

void MainWindow::connectionStatusUpdated(const QString& status)
{
    // The connection's texts are lines of their own; most come without a line end.
    const QString line = status.endsWith(QLatin1Char('\n')) ? status : status + QLatin1Char('\n');
    m_statusWindow->addStatusText(tr("Connection: ") + line);
}

// Leaves the connection attached; the closing itself is handled when the socket reports its new
// state.
void MainWindow::abortConnection()
{
    if (m_connection)
        m_connection->abortConnection();
    m_statusWindow->addStatusText(tr("Aborting connection\n"));
}

// Gives the connection back to the login window, either for an immediate new attempt or for a
// fresh login by the user. Needs an attached connection; the callers test for it.
void MainWindow::handBackConnection(bool attemptReconnect)
{
    // A new attempt starts from a connection that was closed in the ordinary way, while a logout
    // aborts it at once.
    ServerConnection* connection = m_connection;
    if (attemptReconnect)
        connection->closeConnection();
    else
        connection->abortConnection();
    // Forgotten before the login window starts its attempt, whose success attaches the connection again.
    detachConnection();

    m_login->setAttemptingReconnect(attemptReconnect);
    m_login->attachToLogin();
    m_login->updateControls();
    QWidget* loginWindow = m_login->loginWidget();
    // The login window is shown in both cases; only a logout also gives it the focus, because then
    // the user has to act.
    loginWindow->show();
    if (attemptReconnect) {
        m_login->login();
    } else {
        loginWindow->activateWindow();
        loginWindow->setFocus();
    }
}

void MainWindow::reconnect()
{
    // Queued: by now a Logout may already have taken the connection away.
    if (!m_connection)
        return;
    // Written before the hand-over, which turns the status window's live state off.
    m_statusWindow->addStatusText(tr("Reconnecting.\n"));
    handBackConnection(true);
}

void MainWindow::connectMenu_Connect()
{
    // The menu entry shows only while the socket is closed. The connection is usually still
    // attached then, because a lost socket does not detach it.
    if (m_connection)
        handBackConnection(true);
}

void MainWindow::connectMenu_Close()
{
    // Set before closing, because the socket may report its new state during the call, and
    // socketStateChanged() must by then know that no reconnect is wanted.
    m_userClosing = true;
    if (m_connection)
        m_connection->closeConnection();
}

void MainWindow::connectMenu_Logout()
{
    if (m_connection) {
        // Holds off the automatic reconnect while the connection is aborted. It is cleared by hand
        // afterwards, since a detached connection no longer reports the state change that would
        // clear it.
        m_userClosing = true;
        handBackConnection(false);
        m_userClosing = false;
    } else {
        // Nothing to give back (a reconnect is already under way at the login window): just stop retrying.
        m_login->setAttemptingReconnect(false);
        m_login->updateControls();
        QWidget* loginWindow = m_login->loginWidget();
        loginWindow->show();
        loginWindow->activateWindow();
        loginWindow->setFocus();
    }
    // Comes last, as this window goes with it; nothing here may use a member afterwards.
    m_login->destroyMainWindow();
}

void MainWindow::connectMenu_Play()
{
    // Port 0 means that the session does not know the game server's port yet, and without a
    // connection there is no host to join.
    if (m_session.serverPort == 0 || !m_connection)
        return;
    QUrl url;
    url.setScheme(QStringLiteral("steam"));
    url.setHost(QStringLiteral("connect"));
    // The leading slash is required: a URL with a host is only valid if its path begins with one.
    // The port is the one players join, taken from the session, and not the port of this console's
    // connection.
    url.setPath(QLatin1Char('/') + m_connection->peerHost() + QLatin1Char(':') +
                QString::number(m_session.serverPort));
    // A false result means that no handler took the URL, so the user is told instead of seeing
    // nothing happen.
    if (!QDesktopServices::openUrl(url))
        m_statusWindow->addErrorText(
            tr("No program on this computer opens %1 (is the game's client installed?)\n")
                .arg(url.toString()));
}

void MainWindow::helpMenu_OnlineHelp()
{
    // A product site of one's own, when set, has the design's page; otherwise the help page installed
    // with the pictures and sounds.
    QUrl url;
    if (consoleStore().contains(QStringLiteral("settings/") + QLatin1String(ConsoleSettings::kProductSiteHostKey))) {
        url = ConsoleSettings::productSiteBase();
        if (!url.isValid())
            return;
        // Replaces only the path; scheme and host stay as the setting gives them.
        url.setPath(QStringLiteral("/wiki/Remote_Client"));
    } else {
        // The page in the desktop's language where one is shipped ("help/index_de.html").
        QFileInfo page(DataFiles::locate(QStringLiteral("help/index_%1.html").arg(QLocale().name().left(2))));
        // The first two letters of the locale's name pick the page, so "de_AT" and "de_DE" share
        // index_de.html. If that file is not installed, the general page is taken.
        if (!page.isFile())
            page = QFileInfo(DataFiles::locate(QStringLiteral("help/index.html")));
        if (!page.isFile()) {
            reportAction(tr("The help page (help/index.html) is not installed; the README beside the program "
                            "says the same."),
                         true);
            return;
        }
        url = QUrl::fromLocalFile(page.absoluteFilePath());
    }
    if (!QDesktopServices::openUrl(url))
        reportAction(tr("No web browser could be started for %1; open it by hand.").arg(url.toString()), true);
}

void MainWindow::SendDatagram(ByteBufWrite& payload)
{
    // Without a connection the payload is dropped silently; only SendNetMessage() reports that in
    // the status log.
    if (m_connection)
        m_connection->SendDatagram(payload);
}

void MainWindow::SendFrame(ByteBufWrite& payload)
{
    if (m_connection)
        m_connection->SendFrame(payload);
}

void MainWindow::SendNetMessage(IVTRNetMessage& msg, bool overUdp)
{
    // The journal hears of every message, also one that cannot go out, and learns from canSend()
    // which of the two it is.
    m_journal->noteSent(msg, canSend());
    if (m_connection) {
        // Noted before sending, because the mark has to be made from the session as it is before
        // the message changes it.
        m_recorder->noteSent(m_session, msg);
        m_connection->SendNetMessage(msg, overUdp);
    } else if (m_statusWindow)
        m_statusWindow->addErrorText(tr("Cannot send message %1 because socket is not connected.\n")
                                         .arg(QString::fromLatin1(msg.GetName())));
}

bool MainWindow::canSend() const
{
    // Stricter than the test in updateConnectionMenus(): a socket that is still connecting or
    // already closing counts as active there, but cannot send.
    return m_connection && m_connection->socketState() == QAbstractSocket::ConnectedState;
}

// --- stats lookup ----------------------------------------------------------------------------------------

void MainWindow::startStatsLookup()
{
    // Without a connection the address is empty; whether a lookup is possible then shows in the
    // validity of the URL.
    const QString address = m_connection ? m_connection->peerAddress().toString() : QString();
    const QUrl url =
        StatsLookup::searchUrl(ConsoleSettings::statsServiceBase(), address, m_session.serverPort);
    // Made at the first lookup and kept for later ones, so a console that looks nothing up has
    // none.
    if (!m_statsFinder) {
        m_statsFinder = new GuardedFetch(1, this);
        m_statsFinder->setObjectName(QStringLiteral("statsFinder"));
    }
    // Only one lookup counts at a time: an older one must not answer after the new one has
    // started.
    cancelStatsLookup();
    m_statsFetch = url.isValid()
                       ? m_statsFinder->get(url, {StatsLookup::kMaxPageBytes, kStatsTimeoutMs}, this,
                                            [this](const GuardedFetch::Result& r) {
                                                // Cleared before the result is handled, so that
                                                // cancelStatsLookup() does not cancel a request that
                                                // has already finished.
                                                m_statsFetch = 0;
                                                statsFinderLoaded(r.ok, r.body);
                                            })
                       : 0;
    // Zero means that no request is running, either because the URL was not valid or because the
    // fetcher returned no id.
    if (m_statsFetch == 0) {
        // No usable service: the lookup is over before it began, exactly as if it had failed.
        m_session.statsLookupStarted = false;
        m_session.statsLookupDone = true;
    }
}

void MainWindow::cancelStatsLookup()
{
    // Zero is no request, so cancelling twice or with nothing under way does no harm. The
    // session's lookup flags are left alone; startLookup and session reset see to them.
    if (m_statsFinder && m_statsFetch)
        m_statsFinder->cancel(m_statsFetch);
    m_statsFetch = 0;
}

void MainWindow::statsFinderLoaded(bool ok, const QByteArray& page)
{
    // The lookup is over whatever came back, so the flags change before the result is looked at. A
    // failed request and an unreadable page both end as done but without stats.
    m_session.statsLookupStarted = false;
    m_session.statsLookupDone = true;
    if (!ok)
        return;
    QString address;
    // The address goes into a local first, so the session gets it together with hasStats and only
    // from a page that could be read.
    if (StatsLookup::parseStatsPage(QString::fromUtf8(page), &address)) {
        m_session.hasStats = true;
        m_session.statsAddress = address;
    }
}
