#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "boundedtextview.h"
#include "chatline.h"
#include "cwavout.h"
#include "limitstext.h"
#include "qtablestyle.h"
#include "savedserverlist.h"
#include "server.h"
#include "servertable.h"
#include "tablecells.h"
#include "util.h"
#include "voicepath.h"

#include <QBrush>
#include <QSettings>

#include <algorithm>

namespace {

const char kSettingsOrganization[] = "Vantor";
const char kSettingsApplication[] = "Panopta";
const char kChatLineLimitKey[] = "settings/chatLineLimit";

enum PlayerColumn
{
    PColSlot,
    PColName,
    PColSteamId,
    PColFrags,
    PColDeaths,
    PColTeam,
    PColClass,
    PColTime
};
enum TalkingColumn
{
    TColNumber,
    TColName,
    TColServer,
    TColTeam,
    TColSteamId
};

QString latin1(const char* field)
{
    return QString::fromLatin1(field);
}

void setIfChanged(QTableWidgetItem* item, int role, const QVariant& value)
{
    if (item->data(role) != value)
        item->setData(role, value);
}

} // namespace

MainWindow::MainWindow(const SavedServerList& savedServers, QWidget* parent)
    : QMainWindow(parent), ui(new Ui::MainWindow), m_savedServers(savedServers)
{
    ui->setupUi(this);
    m_serverTable = new ServerTable(ui->tblServers, m_savedServers, m_servers, this);
    m_lastChatServer = nullptr;

    // A monitor runs for days: the merged chat keeps only its newest lines.
    const QSettings settings{QLatin1String(kSettingsOrganization), QLatin1String(kSettingsApplication)};
    m_chatLineLimit = BoundedTextView::lineLimitFrom(settings.value(QLatin1String(kChatLineLimitKey)));
    ui->txtChat->setLineLimit(m_chatLineLimit);
    ui->txtChat->setFollowSlack(kChatFollowSlack);

    setupTables();
    connect(&m_voiceTimer, &QTimer::timeout, this, &MainWindow::voiceFrame);
    m_voiceTimer.start(kVoiceTickMs);
    connect(m_serverTable, &ServerTable::serverSelected, this, &MainWindow::selectServer);

    createServers();
    updateServerList();
    updateServerInfo();
}

MainWindow::~MainWindow()
{
    m_voiceTimer.stop();
    // The servers go with the QObject base, after the form; nothing they say may reach this window then.
    for (Server* server : qAsConst(m_servers))
        server->disconnect(this);
    for (const QMetaObject::Connection& c : qAsConst(m_selectedConnections))
        disconnect(c);
}

void MainWindow::setupTables()
{
    const int rowHeight = fontMetrics().height();
    const auto setup = [rowHeight](QTableWidget* table, const QStringList& labels, const int* widths) {
        tablecells::setColumns(table, labels, widths);
        table->sortByColumn(0, Qt::AscendingOrder);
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

void MainWindow::createServers()
{
    // Each connect reports its first steps at once; one table rebuild at the end covers them all.
    m_serverTable->setHeld(true);
    for (const SavedServer& entry : m_savedServers.entries) {
        auto* server =
            new Server(entry.ip, quint16(entry.effectivePort()), entry.username, entry.password, this);
        connect(server, &Server::statusChanged, this, &MainWindow::handleStatusChanged);
        connect(server, &Server::socketStateChanged, this, &MainWindow::handleSocketStateChanged);
        connect(server, &Server::chatArrived, this, &MainWindow::handleChat);
        connect(server, &Server::playerVoiceFinished, this, &MainWindow::playerVoiceFinished);
        connect(server, &Server::updatedServerData, this, &MainWindow::updateServerList);
        // A ping answer changes only that server's figures.
        connect(server, &Server::pingAnswered, m_serverTable,
                [this, server] { m_serverTable->refreshServer(server); });
        server->connectToServer();
        m_servers.append(server);
    }
    m_serverTable->setHeld(false);
}

void MainWindow::handleStatusChanged(const QString&)
{
    updateServerList();
}

void MainWindow::handleSocketStateChanged(QAbstractSocket::SocketState)
{
    updateServerList();
}

void MainWindow::updateServerList()
{
    m_serverTable->refill();
}

void MainWindow::selectServer(Server* server)
{
    if (server == m_selected)
        return;
    for (const QMetaObject::Connection& c : qAsConst(m_selectedConnections))
        disconnect(c);
    m_selectedConnections.clear();
    m_selected = server;
    if (server) {
        m_selectedConnections = {
            connect(server, &Server::updatedServerData, this, &MainWindow::updateServerInfo),
            connect(server, &Server::pingAnswered, this, &MainWindow::updateServerInfo),
            connect(server, &Server::statusChanged, this, &MainWindow::updateServerInfo),
            connect(server, &Server::socketStateChanged, this, &MainWindow::updateServerInfo),
            connect(server, &Server::playerDataUpdated, this, &MainWindow::updateServerPlayers),
            connect(server, &Server::gameChanged, this, &MainWindow::updateServerPlayers),
        };
    }
    updateServerInfo();
    updateServerPlayers();
}

void MainWindow::updateServerInfo()
{
    const Server* server = m_selected;
    if (!server) {
        ui->lblServerName->setText(tr("Server Name"));
        ui->lblPing->setText(tr("00ms, Avg: 00ms"));
        ui->lblGame->clear();
        ui->lblPlayers->clear();
        ui->lblMap->clear();
        ui->lblLimits->clear();
        return;
    }
    const SessionState& s = server->state;
    const int index = m_servers.indexOf(const_cast<Server*>(server));
    const QString savedName = index >= 0 && index < m_savedServers.entries.size()
                                  ? m_savedServers.entries.at(index).name
                                  : server->host();
    ui->lblServerName->setText(s.hostname.isEmpty() ? savedName : s.hostname);
    ui->lblPing->setText(
        server->isConnected()
            ? tr("%1ms, Avg: %2ms").arg(server->lastPing(), 0, 'f', 1).arg(server->averagePing(), 0, 'f', 1)
            : ServerTable::offlineText(*server));
    ui->lblGame->setText(latin1(s.gameDir));
    ui->lblMap->setText(latin1(s.mapName));
    // A server never reached has empty figures, which would read as "no time limit" and "0 / 0" players.
    const bool known = server->hasServerInfo();
    ui->lblPlayers->setText(known ? QStringLiteral("%1 / %2").arg(server->players()).arg(server->maxplayers())
                                  : tr("Not known yet"));
    ui->lblLimits->setText(known ? limitsText(s) : tr("Not known yet"));
}

void MainWindow::updateServerPlayers()
{
    QTableWidget* table = ui->tblServerPlayers;
    const int before = table->rowCount();
    table->setUpdatesEnabled(false);
    table->setSortingEnabled(false);
    int row = 0;
    if (const Server* server = m_selected) {
        const SessionState& s = server->state;
        for (int slot = 0; slot < SessionState::MAX_PLAYERS; ++slot) {
            const Player& p = s.players[slot];
            if (!p.inUse)
                continue;
            if (row == table->rowCount())
                table->setRowCount(row + 1);
            setIfChanged(tablecells::cellAt(table, row, PColSlot), Qt::DisplayRole, slot + 1);
            setIfChanged(tablecells::cellAt(table, row, PColName), Qt::DisplayRole, s.playerNames[slot]);
            setIfChanged(tablecells::cellAt(table, row, PColSteamId), Qt::DisplayRole,
                         latin1(p.steamId3Text));
            setIfChanged(tablecells::cellAt(table, row, PColFrags), Qt::DisplayRole, p.frags);
            setIfChanged(tablecells::cellAt(table, row, PColDeaths), Qt::DisplayRole, p.deaths);
            QTableWidgetItem* team = tablecells::cellAt(table, row, PColTeam);
            setIfChanged(team, Qt::DisplayRole, s.teamName(p.team));
            const QColor color = s.teamColor(p.team);
            setIfChanged(team, Qt::ForegroundRole, color.isValid() ? QVariant(QBrush(color)) : QVariant());
            setIfChanged(tablecells::cellAt(table, row, PColClass), Qt::DisplayRole,
                         s.className(p.playerClass));
            setIfChanged(tablecells::cellAt(table, row, PColTime), Qt::DisplayRole,
                         tablecells::timeOnServerText(p.timeOnServer));
            ++row;
        }
    }
    if (row != before) {
        table->setRowCount(row);
        table->resizeRowsToContents();
    }
    table->setSortingEnabled(true);
    table->setUpdatesEnabled(true);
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
        view->append(chat::oneLine(name) + QLatin1Char('\n'), QColor(0, 0, 0));
    }
    const chat::Line line = chat::buildLine(*message, server->state, QDateTime::currentDateTime());
    view->append(line.timeStamp, chat::timeStampColor(), line.italic);
    for (int i = 0; i < line.pieceCount; ++i)
        view->append(line.pieces[i].text, line.pieces[i].color, line.italic);
}

void MainWindow::voiceFrame()
{
    // Every voice of every server plays: they are mixed into one stream, so there is no limit but CPU.
    const double now = getcurtime();
    int started = 0;
    for (Server* server : qAsConst(m_servers))
        started += voice::startDueOutputs(server->state.playerWavOuts, now);
    if (started > 0)
        updateTalkingPlayers();
}

void MainWindow::playerVoiceFinished(Server*, int)
{
    updateTalkingPlayers();
}

void MainWindow::updateTalkingPlayers()
{
    QTableWidget* table = ui->tblTalkingPlayers;
    const int before = table->rowCount();
    table->setUpdatesEnabled(false);
    table->setSortingEnabled(false);
    int k = 0;
    for (const Server* server : qAsConst(m_servers)) {
        const SessionState& s = server->state;
        for (int slot = 0; slot < SessionState::MAX_PLAYERS; ++slot) {
            const CWavOut* output = s.playerWavOuts[slot].get();
            if (!output || !output->isPlaying())
                continue;
            if (k == table->rowCount())
                table->setRowCount(k + 1);
            const Player& p = s.players[slot];
            setIfChanged(tablecells::cellAt(table, k, TColNumber), Qt::DisplayRole, k + 1);
            setIfChanged(tablecells::cellAt(table, k, TColName), Qt::DisplayRole, s.playerNames[slot]);
            setIfChanged(tablecells::cellAt(table, k, TColServer), Qt::DisplayRole, s.hostname);
            QTableWidgetItem* team = tablecells::cellAt(table, k, TColTeam);
            setIfChanged(team, Qt::DisplayRole, s.teamName(p.team));
            const QColor color = s.teamColor(p.team);
            setIfChanged(team, Qt::ForegroundRole, color.isValid() ? QVariant(QBrush(color)) : QVariant());
            setIfChanged(tablecells::cellAt(table, k, TColSteamId), Qt::DisplayRole, latin1(p.steamId3Text));
            ++k;
        }
    }
    if (k != before) {
        table->setRowCount(k);
        table->resizeRowsToContents();
    }
    table->setSortingEnabled(true);
    table->setUpdatesEnabled(true);
}
