/*
 * Turns the choices of the player menu into network messages, web pages or a map request for one
 * remembered player. select() stores the slot and the SteamID found there; the menu slots then
 * compare both with the session and do nothing when they no longer match. Messages leave through
 * send(), which also tells the gag action whether it may change the local record. A ban checks the
 * selection twice, because its dialogs let other events run in between.
 */
#include "playeractions.h"

#include "bytebuf.h"
#include "clc_banplayer.h"
#include "clc_gagplayer.h"
#include "clc_kickplayer.h"
#include "clc_setplayerteam.h"
#include "consolesettings.h"
#include "ivtrnetchannel.h"
#include "sessionstate.h"
#include "statslookup.h"

#include <QDesktopServices>
#include <QInputDialog>
#include <QMessageBox>
#include <QWidget>

// Before C++17 an array member that is indexed at run time needs this definition outside the
// class, or the program does not link.
constexpr int PlayerActions::kBanMinutes[10];

PlayerActions::PlayerActions(IVTRNetChannel* channel, SessionState& session, QWidget* dialogParent)
    : QObject(dialogParent), m_channel(channel), m_session(session), m_dialogParent(dialogParent)
{
}

// A slot out of range clears the selection. A free slot is accepted here; selectionValid() turns
// it down later.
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

// If slot 3 was selected with ID 100 and now holds ID 200, the slot number still fits but the
// result is false.
bool PlayerActions::selectionValid() const
{
    if (m_slot < 0 || m_slot >= SessionState::MAX_PLAYERS)
        return false;
    const Player& p = m_session.players[m_slot];
    return p.inUse && p.steamId == m_steamId;
}

// The message is handed over even when the channel is not ready, so that the channel can report
// the failure. Readiness is read first, so the result describes the state the message met.
bool PlayerActions::send(IVTRNetMessage& msg)
{
    if (!m_channel)
        return false;
    const bool ready = m_channel->canSend();
    m_channel->SendNetMessage(msg, false);
    return ready;
}

void PlayerActions::playerMenu_Gag()
{
    if (!selectionValid())
        return;
    CLC_GagPlayer msg;
    // User ids count from 1: slot 0 is sent as 1.
    msg.userId = uint16_t(userId());
    // The server toggles; the mark follows at once only when the request went out, so the table never
    // shows a gag the server has not been asked for.
    if (!send(msg))
        return;
    Player& p = m_session.players[m_slot];
    p.gagged = !p.gagged;
    emit playerChanged();
}

void PlayerActions::playerMenu_Kick()
{
    if (!selectionValid())
        return;
    CLC_KickPlayer msg;
    msg.userId = uint16_t(userId());
    send(msg);
}

void PlayerActions::playerMenu_Ban(int type, int duration)
{
    if (!selectionValid())
        return;
    // Only kAskDuration (-1) opens the dialog; 0 passes straight through as a permanent ban. The
    // dialog accepts 0 to 1000000000, so it cannot return -1 itself.
    if (duration == kAskDuration) {
        bool ok = false;
        duration = QInputDialog::getInt(m_dialogParent, tr("Enter ban duration."),
                                        tr("Enter ban duration in minutes. Enter zero for a permanent ban."),
                                        0, 0, 1000000000, 1, &ok);
        if (!ok)
            return;
    }
    QByteArray reason;
    if (m_session.acceptsBanReason) {
        bool ok = false;
        const QString text = QInputDialog::getText(m_dialogParent, tr("Enter ban reason"), tr("Ban reason:"),
                                                   QLineEdit::Normal, QString(), &ok);
        // Cancel drops the whole ban, while OK on an empty field goes on with an empty reason.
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
    setUtf8Field(msg.reason, reason.constData(), int32_t(reason.size()));
    send(msg);
}

// Accepts the team numbers 0 to 5, the six teams of the menu; others are dropped before the
// narrowing to 16 bits.
void PlayerActions::playerMenu_SetTeam(int team)
{
    if (!selectionValid() || team < 0 || team > 5)
        return;
    CLC_SetPlayerTeam msg;
    msg.userId = uint16_t(userId());
    msg.team = uint16_t(team);
    send(msg);
}

void PlayerActions::playerMenu_ShowOnMap()
{
    if (selectionValid())
        emit requestPlayerOnMap(m_slot);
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
