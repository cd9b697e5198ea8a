#pragma once

#include <QObject>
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
// an action of PlayerActions; it runs again on every game change (team names, the backpack entry).
class PlayerMenu : public QObject
{
    Q_OBJECT

public:
    PlayerMenu(PlayerActions* actions, QWidget* parent);
    ~PlayerMenu() override;

    // `teamIcons` holds the six team icons of the game in force.
    void build(const SessionState& session, const QIcon* teamIcons);
    // Title = the player's name, the gag mark = their gag flag.
    void prepare(const QString& playerName, bool gagged);
    QMenu* menu() const { return m_menu; }
    // Adds the voice entries (mute, volume, voice clip) for the player the actions have selected.
    void setVoice(ConsoleVoice* voice);

private:
    QAction* addAction(QMenu* menu, const char* name, const QString& text);
    void addVoiceEntries();
    void prepareVoiceEntries();

    PlayerActions* m_actions; // not owned
    QWidget* m_parent;        // not owned
    QMenu* m_menu = nullptr;  // owned
    QAction* m_title = nullptr;
    QAction* m_gag = nullptr;
    ConsoleVoice* m_voice = nullptr; // not owned
    QAction* m_muteVoice = nullptr;
    QSlider* m_volume = nullptr;
    QLabel* m_volumeText = nullptr;
};
