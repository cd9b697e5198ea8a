#pragma once

#include "storerecords.h"
#include "teamcatalogue.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

class ConsoleVoice;
class PlayerActions;
class QAction;
class QIcon;
class QLabel;
class QMenu;
class QSlider;
class QWidget;
class SessionState;

// The player menu of the players table. build() is the one place that lays out its entries, each bound to
// an action of PlayerActions; it runs again on every game change (team names, the backpack entry). A game
// change while the menu or a dialog of one of its entries is open (a re-login) is applied once it closes:
// the running menu is never deleted under Qt's feet.
class PlayerMenu : public QObject
{
    Q_OBJECT

public:
    PlayerMenu(PlayerActions* actions, QWidget* parent);
    ~PlayerMenu() override;

    // `teamIcons` holds the six team icons of the game in force.
    // `teamIcons` must outlive this object; a rebuild after exec() reads them again.
    void build(const SessionState& session, const QIcon* teamIcons);
    // Runs the menu at `globalPos`; returns when it and any dialog an entry opened are closed.
    void exec(const QPoint& globalPos);
    bool isRunning() const { return m_running; }
    // Title = the player's name, the gag mark = their gag flag. Set Team offers the game's teams, and a
    // team the game does not name only while a player is on it.
    void prepare(const QString& playerName, bool gagged);
    // The player memory entries: enabled with a store, the player's flag checked.
    void prepareMemory(bool storeThere, PlayerFlag flag);
    QMenu* menu() const { return m_menu; }
    // Adds the voice entries (mute, volume, voice clip) for the player the actions have selected.
    void setVoice(ConsoleVoice* voice);

private:
    QAction* addAction(QMenu* menu, const char* name, const QString& text);
    void addVoiceEntries();
    void addMemoryEntries();
    void prepareVoiceEntries();

    void rebuild();

    PlayerActions* m_actions; // not owned
    QWidget* m_parent;        // not owned
    QMenu* m_menu = nullptr;  // owned
    QAction* m_title = nullptr;
    QAction* m_gag = nullptr;
    QAction* m_teams[TeamCatalogue::kTeamCount] = {}; // Set Team's entries, by team number
    ConsoleVoice* m_voice = nullptr;                  // not owned
    QList<QAction*> m_memoryEntries;
    QAction* m_flags[4] = {};
    QAction* m_muteVoice = nullptr;
    QAction* m_saveClip = nullptr;
    QSlider* m_volume = nullptr;
    QLabel* m_volumeText = nullptr;
    const SessionState* m_session = nullptr; // not owned
    const QIcon* m_teamIcons = nullptr;      // not owned
    bool m_running = false;
    bool m_rebuildPending = false;
};
