/*
 * Fills a table with the players whose voice output is playing, by walking the servers in list
 * order and the slots of each. A refill overwrites the existing rows in place and then lets the
 * table sort itself, so a row's position says nothing about its player; the row number cell
 * carries the server index and slot instead, and the context menu finds its player through them.
 * Refills come straight from the voice object's change signal, or through a request that spaces
 * them out with a timer. setup() has to run before a column is switched on or off, because that
 * uses the stretcher created there.
 */
#include "talkingplayerstable.h"

#include "chatline.h"

#include "columnstretcher.h"
#include "cwavout.h"
#include "flagmark.h"
#include "monitorvoice.h"
#include "readablecolor.h"
#include "server.h"
#include "tablecells.h"
#include "teamcatalogue.h"
#include "watchedplayers.h"

#include <QBrush>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QStyle>

#include <QTableWidget>
#include <algorithm>

namespace {

// Both roles sit on the ColNumber cell. The name cell uses Qt::UserRole too, for the player's
// flag, so a slot must be read from the number cell only.
constexpr int kSlotRole = Qt::UserRole;
constexpr int kServerRole = Qt::UserRole + 1;

} // namespace

using tablecells::setIfChanged;

TalkingPlayersTable::TalkingPlayersTable(QTableWidget* table, const QList<Server*>& servers,
                                         MonitorVoice* voice, QObject* parent)
    : QObject(parent), m_table(table), m_servers(servers), m_voice(voice)
{
    // This path skips the gap of requestRefill(): a change in the voice settings shows at once.
    connect(m_voice, &MonitorVoice::changed, this, &TalkingPlayersTable::refill);
    m_later.setSingleShot(true);
    connect(&m_later, &QTimer::timeout, this, &TalkingPlayersTable::refill);
}

void TalkingPlayersTable::requestRefill()
{
    // The pending refill will cover this request as well. Restarting the timer here would let a
    // steady stream of requests postpone the refill without end.
    if (m_later.isActive())
        return;
    // The clock is invalid until the first refill, which therefore runs at once. Later, a request
    // 20 ms after a refill starts the timer with the remaining 30 ms of the 50.
    if (!m_sinceRefill.isValid() || m_sinceRefill.elapsed() >= kRefillGapMs)
        refill();
    else
        m_later.start(int(kRefillGapMs - m_sinceRefill.elapsed()));
}

void TalkingPlayersTable::setup()
{
    m_table->setColumnCount(ColumnCount);
    m_table->setHorizontalHeaderItem(ColVoice, new QTableWidgetItem(tr("Voice")));
    // The loop below moves each column to the last place in turn, which leaves them in the order
    // of its list. Only visual positions change; cells are still addressed by the Column values.
    QHeaderView* header = m_table->horizontalHeader();
    // The dock is narrow: where, who, and whether one hears them come first (the mark beside the name, or a
    // player one doesn't hear looks like one who is heard); the row number and the SteamID are there for
    // whoever shows them.
    for (const int column : {ColServer, ColName, ColVoice, ColTeam, ColSteamId, ColNumber})
        header->moveSection(header->visualIndex(column), header->count() - 1);
    header->setSectionHidden(ColNumber, true);
    header->setSectionHidden(ColSteamId, true);
    // Wide enough for the header and the longest voice text, so the column needs no resizing when
    // a player's text changes.
    int width = m_table->fontMetrics().horizontalAdvance(tr("Voice"));
    for (const QString& text : MonitorVoice::voiceTexts())
        width = std::max(width, m_table->fontMetrics().horizontalAdvance(text));
    m_table->setColumnWidth(ColVoice, width + 2 * m_table->style()->pixelMetric(QStyle::PM_HeaderMargin) + 8);
    // The server's name takes the room the others leave, down to this much before the table scrolls.
    m_table->setColumnWidth(ColServer, kServerMinimumWidth);
    m_stretcher = new ColumnStretcher(m_table, ColServer);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_table, &QWidget::customContextMenuRequested, this, &TalkingPlayersTable::showMenu);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QWidget::customContextMenuRequested, this, [this, header](const QPoint& pos) {
        QMenu menu(header);
        addColumnActions(&menu);
        menu.exec(header->mapToGlobal(pos));
    });
}

void TalkingPlayersTable::addColumnActions(QMenu* menu)
{
    QHeaderView* header = m_table->horizontalHeader();
    // In the order shown; the server's column always stays, so the table never ends up without columns.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (column == ColServer)
            continue;
        const QTableWidgetItem* item = m_table->horizontalHeaderItem(column);
        QAction* action = menu->addAction(item ? item->text() : QString());
        action->setObjectName(QStringLiteral("actionShowColumn%1").arg(column));
        action->setCheckable(true);
        // Set before the connection is made, so that building the menu doesn't run the handler.
        action->setChecked(!header->isSectionHidden(column));
        connect(action, &QAction::toggled, this, [this, header, column](bool on) {
            header->setSectionHidden(column, !on);
            // A column that comes back too narrow to read is fitted to its contents; a wider one
            // keeps its width.
            if (on && header->sectionSize(column) < header->minimumSectionSize() * 2)
                m_table->resizeColumnToContents(column);
            m_stretcher->apply();
        });
    }
}

void TalkingPlayersTable::refill()
{
    // This refill also does the work of a pending one, and the gap is counted from here whoever
    // called.
    m_later.stop();
    m_sinceRefill.start();
    QTableWidget* table = m_table;
    const int before = table->rowCount();
    table->setUpdatesEnabled(false);
    // With sorting on, writing a cell of the sorted column could move its row at once, and the
    // remaining cells of that player would land in another row.
    table->setSortingEnabled(false);
    int k = 0;
    for (int index = 0; index < m_servers.size(); ++index) {
        const Server* server = m_servers.at(index);
        const SessionState& s = server->state;
        for (int slot = 0; slot < SessionState::MAX_PLAYERS; ++slot) {
            const CWavOut* output = s.playerWavOuts[slot].get();
            if (!output || !output->isPlaying())
                continue;
            if (k == table->rowCount())
                table->setRowCount(k + 1);
            const Player& p = s.players[slot];
            QTableWidgetItem* number = tablecells::cellAt(table, k, ColNumber);
            // Stored as a number, not as text, so that sorting puts 10 after 9.
            setIfChanged(number, Qt::DisplayRole, k + 1);
            setIfChanged(number, kServerRole, index);
            setIfChanged(number, kSlotRole, slot);
            QTableWidgetItem* name = tablecells::cellAt(table, k, ColName);
            setIfChanged(name, Qt::DisplayRole, chat::oneLine(s.playerNames[slot]));
            const PlayerFlag flag = m_watched ? m_watched->flagOf(p.steamId) : PlayerFlag::None;
            // The row may have shown another player before, so the flag last drawn is kept in the
            // cell, and icon and tooltip are replaced only when it differs.
            if (name->data(Qt::UserRole).toInt() != int(flag)) {
                name->setData(Qt::UserRole, int(flag));
                name->setIcon(flagmark::icon(flag));
                name->setToolTip(flag == PlayerFlag::None ? QString() : flagmark::name(flag));
            }
            setIfChanged(tablecells::cellAt(table, k, ColServer), Qt::DisplayRole, s.hostname);
            QTableWidgetItem* team = tablecells::cellAt(table, k, ColTeam);
            setIfChanged(team, Qt::DisplayRole, s.tables->displayTeamName(p.team));
            const QColor color =
                readablecolor::fixedOn(s.teamColor(p.team), table->palette().color(QPalette::Base));
            // An invalid colour clears the role; otherwise the reused cell would keep the previous
            // player's team colour.
            setIfChanged(team, Qt::ForegroundRole, color.isValid() ? QVariant(QBrush(color)) : QVariant());
            setIfChanged(tablecells::cellAt(table, k, ColSteamId), Qt::DisplayRole,
                         QString::fromLatin1(p.steamId3Text));
            const bool muted = m_voice->isPlayerMuted(QByteArray(p.steamId3Text));
            // The player's own mute takes precedence over the server's state; the cell stays empty
            // when neither silences the voice.
            QString voice = muted ? MonitorVoice::mutedText() : QString();
            if (!muted && !m_voice->isServerHeard(server))
                voice = m_voice->serverVoiceText(server);
            setIfChanged(tablecells::cellAt(table, k, ColVoice), Qt::DisplayRole, voice);
            ++k;
        }
    }
    // Cells of one font without wrapping: a row keeps the height it was sized to, so only new rows are
    // sized (sizing all of them on every change was most of a refill with hundreds of rows).
    if (k != before) {
        // Going from 3 rows to 5 sizes rows 3 and 4; going from 5 to 3 cuts the surplus and sizes
        // nothing. This must come before sorting is switched back on, while the new rows are still
        // the last ones.
        table->setRowCount(k);
        for (int row = before; row < k; ++row)
            table->resizeRowToContents(row);
    }
    // Switching sorting on sorts the rows right away by the header's current column.
    table->setSortingEnabled(true);
    table->setUpdatesEnabled(true);
}

// Use `server` and `slot` only after a true result: a slot out of range returns false with both
// already written.
bool TalkingPlayersTable::playerAtRow(int row, Server** server, int* slot) const
{
    const QTableWidgetItem* item = row >= 0 ? m_table->item(row, ColNumber) : nullptr;
    if (!item)
        return false;
    const int index = item->data(kServerRole).toInt();
    if (index < 0 || index >= m_servers.size())
        return false;
    *server = m_servers.at(index);
    *slot = item->data(kSlotRole).toInt();
    return *slot >= 0 && *slot < SessionState::MAX_PLAYERS;
}

void TalkingPlayersTable::showMenu(const QPoint& pos)
{
    // From the keyboard the menu opens for the current row; the table has no selection.
    int row = m_table->rowAt(pos.y());
    // A click below the last row ends up here too. Without a current row this stays -1, which
    // playerAtRow() refuses.
    if (row < 0)
        row = m_table->currentRow();
    Server* server = nullptr;
    int slot = -1;
    if (!playerAtRow(row, &server, &slot)) {
        // With nobody talking, the columns can still be chosen from the keyboard.
        QMenu menu(m_table);
        addColumnActions(menu.addMenu(tr("C&olumns")));
        menu.exec(m_table->viewport()->mapToGlobal(pos));
        return;
    }
    // Copied before the menu opens: exec() keeps processing events, so the slot may belong to
    // somebody else by the time an action is chosen.
    const QByteArray steamId(server->state.players[slot].steamId3Text);
    const QString name = server->state.playerNames[slot];
    // The list may be saved elsewhere while the menu is open, and the server go with it.
    const QPointer<Server> guarded(server);
    QMenu menu(m_table);
    QAction* mute = menu.addAction(tr("&Mute player"));
    mute->setObjectName(QStringLiteral("actionMutePlayer"));
    mute->setCheckable(true);
    mute->setChecked(m_voice->isPlayerMuted(steamId));
    // Muting goes by SteamID, so a player without one can't be muted.
    mute->setEnabled(!steamId.isEmpty());
    connect(mute, &QAction::toggled, this,
            [this, steamId](bool on) { m_voice->setPlayerMuted(steamId, on); });
    QAction* clip = menu.addAction(tr("Save voice &clip…"));
    clip->setObjectName(QStringLiteral("actionSaveVoiceClip"));
    connect(clip, &QAction::triggered, this, [this, guarded, slot, steamId, name] {
        emit saveClipRequested(guarded.data(), slot, steamId, name);
    });
    const quint64 id = server->state.players[slot].steamId;
    QAction* console = menu.addAction(tr("&Open in console"));
    console->setObjectName(QStringLiteral("actionOpenInConsole"));
    connect(console, &QAction::triggered, this,
            [this, guarded, id] { emit openInConsoleRequested(guarded.data(), id); });
    menu.addSeparator();
    addColumnActions(menu.addMenu(tr("C&olumns")));
    menu.exec(m_table->viewport()->mapToGlobal(pos));
}
