/*
 * Shows one player's record on tabs and lets the admin write notes, set the flag or have the
 * player forgotten. Choosing a player sends two separate requests, for the record and for the chat
 * lines; each answer comes by signal and is taken only if it carries the latest number asked for.
 * Edits go to the store and leave the tables alone, which change when a fresh record arrives.
 * m_record is the last answer, from which buttons and dialogs work, while m_steamId names the
 * chosen player from the moment of choosing.
 */
#include "playerrecordview.h"

#include "actionjournal.h"
#include "flagmark.h"
#include "historytable.h"
#include "historytext.h"
#include "playerstore.h"
#include "steamid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kChatSearchDelayMs = 300;

// A session without a valid end leaves the "To" cell empty.
QString sessionEnd(const SessionRecord& s)
{
    return s.to.isValid() ? historytext::dateTime(s.to) : QString();
}

} // namespace

PlayerRecordView::PlayerRecordView(PlayerStore* store, ActionJournal* journal, QWidget* parent)
    : QWidget(parent), m_store(store), m_journal(journal)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* top = new QHBoxLayout;
    m_header = new QLabel(tr("Choose a player from the results."), this);
    m_header->setObjectName(QStringLiteral("lblPlayer"));
    // Player names are free text; as plain text, a name with angle brackets is shown literally and
    // not read as markup.
    m_header->setTextFormat(Qt::PlainText);
    m_header->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_header->setWordWrap(true);
    top->addWidget(m_header, 1);
    auto* flagLabel = new QLabel(tr("F&lag:"), this);
    m_flag = new QComboBox(this);
    m_flag->setObjectName(QStringLiteral("cmbFlag"));
    m_flag->setAccessibleName(tr("Flag of this player"));
    m_flag->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The flag's number is stored with each entry, so the order of the choices need not follow the
    // values of the enum.
    for (PlayerFlag flag : flagmark::kChoices)
        m_flag->addItem(flagmark::icon(flag), flagmark::name(flag), int(flag));
    flagLabel->setBuddy(m_flag);
    top->addWidget(flagLabel);
    top->addWidget(m_flag);
    m_forget = new QPushButton(tr("Forget Pla&yer…"), this);
    m_forget->setObjectName(QStringLiteral("cmdForget"));
    m_forget->setAccessibleName(tr("Forget this player"));
    top->addWidget(m_forget);
    layout->addLayout(top);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabsRecord"));
    m_tabs->setAccessibleName(tr("Player record"));
    m_names =
        historytable::make({tr("Name"), tr("First seen"), tr("Last seen")}, tr("Names used"), "tblNames");
    m_tabs->addTab(m_names, tr("Na&mes"));
    m_sessions =
        historytable::make({tr("Server"), tr("Game"), tr("From"), tr("To")}, tr("Sessions"), "tblSessions");
    m_tabs->addTab(m_sessions, tr("&Sessions"));
    m_actions =
        historytable::make({tr("When"), tr("Admin"), tr("Action"), tr("Detail"), tr("Server"), tr("Result")},
                           tr("Actions taken"), "tblActions");
    m_tabs->addTab(m_actions, tr("&Actions"));

    auto* notesPage = new QWidget(m_tabs);
    auto* notesLayout = new QVBoxLayout(notesPage);
    m_notes = historytable::make({tr("When"), tr("Author"), tr("Note")}, tr("Notes"), "tblNotes");
    notesLayout->addWidget(m_notes);
    auto* noteButtons = new QHBoxLayout;
    m_addNote = new QPushButton(tr("Add &Note…"), notesPage);
    m_addNote->setObjectName(QStringLiteral("cmdAddNote"));
    m_editNote = new QPushButton(tr("&Edit…"), notesPage);
    m_editNote->setObjectName(QStringLiteral("cmdEditNote"));
    m_editNote->setAccessibleName(tr("Edit note"));
    m_deleteNote = new QPushButton(tr("&Delete"), notesPage);
    m_deleteNote->setObjectName(QStringLiteral("cmdDeleteNote"));
    m_deleteNote->setAccessibleName(tr("Delete note"));
    noteButtons->addWidget(m_addNote);
    noteButtons->addWidget(m_editNote);
    noteButtons->addWidget(m_deleteNote);
    noteButtons->addStretch(1);
    notesLayout->addLayout(noteButtons);
    m_tabs->addTab(notesPage, tr("N&otes"));

    auto* chatPage = new QWidget(m_tabs);
    auto* chatLayout = new QVBoxLayout(chatPage);
    auto* chatSearch = new QHBoxLayout;
    auto* wordsLabel = new QLabel(tr("Wor&ds:"), chatPage);
    m_chatWords = new QLineEdit(chatPage);
    m_chatWords->setObjectName(QStringLiteral("txtChatWords"));
    m_chatWords->setAccessibleName(tr("Words in the chat lines"));
    m_chatWords->setPlaceholderText(tr("Every word must occur; empty shows all"));
    m_chatWords->setClearButtonEnabled(true);
    wordsLabel->setBuddy(m_chatWords);
    chatSearch->addWidget(wordsLabel);
    chatSearch->addWidget(m_chatWords, 1);
    chatLayout->addLayout(chatSearch);
    m_chat =
        historytable::make({tr("When"), tr("Server"), tr("Name"), tr("Text")}, tr("Chat lines"), "tblChat");
    chatLayout->addWidget(m_chat);
    m_tabs->addTab(chatPage, tr("Cha&t"));

    m_addresses = historytable::make({tr("Address"), tr("First seen"), tr("Last seen")}, tr("Addresses"),
                                     "tblAddresses");
    m_tabs->addTab(m_addresses, tr("Add&resses"));
    layout->addWidget(m_tabs, 1);

    auto* chatDelay = new QTimer(this);
    chatDelay->setSingleShot(true);
    chatDelay->setInterval(kChatSearchDelayMs);
    // Restarted by each edit, so the chat is searched only after a pause of 300 ms; Enter does not
    // wait.
    connect(m_chatWords, &QLineEdit::textChanged, chatDelay, qOverload<>(&QTimer::start));
    connect(chatDelay, &QTimer::timeout, this, &PlayerRecordView::searchChat);
    connect(m_chatWords, &QLineEdit::returnPressed, this, &PlayerRecordView::searchChat);
    connect(m_addNote, &QPushButton::clicked, this, &PlayerRecordView::addNote);
    connect(m_editNote, &QPushButton::clicked, this, &PlayerRecordView::editNote);
    connect(m_deleteNote, &QPushButton::clicked, this, &PlayerRecordView::deleteNote);
    connect(m_notes, &QTableWidget::itemSelectionChanged, this, &PlayerRecordView::updateNoteButtons);
    // A double click gets here even while the Edit button is disabled, which is why editNote()
    // checks the author itself. The row and column of the signal are dropped.
    connect(m_notes, &QTableWidget::cellDoubleClicked, this, &PlayerRecordView::editNote);
    connect(m_forget, &QPushButton::clicked, this, &PlayerRecordView::forgetPlayer);
    // activated() comes only from a choice by the user. With currentIndexChanged(), the index set
    // in playerLoaded() would count as a choice too.
    connect(m_flag, qOverload<int>(&QComboBox::activated), this, &PlayerRecordView::flagChosen);
    if (m_store) {
        connect(m_store, &PlayerStore::playerLoaded, this, &PlayerRecordView::playerLoaded);
        connect(m_store, &PlayerStore::chatFound, this, &PlayerRecordView::chatFound);
        connect(m_store, &PlayerStore::playerChanged, this, &PlayerRecordView::playerChanged);
    }
    // Puts the view into its empty state by the same path as later clearing; it touches all tables
    // and buttons, so it has to come last.
    showPlayer(0);
}

QString PlayerRecordView::admin() const
{
    // Without a journal the name is empty, and then only notes with an empty author count as the
    // admin's own.
    return m_journal ? m_journal->admin() : QString();
}

void PlayerRecordView::showPlayer(quint64 steamId)
{
    m_steamId = steamId;
    // Without a store, any id leads to the empty state, so the code after the early return can use
    // m_store freely.
    const bool some = steamId != 0 && m_store;
    for (QWidget* w :
         {static_cast<QWidget*>(m_flag), static_cast<QWidget*>(m_forget), static_cast<QWidget*>(m_tabs)})
        w->setEnabled(some);
    if (!some) {
        // The kept record is emptied along with the tables, so no note or flag of the former
        // player remains for the buttons to act on.
        m_record = PlayerHistory();
        m_header->setText(tr("Choose a player from the results."));
        for (QTableWidget* t : {m_names, m_addresses, m_sessions, m_actions, m_notes, m_chat})
            historytable::fill(t, {});
        updateNoteButtons();
        return;
    }
    m_recordRequest = m_store->loadPlayer(steamId);
    // The words stay in the field from one player to the next, so the new player's chat lines are
    // filtered by them as well.
    searchChat();
}

// Reads both halves again, the record and the chat lines, for the player already chosen; with
// nobody chosen it does nothing.
void PlayerRecordView::reload()
{
    if (m_steamId != 0 && m_store) {
        m_recordRequest = m_store->loadPlayer(m_steamId);
        searchChat();
    }
}

void PlayerRecordView::playerChanged(quint64 steamId)
{
    // The store reports changes of any player; only the one on show matters. The record alone is
    // asked for again, the chat lines stay. m_store needs no check, as the signal is connected
    // only when there is a store.
    if (steamId == m_steamId && m_steamId != 0)
        m_recordRequest = m_store->loadPlayer(steamId);
}

void PlayerRecordView::searchChat()
{
    // Each search replaces the number kept, so of several in quick succession only the last one's
    // answer is shown.
    if (m_store && m_steamId)
        m_chatRequest = m_store->searchChat(m_steamId, m_chatWords->text());
}

void PlayerRecordView::playerLoaded(quint64 request, const PlayerHistory& record)
{
    // An answer for a player left in the meantime, or one asked for by another view on the same
    // store, stops here.
    if (request != m_recordRequest)
        return;
    m_record = record;
    const PlayerSummary& s = record.summary;
    // Reached, for instance, when the player on show has been forgotten and the record was read
    // again. The tables below are still filled from the answer, whatever it holds.
    if (!record.found) {
        m_header->setText(tr("%1 is not in the store (any more).").arg(formatSteamId3(m_steamId)));
    } else {
        const QString seen = s.seenCount == 1
                                 ? tr("Seen once, %1").arg(historytext::dateTime(s.firstSeen))
                                 : tr("Seen %1 times, first %2, last %3")
                                       .arg(QString::number(s.seenCount), historytext::dateTime(s.firstSeen),
                                            historytext::dateTime(s.lastSeen));
        // All five texts go in with one arg() call. In a chain of single calls, a "%2" inside a
        // player's name would be taken for a place to fill.
        m_header->setText(tr("%1\n%2 · %3 · %4\n%5")
                              .arg(s.lastName, formatSteamId3(s.steamId), formatSteamId2(s.steamId),
                                   QString::number(s.steamId), seen));
    }
    // findData() gives -1 for a flag that is not among the choices; qMax turns that into 0, the
    // first entry.
    m_flag->setCurrentIndex(qMax(0, m_flag->findData(int(s.flag))));
    // Set on every load, also to an empty text, or the tip of the player shown before would
    // remain.
    m_flag->setToolTip(record.flagBy.isEmpty()
                           ? QString()
                           : tr("Set by %1, %2").arg(record.flagBy, historytext::dateTime(record.flagAt)));

    QVector<QStringList> rows;
    for (const NameRecord& n : record.names)
        rows.append({n.name, historytext::dateTime(n.firstSeen), historytext::dateTime(n.lastSeen)});
    historytable::fill(m_names, rows);
    // The same list serves one table after another; without clearing it, the names would show up
    // again among the addresses.
    rows.clear();
    for (const AddressRecord& a : record.addresses)
        rows.append({a.address, historytext::dateTime(a.firstSeen), historytext::dateTime(a.lastSeen)});
    historytable::fill(m_addresses, rows);
    rows.clear();
    // Sessions show the server's name with its address in brackets, or the address alone if there
    // is no name. The actions below show just one of the two.
    for (const SessionRecord& r : record.sessions)
        rows.append({r.serverName.isEmpty() ? r.server : tr("%1 (%2)").arg(r.serverName, r.server), r.game,
                     historytext::dateTime(r.from), sessionEnd(r)});
    historytable::fill(m_sessions, rows);
    rows.clear();
    for (const ActionRecord& a : record.actions)
        rows.append({historytext::dateTime(a.when), a.admin, historytext::actionName(a.kind), a.detail,
                     a.serverName.isEmpty() ? a.server : a.serverName, a.result});
    historytable::fill(m_actions, rows);
    rows.clear();
    // Runs parallel to the rows: the id at position r belongs to row r, and selectedNote() finds
    // the note again by it.
    QVector<qint64> ids;
    for (const NoteRecord& n : record.notes) {
        const QString when =
            n.edited.isValid()
                ? tr("%1 (edited %2)").arg(historytext::dateTime(n.created), historytext::dateTime(n.edited))
                : historytext::dateTime(n.created);
        rows.append({when, n.author, n.text});
        ids.append(n.id);
    }
    historytable::fill(m_notes, rows, ids);
    // Called directly because the notes behind the selection are new, whether or not the table
    // reports a change of selection.
    updateNoteButtons();
    // chatFound() emits the same signal, so showing a player normally gives two of them, in the
    // order in which the answers arrive.
    emit recordShown(m_steamId);
}

void PlayerRecordView::chatFound(quint64 request, const ChatRecordList& lines)
{
    if (request != m_chatRequest)
        return;
    QVector<QStringList> rows;
    for (const ChatRecord& c : lines) {
        // The marks are put in front one after the other, so the last one added stands first:
        // "hello" from a dead player to the team becomes "*DEAD* (team) hello".
        QString text = c.text;
        if (c.team)
            text.prepend(tr("(team) "));
        if (c.dead)
            text.prepend(tr("*DEAD* "));
        rows.append(
            {historytext::dateTime(c.when), c.serverName.isEmpty() ? c.server : c.serverName, c.name, text});
    }
    historytable::fill(m_chat, rows);
    emit recordShown(m_steamId);
}

// The pointer leads into m_record and is good only until the next record arrives or the view is
// cleared. Take what is needed from it before opening a dialog.
const NoteRecord* PlayerRecordView::selectedNote() const
{
    const qint64 id = historytable::rowData(m_notes, m_notes->currentRow());
    for (const NoteRecord& n : m_record.notes) {
        // An id of 0 means that no row is chosen, so it must not match a note.
        if (n.id == id && id != 0)
            return &n;
    }
    return nullptr;
}

void PlayerRecordView::updateNoteButtons()
{
    const NoteRecord* note = selectedNote();
    // The store refuses others' notes anyway; the buttons say so before anyone tries.
    const bool own = note && note->author == admin();
    // Adding needs only a store and a player; changing and deleting also need a chosen note by the
    // same admin.
    m_addNote->setEnabled(m_store && m_steamId);
    m_editNote->setEnabled(own);
    m_deleteNote->setEnabled(own);
    // The reason appears only for a note by someone else; with nothing chosen the buttons are
    // disabled without a tip.
    const QString why = note && !own ? tr("Only %1 can change this note.").arg(note->author) : QString();
    m_editNote->setToolTip(why);
    m_deleteNote->setToolTip(why);
}

void PlayerRecordView::addNote()
{
    if (!m_store || !m_steamId)
        return;
    bool ok = false;
    const QString text = QInputDialog::getMultiLineText(
        this, tr("Add Note"), tr("Note about %1:").arg(m_record.summary.lastName), QString(), &ok);
    // Cancel and a text of nothing but spaces both add no note.
    if (ok && !text.trimmed().isEmpty())
        m_store->addNote(m_steamId, admin(), text.trimmed());
}

void PlayerRecordView::editNote()
{
    const NoteRecord* note = selectedNote();
    if (!m_store || !note || note->author != admin())
        return;
    // Copied before the dialog opens: the dialog runs its own event loop, in which a new record
    // can replace m_record and leave the pointer dangling.
    const qint64 id = note->id;
    bool ok = false;
    const QString text = QInputDialog::getMultiLineText(this, tr("Edit Note"), tr("Note:"), note->text, &ok);
    // Emptying the text does not delete the note, it leaves the old one unchanged; deleting has
    // its own button.
    if (ok && !text.trimmed().isEmpty())
        m_store->editNote(id, admin(), text.trimmed());
}

void PlayerRecordView::deleteNote()
{
    const NoteRecord* note = selectedNote();
    if (!m_store || !note || note->author != admin())
        return;
    // Taken out of the note before the question for the same reason as in editNote().
    const qint64 id = note->id;
    if (QMessageBox::question(this, tr("Delete Note"), tr("Delete this note?")) == QMessageBox::Yes)
        m_store->deleteNote(id, admin());
}

void PlayerRecordView::forgetPlayer()
{
    if (!m_store || !m_steamId)
        return;
    // Fixed before the question, so the SteamID it names is the one deleted, even if the view
    // changes to another player while it is open.
    const quint64 id = m_steamId;
    // Cancel is the default button, so an Enter pressed too quickly deletes nothing.
    const auto answer = QMessageBox::warning(this, tr("Forget Player"),
                                             tr("Delete everything the store holds about %1 (%2): names, "
                                                "addresses, sessions, actions, notes, flag, "
                                                "bans and chat lines? This cannot be undone.")
                                                 .arg(m_record.summary.lastName, formatSteamId3(id)),
                                             QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel);
    if (answer == QMessageBox::Yes)
        m_store->forgetPlayer(id);
}

void PlayerRecordView::flagChosen(int index)
{
    if (!m_store || !m_steamId)
        return;
    const auto flag = PlayerFlag(m_flag->itemData(index).toInt());
    // Choosing the flag the record already has sends nothing to the store.
    if (flag != m_record.summary.flag)
        m_store->setFlag(m_steamId, flag, admin());
}
