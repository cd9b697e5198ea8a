/*
 * Shows the chosen server in the form's labels and fills the player table with the people on it.
 * setServer swaps the signal connections from the old server to the new one and runs both update
 * methods once; after that the server's own signals run them again. Both methods read everything
 * afresh from m_server, so they can be called at any time, and a null server gives placeholder
 * text and an empty table.
 */
#include "serverdetails.h"

#include "chatline.h"
#include "ui_mainwindow.h"

#include "limitstext.h"
#include "readablecolor.h"
#include "server.h"
#include "serverroster.h"
#include "servertable.h"
#include "tablecells.h"
#include "teamcatalogue.h"

#include <QBrush>

namespace {

using tablecells::setIfChanged;

// These values are the column positions given to cellAt, so changing their order moves the data to
// other columns.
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

// Latin-1 maps each byte to one character, so no byte is rejected. The field must end with a zero
// byte.
QString latin1(const char* field)
{
    return QString::fromLatin1(field);
}

} // namespace

ServerDetails::ServerDetails(Ui::MainWindow& form, const ServerRoster& roster, QObject* parent)
    : QObject(parent), ui(form), m_roster(roster)
{
}

ServerDetails::~ServerDetails()
{
    for (const QMetaObject::Connection& c : qAsConst(m_connections))
        disconnect(c);
}

void ServerDetails::setServer(Server* server)
{
    if (server == m_server)
        return;
    // The handles are enough to disconnect, so the old server's pointer is not used here. Without
    // this step a server chosen earlier would go on triggering updates.
    for (const QMetaObject::Connection& c : qAsConst(m_connections))
        disconnect(c);
    m_connections.clear();
    m_server = server;
    if (server) {
        m_connections = {
            connect(server, &Server::updatedServerData, this, &ServerDetails::updateServerInfo),
            connect(server, &Server::pingAnswered, this, &ServerDetails::updateServerInfo),
            connect(server, &Server::statusChanged, this, &ServerDetails::updateServerInfo),
            connect(server, &Server::socketStateChanged, this, &ServerDetails::updateServerInfo),
            connect(server, &Server::playerDataUpdated, this, &ServerDetails::updateServerPlayers),
            connect(server, &Server::gameChanged, this, &ServerDetails::updateServerPlayers),
        };
    }
    // These run for a null server too, which is how the old server's figures are cleared.
    updateServerInfo();
    updateServerPlayers();
}

void ServerDetails::updateServerInfo()
{
    const Server* server = m_server;
    if (!server) {
        ui.lblServerName->setText(tr("No server selected"));
        ui.lblPing->clear();
        ui.lblGame->clear();
        ui.lblPlayers->clear();
        ui.lblMap->clear();
        ui.lblLimits->clear();
        return;
    }
    const SessionState& s = server->state;
    // The position is needed only for the fallback name. With no host name, index 2 among 5
    // entries gives entry 2's name, while index -1 or one past the end gives server->host().
    const int index = m_roster.indexOf(server);
    const QVector<SavedServer>& entries = m_roster.savedServers().entries;
    const QString savedName = index >= 0 && index < entries.size() ? entries.at(index).name : server->host();
    ui.lblServerName->setText(s.hostname.isEmpty() ? savedName : s.hostname);
    ui.lblPing->setText(
        server->isConnected()
            ? tr("%L1ms, Avg: %L2ms").arg(server->lastPing(), 0, 'f', 1).arg(server->averagePing(), 0, 'f', 1)
            : ServerTable::offlineText(*server));
    ui.lblGame->setText(latin1(s.gameDir));
    ui.lblMap->setText(latin1(s.mapName));
    // A server never reached has empty figures, which would read as "no time limit" and "0 / 0" players.
    const bool known = server->hasServerInfo();
    ui.lblPlayers->setText(known ? QStringLiteral("%1 / %2").arg(server->players()).arg(server->maxplayers())
                                 : tr("Not known yet"));
    ui.lblLimits->setText(known ? limitsText(s) : tr("Not known yet"));
}

void ServerDetails::updateServerPlayers()
{
    QTableWidget* table = ui.tblServerPlayers;
    const int before = table->rowCount();
    table->setUpdatesEnabled(false);
    // With sorting on, writing a cell of the sort column would move its row at once, and the next
    // cellAt for the same row number could reach another player's cells.
    table->setSortingEnabled(false);
    int row = 0;
    if (const Server* server = m_server) {
        const SessionState& s = server->state;
        // Used slots are packed into consecutive rows: slots 0, 3 and 7 fill rows 0, 1 and 2 and
        // show as 1, 4 and 8.
        for (int slot = 0; slot < SessionState::MAX_PLAYERS; ++slot) {
            const Player& p = s.players[slot];
            if (!p.inUse)
                continue;
            // Existing rows are reused, and the table grows by one only when they run out, so row
            // never passes the row count.
            if (row == table->rowCount())
                table->setRowCount(row + 1);
            setIfChanged(tablecells::cellAt(table, row, PColSlot), Qt::DisplayRole, slot + 1);
            setIfChanged(tablecells::cellAt(table, row, PColName), Qt::DisplayRole, chat::oneLine(s.playerNames[slot]));
            setIfChanged(tablecells::cellAt(table, row, PColSteamId), Qt::DisplayRole,
                         latin1(p.steamId3Text));
            setIfChanged(tablecells::cellAt(table, row, PColFrags), Qt::DisplayRole, p.frags);
            setIfChanged(tablecells::cellAt(table, row, PColDeaths), Qt::DisplayRole, p.deaths);
            QTableWidgetItem* team = tablecells::cellAt(table, row, PColTeam);
            setIfChanged(team, Qt::DisplayRole, s.tables->displayTeamName(p.team));
            // The base colour is read on each update, so a changed palette takes effect with the
            // next one.
            const QColor color =
                readablecolor::fixedOn(s.teamColor(p.team), table->palette().color(QPalette::Base));
            // An empty QVariant removes the colour that an earlier player may have left in this
            // reused cell.
            setIfChanged(team, Qt::ForegroundRole, color.isValid() ? QVariant(QBrush(color)) : QVariant());
            setIfChanged(tablecells::cellAt(table, row, PColClass), Qt::DisplayRole,
                         s.className(p.playerClass));
            setIfChanged(tablecells::cellAt(table, row, PColTime), Qt::DisplayRole,
                         tablecells::timeOnServerText(p.timeOnServer));
            ++row;
        }
    }
    // Drops leftover rows: with 5 rows before and 3 players now, rows 3 and 4 go. After growth the
    // count is already right, but the new rows still need their height. An unchanged count skips
    // both.
    if (row != before) {
        table->setRowCount(row);
        table->resizeRowsToContents();
    }
    // Turning sorting on sorts at once, and painting resumes only afterwards, so the unsorted
    // order is not drawn.
    table->setSortingEnabled(true);
    table->setUpdatesEnabled(true);
}
