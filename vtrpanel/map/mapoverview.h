#pragma once

#include "mapdescription.h"
#include "markerpainter.h"

#include <QImage>
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <memory>

class MapImage;
class RewindTimeline;
class SessionRecording;
class QMouseEvent;
class SessionState;
namespace Ui {
class MapOverview;
}

// The console's "Map" window: the overview picture of the current map with every player drawn where the
// server's movement samples put them, interpolated on the game clock, with name and health; zoom,
// dragging, selecting and following a player, and the display options, which it keeps between sessions.
// The redraw tick runs only while the window is shown, and repaints only what moved.
class MapOverview : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kTickMs = 20;
    // After this many ticks without a change the tick slows down until something moves again.
    static constexpr int kIdleTicks = 25;
    static constexpr int kIdleTickMs = 100;
    static constexpr double kRenderDelay = 0.1;

    explicit MapOverview(SessionState& session, QWidget* parent = nullptr);
    ~MapOverview() override;

    MapImage* mapImage() const { return m_image; }
    const MarkerPainter& markers() const { return m_markers; }
    const MapDescription& description() const { return m_description; }
    int selectedPlayer() const { return m_selectedPlayer; }
    // The timeline under the map over this recording (not owned; it outlives the window).
    void setRecording(const SessionRecording* recording);
    RewindTimeline* timeline() const { return m_timeline; }
    // The session the map draws: the live one, or the timeline's rewound one.
    const SessionState& shownSession() const { return *m_session; }
    bool isTicking() const { return m_timer.isActive(); }
    int tickInterval() const { return m_timer.interval(); }

signals:
    // A line for the status log (a map name that could not be used).
    void statusText(const QString& text);
    // A marker's context menu: the player menu of that player.
    void playerMenuRequested(int player, const QPoint& globalPos);

public slots:
    void selectPlayer(int player);
    void saveState();
    void loadState();
    // The redraw tick: every player's place at the render time, the markers, the selected player's panel.
    // (The design's name; it hides QWidget::update, which this window never needs for itself.)
    void update();
    void mapChanged(const QString& oldMap, const QString& newMap);
    void loadTeamIcons();
    // Draws `shown` (nullptr: the live session again).
    void showSession(SessionState* shown);

private slots:
    void loadMapInfo(const QString& map);
    void deselectClicked();
    void scalePlayerIconsClicked(int state);
    void minIconSizeChanged(int i);
    void mapMousePressed(QMouseEvent* event);
    void mapMouseDragged(QMouseEvent* event);
    void mapMouseReleased(QMouseEvent* event);
    void mapZoomPercentChanged(int zoomPercent);
    void playerIconMouseMoved(int index, QMouseEvent* event);
    void playerIconPressed(int index, QMouseEvent* event);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QImage* markerImage(int slot, bool selected) const;
    int markerSide() const;
    void refreshSelectedPanel(double renderTime);
    void setTicking(bool moving);
    void keepRoomForTimeline();

    bool m_placed = false; // in an MDI frame (loadState ran there)
    std::unique_ptr<Ui::MapOverview> ui;
    SessionState& m_live;
    SessionState* m_session; // the one drawn: m_live or the timeline's
    QString m_shownMap;      // the map whose picture is loaded
    RewindTimeline* m_timeline = nullptr;
    MapImage* m_image = nullptr; // child of the scroll area's widget
    MarkerPainter m_markers;
    MapDescription m_description;

    QImage m_skullImage;
    QImage m_targetImage;
    QImage m_teamImages[6];
    QImage m_classImages[6][11]; // null where there is no picture
    int m_panelTeam = -1;        // the team whose picture the panel shows

    int m_selectedPlayer = -1;
    bool m_selectionChanged = false;
    QPoint m_dragAnchor;
    QTimer m_timer;
    int m_idleTicks = 0;
};
