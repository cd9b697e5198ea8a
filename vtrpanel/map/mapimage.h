#pragma once

#include <QLabel>
#include <QPixmap>
#include <QString>

class MarkerPainter;
class QMouseEvent;

// The map picture inside the map window's scroll area: the current overview picture at the zoomed size,
// with every player marker drawn over it in the same paint (MarkerPainter). Presses and moves over a
// marker are reported as the marker's; elsewhere they are the picture's (dragging, deselecting).
class MapImage : public QLabel
{
    Q_OBJECT

public:
    // `container` is the scroll area's widget the picture lives in (not owned).
    explicit MapImage(QWidget* container);

    void setMarkers(const MarkerPainter* markers) { m_markers = markers; }
    // The shown picture unscaled, and where it came from (empty: the built-in grid).
    const QPixmap& mapPixmap() const { return m_mapPixmap; }
    QString picturePath() const { return m_picturePath; }
    int imageSize() const { return m_imageSize; }

signals:
    void mouseMoved(QMouseEvent* event);
    void mousePressed(QMouseEvent* event);
    void mouseReleased(QMouseEvent* event);
    void zoomPercentChanged(int zoomPercent);
    // Over a marker: a move without a pressed button, and a press (which the picture does not see).
    void markerMouseMoved(int index, QMouseEvent* event);
    void markerPressed(int index, QMouseEvent* event);

public slots:
    // Loads the map's overview picture through the data files, the built-in grid when there is none.
    void mapChanged(const QString& newMap);
    void setImageSize(int size);
    int zoomPercent() const { return m_zoomPercent; }
    void setZoomPercent(int zoomPercent);
    double zoomLevel() const { return m_zoomPercent / 100.0; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QWidget* m_container; // not owned
    const MarkerPainter* m_markers = nullptr;
    QPixmap m_mapPixmap;
    QPixmap m_shown; // m_mapPixmap at the shown size
    QString m_picturePath;
    int m_imageSize = 1024;
    int m_zoomPercent = 100;
};
