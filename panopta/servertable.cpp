#include "servertable.h"

#include "qtablestyle.h"
#include "readablecolor.h"
#include "savedserverlist.h"
#include "server.h"
#include "tablecells.h"

#include <QBrush>
#include <QDateTime>
#include <QHeaderView>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>

namespace {

using tablecells::setIfChanged;

// Sorts by the number kept under Qt::UserRole rather than by its text, where "12 / 32" would come before
// "5 / 24".
class SortKeyItem : public QTableWidgetItem
{
public:
    SortKeyItem() : QTableWidgetItem(QTableWidgetItem::UserType) {}
    QTableWidgetItem* clone() const override { return new SortKeyItem(*this); }
    bool operator<(const QTableWidgetItem& other) const override
    {
        const QVariant mine = data(Qt::UserRole);
        const QVariant theirs = other.data(Qt::UserRole);
        if (mine.isValid() && theirs.isValid())
            return mine.toLongLong() < theirs.toLongLong();
        return QTableWidgetItem::operator<(other);
    }
};

QTableWidgetItem* sortKeyCellAt(QTableWidget* table, int row, int column)
{
    QTableWidgetItem* item = table->item(row, column);
    if (!item) {
        item = new SortKeyItem;
        QFont font = item->font();
        font.setPointSize(tablecells::kCellPointSize);
        item->setFont(font);
        table->setItem(row, column, item);
    }
    return item;
}

// Offline rows sort after every ping, in the order of their next attempt.
constexpr qint64 kOfflinePingKey = qint64(1) << 40;

} // namespace

ServerTable::ServerTable(QTableWidget* table, const SavedServerList& savedServers,
                         const QList<Server*>& servers, QObject* parent)
    : QObject(parent), m_table(table), m_savedServers(savedServers), m_servers(servers)
{
    connect(m_table, &QTableWidget::itemSelectionChanged, this, &ServerTable::selectionChanged);
    m_fitTimer.setSingleShot(true);
    m_fitTimer.setInterval(1000);
    connect(&m_fitTimer, &QTimer::timeout, this, &ServerTable::fitColumns);
}

void ServerTable::setup(int rowHeight)
{
    static const int widths[] = {20, 120, 250, 50, 70, 50, 100, 60};
    tablecells::setColumns(m_table,
                           {QStringLiteral("#"), tr("IP"), tr("Name"), tr("Game"), tr("Map"), tr("Players"),
                            tr("Ping"), tr("Voice")},
                           widths);
    m_table->sortByColumn(0, Qt::AscendingOrder);
    tablecells::setupRowHeader(m_table, 9, rowHeight);
    QTableStyle::install(m_table, QTableStyle::NoFocusFrame);
    // The last column holds the status of an offline server, the longest text of the table.
    QHeaderView* header = m_table->horizontalHeader();
    header->setStretchLastSection(true);
    connect(header, &QHeaderView::sectionResized, this, [this](int column) {
        if (!m_fitting)
            m_userSized.insert(column);
    });
}

void ServerTable::fitColumns()
{
    if (m_keepWidths)
        return;
    m_fitting = true;
    QHeaderView* header = m_table->horizontalHeader();
    const QAbstractItemView* view = m_table; // where the size hint is public
    for (int c = 0; c < ColumnCount - 1; ++c) {
        if (m_userSized.contains(c))
            continue;
        int wanted = std::max(c == ColPing ? pingColumnHint() : view->sizeHintForColumn(c),
                              header->sectionSizeHint(c));
        if (wanted > m_table->columnWidth(c))
            m_table->setColumnWidth(c, wanted);
    }
    m_fitting = false;
}

int ServerTable::pingColumnHint() const
{
    // Pings change after the fit: room for three digits before the point, so a slower answer is not cut.
    // An offline server's reason is not fitted: it would push the columns after it out of sight (German
    // reasons are long); the cell elides it and its tooltip has all of it.
    const int margin = 2 * m_table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
    int widest = m_table->fontMetrics().horizontalAdvance(pingText(999.9, 999.9));
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QTableWidgetItem* cell = m_table->item(row, ColPing);
        if (cell && cell->data(Qt::UserRole).toLongLong() < kOfflinePingKey)
            widest = std::max(widest, m_table->fontMetrics().horizontalAdvance(cell->text()));
    }
    return widest + margin;
}

void ServerTable::refill()
{
    if (m_held)
        return;
    m_refilling = true;
    m_table->setUpdatesEnabled(false);
    m_table->setSortingEnabled(false);

    const int n = std::min(m_servers.size(), m_savedServers.entries.size());
    const bool resizeRows = m_table->rowCount() != n || !m_rowsSized;
    m_table->setRowCount(n);
    m_indexCells.fill(nullptr, n); // rows beyond n are gone with their cells; the rest are set again below
    const Colours rowColours = colours();
    for (int i = 0; i < n; ++i)
        writeRow(i, i, rowColours);

    // Every cell has the same font and no wrapping, so once sized with their texts the rows keep their
    // height until the row count changes; sizing them on every refill was 90 % of its cost with 100 servers.
    if (resizeRows) {
        m_table->resizeRowsToContents();
        m_rowsSized = true;
    }
    m_table->setSortingEnabled(true);
    applyFilter();
    select(m_selected);
    m_table->setUpdatesEnabled(true);
    m_refilling = false;
    if (!m_keepWidths && !m_fitTimer.isActive())
        m_fitTimer.start();
}

void ServerTable::applyFilter()
{
    // After sorting: rows are hidden where they stand, each by the server it shows.
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QTableWidgetItem* index = m_table->item(row, ColIndex);
        const bool shown = !m_shows || (index && m_shows(index->data(Qt::DisplayRole).toInt()));
        if (m_table->isRowHidden(row) == shown)
            m_table->setRowHidden(row, !shown);
    }
    dropHiddenSelection();
}

void ServerTable::dropHiddenSelection()
{
    const int row = m_selected ? rowOf(m_servers.indexOf(const_cast<Server*>(m_selected))) : -1;
    if (row < 0 || !m_table->isRowHidden(row))
        return;
    // A row the filter hides is not selected: the details must not go on showing a server nobody sees.
    m_selected = nullptr;
    m_table->clearSelection();
    emit serverSelected(nullptr);
}

int ServerTable::shownRows() const
{
    int shown = 0;
    for (int row = 0; row < m_table->rowCount(); ++row)
        shown += !m_table->isRowHidden(row);
    return shown;
}

ServerTable::Colours ServerTable::colours() const
{
    // The design's light red for a server that is down, and its red and green figures, are made for a light
    // base; a dark theme gets a dark red row and figures lifted until they read on it.
    const QColor base = m_table->palette().color(QPalette::Base);
    const QColor downColour = readablecolor::isDark(base) ? QColor(110, 28, 28) : QColor(255, 229, 229);
    Colours colours;
    colours.down = QBrush(downColour);
    for (const bool connected : {false, true}) {
        const QColor rowColour = connected ? base : downColour;
        colours.full[connected] = QBrush(readablecolor::fixedOn(QColor(255, 0, 0), rowColour));
        colours.busy[connected] = QBrush(readablecolor::fixedOn(QColor(0, 128, 0), rowColour));
    }
    return colours;
}

void ServerTable::writeRow(int row, int i, const Colours& colours)
{
    const Server* server = m_servers.at(i);
    const SavedServer& entry = m_savedServers.entries.at(i);
    const bool connected = server->isConnected();
    // Held by pointer: with sorting on, a changed cell of the sort column moves its row at once.
    QTableWidgetItem* cells[ColumnCount];
    for (int c = 0; c < ColumnCount; ++c) {
        cells[c] = c == ColPlayers || c == ColPing ? sortKeyCellAt(m_table, row, c)
                                                   : tablecells::cellAt(m_table, row, c);
    }

    const QVariant& downBackground = colours.down;
    const QVariant& full = colours.full[connected];
    const QVariant& busy = colours.busy[connected];

    setIfChanged(cells[ColIndex], Qt::DisplayRole, i);
    if (m_indexCells.size() <= i)
        m_indexCells.resize(i + 1);
    m_indexCells[i] = cells[ColIndex];
    setIfChanged(cells[ColIp], Qt::DisplayRole,
                 entry.ip + QLatin1Char(':') + QString::number(entry.effectivePort()));
    const NameMark mark = m_nameMark ? m_nameMark(server) : NameMark();
    setIfChanged(cells[ColName], Qt::DisplayRole,
                 mark.second.isEmpty() ? entry.name : entry.name + QStringLiteral("  \u2691 ") + mark.second);
    cells[ColName]->setIcon(mark.first);
    setIfChanged(cells[ColGame], Qt::DisplayRole, QString::fromLatin1(server->state.gameDir));
    setIfChanged(cells[ColMap], Qt::DisplayRole, QString::fromLatin1(server->state.mapName));

    QTableWidgetItem* players = cells[ColPlayers];
    // A server never reached has no figures; "0 / 0" in red would claim a full server.
    const bool known = connected || server->hasServerInfo() || server->maxplayers() > 0;
    setIfChanged(players, Qt::DisplayRole,
                 known ? QStringLiteral("%1 / %2").arg(server->players()).arg(server->maxplayers())
                       : QStringLiteral("\u2014"));
    setIfChanged(players, Qt::UserRole,
                 qint64(std::max(0, server->players())) << 20 | std::clamp(server->maxplayers(), 0, 0xfffff));
    const QVariant playersColor = !known                                      ? QVariant()
                                  : server->players() >= server->maxplayers() ? full
                                  : server->players() >= 1                    ? busy
                                                                              : QVariant();
    setIfChanged(players, Qt::ForegroundRole, playersColor);

    QTableWidgetItem* ping = cells[ColPing];
    if (connected) {
        setIfChanged(ping, Qt::DisplayRole, pingText(server->lastPing(), server->averagePing()));
        setIfChanged(ping, Qt::UserRole, qint64(server->lastPing() * 1000.0));
        setIfChanged(ping, Qt::ToolTipRole, QVariant());
    } else {
        const QString text = offlineText(*server);
        setIfChanged(ping, Qt::DisplayRole, text);
        const QDateTime next = server->nextAttempt();
        setIfChanged(ping, Qt::UserRole, kOfflinePingKey + (next.isValid() ? next.toSecsSinceEpoch() : 0));
        // The column may be narrower than the reason; the tooltip always has all of it, with the details.
        const QString detail = server->failureDetail();
        setIfChanged(ping, Qt::ToolTipRole, detail.isEmpty() ? text : text + QLatin1Char('\n') + detail);
    }
    setIfChanged(cells[ColVoice], Qt::DisplayRole, m_voiceText ? m_voiceText(server) : QString());

    for (QTableWidgetItem* cell : cells)
        setIfChanged(cell, Qt::BackgroundRole, connected ? QVariant() : downBackground);
}

QString ServerTable::pingText(double lastMs, double averageMs)
{
    return tr("%L1ms, Avg: %L2").arg(lastMs, 0, 'f', 1).arg(averageMs, 0, 'f', 1);
}

QString ServerTable::offlineText(const Server& server)
{
    const QString reason = server.failureText();
    const QDateTime next = server.nextAttempt();
    if (reason.isEmpty() || !next.isValid())
        return server.statusText();
    return tr("%1, next attempt at %2").arg(reason, next.time().toString(QStringLiteral("HH:mm:ss")));
}

void ServerTable::refreshServer(const Server* server)
{
    const int index = m_servers.indexOf(const_cast<Server*>(server));
    const int row = rowOf(index);
    if (m_held || index < 0 || index >= m_savedServers.entries.size())
        return;
    if (row < 0) {
        refill();
        return;
    }
    // Sorting stays on: turning it off and on would sort the whole table again for one row, while a
    // changed cell of the sort column moves just its own row.
    m_refilling = true;
    writeRow(row, index, colours());
    // Its map or host name may have moved it into or out of the filter; sorting may have moved its row.
    const int now = rowOf(index);
    const bool shown = !m_shows || m_shows(index);
    if (now >= 0 && m_table->isRowHidden(now) == shown)
        m_table->setRowHidden(now, !shown);
    dropHiddenSelection();
    select(m_selected);
    m_refilling = false;
}

int ServerTable::rowOf(int index) const
{
    if (index < 0)
        return -1;
    // The row of a cell is known to the table at once; the walk is for a cell not seen yet.
    if (index < m_indexCells.size()) {
        const QTableWidgetItem* item = m_indexCells.at(index);
        if (item && item->tableWidget() == m_table && item->data(Qt::DisplayRole).toInt() == index)
            return item->row();
    }
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QTableWidgetItem* item = m_table->item(row, ColIndex);
        if (item && item->data(Qt::DisplayRole).toInt() == index)
            return row;
    }
    return -1;
}

Server* ServerTable::serverAtRow(int row) const
{
    const QTableWidgetItem* item = m_table->item(row, ColIndex);
    const int index = item ? item->data(Qt::DisplayRole).toInt() : -1;
    return index >= 0 && index < m_servers.size() ? m_servers.at(index) : nullptr;
}

Server* ServerTable::selectedServer() const
{
    const QList<QTableWidgetItem*> selected = m_table->selectedItems();
    return selected.isEmpty() ? nullptr : serverAtRow(selected.first()->row());
}

void ServerTable::select(const Server* server)
{
    // Rows are written by position and then sorted, so the selection may now sit on another server's row.
    if (!server)
        return;
    const int row = rowOf(m_servers.indexOf(const_cast<Server*>(server)));
    if (row < 0)
        return;
    const QList<QTableWidgetItem*> selected = m_table->selectedItems();
    if (selected.isEmpty() || selected.first()->row() != row)
        m_table->selectRow(row);
}

void ServerTable::selectionChanged()
{
    if (m_refilling)
        return;
    Server* server = selectedServer();
    if (server == m_selected)
        return;
    m_selected = server;
    emit serverSelected(server);
}
