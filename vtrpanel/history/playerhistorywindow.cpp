/*
 * Finds players through the store and shows the chosen one in the record view below the results.
 * Typing, Enter, a refresh and calls from outside lead to startSearch(), which keeps the number of
 * its request; the answer comes back by signal to playersFound(), which fills the table and
 * chooses a row. The change of selection then hands the SteamID to the record view. m_wanted
 * carries a player across the wait for the answer, so it has to be set before the search starts.
 */
#include "playerhistorywindow.h"

#include "actionjournal.h"
#include "flagmark.h"
#include "historytable.h"
#include "historytext.h"
#include "playerrecordview.h"
#include "playerstore.h"
#include "steamid.h"
#include "subwindowgeometry.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const char kGeometryName[] = "history";

} // namespace

PlayerHistoryWindow::PlayerHistoryWindow(ActionJournal* journal, PlayerStore* store, QWidget* parent)
    : QWidget(parent),
      m_store(store ? store : (journal && journal->store() ? journal->store() : PlayerStore::programStore()))
{
    setObjectName(QStringLiteral("PlayerHistoryWindow"));
    setWindowTitle(tr("Player History"));
    setWindowIcon(QIcon(QStringLiteral(":/images/images/players.ico")));
    auto* layout = new QVBoxLayout(this);

    auto* row = new QHBoxLayout;
    auto* label = new QLabel(tr("F&ind:"), this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("txtSearch"));
    m_search->setAccessibleName(tr("Find a player"));
    m_search->setPlaceholderText(tr("Any name used, a SteamID in any form, or an address or its beginning"));
    m_search->setClearButtonEnabled(true);
    label->setBuddy(m_search);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("lblFound"));
    row->addWidget(label);
    row->addWidget(m_search, 1);
    row->addWidget(m_count);
    layout->addLayout(row);

    auto* split = new QSplitter(Qt::Vertical, this);
    split->setObjectName(QStringLiteral("splitHistory"));
    m_results = historytable::make(
        {tr("Flag"), tr("Last name"), tr("SteamID"), tr("Other names"), tr("Last seen"), tr("Seen")},
        tr("Players found"), "tblResults");
    // Room for a few players found even in a small window.
    m_results->setMinimumHeight(m_results->horizontalHeader()->sizeHint().height() +
                                6 * m_results->verticalHeader()->defaultSectionSize());
    // make() returns a table without a parent; the splitter takes ownership of it here.
    split->addWidget(m_results);
    m_record = new PlayerRecordView(m_store, journal, split);
    split->addWidget(m_record);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    layout->addWidget(split, 1);

    m_delay = new QTimer(this);
    m_delay->setSingleShot(true);
    m_delay->setInterval(kSearchDelayMs);
    // Each edit restarts the single-shot timer, so only a pause in typing sends a search: keys at
    // 0, 100 and 200 ms give one search at 500 ms.
    connect(m_search, &QLineEdit::textChanged, m_delay, qOverload<>(&QTimer::start));
    connect(m_search, &QLineEdit::returnPressed, this, &PlayerHistoryWindow::startSearch);
    connect(m_delay, &QTimer::timeout, this, &PlayerHistoryWindow::startSearch);
    connect(m_results, &QTableWidget::itemSelectionChanged, this, &PlayerHistoryWindow::resultChosen);
    if (m_store) {
        connect(m_store, &PlayerStore::playersFound, this, &PlayerHistoryWindow::playersFound);
        // A flag set or a player forgotten shows in the results at once, the chosen player kept.
        connect(m_store, &PlayerStore::playerChanged, this, [this](quint64 steamId) {
            for (const PlayerSummary& p : qAsConst(m_found)) {
                if (p.steamId == steamId) {
                    // This is 0 when no record is open; the answer then chooses a row by the usual
                    // rule.
                    m_wanted = m_record->steamId();
                    startSearch();
                    // Leave the loop at once: if the field has just been emptied, startSearch()
                    // replaces m_found, the very list being walked.
                    return;
                }
            }
        });
    } else {
        m_search->setEnabled(false);
        m_count->setText(tr("No player store."));
    }
    // Another console on a shared store may have changed the players shown meanwhile.
    auto* refresh = new QAction(tr("Refresh"), this);
    refresh->setObjectName(QStringLiteral("actionRefreshHistory"));
    refresh->setShortcut(QKeySequence::Refresh);
    // The key works only while the focus is in this window, so other sub-windows can use the same
    // one.
    refresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(refresh);
    connect(refresh, &QAction::triggered, this, [this] {
        if (!m_store)
            return;
        m_wanted = m_record->steamId();
        if (!m_search->text().trimmed().isEmpty())
            startSearch();
        // Asked for separately, because resultChosen() does not load a player again who is already
        // on show.
        m_record->reload();
    });
    setFocusProxy(m_search);
}

PlayerHistoryWindow::~PlayerHistoryWindow()
{
    saveState();
}

void PlayerHistoryWindow::saveState()
{
    SubWindowGeometry::save(this, QLatin1String(kGeometryName));
}

void PlayerHistoryWindow::loadState()
{
    SubWindowGeometry::load(this, QLatin1String(kGeometryName));
}

void PlayerHistoryWindow::search(const QString& text)
{
    // Setting the text from code starts no delay timer; the search follows directly.
    const QSignalBlocker quiet(m_search);
    m_search->setText(text);
    startSearch();
}

void PlayerHistoryWindow::showPlayer(quint64 steamId)
{
    // Set before the search, since playersFound() uses it up. It picks this player even if the
    // number typed into the field finds several.
    m_wanted = steamId;
    search(QString::number(steamId));
}

void PlayerHistoryWindow::startSearch()
{
    // Without this, Enter pressed within the delay would search at once and then again when the
    // timer fires.
    m_delay->stop();
    const QString text = m_search->text().trimmed();
    if (!m_store)
        return;
    if (text.isEmpty()) {
        // An answer still under way under an older number no longer matches and is dropped, while
        // the direct call below passes the check with 0, empties the table and blanks the count.
        m_request = 0;
        playersFound(0, {});
        return;
    }
    m_request = m_store->findPlayers(text);
}

void PlayerHistoryWindow::playersFound(quint64 request, const PlayerSummaryList& players)
{
    // The signal goes to everyone connected to the store, so answers to another window or to a
    // search since overtaken are ignored here.
    if (request != m_request)
        return;
    m_found = players;
    QVector<QStringList> rows;
    QVector<qint64> ids;
    for (const PlayerSummary& p : players) {
        rows.append({p.flag == PlayerFlag::None ? QString() : flagmark::name(p.flag), p.lastName,
                     formatSteamId3(p.steamId), p.otherNames.join(QStringLiteral(", ")),
                     historytext::dateTime(p.lastSeen), QString::number(p.seenCount)});
        // The cast to signed and the cast back in resultChosen() give the same 64 bits.
        ids.append(qint64(p.steamId));
    }
    historytable::fill(m_results, rows, ids);
    // fill() has just made new items, so the icons have to be set after it.
    for (int r = 0; r < players.size(); ++r)
        m_results->item(r, 0)->setIcon(flagmark::icon(players.at(r).flag));
    m_count->setText(request == 0 ? QString()
                                  : (players.size() == 1 ? tr("1 player found")
                                                         : tr("%1 players found").arg(players.size())));
    // A single hit is chosen by itself. Of three hits with the wanted player second, row 1 is
    // chosen; with nobody wanted, none is and the record is cleared.
    int choose = players.size() == 1 ? 0 : -1;
    for (int r = 0; r < players.size() && m_wanted; ++r) {
        if (players.at(r).steamId == m_wanted)
            choose = r;
    }
    // Valid for one answer only, or later searches would keep jumping back to this player.
    m_wanted = 0;
    if (choose >= 0)
        m_results->selectRow(choose);
    else
        m_record->showPlayer(0);
    emit searched(players.size());
}

void PlayerHistoryWindow::resultChosen()
{
    // With no current row the id is 0, which clears the record if one is open.
    const int row = m_results->currentRow();
    const quint64 id = quint64(historytable::rowData(m_results, row));
    if (id != m_record->steamId())
        m_record->showPlayer(id);
}
