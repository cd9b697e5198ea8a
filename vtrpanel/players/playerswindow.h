#pragma once

#include "playertablewriter.h"

#include <QIcon>
#include <QPointer>
#include <QWidget>

#include <memory>

class ActionJournal;
class IVTRNetChannel;
class PlayerActions;
class PlayerAvatarCache;
class PlayerMenu;
class PlayerTooltip;
class QMdiSubWindow;
class QPoint;
class QTableWidget;
class QTimer;
class SessionState;

namespace Ui {
class PlayersWindow;
}

// The "Players" sub-window: one row per player with number, name, SteamID, frags, deaths, team, class,
// address, credits and time on the server, coloured and decorated by team and class, the name marked while
// the player talks. Pressing a row (or the menu key on the selected one) opens the player menu; hovering a
// SteamID shows the player's tooltip. Made on demand by the main window and destroyed when closed.
class PlayersWindow : public QWidget
{
    Q_OBJECT

public:
    // The channel is where the player actions send; `avatars` serves the tooltips. None is owned.
    PlayersWindow(IVTRNetChannel* channel, SessionState& session, PlayerAvatarCache* avatars,
                  QWidget* parent = nullptr);
    ~PlayersWindow() override;

    QTableWidget* table() const;
    // The size the window opens with in its MDI frame: every column whole, at this machine's fonts.
    QSize sizeHint() const override;
    PlayerActions* actions() const { return m_actions; }
    PlayerMenu* playerMenu() const { return m_menu; }
    PlayerTooltip* tooltip() const { return m_tooltip; }
    // The slot a row shows, -1 for none.
    int slotOfRow(int row) const { return m_writer.slotOfRow(row); }
    // Actions, notes and flags are written as the journal's admin; its store (or the program's) gives
    // the marks of the flag column and the tooltip.
    void setJournal(ActionJournal* journal);
    const PlayerMarkMap& marks() const { return m_marks; }
    // Shows a past moment of the session (the rewound map's) instead of the live one; nullptr is live again.
    // The past is only looked at: the player menu and Refresh act on the live players, so they wait.
    void showMoment(const SessionState* past);
    // Selects the row of the player in the slot (and shows it); false when the table has no such row.
    bool selectPlayer(int slot);
    // The player menu of the slot's player at a point of the screen (from a name elsewhere, a map marker).
    void openPlayerMenuFor(int slot, const QPoint& globalPos);
    bool showsPast() const { return m_past != nullptr; }

signals:
    void requestPlayerOnMap(int player);
    void requestPlayerHistory(quint64 steamId);

public slots:
    void saveState();
    void loadState();
    void updatePlayerList();
    void gameChanged();

private slots:
    void loadTeamIcons();
    void buildPlayerClickMenu();
    void refreshClicked();
    void playerListClicked(int row, int column);
    void playerListCellEntered(int row, int column);
    void tooltipDestroyed(QObject* obj);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openPlayerMenu(int row, const QPoint& globalPos);
    void closeTooltip();
    QMdiSubWindow* frame() const;
    bool isActiveSubWindow() const;
    void setTitle(int count);
    // Asks the store for the marks when the players on the server are others than last asked for.
    void requestMarks(bool evenIfSame);
    static constexpr int kMarksRefreshMs = 30000;
    void marksLoaded(quint64 request, const PlayerMarkMap& marks);
    void storePlayerChanged(quint64 steamId);
    void connectStore();

    std::unique_ptr<Ui::PlayersWindow> ui;
    SessionState& m_session;
    const SessionState* m_past = nullptr; // not owned; the moment shown instead of m_session
    PlayerAvatarCache* m_avatars;         // not owned
    PlayerActions* m_actions;             // child
    PlayerMenu* m_menu;                   // child
    PlayerTableWriter m_writer;
    QIcon m_teamIcons[PlayerTableWriter::kTeamIcons];
    QIcon m_classIcons[PlayerTableWriter::kTeamIcons][PlayerTableWriter::kClassIcons]; // null = no picture
    PlayerTooltip* m_tooltip = nullptr; // a top-level window of its own; cleared by tooltipDestroyed
    QString m_title;
    int m_columnsWidth = 0; // the columns at their start widths
    PlayerMarkMap m_marks;
    int m_marksVersion = 0;
    quint64 m_marksRequest = 0;
    quint64 m_markedPlayers = 0; // a digest of the SteamIDs the marks were asked for
    QMetaObject::Connection m_storeLinks[2];
    QTimer* m_marksTimer; // asks again now and then: a shared store changes under other consoles' hands
};
