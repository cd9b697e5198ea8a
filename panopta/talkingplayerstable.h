#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>

class ColumnStretcher;
class MonitorVoice;
class QMenu;
class QPoint;
class QTableWidget;
class Server;
class WatchedPlayers;

// The table of players talking right now on any server: one row per playing voice, numbered in server
// and slot order, with a mark for muted players. Its context menu mutes a player (on every server, by
// SteamID) and saves the player's voice clip.
class TalkingPlayersTable : public QObject
{
    Q_OBJECT

public:
    enum Column
    {
        ColNumber,
        ColName,
        ColServer,
        ColTeam,
        ColSteamId,
        ColVoice,
        ColumnCount
    };

    // `servers` is the window's list; both it and `voice` outlive the table.
    TalkingPlayersTable(QTableWidget* table, const QList<Server*>& servers, MonitorVoice* voice,
                        QObject* parent = nullptr);

    // Adds the voice column to the columns the window set up, orders them for a narrow dock (the server
    // first and stretched, the row number and SteamID hidden), and the context menus; the header's menu
    // and the table's own (which the keyboard opens) show and hide columns.
    void setup();
    void refill();
    // A refill now, or, when one ran less than kRefillGapMs ago, one refill at the end of that gap: with
    // hundreds of talkers, voices start and end many times a second.
    void requestRefill();
    static constexpr int kRefillGapMs = 50;
    static constexpr int kServerMinimumWidth = 120;

    // The players' flags from the player memory, shown as a mark beside the name (not owned; may be null).
    void setWatchedPlayers(const WatchedPlayers* watched) { m_watched = watched; }

    // The server and slot shown in `row`; false for a row that is not there.
    bool playerAtRow(int row, Server** server, int* slot) const;

signals:
    // For the player the menu was opened for: `steamId` and `playerName` are theirs at that moment, and
    // `server` is null when it went away while the menu was open.
    void saveClipRequested(Server* server, int slot, const QByteArray& steamId, const QString& playerName);
    // "Open in console" with that player selected; `server` is null when it went away.
    void openInConsoleRequested(Server* server, quint64 steamId);

private:
    void showMenu(const QPoint& pos);
    // One checkable action per column but the server's, which stays.
    void addColumnActions(QMenu* menu);

    QTableWidget* m_table;
    const QList<Server*>& m_servers;
    MonitorVoice* m_voice;
    QTimer m_later;
    QElapsedTimer m_sinceRefill;
    const WatchedPlayers* m_watched = nullptr;
    ColumnStretcher* m_stretcher = nullptr; // owned by the table
};
