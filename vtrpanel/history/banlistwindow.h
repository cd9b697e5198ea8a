#pragma once

#include "storerecords.h"

#include <QWidget>

class ActionJournal;
class IVTRNetChannel;
class PlayerStore;
class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;
class SessionState;

// The "Ban List" sub-window: the bans issued through our programs, with who, when, why and when they end.
// Unban sends the server's unban commands (UnbanCommands, per game) through rcon and marks the ban lifted;
// only a ban made on the server the console is logged in to can be lifted here. Made on demand.
class BanListWindow : public QWidget
{
    Q_OBJECT

public:
    // None is owned; `store` null: the journal's or the program's store.
    BanListWindow(IVTRNetChannel* channel, SessionState& session, ActionJournal* journal,
                  PlayerStore* store = nullptr, QWidget* parent = nullptr);
    ~BanListWindow() override;

    QSize sizeHint() const override { return QSize(900, 340); }
    QTableWidget* table() const { return m_table; }
    const BanRecordList& bans() const { return m_bans; }

public slots:
    void saveState();
    void loadState();
    void reload();
    // Lifts the selected ban after asking; `ask` false for tests and scripts.
    void unbanSelected(bool ask = true);

signals:
    void requestPlayerHistory(quint64 steamId);
    void loaded(int count);

private:
    void bansLoaded(quint64 request, const BanRecordList& bans);
    void selectionChanged();
    const BanRecord* selectedBan() const;
    // Empty when the ban can be lifted from here; otherwise why not.
    QString whyNotLiftable(const BanRecord& ban) const;

    IVTRNetChannel* m_channel; // not owned
    SessionState& m_session;
    ActionJournal* m_journal; // not owned
    PlayerStore* m_store;     // not owned
    quint64 m_request = 0;
    BanRecordList m_bans;

    QTableWidget* m_table = nullptr;
    QCheckBox* m_showAll = nullptr;
    QPushButton* m_unban = nullptr;
    QPushButton* m_history = nullptr;
    QLabel* m_hint = nullptr;
};
