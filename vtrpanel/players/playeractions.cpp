/*
 * Carries out the menu's commands on one remembered player. Slot and SteamID are stored together
 * by select, and the commands compare both with the session before they act; kick and ban compare
 * again after their dialogs, while a note goes by SteamID alone. Requests to the server pass
 * through send and are reported only when the channel was ready. The other commands work locally,
 * through the clipboard, the browser, the player store or signals.
 */
#include "playeractions.h"

#include "actionjournal.h"
#include "playerstore.h"
#include "bytebuf.h"
#include "clc_banplayer.h"
#include "clc_gagplayer.h"
#include "clc_kickplayer.h"
#include "clc_setplayerteam.h"
#include "chatline.h"
#include "consolesettings.h"
#include "globalsettings.h"
#include "ivtrnetchannel.h"
#include "sessionstate.h"
#include "statslookup.h"
#include "teamcatalogue.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace {

// What a custom ban starts at: an hour, never a permanent ban by a hasty Enter.
constexpr int kCustomBanStartMinutes = 60;

} // namespace

// Before C++17 a static constexpr array that is indexed at run time also needs this definition
// outside the class, or the program does not link.
constexpr int PlayerActions::kBanMinutes[10];

PlayerActions::PlayerActions(IVTRNetChannel* channel, SessionState& session, QWidget* dialogParent)
    : QObject(dialogParent), m_channel(channel), m_session(session), m_dialogParent(dialogParent)
{
}

// A slot out of range clears the selection, and slot -1 then makes selectionValid false, so the
// commands do nothing. An empty slot in range is accepted here and turned down later, by the inUse
// test.
void PlayerActions::select(int slot)
{
    if (slot < 0 || slot >= SessionState::MAX_PLAYERS) {
        m_slot = -1;
        m_steamId = 0;
        return;
    }
    m_slot = slot;
    m_steamId = m_session.players[slot].steamId;
}

// If slot 4 was chosen for one player and another has taken it since, inUse is true again but the
// SteamID differs, so the result is false. The range test comes first because m_slot indexes the
// array.
bool PlayerActions::selectionValid() const
{
    if (m_slot < 0 || m_slot >= SessionState::MAX_PLAYERS)
        return false;
    const Player& p = m_session.players[m_slot];
    return p.inUse && p.steamId == m_steamId;
}

// The result is the channel's state just before the message was handed over, not a sign that the
// server acted on it. The message goes to the channel even when it is not ready; callers use the
// result only to decide on marks and reports.
bool PlayerActions::send(IVTRNetMessage& msg)
{
    if (!m_channel)
        return false;
    const bool ready = m_channel->canSend();
    m_channel->SendNetMessage(msg, false);
    return ready;
}

// The slot is used as an index without a test, so call this only after selectionValid has returned
// true.
QString PlayerActions::playerName() const
{
    return chat::oneLine(m_session.playerNames[m_slot]);
}

// Picks the largest unit that divides evenly: 2880 gives 2 days, 120 gives 2 hours, and 90 stays
// 90 minutes. Days are tried before hours because 1440 is also a multiple of 60 and would read as
// 24 hours. Zero has to be caught first, since it divides by everything.
QString PlayerActions::durationText(int minutes)
{
    if (minutes <= 0)
        return tr("permanently");
    if (minutes % 1440 == 0)
        return minutes == 1440 ? tr("for 1 day") : tr("for %1 days").arg(minutes / 1440);
    if (minutes % 60 == 0)
        return minutes == 60 ? tr("for 1 hour") : tr("for %1 hours").arg(minutes / 60);
    return minutes == 1 ? tr("for 1 minute") : tr("for %1 minutes").arg(minutes);
}

void PlayerActions::playerMenu_Gag()
{
    if (!selectionValid())
        return;
    CLC_GagPlayer msg;
    // The number sent is the slot plus one, so slot 2 goes out as 3, and the reports show that
    // same number.
    msg.userId = uint16_t(userId());
    // The server toggles; the mark follows at once only when the request went out, so the table never
    // shows a gag the server has not been asked for.
    if (!send(msg))
        return;
    Player& p = m_session.players[m_slot];
    // The flip comes before the report and the signal, so both describe the new state: a player
    // who was not gagged is reported as gagged.
    p.gagged = !p.gagged;
    emit actionReported(p.gagged ? tr("Gagged %1 (slot %2)").arg(playerName()).arg(userId())
                                 : tr("Ungagged %1 (slot %2)").arg(playerName()).arg(userId()));
    emit playerChanged();
}

// Asks only while the setting is on. Any answer but Yes cancels the kick, and the tick in "Don't
// ask again" counts only together with Yes. The box runs its own event loop, so the caller has to
// check the selection again.
bool PlayerActions::confirmKick()
{
    if (!GlobalSettings::current().confirmKick)
        return true;
    QMessageBox box(QMessageBox::Question, tr("Kick Player"), tr("Kick %1?").arg(playerName()),
                    QMessageBox::Yes | QMessageBox::No, m_dialogParent);
    box.setObjectName(QStringLiteral("kickQuestion"));
    box.setDefaultButton(QMessageBox::No);
    auto* dontAsk = new QCheckBox(tr("Don't ask again"), &box);
    dontAsk->setObjectName(QStringLiteral("chkDontAskAgain"));
    box.setCheckBox(dontAsk);
    if (box.exec() != QMessageBox::Yes)
        return false;
    // Shown again in the Settings dialog, where it can be switched back on.
    if (dontAsk->isChecked() && globalSettings) {
        globalSettings->confirmKick = false;
        globalSettings->save();
    }
    return true;
}

void PlayerActions::playerMenu_Kick()
{
    // The selection is checked before confirmKick because the question reads the name from the
    // selected slot.
    if (!selectionValid() || !confirmKick())
        return;
    // The question ran an event loop: the slot may hold someone else by now.
    if (!selectionValid())
        return;
    CLC_KickPlayer msg;
    msg.userId = uint16_t(userId());
    if (send(msg))
        emit actionReported(tr("Kicked %1 (slot %2)").arg(playerName()).arg(userId()));
}

// On Cancel *minutes is left as it was. On acceptance it holds 0 to 1000000000, so the -1 of
// kAskDuration cannot come out of an accepted dialog.
bool PlayerActions::askBanDuration(int* minutes)
{
    QInputDialog dialog(m_dialogParent);
    dialog.setObjectName(QStringLiteral("banDurationDialog"));
    dialog.setWindowTitle(tr("Enter ban duration."));
    dialog.setLabelText(tr("Ban %1 for how many minutes? Enter zero for a permanent ban.").arg(playerName()));
    dialog.setInputMode(QInputDialog::IntInput);
    dialog.setIntRange(0, 1000000000);
    dialog.setIntStep(1);
    dialog.setIntValue(kCustomBanStartMinutes);
    // Enter alone does not ban: Cancel is the default button. The dialog makes its buttons when shown.
    QTimer::singleShot(0, &dialog, [&dialog] {
        // Runs from the event loop that exec starts below. The dialog is also the timer's context
        // object, so the captured reference is not used once the dialog is gone.
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        if (!buttons)
            return;
        // Auto-default is cleared as well, since a focused auto-default button would take over
        // from Cancel as the default.
        for (QAbstractButton* b : buttons->buttons())
            if (auto* push = qobject_cast<QPushButton*>(b)) {
                push->setAutoDefault(false);
                push->setDefault(false);
            }
        if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel))
            cancel->setDefault(true);
    });
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *minutes = dialog.intValue();
    return true;
}

// Asks for the duration if it was left open, then for a reason if the server accepts one, and
// sends only when the selection still holds. Cancel in either dialog ends the ban with nothing
// sent. A menu entry such as 30 minutes skips the first dialog.
void PlayerActions::playerMenu_Ban(int type, int duration)
{
    if (!selectionValid())
        return;
    if (duration == kAskDuration && !askBanDuration(&duration))
        return;
    // Copied now because the report uses it after the reason dialog has run.
    const QString name = playerName();
    const QString how = type == kBanByAddress ? tr("by address") : tr("by SteamID");
    QByteArray reason;
    if (m_session.acceptsBanReason) {
        bool ok = false;
        const QString text = QInputDialog::getText(
            m_dialogParent, tr("Enter ban reason"),
            tr("Ban %1 %2 %3.\nBan reason:").arg(name, how, durationText(duration)), QLineEdit::Normal,
            QString(), &ok);
        // Cancel and a confirmed empty line both return an empty text; only ok tells them apart,
        // and the empty line still bans.
        if (!ok)
            return;
        reason = text.toUtf8();
    }
    // The dialogs ran an event loop: the player may have left and the slot gone to someone else, who must
    // not be banned in their place.
    if (!selectionValid())
        return;
    CLC_BanPlayer msg;
    msg.userId = uint16_t(userId());
    msg.banType = uint8_t(type);
    msg.duration = duration;
    // The length is in UTF-8 bytes, not characters: "é" counts as two.
    setUtf8Field(msg.reason, reason.constData(), int32_t(reason.size()));
    if (send(msg))
        emit actionReported(
            tr("Banned %1 (slot %2) %3 %4").arg(name).arg(userId()).arg(how, durationText(duration)));
}

// A team outside 0 to 5 is ignored without a message, and the test comes before the cast, which
// would turn -1 into 65535. Unlike the gag mark, the session's team is not changed here.
void PlayerActions::playerMenu_SetTeam(int team)
{
    if (!selectionValid() || team < 0 || team > 5)
        return;
    CLC_SetPlayerTeam msg;
    msg.userId = uint16_t(userId());
    msg.team = uint16_t(team);
    if (send(msg))
        emit actionReported(tr("Moved %1 (slot %2) to team %3")
                                .arg(playerName())
                                .arg(userId())
                                .arg(m_session.tables->displayTeamName(team)));
}

void PlayerActions::playerMenu_ShowOnMap()
{
    if (selectionValid())
        emit requestPlayerOnMap(m_slot);
}

void PlayerActions::playerMenu_Copy(Copied what)
{
    if (!selectionValid())
        return;
    const Player& p = m_session.players[m_slot];
    QString text;
    switch (what) {
    case Copied::Name:
        text = m_session.playerNames[m_slot];
        break;
    case Copied::SteamId3:
        text = QString::fromLatin1(p.steamId3Text);
        break;
    case Copied::SteamId:
        text = QString::fromLatin1(p.steamIdText);
        break;
    case Copied::Address:
        text = QString::fromLatin1(p.ipAddress);
        break;
    }
    QGuiApplication::clipboard()->setText(text);
    // The clipboard holds the stored text unaltered; only the report has it put on one line.
    emit actionReported(tr("Copied %1").arg(chat::oneLine(text)));
}

void PlayerActions::playerMenu_GoTo_SteamCommunityProfile()
{
    if (!selectionValid())
        return;
    const QUrl url = ConsoleSettings::profileUrl(ConsoleSettings::steamCommunityBase(), m_steamId);
    if (url.isValid())
        QDesktopServices::openUrl(url);
}

void PlayerActions::playerMenu_GoTo_TF2Backpack()
{
    if (!selectionValid())
        return;
    const QUrl url = ConsoleSettings::profileUrl(ConsoleSettings::backpackBase(), m_steamId);
    if (url.isValid())
        QDesktopServices::openUrl(url);
}

// The tests go from the most to the least known: stats found opens the page, a finished lookup
// says there are none, a running one says so, and before any lookup has started nothing happens.
void PlayerActions::playerMenu_GoTo_StatsPage()
{
    if (!selectionValid())
        return;
    if (m_session.hasStats) {
        const QUrl url = StatsLookup::playerStatsUrl(
            m_session.statsAddress, QString::fromLatin1(m_session.players[m_slot].steamIdText));
        if (url.isValid())
            QDesktopServices::openUrl(url);
    } else if (m_session.statsLookupDone) {
        QMessageBox::information(m_dialogParent, tr("Player Stats"),
                                 tr("This server doesn't have gameME stats."));
    } else if (m_session.statsLookupStarted) {
        QMessageBox::information(m_dialogParent, tr("Player Stats"),
                                 tr("Still checking to see if this server has gameME stats."));
    }
}

// With a journal its store counts even when it is null; there is no falling back to the program's
// store. A null result makes notes and flags do nothing.
PlayerStore* PlayerActions::store() const
{
    return m_journal ? m_journal->store() : PlayerStore::programStore();
}

void PlayerActions::playerMenu_History()
{
    if (selectionValid())
        emit requestPlayerHistory(m_steamId);
}

void PlayerActions::playerMenu_AddNote()
{
    if (!selectionValid() || !store())
        return;
    // Copied before the dialog, because a select during its event loop would change m_steamId and
    // m_slot.
    const quint64 steamId = m_steamId;
    const QString name = m_session.playerNames[m_slot];
    bool ok = false;
    const QString text = QInputDialog::getMultiLineText(m_dialogParent, tr("Add Note"),
                                                        tr("Note about %1:").arg(name), QString(), &ok);
    // The note belongs to the SteamID asked about, even when the player left while the dialog was open.
    if (ok && !text.trimmed().isEmpty() && store())
        store()->addNote(steamId, m_journal ? m_journal->admin() : QString(), text.trimmed());
}

void PlayerActions::playerMenu_Flag(PlayerFlag flag)
{
    // No dialog comes between the check and the write, so one check is enough.
    if (selectionValid() && store())
        store()->setFlag(m_steamId, flag, m_journal ? m_journal->admin() : QString());
}
