#pragma once

#include "storerecords.h"

#include <QWidget>

class ActionJournal;
class PlayerRecordView;
class PlayerStore;
class QLabel;
class QLineEdit;
class QTableWidget;
class QTimer;

// The "Player History" sub-window: one search field that finds players by any name they used (a piece of
// it, case and accents ignored), by SteamID in any text form or by address or its beginning; the players
// found; and the record of the one chosen. Made on demand and destroyed when closed.
class PlayerHistoryWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSearchDelayMs = 300;

    // `store` null: the program's store; `journal` names the admin (notes, flags). Neither is owned.
    explicit PlayerHistoryWindow(ActionJournal* journal, PlayerStore* store = nullptr,
                                 QWidget* parent = nullptr);
    ~PlayerHistoryWindow() override;

    QSize sizeHint() const override { return QSize(860, 640); }
    QLineEdit* searchField() const { return m_search; }
    QTableWidget* results() const { return m_results; }
    PlayerRecordView* record() const { return m_record; }

public slots:
    void saveState();
    void loadState();
    // Searches for the text at once (the field shows it).
    void search(const QString& text);
    // Shows this player's record, found by SteamID.
    void showPlayer(quint64 steamId);

signals:
    void searched(int found); // the answer of a search is on screen

private:
    void startSearch();
    void playersFound(quint64 request, const PlayerSummaryList& players);
    void resultChosen();

    PlayerStore* m_store; // not owned
    QLineEdit* m_search = nullptr;
    QLabel* m_count = nullptr;
    QTableWidget* m_results = nullptr;
    PlayerRecordView* m_record = nullptr;
    QTimer* m_delay = nullptr;
    quint64 m_request = 0;
    quint64 m_wanted = 0; // a player to choose once the answer is there
    PlayerSummaryList m_found;
};
