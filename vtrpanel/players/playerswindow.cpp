/*
 * Shows the players of a session in a sortable table and turns presses, keys and hovering on its
 * rows into a menu or a tooltip. Data reaches the table through updatePlayerList(), which hands
 * the live session or a past moment to the table writer with icons and marks, then asks the store
 * for marks if the players differ. The answer arrives in marksLoaded(), which updates the table
 * again. Rows are sorted, so a row becomes a slot through the writer before the session is read.
 * Menu and tooltip read the live session and do not open over a past moment.
 */
#include "playerswindow.h"

#include "actionjournal.h"
#include "columnstretcher.h"
#include "globalsettings.h"
#include "playeractions.h"
#include "playermenu.h"
#include "playerstore.h"
#include "playertooltip.h"
#include "qtablestyle.h"
#include "sessionstate.h"
#include "subwindowgeometry.h"
#include "tablecells.h"
#include "teamcatalogue.h"
#include "ui_playerswindow.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

// Saving and loading must pass the same name, or the stored geometry is not found again.
const char kGeometryName[] = "players";

// The design's widths, widened where the header or the longest usual cell text would be cut off at this
// machine's fonts (a translated header is often longer, and a team name or a full address always is).
std::vector<int> columnWidths(const QStringList& headers)
{
    // Lower limits in pixels, by column number; the order must match the header list in the
    // constructor and the writer's column constants.
    static const int design[PlayerTableWriter::kColumnCount] = {20, 24, 130, 120, 43, 43, 50, 50, 90, 44, 95};
    static const char* const longest[PlayerTableWriter::kColumnCount] = {"128",
                                                                         "",
                                                                         "",
                                                                         "[U:1:1234567890]",
                                                                         "999",
                                                                         "999",
                                                                         "",
                                                                         "",
                                                                         "255.255.255.255",
                                                                         "9999",
                                                                         "00d:00h:00m:00s"};
    // Cells and header use different fonts, so each text is measured with the metrics of the font
    // it is drawn in.
    QFont cellFont;
    cellFont.setPointSize(tablecells::kCellPointSize);
    const QFontMetrics cell(cellFont);
    const QFontMetrics header{QFont()};
    constexpr int kPadding = 10;       // cell margins and grid line
    constexpr int kSortIndicator = 14; // the arrow beside the header text of the sort column
    std::vector<int> widths(PlayerTableWriter::kColumnCount);
    for (int c = 0; c < PlayerTableWriter::kColumnCount; ++c) {
        // A header needing 60 pixels asks for 60 + 10 + 14 = 84, so a design width of 43 grows to
        // 84 while one of 120 stays.
        widths[c] = std::max(design[c], header.horizontalAdvance(headers[c]) + kPadding + kSortIndicator);
        for (const QString& text : QString::fromLatin1(longest[c]).split(QLatin1Char('|')))
            widths[c] = std::max(widths[c], cell.horizontalAdvance(text) + kPadding);
    }
    // Team and class names as this desktop's language writes them ("Unassigned", "Nicht zugewiesen").
    for (const TeamCatalogue* names : {&TeamCatalogue::defaultSet(), &TeamCatalogue::teamFortress2()}) {
        // Both catalogues are measured because the widths are worked out once, in the constructor,
        // and a later game change does not widen the columns.
        for (int t = 0; t < TeamCatalogue::kTeamCount; ++t)
            widths[PlayerTableWriter::kTeam] = std::max(widths[PlayerTableWriter::kTeam],
                                                        cell.horizontalAdvance(names->displayTeamName(t)) + kPadding);
        for (int k = 0; k < TeamCatalogue::kClassCount; ++k)
            widths[PlayerTableWriter::kClass] = std::max(
                widths[PlayerTableWriter::kClass], cell.horizontalAdvance(names->displayClassName(k)) + kPadding);
    }
    return widths;
}

} // namespace

// The writer starts with a null table because the table does not exist until setupUi() has run.
// The actions are made before the menu, which takes them as an argument; both are children of this
// window.
PlayersWindow::PlayersWindow(IVTRNetChannel* channel, SessionState& session, PlayerAvatarCache* avatars,
                             QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::PlayersWindow>()), m_session(session), m_avatars(avatars),
      m_actions(new PlayerActions(channel, session, this)), m_menu(new PlayerMenu(m_actions, this)),
      m_writer(nullptr)
{
    ui->setupUi(this);
    m_writer = PlayerTableWriter(ui->tblPlayers);
    QTableWidget* table = ui->tblPlayers;
    table->setAccessibleName(tr("Players"));
    ui->cmdRefresh->setAccessibleName(tr("Refresh"));
    connect(ui->cmdRefresh, &QPushButton::clicked, this, &PlayersWindow::refreshClicked);
    connect(table, &QTableWidget::cellPressed, this, &PlayersWindow::playerListClicked);
    connect(table, &QTableWidget::cellEntered, this, &PlayersWindow::playerListCellEntered);
    connect(m_actions, &PlayerActions::requestPlayerOnMap, this, &PlayersWindow::requestPlayerOnMap);
    connect(m_actions, &PlayerActions::playerChanged, this, &PlayersWindow::updatePlayerList);
    connect(m_actions, &PlayerActions::requestPlayerHistory, this, &PlayersWindow::requestPlayerHistory);
    // Without mouse tracking cellEntered comes only while a button is held, and hovering would
    // show no tooltip.
    table->setMouseTracking(true);
    // The menu key and Shift+F10 open the player menu of the selected row.
    table->installEventFilter(this);

    const QStringList headers = {tr("#"),     tr("Flag"),    tr("Name"),          tr("ID"),
                                 tr("Frags"), tr("Deaths"),  tr("Team"),          tr("Class"),
                                 tr("IP"),    tr("Credits"), tr("Time on Server")};
    const std::vector<int> widths = columnWidths(headers);
    tablecells::setColumns(table, headers, widths.data());
    // With no column widened this adds up to 709; sizeHint() uses the sum.
    for (int w : widths)
        m_columnsWidth += w;
    // Long names show whole when the window is wider than its columns.
    new ColumnStretcher(table, PlayerTableWriter::kName);
    table->sortByColumn(PlayerTableWriter::kNumber, Qt::AscendingOrder);
    tablecells::setupRowHeader(table, tablecells::kCellPointSize, fontMetrics().height());
    QTableStyle::install(table);

    // The periodic ask is forced, since the same players may have got new marks from elsewhere. A
    // hidden window skips its turn and asks again at the first tick after it is shown.
    m_marksTimer = new QTimer(this);
    m_marksTimer->setObjectName(QStringLiteral("marksRefresh"));
    m_marksTimer->setInterval(kMarksRefreshMs);
    connect(m_marksTimer, &QTimer::timeout, this, [this] {
        if (isVisible())
            requestMarks(true);
    });
    m_marksTimer->start();
    connectStore();
    gameChanged();
    loadState();
    updatePlayerList();
}

// The actions take the journal first, because the store is then read from them. The ask is forced:
// the players are the same, so their digest would hold it back although the store may be another
// one.
void PlayersWindow::setJournal(ActionJournal* journal)
{
    m_actions->setJournal(journal);
    connectStore();
    requestMarks(true);
}

// Drops the links to the former store before making new ones, so repeated calls never deliver a
// signal twice. With no store the window simply stays unlinked.
void PlayersWindow::connectStore()
{
    for (QMetaObject::Connection& c : m_storeLinks)
        disconnect(c);
    PlayerStore* store = m_actions->store();
    if (!store)
        return;
    m_storeLinks[0] = connect(store, &PlayerStore::marksLoaded, this, &PlayersWindow::marksLoaded);
    m_storeLinks[1] = connect(store, &PlayerStore::playerChanged, this, &PlayersWindow::storePlayerChanged);
}

// Asks for the marks of the live players, also while a past moment is shown. Without a store it
// returns before the digest is remembered, so the first call that finds a store still asks.
void PlayersWindow::requestMarks(bool evenIfSame)
{
    PlayerStore* store = m_actions->store();
    if (!store)
        return;
    // A digest over the slots costs next to nothing on every update; the store is asked only when the
    // players are others.
    quint64 digest = 0;
    // The slot goes into the digest as well as the SteamID: with multiplier P, a lone ID 5 gives 5
    // * P in slot 0 and 5 * P + 1 in slot 1. Unsigned overflow just wraps. An empty server gives
    // 0, which is also the start value, so it causes no ask.
    for (int slot = 0; slot < SessionState::MAX_PLAYERS; ++slot) {
        const Player& p = m_session.players[slot];
        if (p.inUse)
            digest = (digest ^ p.steamId) * 0x100000001B3ull + quint64(slot);
    }
    if (!evenIfSame && digest == m_markedPlayers)
        return;
    m_markedPlayers = digest;
    QVector<quint64> ids;
    for (int slot = 0; slot < SessionState::MAX_PLAYERS; ++slot) {
        if (m_session.players[slot].inUse)
            ids.append(m_session.players[slot].steamId);
    }
    // Only the latest request number is kept, which makes marksLoaded() drop answers to earlier
    // asks. Zero means that no answer is awaited.
    m_marksRequest = ids.isEmpty() ? 0 : store->loadMarks(ids);
}

// Takes the answer to the latest request only; a late one for former players would otherwise
// replace the newer marks.
void PlayersWindow::marksLoaded(quint64 request, const PlayerMarkMap& marks)
{
    if (request != m_marksRequest || request == 0)
        return;
    // Most answers to the periodic ask bring nothing new: the table is left alone then.
    if (marks == m_marks)
        return;
    m_marks = marks;
    // The writer compares this number, not the marks themselves, so without the step the flag
    // cells of known players would keep their old content.
    ++m_marksVersion;
    updatePlayerList();
}

// Forces an ask because a new note or flag leaves the digest unchanged. One request covers all
// players, so the first matching slot ends the search; a player who is not on the server is
// ignored.
void PlayersWindow::storePlayerChanged(quint64 steamId)
{
    for (int slot = 0; slot < SessionState::MAX_PLAYERS; ++slot) {
        if (m_session.players[slot].inUse && m_session.players[slot].steamId == steamId) {
            requestMarks(true);
            return;
        }
    }
}

// The tooltip is a child of the MDI frame, not of this window, so it has to be deleted here
// explicitly.
PlayersWindow::~PlayersWindow()
{
    saveState();
    closeTooltip();
}

// Room for the vertical scroll bar is counted even when none is showing, so that its appearance
// does not cut into the columns.
QSize PlayersWindow::sizeHint() const
{
    const QTableWidget* table = ui->tblPlayers;
    // The columns' start widths: the name column follows the window once it is shown.
    const int columns = m_columnsWidth;
    const int frame = 2 * table->frameWidth() + table->verticalScrollBar()->sizeHint().width();
    const QMargins margins = layout()->contentsMargins();
    return QSize(qMax(573, columns + frame + margins.left() + margins.right()), 291);
}

QTableWidget* PlayersWindow::table() const
{
    return ui->tblPlayers;
}

void PlayersWindow::saveState()
{
    SubWindowGeometry::save(this, QLatin1String(kGeometryName));
}

void PlayersWindow::loadState()
{
    SubWindowGeometry::load(this, QLatin1String(kGeometryName));
}

// Count and maximum come from the same session, past or live, as in "Players: 12/24". The window
// title is set only when the text differs, as this runs on every update.
void PlayersWindow::setTitle(int count)
{
    const SessionState& shown = m_past ? *m_past : m_session;
    const QString title = (m_past ? tr("Players (rewound): ") : tr("Players: ")) + QString::number(count) +
                          QLatin1Char('/') + QString::number(shown.maxPlayers);
    if (title != m_title) {
        m_title = title;
        setWindowTitle(title);
    }
}

// The icons are loaded before the menu is built, since the menu receives the array. The writer
// must forget its look because a team number can stay the same while its name and picture change,
// and a plain comparison would find nothing to write.
void PlayersWindow::gameChanged()
{
    loadTeamIcons();
    buildPlayerClickMenu();
    // Team and class names and icons belong to the game: the rows show the new ones at once.
    m_writer.forgetLook();
    updatePlayerList();
}

// The look points into this window's own icon arrays and marks, so it costs no copies. The closing
// requestMarks() does not loop with marksLoaded(): for unchanged players the digest matches and no
// new ask goes out.
void PlayersWindow::updatePlayerList()
{
    PlayerTableWriter::Look look;
    if (globalSettings) {
        look.showTeamColor = globalSettings->showTeamColor;
        look.showTeamIcon = globalSettings->showTeamIcon;
        look.showClassIcon = globalSettings->showClassIcon;
    }
    look.teamIcons = m_teamIcons;
    look.classIcons = m_classIcons;
    look.marks = &m_marks;
    look.marksVersion = m_marksVersion;
    setTitle(m_writer.update(m_past ? *m_past : m_session, look));
    requestMarks(false);
}

// Searches row by row because sorting puts a slot's player on any row.
bool PlayersWindow::selectPlayer(int slot)
{
    QTableWidget* table = ui->tblPlayers;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (m_writer.slotOfRow(row) != slot)
            continue;
        table->selectRow(row);
        table->scrollToItem(table->item(row, PlayerTableWriter::kName));
        return true;
    }
    return false;
}

void PlayersWindow::openPlayerMenuFor(int slot, const QPoint& globalPos)
{
    QTableWidget* table = ui->tblPlayers;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (m_writer.slotOfRow(row) == slot) {
            openPlayerMenu(row, globalPos);
            return;
        }
    }
}

// Returns early only when live is asked for and already shown. The same past pointer given again
// still redraws, since the session behind it may hold another moment by then.
void PlayersWindow::showMoment(const SessionState* past)
{
    if (past == m_past && !past)
        return;
    m_past = past;
    closeTooltip();
    ui->cmdRefresh->setEnabled(!past);
    updatePlayerList();
}

void PlayersWindow::loadTeamIcons()
{
    for (int t = 0; t < PlayerTableWriter::kTeamIcons; ++t) {
        // The team is recognised by its name, not its number; every other team gets a picture
        // chosen by its colour.
        m_teamIcons[t] = m_session.tables->teamName(t) == QLatin1String("Spectator")
                             ? QIcon(QStringLiteral(":/images/images/camera.gif"))
                             : QIcon(QStringLiteral(":/teams/images/guy2_") + m_session.teamIconColor(t) +
                                     QStringLiteral(".gif"));
        for (int c = 0; c < PlayerTableWriter::kClassIcons; ++c) {
            // A class named "Scout" on team 2 leads to scout_2.png.
            const QString path = QStringLiteral(":/class_icons/images/class_icons/") +
                                 m_session.className(c).toLower() + QLatin1Char('_') + QString::number(t) +
                                 QStringLiteral(".png");
            // A missing picture is stored as a null icon, which the writer takes as the sign to
            // show the team icon instead.
            m_classIcons[t][c] = QFile::exists(path) ? QIcon(path) : QIcon();
        }
    }
}

void PlayersWindow::buildPlayerClickMenu()
{
    m_menu->build(m_session, m_teamIcons);
}

// Empties every slot of the live session, so the update removes all rows; a player's row returns
// with the first update after the slot is in use again.
void PlayersWindow::refreshClicked()
{
    for (int slot = 0; slot < SessionState::MAX_PLAYERS; ++slot)
        m_session.clearPlayer(slot);
    updatePlayerList();
}

void PlayersWindow::playerListClicked(int row, int column)
{
    Q_UNUSED(column)
    openPlayerMenu(row, QCursor::pos());
}

// Selects the player for the actions and fills the menu before running it, because its entries act
// on the selected player. exec() returns only after the menu is closed.
void PlayersWindow::openPlayerMenu(int row, const QPoint& globalPos)
{
    // There is at most one row per slot, so a row number at or above the slot count cannot be
    // valid.
    if (row < 0 || row >= SessionState::MAX_PLAYERS)
        return;
    closeTooltip();
    const int slot = m_writer.slotOfRow(row);
    if (slot < 0 || m_past)
        return;
    m_actions->select(slot);
    m_menu->prepare(m_session.playerNames[slot], m_session.players[slot].gagged);
    // A player without a stored mark gets the flag of a default PlayerMark.
    m_menu->prepareMemory(m_actions->store() != nullptr, m_marks.value(m_session.players[slot].steamId).flag);
    m_menu->exec(globalPos);
}

// Returning true keeps the event from the table. That happens for each context menu event and for
// Shift+F10, even when no row is current and no menu opens.
bool PlayersWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != ui->tblPlayers)
        return QWidget::eventFilter(watched, event);
    bool fromKeyboard = false;
    if (event->type() == QEvent::ContextMenu) {
        // A mouse press has opened the menu already; the menu key comes here.
        fromKeyboard = static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard;
        if (!fromKeyboard)
            return true;
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers must be exactly Shift; with Ctrl held too, the key goes on to the table.
        fromKeyboard = key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier;
    }
    if (!fromKeyboard)
        return QWidget::eventFilter(watched, event);
    QTableWidget* table = ui->tblPlayers;
    // This is -1 after the writer has cleared the selection because the chosen player left.
    const int row = table->currentRow();
    if (row >= 0) {
        // visualRect() answers in viewport coordinates, so the viewport does the mapping to the
        // screen. The menu opens just under the player's name.
        const QRect cell = table->visualRect(table->model()->index(row, PlayerTableWriter::kName));
        openPlayerMenu(row, table->viewport()->mapToGlobal(cell.bottomLeft()));
    }
    return true;
}

// --- tooltip ---------------------------------------------------------------------------------------------

QMdiSubWindow* PlayersWindow::frame() const
{
    // Null while the window is not placed in an MDI sub-window.
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

bool PlayersWindow::isActiveSubWindow() const
{
    QMdiSubWindow* own = frame();
    return own && own->mdiArea() && own->mdiArea()->activeSubWindow() == own;
}

// Keeps at most one tooltip: moving within the same player's cell leaves it, another SteamID
// replaces it, and any other column closes it.
void PlayersWindow::playerListCellEntered(int row, int column)
{
    if (row < 0 || row >= SessionState::MAX_PLAYERS)
        return;
    if (column != PlayerTableWriter::kSteamId) {
        closeTooltip();
        return;
    }
    const int slot = m_writer.slotOfRow(row);
    if (slot < 0 || m_past || !globalSettings || !globalSettings->showPlayerTooltips || !isActiveSubWindow())
        return;
    if (m_tooltip) {
        if (m_tooltip->playerIndex() == slot)
            return;
        closeTooltip();
    }
    // frame() is not null here, as isActiveSubWindow() has just required it.
    m_tooltip = new PlayerTooltip(slot, m_session, m_avatars, frame());
    const auto mark = m_marks.constFind(m_session.players[slot].steamId);
    if (mark != m_marks.constEnd())
        m_tooltip->setMark(mark.value());
    // The tooltip can also be deleted by its parent frame; this link then clears the pointer.
    connect(m_tooltip, &QObject::destroyed, this, &PlayersWindow::tooltipDestroyed);
    // Changing the window flags hides a widget, so show() has to come after this.
    m_tooltip->setWindowFlags(Qt::ToolTip);
    m_tooltip->follow(ui->tblPlayers->viewport());
    m_tooltip->updatePosition();
    m_tooltip->show();
}

// Clears the pointer and cuts the links before deleting, so the destroyed signal does not come
// back into this window.
void PlayersWindow::closeTooltip()
{
    if (!m_tooltip)
        return;
    PlayerTooltip* tip = m_tooltip;
    m_tooltip = nullptr;
    disconnect(tip, nullptr, this, nullptr);
    delete tip;
}

// Only the address is compared, since the object is already being destroyed. A signal from an
// earlier tooltip leaves the current one alone.
void PlayersWindow::tooltipDestroyed(QObject* obj)
{
    if (obj == m_tooltip)
        m_tooltip = nullptr;
}
