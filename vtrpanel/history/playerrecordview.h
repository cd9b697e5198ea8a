#pragma once

#include "storerecords.h"

#include <QWidget>

class ActionJournal;
class PlayerStore;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

// One player's record in the Player History window: who they are, their flag, and tabs for the names
// they used, the addresses and sessions, what was done to them, the notes (add, edit and delete, the last
// two for the note's author only) and what they said (with a word search).
class PlayerRecordView : public QWidget
{
    Q_OBJECT

public:
    // `journal` names the admin who writes notes and flags; not owned, may be null.
    PlayerRecordView(PlayerStore* store, ActionJournal* journal, QWidget* parent = nullptr);

    void showPlayer(quint64 steamId); // 0 clears
    quint64 steamId() const { return m_steamId; }
    const PlayerHistory& record() const { return m_record; }

    QTabWidget* tabs() const { return m_tabs; }
    QTableWidget* notesTable() const { return m_notes; }
    QTableWidget* chatTable() const { return m_chat; }
    QTableWidget* actionsTable() const { return m_actions; }
    QLineEdit* chatWords() const { return m_chatWords; }

signals:
    void recordShown(quint64 steamId); // the record (or its chat) arrived and is on screen

public slots:
    // Reads the player's record and chat again (another program may have changed them).
    void reload();
    void addNote();
    void editNote();
    void deleteNote();
    void forgetPlayer();

private:
    void playerLoaded(quint64 request, const PlayerHistory& record);
    void chatFound(quint64 request, const ChatRecordList& lines);
    void playerChanged(quint64 steamId);
    void searchChat();
    void flagChosen(int index);
    void updateNoteButtons();
    const NoteRecord* selectedNote() const;
    QString admin() const;

    PlayerStore* m_store;     // not owned
    ActionJournal* m_journal; // not owned
    quint64 m_steamId = 0;
    quint64 m_recordRequest = 0;
    quint64 m_chatRequest = 0;
    PlayerHistory m_record;

    QLabel* m_header = nullptr;
    QComboBox* m_flag = nullptr;
    QPushButton* m_forget = nullptr;
    QTabWidget* m_tabs = nullptr;
    QTableWidget* m_names = nullptr;
    QTableWidget* m_addresses = nullptr;
    QTableWidget* m_sessions = nullptr;
    QTableWidget* m_actions = nullptr;
    QTableWidget* m_notes = nullptr;
    QPushButton* m_addNote = nullptr;
    QPushButton* m_editNote = nullptr;
    QPushButton* m_deleteNote = nullptr;
    QLineEdit* m_chatWords = nullptr;
    QTableWidget* m_chat = nullptr;
};
