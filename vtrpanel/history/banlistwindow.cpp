/*
 * Shows the stored bans in a table and lifts the selected one. Loading is asynchronous: reload
 * asks the store and notes the request number, and bansLoaded fills the table when the matching
 * answer arrives. Each row carries its ban's id, which leads from the selection back to the record
 * in m_bans. The selection decides whether History and Unban are enabled and what the hint says;
 * lifting goes through the journal, and the store's change signal loads the list again.
 */
#include "banlistwindow.h"

#include "actionjournal.h"
#include "consolesettings.h"
#include "historytable.h"
#include "historytext.h"
#include "ivtrnetchannel.h"
#include "playerstore.h"
#include "sessionstate.h"
#include "steamid.h"
#include "subwindowgeometry.h"
#include "unbancommands.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const char kGeometryName[] = "bans";

} // namespace

// The store is the one given, else the journal's, else the program's; it can still be null, and
// then the table stays empty.
BanListWindow::BanListWindow(IVTRNetChannel* channel, SessionState& session, ActionJournal* journal,
                             PlayerStore* store, QWidget* parent)
    : QWidget(parent), m_channel(channel), m_session(session), m_journal(journal),
      m_store(store ? store : (journal && journal->store() ? journal->store() : PlayerStore::programStore()))
{
    setObjectName(QStringLiteral("BanListWindow"));
    setWindowTitle(tr("Ban List"));
    setWindowIcon(QIcon(QStringLiteral(":/images/images/players.ico")));
    auto* layout = new QVBoxLayout(this);
    m_table = historytable::make({tr("Player"), tr("SteamID"), tr("State"), tr("Reason"), tr("Ends"),
                                  tr("Banned by"), tr("When"), tr("Server"), tr("Address")},
                                 tr("Bans"), "tblBans");
    layout->addWidget(m_table, 1);
    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("lblBanHint"));
    m_hint->setWordWrap(true);
    layout->addWidget(m_hint);

    auto* buttons = new QHBoxLayout;
    m_showAll = new QCheckBox(tr("Show &ended and lifted bans"), this);
    m_showAll->setObjectName(QStringLiteral("chkShowAllBans"));
    m_unban = new QPushButton(tr("&Unban"), this);
    m_unban->setObjectName(QStringLiteral("cmdUnban"));
    m_unban->setAccessibleName(tr("Unban the selected ban"));
    m_history = new QPushButton(tr("Histor&y…"), this);
    m_history->setObjectName(QStringLiteral("cmdBanHistory"));
    m_history->setAccessibleName(tr("History of the banned player"));
    auto* refresh = new QPushButton(tr("&Refresh"), this);
    refresh->setObjectName(QStringLiteral("cmdRefreshBans"));
    buttons->addWidget(m_showAll);
    buttons->addStretch(1);
    buttons->addWidget(m_history);
    buttons->addWidget(m_unban);
    buttons->addWidget(refresh);
    layout->addLayout(buttons);

    connect(m_showAll, &QCheckBox::toggled, this, &BanListWindow::reload);
    connect(refresh, &QPushButton::clicked, this, &BanListWindow::reload);
    connect(m_unban, &QPushButton::clicked, this, [this]() { unbanSelected(true); });
    connect(m_history, &QPushButton::clicked, this, [this]() {
        if (const BanRecord* ban = selectedBan())
            emit requestPlayerHistory(ban->steamId);
    });
    connect(m_table, &QTableWidget::itemSelectionChanged, this, &BanListWindow::selectionChanged);
    if (m_store) {
        connect(m_store, &PlayerStore::bansLoaded, this, &BanListWindow::bansLoaded);
        connect(m_store, &PlayerStore::bansChanged, this, &BanListWindow::reload);
    } else {
        m_hint->setText(tr("No player store."));
    }
    setFocusProxy(m_table);
    // Nothing is selected yet, so this disables History and Unban until a row is chosen.
    selectionChanged();
    reload();
}

BanListWindow::~BanListWindow()
{
    saveState();
}

void BanListWindow::saveState()
{
    SubWindowGeometry::save(this, QLatin1String(kGeometryName));
}

void BanListWindow::loadState()
{
    SubWindowGeometry::load(this, QLatin1String(kGeometryName));
}

// Passes true while ended and lifted bans are to stay hidden. Each call replaces m_request, so the
// answer to an earlier one is ignored.
void BanListWindow::reload()
{
    if (m_store)
        m_request = m_store->loadBans(!m_showAll->isChecked());
}

void BanListWindow::bansLoaded(quint64 request, const BanRecordList& bans)
{
    // After two quick toggles with requests 7 and 8, the answer to 7 is dropped, whichever comes
    // first.
    if (request != m_request)
        return;
    const qint64 selected = historytable::rowData(m_table, m_table->currentRow());
    m_bans = bans;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QVector<QStringList> rows;
    QVector<qint64> ids;
    for (const BanRecord& b : bans) {
        // Lifted is tested first: a lifted ban reads as lifted even after its end has passed.
        const QString state = b.liftedAt.isValid()
                                  ? tr("lifted by %1, %2").arg(b.liftedBy, historytext::dateTime(b.liftedAt))
                              : b.inForce(now) ? tr("in force")
                                               : tr("ended");
        // The nine values stand in the order of the headings given in the constructor; a change in
        // one place needs the same in the other.
        rows.append({b.playerName, b.steamId ? formatSteamId3(b.steamId) : QString(), state, b.reason,
                     b.isPermanent() ? tr("never") : historytext::dateTime(b.ends), b.admin,
                     historytext::dateTime(b.when), b.serverName.isEmpty() ? b.server : b.serverName,
                     b.byAddress ? b.address : QString()});
        ids.append(b.id);
    }
    historytable::fill(m_table, rows, ids);
    // Ids, not row numbers, are compared, since the new list may place the ban elsewhere. This
    // relies on row r holding ids[r] after fill.
    for (int r = 0; r < ids.size(); ++r) {
        if (ids.at(r) == selected)
            m_table->selectRow(r);
    }
    selectionChanged();
    emit loaded(bans.size());
}

// The pointer leads into m_bans and is good until bansLoaded replaces the list. The selection is
// tested as well because a table can have a current row with nothing selected.
const BanRecord* BanListWindow::selectedBan() const
{
    const qint64 id = historytable::rowData(m_table, m_table->currentRow());
    for (const BanRecord& b : m_bans) {
        if (b.id == id && id != 0 && !m_table->selectedItems().isEmpty())
            return &b;
    }
    return nullptr;
}

// Empty means the ban can be lifted now; otherwise the text is shown as the hint. The journal's
// null test must stay ahead of the server comparison, which uses it.
QString BanListWindow::whyNotLiftable(const BanRecord& ban) const
{
    if (!ban.inForce(QDateTime::currentDateTimeUtc()))
        return tr("This ban is no longer in force.");
    if (!m_channel || !m_channel->canSend() || !m_journal)
        return tr("Log in to %1 to lift this ban.")
            .arg(ban.serverName.isEmpty() ? ban.server : ban.serverName);
    if (ban.server.compare(m_journal->server(), Qt::CaseInsensitive) != 0)
        return tr("This ban was made on %1; log in there to lift it.")
            .arg(ban.serverName.isEmpty() ? ban.server : ban.serverName);
    return QString();
}

// The result holds for the moment of the call: a ban can run out or the login end afterwards, so
// unbanSelected tests again.
void BanListWindow::selectionChanged()
{
    const BanRecord* ban = selectedBan();
    m_history->setEnabled(ban && ban->steamId);
    const QString why = ban ? whyNotLiftable(*ban) : QString();
    m_unban->setEnabled(ban && why.isEmpty());
    m_hint->setText(why);
}

void BanListWindow::unbanSelected(bool ask)
{
    const BanRecord* selected = selectedBan();
    if (!selected || !whyNotLiftable(*selected).isEmpty())
        return;
    // A copy, because the dialogs below run an event loop in which bansLoaded may replace m_bans
    // and leave the pointer dangling.
    const BanRecord ban = *selected;
    QSettings settings{QLatin1String(ConsoleSettings::kOrganization),
                       QLatin1String(ConsoleSettings::kApplication)};
    const UnbanCommands templates = UnbanCommands::forGame(settings, QString::fromLatin1(m_session.gameDir));
    QString error;
    // An address ban is lifted by address, any other by SteamID. An empty list means there is
    // nothing to send, and error may say why.
    const QStringList commands =
        ban.byAddress ? templates.forAddress(ban.address, &error) : templates.forSteamId(ban.steamId, &error);
    if (commands.isEmpty()) {
        QMessageBox::warning(this, tr("Unban"),
                             error.isEmpty() ? tr("No unban command is set for this game.") : error);
        return;
    }
    if (ask &&
        QMessageBox::question(this, tr("Unban"),
                              tr("Lift the ban of %1? The server is sent:\n%2")
                                  .arg(ban.playerName, commands.join(QLatin1Char('\n')))) != QMessageBox::Yes)
        return;
    // The dialog ran an event loop: the console may have logged out meanwhile.
    if (!whyNotLiftable(ban).isEmpty())
        return;
    m_journal->sendUnban(ban, commands, m_channel);
}
