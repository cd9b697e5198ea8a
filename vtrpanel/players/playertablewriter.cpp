/*
 * Keeps a table in step with the player slots of a session while touching as few cells as
 * possible. For each slot a Row holds the cell pointers and the values last written; update()
 * removes rows of freed slots, adds rows for new ones and lets write() change only what differs.
 * Cells are reached by pointer, because sorting can move a row at any write. When names or
 * pictures change behind unchanged numbers, forgetLook() must be called before the next update.
 */
#include "playertablewriter.h"

#include "cwavout.h"
#include "flagmark.h"
#include "readablecolor.h"
#include "sessionstate.h"
#include "tablecells.h"
#include "teamcatalogue.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QTableWidget>

const QColor PlayerTableWriter::kTalkingColor(255, 225, 187);

namespace {

// Real icon keys start at 0, so this value cannot be mistaken for one.
constexpr int kNoIcon = -2;

// Stored as a number so that sorting compares values; as text, "10" would come before "9".
void setInt(QTableWidgetItem* item, int value)
{
    item->setData(Qt::DisplayRole, value);
}

} // namespace

PlayerTableWriter::PlayerTableWriter(QTableWidget* table) : m_table(table) {}

// Keeps rows and cells in place and only marks the remembered values as unknown, so the next
// update() writes every cell again.
void PlayerTableWriter::forgetLook()
{
    for (Row& r : m_rows)
        r.lookKnown = false;
}

// The first column shows slot + 1, so a row showing 5 belongs to slot 4. The number counts only if
// this very cell is the one remembered for that slot; a missing cell or any mismatch gives -1.
int PlayerTableWriter::slotOfRow(int row) const
{
    const QTableWidgetItem* item = m_table->item(row, kNumber);
    if (!item)
        return -1;
    const int slot = item->data(Qt::DisplayRole).toInt() - 1;
    return slot >= 0 && slot < SessionState::MAX_PLAYERS && m_rows[slot].cells[kNumber] == item ? slot : -1;
}

// Sorting must be off: otherwise setting a cell could move the row, and the remaining cells would
// land in another player's row. The table owns the cells, the Row only points to them.
void PlayerTableWriter::addRow(int slot)
{
    Row& r = m_rows[slot];
    r = Row();
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    for (int c = 0; c < kColumnCount; ++c) {
        r.cells[c] = tablecells::newTableWidgetItem();
        m_table->setItem(row, c, r.cells[c]);
    }
    setInt(r.cells[kNumber], slot + 1);
    ++m_count;
}

// Returns the number of rows, which is the number of slots in use.
int PlayerTableWriter::update(const SessionState& session, const Look& look)
{
    m_table->setUpdatesEnabled(false);
    bool adding = false;
    for (int slot = 0; slot < SessionState::MAX_PLAYERS; ++slot) {
        Row& r = m_rows[slot];
        const bool inUse = session.players[slot].inUse;
        if (r.cells[kNumber] && !inUse) {
            // The row is looked up from the cell, as sorting may have moved it since it was added.
            const int row = m_table->row(r.cells[kNumber]);
            // The view would hand the selection to a neighbour, and the Menu key would then act on a
            // player the user never chose.
            if (m_table->currentRow() == row || r.cells[kNumber]->isSelected())
                m_table->selectionModel()->clear();
            m_table->removeRow(row);
            // Removing the row deleted its cells, so the pointers must go before anything reads
            // them.
            r = Row();
            --m_count;
        } else if (!r.cells[kNumber] && inUse) {
            adding = true;
        }
    }
    // New rows are filled unsorted and sorted once at the end; changed values in rows that exist move only
    // their own row, and only when they are in the sort column.
    if (adding) {
        m_table->setSortingEnabled(false);
        for (int slot = 0; slot < SessionState::MAX_PLAYERS; ++slot)
            if (session.players[slot].inUse && !m_rows[slot].cells[kNumber])
                addRow(slot);
    }
    for (int slot = 0; slot < SessionState::MAX_PLAYERS; ++slot)
        if (session.players[slot].inUse)
            write(slot, session, look);
    // Switching sorting on makes the table sort at once by the header's current column and order.
    if (adding)
        m_table->setSortingEnabled(true);
    m_table->setUpdatesEnabled(true);
    return m_count;
}

// Compares each value with the one remembered in the Row and writes the cell only if it differs,
// or if the row's look is unknown.
void PlayerTableWriter::write(int slot, const SessionState& session, const Look& look)
{
    const Player& p = session.players[slot];
    Row& r = m_rows[slot];
    QTableWidgetItem* const* cell = r.cells;
    const bool fresh = !r.lookKnown;

    const QString& name = session.playerNames[slot];
    if (fresh || name != r.name) {
        r.name = name;
        cell[kName]->setText(name);
    }
    // A slot can pass from one player to another between two updates without its row being
    // removed, so the SteamID decides whether ID and mark are written anew.
    const bool newPlayer = fresh || p.steamId != r.steamId;
    if (newPlayer) {
        r.steamId = p.steamId;
        cell[kSteamId]->setText(QString::fromLatin1(p.steamId3Text));
    }
    // Marks change rarely (a note, a flag, a newcomer's record arriving): the cells follow the version.
    if (newPlayer || look.marksVersion != r.marksVersion) {
        r.marksVersion = look.marksVersion;
        // Without marks the iterator is only a placeholder; the null test in front of the
        // comparison keeps it from being used.
        const auto mark = look.marks ? look.marks->constFind(p.steamId) : PlayerMarkMap::const_iterator();
        writeMark(cell[kMark], look.marks && mark != look.marks->constEnd() ? &mark.value() : nullptr);
    }
    // The assignment inside the call updates the remembered value and the cell together; the
    // fields below do the same.
    if (fresh || p.frags != r.frags)
        setInt(cell[kFrags], r.frags = p.frags);
    if (fresh || p.deaths != r.deaths)
        setInt(cell[kDeaths], r.deaths = p.deaths);
    if (fresh || p.team != r.team)
        cell[kTeam]->setText(session.tables->displayTeamName(r.team = p.team));
    if (fresh || p.playerClass != r.playerClass)
        cell[kClass]->setText(session.tables->displayClassName(r.playerClass = p.playerClass));
    if (fresh || QLatin1String(p.ipAddress) != r.address) {
        r.address = QString::fromLatin1(p.ipAddress);
        cell[kAddress]->setText(r.address);
    }
    if (fresh || p.credits != r.credits)
        setInt(cell[kCredits], r.credits = p.credits);
    if (fresh || p.timeOnServer != r.timeOnServer)
        cell[kTimeOnServer]->setText(tablecells::timeOnServerText(r.timeOnServer = p.timeOnServer));

    // The name cell: talking beats the team colour; the class icon falls back to the team icon.
    const CWavOut* voice = session.playerWavOuts[slot].get();
    // An invalid colour stands for no background of its own.
    const QColor background = voice && voice->isPlaying() ? kTalkingColor
                              : look.showTeamColor        ? session.teamColor(p.team)
                                                          : QColor();
    // Validity is compared before the colour value, because an invalid colour has an rgb value too
    // and could pass for a real one.
    if (fresh || background.isValid() != r.hasBackground ||
        (background.isValid() && background.rgb() != r.background)) {
        r.hasBackground = background.isValid();
        r.background = background.isValid() ? background.rgb() : 0;
        if (r.hasBackground) {
            cell[kName]->setBackground(background);
            // The palette's text colour is for the palette's base; on a team colour (light on a dark theme
            // too) black or white, whichever reads better.
            const bool black = readablecolor::contrast(Qt::black, background) >=
                               readablecolor::contrast(Qt::white, background);
            cell[kName]->setForeground(black ? Qt::black : Qt::white);
        } else {
            // Empty values remove the roles, so the cell falls back to the palette's colours.
            cell[kName]->setData(Qt::BackgroundRole, QVariant());
            cell[kName]->setData(Qt::ForegroundRole, QVariant());
        }
    }
    // Team and class index the icon arrays, so values outside are pulled to the nearest end: team
    // -1 uses icon 0.
    const int t = qBound(0, int(p.team), kTeamIcons - 1);
    const int c = qBound(0, int(p.playerClass), kClassIcons - 1);
    // One number names the picture: t for a team icon, kTeamIcons + t * kClassIcons + c for a
    // class icon, so class 3 of team 2 gives kTeamIcons + 2 * kClassIcons + 3. The ranges do not
    // overlap. The key does not notice a new picture under the same number.
    int iconKey = kNoIcon;
    if (look.showClassIcon)
        iconKey = look.classIcons && !look.classIcons[t][c].isNull() ? kTeamIcons + t * kClassIcons + c : t;
    else if (look.showTeamIcon)
        iconKey = t;
    if (fresh || iconKey != r.iconKey) {
        r.iconKey = iconKey;
        cell[kName]->setIcon(iconKey == kNoIcon     ? QIcon()
                             : iconKey < kTeamIcons ? (look.teamIcons ? look.teamIcons[t] : QIcon())
                                                    : look.classIcons[t][c]);
    }
    if (fresh || p.gagged != r.gagged) {
        r.gagged = p.gagged;
        QFont font = cell[kName]->font();
        // A fresh row whose font already matches is left without a font of its own.
        if (font.strikeOut() != p.gagged) {
            font.setStrikeOut(p.gagged);
            cell[kName]->setFont(font);
        }
    }
    r.lookKnown = true;
}

// Writes every part of the cell in each case, so a removed flag or note leaves nothing behind. A
// null mark counts as no flag and no note.
void PlayerTableWriter::writeMark(QTableWidgetItem* cell, const PlayerMark* mark)
{
    const PlayerFlag flag = mark ? mark->flag : PlayerFlag::None;
    const bool noted = mark && !mark->lastNote.isEmpty();
    cell->setIcon(flagmark::icon(flag));
    // The pencil says there are notes; sorting by the column puts flagged players together.
    cell->setText(noted ? QStringLiteral("\u270E") : QString());
    cell->setData(Qt::UserRole, int(flag));
    QStringList tip;
    if (flag != PlayerFlag::None)
        tip << QCoreApplication::translate("PlayerTableWriter", "Flag: %1").arg(flagmark::name(flag));
    if (noted)
        tip << QCoreApplication::translate("PlayerTableWriter", "Last note (%1): %2")
                   .arg(mark->lastNoteAuthor, mark->lastNote);
    cell->setToolTip(tip.join(QLatin1Char('\n')));
    // Icon and pencil tell a screen reader nothing, so the tooltip's text is given here on one
    // line, with a phrase of its own when there is no mark.
    cell->setData(Qt::AccessibleTextRole,
                  tip.isEmpty() ? QCoreApplication::translate("PlayerTableWriter", "No flag or note")
                                : tip.join(QStringLiteral(". ")));
}
