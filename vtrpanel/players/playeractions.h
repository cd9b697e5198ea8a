#pragma once

#include "storerecords.h"

#include <QObject>
#include <QString>

#include <cstdint>

class ActionJournal;
class IVTRNetChannel;
class PlayerStore;
class IVTRNetMessage;
class QWidget;
class SessionState;

// What the administrator can do to the player whose row was pressed last: kick, gag, ban, move to a team,
// show on the map, open the player's web pages. The player is remembered by slot and SteamID, and every
// action first checks that the slot still holds that player: player updates keep arriving while the menu and
// the dialogs are open, and a slot freed by one player is taken by the next.
class PlayerActions : public QObject
{
    Q_OBJECT

public:
    // Bans of the menu, in minutes.
    static constexpr int kBanMinutes[10] = {5, 10, 15, 30, 60, 120, 240, 360, 720, 1440};
    static constexpr int kAskDuration = -1;
    static constexpr int kBanById = 0;
    static constexpr int kBanByAddress = 1;
    // What "Copy" puts on the clipboard.
    enum class Copied { Name, SteamId3, SteamId, Address };

    // The channel and the session are not owned; `dialogParent` carries the dialogs.
    PlayerActions(IVTRNetChannel* channel, SessionState& session, QWidget* dialogParent);

    void select(int slot);
    int selectedSlot() const { return m_slot; }
    uint64_t selectedSteamId() const { return m_steamId; }
    // The selected slot still holds the selected player.
    bool selectionValid() const;
    // Notes and flags go to the player store as written by the journal's admin (none: the program's
    // store, no author).
    void setJournal(ActionJournal* journal) { m_journal = journal; }
    PlayerStore* store() const;

public slots:
    void playerMenu_Gag();
    void playerMenu_Kick();
    // `duration` in minutes, 0 = permanent, kAskDuration = ask.
    void playerMenu_Ban(int type, int duration = kAskDuration);
    void playerMenu_SetTeam(int team);
    void playerMenu_ShowOnMap();
    void playerMenu_Copy(PlayerActions::Copied what);
    void playerMenu_GoTo_SteamCommunityProfile();
    void playerMenu_GoTo_TF2Backpack();
    void playerMenu_GoTo_StatsPage();
    void playerMenu_History();
    void playerMenu_AddNote();
    void playerMenu_Flag(PlayerFlag flag);

    // How long a ban lasts, as a sentence part: "for 30 minutes", "for 2 hours", "permanently".
    static QString durationText(int minutes);

signals:
    void requestPlayerOnMap(int player);
    // What an action did, in a line for the status log and the status bar ("Kicked Alice (slot 3)").
    void actionReported(const QString& text);
    void requestPlayerHistory(quint64 steamId);
    // The session's record of a player was changed here (the gag mark).
    void playerChanged();

private:
    // True when the channel could take it; otherwise the channel has said why in the status log.
    bool send(IVTRNetMessage& msg);
    int userId() const { return m_slot + 1; }
    // The selected player's name, on one line, for questions and reports.
    QString playerName() const;
    bool confirmKick();
    bool askBanDuration(int* minutes);

    IVTRNetChannel* m_channel; // not owned
    SessionState& m_session;
    QWidget* m_dialogParent; // not owned
    ActionJournal* m_journal = nullptr; // not owned
    int m_slot = -1;
    uint64_t m_steamId = 0;
};
