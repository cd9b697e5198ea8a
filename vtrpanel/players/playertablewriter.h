#pragma once

#include "storerecords.h"

#include <QColor>
#include <QIcon>
#include <QString>

#include <cstdint>

class QTableWidget;
class QTableWidgetItem;
class SessionState;

// Keeps the players table in step with the session. Each player has one row whose cells live as long as
// the player does; an update writes only the cells whose value changed, inserts rows for newcomers and
// removes the rows of those who left. Rows are never rebuilt, so the user's sort, selection and scroll
// position stay, and an update where nothing changed touches nothing.
class PlayerTableWriter
{
public:
    enum Column
    {
        kNumber,
        kMark, // flag and notes from the player store
        kName,
        kSteamId,
        kFrags,
        kDeaths,
        kTeam,
        kClass,
        kAddress,
        kCredits,
        kTimeOnServer,
        kColumnCount
    };
    static constexpr int kTeamIcons = 6;
    static constexpr int kClassIcons = 11;
    static const QColor kTalkingColor;

    struct Look
    {
        bool showTeamColor = false;
        bool showTeamIcon = true;
        bool showClassIcon = false;
        const QIcon* teamIcons = nullptr;                 // [kTeamIcons]
        const QIcon (*classIcons)[kClassIcons] = nullptr; // [kTeamIcons][kClassIcons], null = no picture
        const PlayerMarkMap* marks = nullptr;             // by SteamID; null = no store
        int marksVersion = 0;                             // changes whenever the marks do
    };

    explicit PlayerTableWriter(QTableWidget* table);

    // Brings the table up to the session; returns the number of rows.
    int update(const SessionState& session, const Look& look);
    // The team and class tables changed: every cell that shows them is written at the next update.
    void forgetLook();
    // The slot a row shows, -1 for none.
    int slotOfRow(int row) const;

private:
    struct Row
    {
        QTableWidgetItem* cells[kColumnCount] = {};
        uint64_t steamId = 0;
        QString name;
        int32_t frags = 0, deaths = 0, team = 0, playerClass = 0, credits = 0, timeOnServer = 0;
        QString address;
        bool gagged = false;
        int iconKey = -1;
        QRgb background = 0;
        bool hasBackground = false;
        bool lookKnown = false;
        int marksVersion = -1;
    };

    void addRow(int slot);
    void write(int slot, const SessionState& session, const Look& look);
    static void writeMark(QTableWidgetItem* cell, const PlayerMark* mark);

    QTableWidget* m_table; // not owned
    Row m_rows[128];
    int m_count = 0;
};
