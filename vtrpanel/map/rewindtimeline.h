#pragma once

#include "sessionreplay.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

class MarkedSlider;
class FlowLayout;
class QComboBox;
class QLabel;
class QToolButton;
class SessionRecording;
class SessionState;

// The strip under the map: a slider over the kept minutes with marks for deaths, joins and leaves, chat
// lines and the administrator's own actions, play and pause at ½×, 1× or 4×, single steps, and Live.
// While rewound it holds a session of its own at the shown moment (replayed from the recording) and says
// so in a banner ("−02:13, 14:02:51"); the map and, when asked, the players window show that session.
class RewindTimeline : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kUnitsPerSecond = 10; // slider steps
    static constexpr int kRefreshMs = 250;
    static constexpr int kPlayMs = 20;
    static constexpr double kStepSeconds = 1.0;

    explicit RewindTimeline(const SessionRecording& recording, QWidget* parent = nullptr);
    ~RewindTimeline() override;

    bool isRewound() const { return m_rewound; }
    bool isPlaying() const { return m_playTimer.isActive(); }
    double position() const { return m_position; }
    double speed() const { return m_speed; }
    // The session the views show: the replayed one while rewound, nullptr while live.
    SessionState* shownSession();
    bool playersFollow() const;
    QString bannerText() const;
    MarkedSlider* slider() const { return m_slider; }
    // The strip at its smallest width while rewound, with the banner wrapped and the controls in as many
    // rows as they need there. Layouts that share height by height for width do not count that into a
    // window's minimum size, so the map window keeps this much room.
    QSize narrowestSize() const;

public slots:
    // Shows the moment (a local time of the recording), paused.
    void rewindTo(double localTime);
    void goLive();
    void play();
    void pause();
    void togglePlay();
    void setSpeed(double factor);
    void step(int direction);
    // Range, marks and banner from the recording as it is now.
    void refresh();

signals:
    void shownSessionChanged(SessionState* shown); // nullptr = live again
    void momentChanged();
    void playersFollowChanged(bool follow);

private:
    void moveTo(double localTime, bool fromSlider);
    void playTick();
    void sliderMovedTo(int value);
    void showPosition();
    int unitsFor(double localTime) const;

    const SessionRecording& m_recording;
    SessionReplay m_replay;
    bool m_rewound = false;
    double m_position = 0.0;
    double m_speed = 1.0;
    bool m_updatingSlider = false;
    QTimer m_refreshTimer;
    QTimer m_playTimer;
    QElapsedTimer m_playClock;

    FlowLayout* m_controls = nullptr;
    QLabel* m_banner = nullptr;
    MarkedSlider* m_slider = nullptr;
    QToolButton* m_play = nullptr;
    QToolButton* m_stepBack = nullptr;
    QToolButton* m_stepForward = nullptr;
    QComboBox* m_speedBox = nullptr;
    QToolButton* m_live = nullptr;
    QToolButton* m_follow = nullptr;
};
