#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QSettings;
class QTableWidget;

// The unban commands of every game in a table the Settings window shows: one row for every game (the
// commands used where a game has none of its own) and one per game folder ("tf", "cstrike", …), each
// with the commands that lift a ban by SteamID and by address, separated by ";". An empty cell of a game
// falls back to the row for every game.
class UnbanCommandsEditor : public QWidget
{
    Q_OBJECT

public:
    explicit UnbanCommandsEditor(QWidget* parent = nullptr);

    void load(QSettings& settings);
    // Writes the table when every row can be used; otherwise shows why, selects the cell, and writes
    // nothing.
    bool save(QSettings& settings);
    QString problem() const;
    QTableWidget* table() const { return m_table; }

    enum Column
    {
        kGame,
        kSteamId,
        kAddress,
    };

private:
    void addRow(const QString& game, const QStringList& steamId, const QStringList& address);
    void addGame();
    void removeGame();
    void updateButtons();
    // The first cell that cannot be used, with why; -1 when every one can.
    int findProblem(int* column, QString* why) const;

    QTableWidget* m_table;
    QPushButton* m_remove;
    QLabel* m_problem;
};
