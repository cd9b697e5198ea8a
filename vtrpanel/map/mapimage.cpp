/*
 * Shows a map picture at the current zoom with the markers painted over it, and sorts mouse events
 * into marker and picture signals. mapChanged() and setZoomPercent() both lead to setImageSize(),
 * which resizes the container and the label and rebuilds m_shown, the copy paintEvent() draws
 * from. m_mapPixmap stays unscaled, so repeated zooming does not add up scaling losses.
 */
#include "mapimage.h"

#include "mapfiles.h"
#include "markerpainter.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

constexpr int kMinZoom = 50;
constexpr int kMaxZoom = 250;
constexpr int kWheelStep = 10;
const char* const kGridPicture = ":/images/images/grid.gif";

} // namespace

MapImage::MapImage(QWidget* container) : QLabel(container), m_container(container)
{
    setObjectName(QStringLiteral("mapImage"));
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setCursor(Qt::OpenHandCursor);
    // Moves without a button reach the markers (hover selection, the pointing hand).
    setMouseTracking(true);
    setAccessibleName(tr("Map picture"));
}

void MapImage::mapChanged(const QString& newMap)
{
    m_picturePath = MapFiles::locate(MapFiles::Kind::OverviewPicture, newMap);
    QPixmap loaded;
    // A file that exists but cannot be decoded falls back to the grid too; clearing the path keeps
    // picturePath() in step with what is shown.
    if (!m_picturePath.isEmpty() && !loaded.load(m_picturePath))
        m_picturePath.clear();
    if (m_picturePath.isEmpty())
        loaded.load(QLatin1String(kGridPicture));
    m_mapPixmap = loaded;
    // Sized from the new picture at once: markers are placed in its pixels, so a picture of another width
    // shown at the old size would put every player in the wrong place.
    setImageSize(int(m_zoomPercent / 100.0 * m_mapPixmap.width()));
}

void MapImage::setImageSize(int size)
{
    m_imageSize = size;
    // The maximum goes first: resize() is held to the current maximum, so a growing picture would
    // otherwise stop at the old size.
    m_container->setMaximumSize(size, size);
    m_container->resize(size, size);
    setGeometry(0, 0, size, size);
    if (m_mapPixmap.width() == size)
        m_shown = m_mapPixmap;
    else
        m_shown = m_mapPixmap.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QLabel::update();
}

void MapImage::setZoomPercent(int zoomPercent)
{
    // Clamped before the comparison, so a wheel turn past a limit (260 becomes 250 when already at
    // 250) neither rescales nor emits.
    zoomPercent = qBound(kMinZoom, zoomPercent, kMaxZoom);
    if (zoomPercent == m_zoomPercent)
        return;
    m_zoomPercent = zoomPercent;
    setImageSize(int(zoomPercent / 100.0 * m_mapPixmap.width()));
    // Emitted after the resize, so a slot that reads imageSize() gets the new value.
    emit zoomPercentChanged(zoomPercent);
}

void MapImage::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const QRect r = event->rect();
    // Only the exposed rectangle is copied, with the same coordinates in source and target, so
    // m_shown must already have the widget's size.
    p.drawPixmap(r, m_shown, r);
    if (m_markers)
        m_markers->paint(p, r);
}

void MapImage::mouseMoveEvent(QMouseEvent* event)
{
    // With a button held the marker test is skipped, so a drag that crosses a marker goes on as a
    // move of the picture.
    if (event->buttons() == Qt::NoButton && m_markers) {
        const int hit = m_markers->hitTest(event->pos());
        setCursor(hit >= 0 ? Qt::PointingHandCursor : Qt::OpenHandCursor);
        if (hit >= 0) {
            emit markerMouseMoved(hit, event);
            return;
        }
    }
    emit mouseMoved(event);
}

void MapImage::mousePressEvent(QMouseEvent* event)
{
    const int hit = m_markers ? m_markers->hitTest(event->pos()) : -1;
    if (hit >= 0) {
        emit markerPressed(hit, event);
        event->accept();
        return;
    }
    emit mousePressed(event);
}

void MapImage::mouseReleaseEvent(QMouseEvent* event)
{
    emit mouseReleased(event);
}

void MapImage::wheelEvent(QWheelEvent* event)
{
    // Only the sign counts: a large or a tiny delta changes the zoom by the same 10 points.
    const int delta = event->angleDelta().y();
    if (delta > 0)
        setZoomPercent(m_zoomPercent + kWheelStep);
    else if (delta < 0)
        setZoomPercent(m_zoomPercent - kWheelStep);
    event->accept();
}
