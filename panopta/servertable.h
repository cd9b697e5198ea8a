#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <QVariant>
#include <QVector>

#include <functional>

class QTableWidget;
class QTableWidgetItem;
class SavedServerList;
class Server;

// The monitor's table of servers: one row per saved server with its address, name, game, map, players and
// ping, or its status while it is not connected. Rows are written by the saved list's position and then
// sorted by the user's column; the selection stays with its server through every refill.
class ServerTable : public QObject
{
    Q_OBJECT

public:
    enum Column
    {
        ColIndex,
        ColIp,
        ColName,
        ColGame,
        ColMap,
        ColPlayers,
        ColPing,
        ColVoice,
        ColumnCount
    };

    // `servers` is the window's list, in the saved list's order; both are only read and outlive the table.
    ServerTable(QTableWidget* table, const SavedServerList& savedServers, const QList<Server*>& servers,
                QObject* parent = nullptr);

    // Headers, initial widths, sort order, row header and style.
    void setup(int rowHeight);
    // Rewrites every row from the servers and their saved entries.
    void refill();
    // Rewrites the row of one server (a ping answer changed its figures).
    void refreshServer(const Server* server);
    // What an offline server's "Ping" cell says: why, and when the next attempt is.
    static QString offlineText(const Server& server);
    // The Ping cell: the last answer and the average, in milliseconds.
    static QString pingText(double lastMs, double averageMs);
    // While servers are being created their first status texts would each rebuild the table; one refill
    // at the end covers them all.
    void setHeld(bool held) { m_held = held; }
    // Which servers (by position in the saved list) have a row on show; every one without this.
    void setRowFilter(std::function<bool(int index)> shows) { m_shows = std::move(shows); }
    // Shows and hides the rows by the filter (refill does it too).
    void applyFilter();
    // Rows on show.
    int shownRows() const;

    // The text of the voice column (mute, solo) for a server.
    void setVoiceText(std::function<QString(const Server*)> text) { m_voiceText = std::move(text); }
    // A mark beside the server's name (a watched player on it): its icon and text; both empty for none.
    using NameMark = std::pair<QIcon, QString>;
    void setNameMark(std::function<NameMark(const Server*)> mark) { m_nameMark = std::move(mark); }

    // Columns grow to fit their texts until the user sizes them; from now on every width is the user's
    // (restored from the last run).
    void keepColumnWidths() { m_keepWidths = true; }

    QTableWidget* widget() const { return m_table; }
    // The server shown in `row`, or nullptr.
    Server* serverAtRow(int row) const;
    Server* selectedServer() const;
    // Selects the row of `server` (nothing when it has none).
    void select(const Server* server);

signals:
    // The user (or select()) chose another server; nullptr when the selection is empty.
    void serverSelected(Server* server);

private:
    struct Colours
    {
        QVariant down;    // offline rows' background
        QVariant full[2]; // the players figures' colours, on an offline [0] and a connected [1] row
        QVariant busy[2];
    };
    Colours colours() const;
    void writeRow(int row, int index, const Colours& colours);
    int rowOf(int index) const;
    void selectionChanged();
    void dropHiddenSelection();
    void fitColumns();
    int pingColumnHint() const;

    QTableWidget* m_table;
    const SavedServerList& m_savedServers;
    const QList<Server*>& m_servers;
    const Server* m_selected = nullptr;
    std::function<QString(const Server*)> m_voiceText;
    std::function<NameMark(const Server*)> m_nameMark;
    std::function<bool(int)> m_shows;
    QVector<QTableWidgetItem*> m_indexCells; // the "#" cell of each saved position, to find its row at once
    bool m_held = false;
    bool m_refilling = false;
    bool m_rowsSized = false;
    QTimer m_fitTimer; // fits at most once a second, not on every refill
    QSet<int> m_userSized;
    bool m_keepWidths = false;
    bool m_fitting = false;
};
