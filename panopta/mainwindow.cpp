#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "desktopnotifier.h"
#include "historygraph.h"
#include "monitorcore.h"
#include "monitorstore.h"
#include "monitorvoice.h"
#include "playerstore.h"
#include "talkingplayerstable.h"

#include "boundedtextview.h"
#include "chatconsolelink.h"
#include "chatline.h"
#include "cwavout.h"
#include "flagmark.h"
#include "licencenotice.h"
#include "limitstext.h"
#include "qtablestyle.h"
#include "savedserverlist.h"
#include "server.h"
#include "serverdetails.h"
#include "serverfilterbar.h"
#include "servermenu.h"
#include "serverroster.h"
#include "servertable.h"
#include "steamid.h"
#include "tablecells.h"
#include "util.h"
#include "voicestartqueue.h"
#include "watchedplayers.h"
#include "windowfit.h"

#include <QAction>
#include <QBrush>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>

#include <algorithm>

namespace {

const char kChatLineLimitKey[] = "settings/chatLineLimit";
const char kLayoutGroup[] = "windows/main";

} // namespace

MainWindow::MainWindow(SavedServerList& savedServers, QWidget* parent)
    : QMainWindow(parent), ui(new Ui::MainWindow)
{
    ui->setupUi(this);
    m_core = new MonitorCore(savedServers, MonitorCore::Options(), this);
    m_roster = &m_core->roster();
    m_serverTable = new ServerTable(ui->tblServers, savedServers, m_roster->servers(), this);
    m_details = new ServerDetails(*ui, *m_roster, this);
    m_serverMenu = new ServerMenu(this, *m_roster, *m_serverTable, this);
    m_lastChatServer = nullptr;

    // A monitor runs for days: the merged chat keeps only its newest lines.
    const QSettings settings = monitorStore();
    m_chatLineLimit = BoundedTextView::lineLimitFrom(settings.value(QLatin1String(kChatLineLimitKey)));
    ui->txtChat->setLineLimit(m_chatLineLimit);
    ui->txtChat->setFollowSlack(kChatFollowSlack);
    ui->txtChat->attachFilterField(ui->txtChatFilter);

    setupTables();
    setupVoice();
    setupFilter();
    setupHistory();
    // The core's voice tick runs only while some voice waits to start.
    connect(&m_core->voiceStarts(), &VoiceStartQueue::started, this, &MainWindow::updateTalkingPlayers);
    connect(m_serverTable, &ServerTable::serverSelected, this, &MainWindow::selectServer);
    buildMenus();
    setupTabOrder();
    m_voice->addServerActions(m_serverMenu->contextMenu(),
                              [this] { return m_serverTable->selectedServer(); });

    connect(m_roster, &ServerRoster::serverCreated, this, &MainWindow::wireServer);
    connect(m_roster, &ServerRoster::serverRemoving, this, &MainWindow::forgetServer);
    connect(m_roster, &ServerRoster::serversChanged, this, [this] {
        updateServerList();
        // At once, not at the next refill: the rows name their servers by position in the list.
        m_talking->refill();
        m_serverMenu->updateActions();
    });
    // Each connect reports its first steps at once; one table rebuild at the end covers them all.
    m_serverTable->setHeld(true);
    m_roster->createAll();
    m_serverTable->setHeld(false);
    m_roster->watchStore();
    updateServerList();
    m_details->updateServerInfo();
    restoreLayout();
}

void MainWindow::setupWatchedPlayers()
{
    WatchedPlayers& watched = m_core->watchedPlayers();
    m_talking->setWatchedPlayers(&watched);
    connect(&watched, &WatchedPlayers::flagsChanged, m_talking, &TalkingPlayersTable::refill);
    m_serverTable->setNameMark([&watched](const Server* server) {
        const WatchedPlayers::Join join = watched.onServer(server);
        return join.steamId ? ServerTable::NameMark{flagmark::icon(join.flag), join.name}
                            : ServerTable::NameMark();
    });
    connect(&watched, &WatchedPlayers::joined, this, &MainWindow::watchedPlayerJoined);
}

void MainWindow::watchedPlayerJoined(Server* server, const WatchedPlayers::Join& join)
{
    // A line of its own in the merged chat, in the flag's colour, under the server's heading.
    BoundedTextView* view = ui->txtChat;
    m_lastChatServer = nullptr;
    view->append(QDateTime::currentDateTime().toString(QStringLiteral("[hh:mm:ss] ")),
                 chat::timeStampColor());
    view->append(tr("\u2691 %1 player %2 (%3) joined %4\n")
                     .arg(flagmark::name(join.flag), chat::oneLine(join.name), formatSteamId3(join.steamId),
                          chat::oneLine(server->state.hostname.isEmpty() ? server->savedName()
                                                                         : server->state.hostname)),
                 flagmark::colour(join.flag));
    updateServerList();
}

void MainWindow::setupVoice()
{
    m_voice = new MonitorVoice(m_roster->servers(), this);
    m_talking = new TalkingPlayersTable(ui->tblTalkingPlayers, m_roster->servers(), m_voice, this);
    m_talking->setup();
    setupWatchedPlayers();
    m_serverTable->setVoiceText([this](const Server* server) { return m_voice->serverVoiceText(server); });
    connect(m_voice, &MonitorVoice::changed, this, &MainWindow::updateServerList);
    connect(m_voice, &MonitorVoice::statusMessage, this,
            [this](const QString& text) { statusBar()->showMessage(text); });
    if (PlayerStore* store = PlayerStore::programStore()) {
        connect(store, &PlayerStore::statusMessage, this,
                [this](const QString& text) { statusBar()->showMessage(text); });
        if (store->state() == PlayerStore::State::Unavailable ||
            store->state() == PlayerStore::State::Refused)
            statusBar()->showMessage(store->stateText());
    }
    connect(m_talking, &TalkingPlayersTable::saveClipRequested, this,
            [this](Server* server, int slot, const QByteArray& steamId, const QString& name) {
                m_voice->saveClip(server, slot, steamId, name, this);
            });
    // The talking players and the merged chat open the console on that server with the player selected.
    const auto openInConsole = [this](Server* server, quint64 steamId) {
        if (!server)
            return;
        QString error;
        if (m_serverMenu->launcher().open(server->savedName(), &error, steamId))
            statusBar()->showMessage(tr("The console opens %1.").arg(server->savedName()), 5000);
        else
            QMessageBox::warning(this, tr("Open in console"), error);
    };
    connect(m_talking, &TalkingPlayersTable::openInConsoleRequested, this, openInConsole);
    auto* chatLink = new ChatConsoleLink(ui->txtChat, servers(), this);
    connect(chatLink, &ChatConsoleLink::openInConsoleRequested, this, openInConsole);
    ui->verticalLayout_3->insertWidget(0, m_voice->createVolumeControl(ui->dockWidgetContents_3));
}

void MainWindow::setupFilter()
{
    m_filterBar = new ServerFilterBar(m_roster->savedServers(), m_roster->servers(), ui->dockWidgetContents);
    ui->verticalLayout->insertWidget(0, m_filterBar);
    m_serverTable->setRowFilter([this](int index) { return m_filterBar->accepts(index); });
    connect(m_filterBar, &ServerFilterBar::filterChanged, m_serverTable, &ServerTable::applyFilter);
    // The filter field from anywhere in the window.
    auto* find = new QAction(this);
    find->setShortcut(QKeySequence::Find);
    connect(find, &QAction::triggered, this, [this] {
        m_filterBar->textField()->setFocus(Qt::ShortcutFocusReason);
        m_filterBar->textField()->selectAll();
    });
    addAction(find);
    m_counts = new QLabel(this);
    m_counts->setObjectName(QStringLiteral("lblServerCounts"));
    m_counts->setAccessibleName(tr("Servers up per group"));
    statusBar()->addPermanentWidget(m_counts);
    m_countsTimer.setSingleShot(true);
    m_countsTimer.setInterval(kCountsDelayMs);
    connect(&m_countsTimer, &QTimer::timeout, this, &MainWindow::updateCounts);

    // Alerts the desktop shows; the same ones a headless monitor logs.
    m_notifier = new DesktopNotifier(this);
    m_notifier->setApplicationName(QStringLiteral("panopta"));
    connect(&m_core->alerts(), &AlertCenter::alertRaised, this, &MainWindow::showAlert);
}

void MainWindow::setupHistory()
{
    m_history = new HistoryGraph(ui->dockWidgetContents_2);
    ui->verticalLayout_2->insertWidget(2, m_history);
    connect(m_core, &MonitorCore::historyRecorded, this, [this](Server* server) {
        if (server == m_details->server())
            showHistory();
    });
    showHistory();
}

void MainWindow::setupTabOrder()
{
    // The filters were made after the form, so Tab would take them last: first choose, then the list, then
    // what is known about the chosen server, then what goes on everywhere.
    const QList<QWidget*> order{m_filterBar->groupBox(), m_filterBar->textField(),
                                ui->tblServers,          m_history,
                                ui->tblServerPlayers,    findChild<QWidget*>(QStringLiteral("sldVolume")),
                                ui->tblTalkingPlayers,   ui->txtChat,
                                ui->txtChatFilter};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

void MainWindow::showHistory()
{
    const Server* server = m_details->server();
    const QDateTime now = QDateTime::currentDateTime();
    m_history->setPoints(server ? m_core->history().points(MonitorCore::historyKey(server), now)
                                : QVector<ServerHistory::Point>(),
                         now);
}

void MainWindow::showAlert(const AlertRules::Alert& alert)
{
    m_notifier->notify(AlertCenter::summary(alert), AlertCenter::body(alert));
}

MainWindow::~MainWindow()
{
    // The servers go with the QObject base, after the form; nothing they say may reach this window then.
    for (Server* server : m_roster->servers())
        server->disconnect(this);
}

const QList<Server*>& MainWindow::servers() const
{
    return m_roster->servers();
}

Server* MainWindow::selectedServer() const
{
    return m_details->server();
}

void MainWindow::selectServer(Server* server)
{
    m_details->setServer(server);
    showHistory();
}

void MainWindow::buildMenus()
{
    QMenuBar* bar = ui->menubar;
    QMenu* file = bar->addMenu(tr("&File"));
    QAction* exit = file->addAction(tr("E&xit"), this, &QWidget::close);
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    exit->setMenuRole(QAction::QuitRole);

    m_serverMenu->addTo(bar->addMenu(tr("&Servers")));

    QMenu* view = bar->addMenu(tr("&View"));
    // The docks' own titles carry no mnemonic; the menu's entries get one each, for the keyboard.
    const std::pair<QDockWidget*, QString> docks[] = {{ui->dockServers, tr("&Servers")},
                                                      {ui->dockServerInfo, tr("Server &Information")},
                                                      {ui->dockPlayers, tr("&Player Information")},
                                                      {ui->dockActivity, tr("&Activity")}};
    for (const auto& [dock, text] : docks) {
        // A dock that cannot be closed greys its entry: the menu would offer nothing.
        dock->setFeatures(dock->features() | QDockWidget::DockWidgetClosable);
        QAction* toggle = dock->toggleViewAction();
        toggle->setText(text);
        view->addAction(toggle);
    }

    QMenu* help = bar->addMenu(tr("&Help"));
    help->addAction(tr("&About Vantor Panopta"), this, &MainWindow::showAbout)
        ->setMenuRole(QAction::AboutRole);
}

void MainWindow::showAbout()
{
    QMessageBox::about(this, tr("About Vantor Panopta"),
                       tr("<p><b>Vantor Panopta</b> %1</p>"
                          "<p>Watches every saved game server at once: their state, who is talking, and "
                          "the chat of all of them.</p>"
                          "<p>Built with Qt %2, running on Qt %3.</p>")
                               .arg(QCoreApplication::applicationVersion().toHtmlEscaped(),
                                    QLatin1String(QT_VERSION_STR), QLatin1String(qVersion())) +
                           LicenceNotice::html());
}

void MainWindow::wireServer(Server* server)
{
    m_voice->addServer(server);
    connect(server, &Server::statusChanged, this, &MainWindow::handleStatusChanged);
    connect(server, &Server::socketStateChanged, this, &MainWindow::handleSocketStateChanged);
    connect(server, &Server::chatArrived, this, &MainWindow::handleChat);
    connect(server, &Server::playerVoiceFinished, this, &MainWindow::playerVoiceFinished);
    // What one server says changes its own row only: with a thousand servers, rebuilding the whole table
    // for each of them was most of the monitor's work.
    connect(server, &Server::updatedServerData, this, [this, server] { refreshServerRow(server); });
    // A ping answer changes only that server's figures.
    connect(server, &Server::pingAnswered, m_serverTable,
            [this, server] { m_serverTable->refreshServer(server); });
}

// Runs while the server is being removed and clears the window's own uses of the pointer. A stale
// m_lastChatServer would never be dereferenced, but a new server allocated at the same address
// would compare equal and its first chat line would lack a heading.
void MainWindow::forgetServer(Server* server)
{
    if (m_details->server() == server)
        m_details->setServer(nullptr);
    if (m_lastChatServer == server)
        m_lastChatServer = nullptr;
    server->disconnect(this);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Saved before the base class handles the event, while the docks and columns are still as the
    // user left them.
    saveLayout();
    QMainWindow::closeEvent(event);
}

void MainWindow::restoreLayout()
{
    QSettings settings = monitorStore();
    settings.beginGroup(QLatin1String(kLayoutGroup));
    if (!restoreGeometry(settings.value(QStringLiteral("geometry")).toByteArray())) {
        // First start: the form's size would hide the server table's players and ping behind a scroll bar.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            setGeometry(windowfit::firstStart(screen->availableGeometry()));
        // And the server table's column gets the width of its columns; the details take what is left.
        const QHeaderView* header = ui->tblServers->horizontalHeader();
        int width =
            2 * ui->tblServers->frameWidth() + ui->tblServers->verticalScrollBar()->sizeHint().width();
        for (int c = 0; c < header->count(); ++c)
            width += header->sectionSize(c);
        const QMargins margins = ui->verticalLayout->contentsMargins();
        resizeDocks({ui->dockServers}, {width + margins.left() + margins.right()}, Qt::Horizontal);
    }
    restoreState(settings.value(QStringLiteral("state")).toByteArray());
    if (ui->tblServers->horizontalHeader()->restoreState(
            settings.value(QStringLiteral("serverColumns")).toByteArray()))
        m_serverTable->keepColumnWidths();
    ui->tblServerPlayers->horizontalHeader()->restoreState(
        settings.value(QStringLiteral("playerColumns")).toByteArray());
    // Under a key of its own since the server column came first: layouts saved before kept it cut.
    ui->tblTalkingPlayers->horizontalHeader()->restoreState(
        settings.value(QStringLiteral("talkingColumnsByServer")).toByteArray());
}

void MainWindow::saveLayout() const
{
    QSettings settings = monitorStore();
    settings.beginGroup(QLatin1String(kLayoutGroup));
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.setValue(QStringLiteral("state"), saveState());
    settings.setValue(QStringLiteral("serverColumns"), ui->tblServers->horizontalHeader()->saveState());
    settings.setValue(QStringLiteral("playerColumns"), ui->tblServerPlayers->horizontalHeader()->saveState());
    settings.remove(QStringLiteral("talkingColumns"));
    settings.setValue(QStringLiteral("talkingColumnsByServer"),
                      ui->tblTalkingPlayers->horizontalHeader()->saveState());
}

void MainWindow::setupTables()
{
    const int rowHeight = fontMetrics().height();
    // `widths` is a bare pointer without a length, so each array must have one entry per label:
    // eight for the server's players, five for the talking players.
    const auto setup = [rowHeight](QTableWidget* table, const QStringList& labels, const int* widths) {
        tablecells::setColumns(table, labels, widths);
        table->sortByColumn(0, Qt::AscendingOrder); // before widening: the sort arrow takes room too
        tablecells::widenToHeaders(table);
        tablecells::setupRowHeader(table, 9, rowHeight);
        QTableStyle::install(table, QTableStyle::NoFocusFrame);
    };
    const QString number = QStringLiteral("#");
    m_serverTable->setup(rowHeight);

    static const int playerWidths[] = {20, 130, 120, 43, 43, 50, 50, 95};
    setup(ui->tblServerPlayers,
          {number, tr("Name"), tr("SteamID"), tr("Frags"), tr("Deaths"), tr("Team"), tr("Class"),
           tr("Time on Server")},
          playerWidths);

    static const int talkingWidths[] = {20, 130, 250, 50, 120};
    setup(ui->tblTalkingPlayers, {number, tr("Name"), tr("Server"), tr("Team"), tr("SteamID")},
          talkingWidths);
}

void MainWindow::handleStatusChanged(const QString&)
{
    if (auto* server = qobject_cast<Server*>(sender()))
        refreshServerRow(server);
    else
        updateServerList();
}

void MainWindow::handleSocketStateChanged(QAbstractSocket::SocketState)
{
    if (auto* server = qobject_cast<Server*>(sender()))
        refreshServerRow(server);
    else
        updateServerList();
}

void MainWindow::refreshServerRow(Server* server)
{
    m_serverTable->refreshServer(server);
    // The counts change with logins and drops; counted once for a burst of them.
    if (!m_countsTimer.isActive())
        m_countsTimer.start();
}

void MainWindow::updateServerList()
{
    m_serverTable->refill();
    updateCounts();
}

void MainWindow::updateCounts()
{
    m_countsTimer.stop();
    if (m_counts)
        m_counts->setText(m_filterBar->countsText());
}

void MainWindow::handleChat(Server* server, SVC_PlayerChat* message)
{
    if (!server || !message)
        return;
    BoundedTextView* view = ui->txtChat;
    if (server != m_lastChatServer) {
        m_lastChatServer = server;
        const QString name = server->state.hostname.isEmpty()
                                 ? server->host() + QLatin1Char(':') + QString::number(server->port())
                                 : server->state.hostname;
        // In the palette's text colour: a fixed black heading vanishes on a dark theme.
        view->append(chat::oneLine(name) + QLatin1Char('\n'), QColor());
    }
    // The chat's fixed colours are made readable on the view's base, light or dark, by the view itself.
    const chat::Line line = chat::buildLine(*message, server->state, QDateTime::currentDateTime());
    view->append(line.timeStamp, chat::timeStampColor(), line.italic);
    for (int i = 0; i < line.pieceCount; ++i)
        view->append(line.pieces[i].text, line.pieces[i].color, line.italic);
}

void MainWindow::voiceFrame()
{
    // Every voice of every server plays: they are mixed into one stream, so there is no limit but CPU. Only
    // the outputs with voice waiting are looked at.
    if (m_core->voiceStarts().startDue(getcurtime()) > 0)
        updateTalkingPlayers();
}

// Covers the end of a voice, while voiceFrame() covers its start; between them the table follows
// who is talking. The arguments are unused because the whole table is refilled.
void MainWindow::playerVoiceFinished(Server*, int)
{
    updateTalkingPlayers();
}

void MainWindow::updateTalkingPlayers()
{
    m_talking->requestRefill();
}
