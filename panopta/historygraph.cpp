/*
 * Draws translucent player bars with a ping line over them, one column per time bucket.
 * setPoints() takes the points and works out the newest bucket and both maxima, then asks for a
 * repaint; paintEvent() scales everything from those stored values. Points need ascending buckets,
 * since the line joins a point only to the one just before it.
 */
#include "historygraph.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

HistoryGraph::HistoryGraph(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("graphHistory"));
    setAccessibleName(tr("Players and ping, last 24 hours"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Tab stops here so that a screen reader reads the figures the picture shows.
    setFocusPolicy(Qt::TabFocus);
}

void HistoryGraph::setPoints(const QVector<ServerHistory::Point>& points, const QDateTime& now)
{
    m_points = points;
    m_newest = ServerHistory::bucketOf(now);
    m_maxPlayers = 0;
    m_maxPing = 0;
    for (const ServerHistory::Point& p : points) {
        m_maxPlayers = std::max(m_maxPlayers, p.players);
        m_maxPing = std::max(m_maxPing, p.pingMs);
    }
    setToolTip(points.isEmpty() ? tr("No answers in the last 24 hours yet.")
                                : tr("Last 24 hours: at most %1 players, ping up to %L2 ms")
                                      .arg(m_maxPlayers)
                                      .arg(m_maxPing, 0, 'f', 1));
    setAccessibleDescription(toolTip());
    update();
}

void HistoryGraph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    // One pixel less on the right and bottom, because drawRect() paints its outline that far
    // beyond the rectangle's size.
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(frame, pal.color(QPalette::Base));
    painter.setPen(hasFocus() ? QPen(pal.color(QPalette::Highlight), 2) : QPen(pal.color(QPalette::Mid)));
    painter.drawRect(frame);
    const QFontMetrics fm = fontMetrics();
    // The top strip, one text line high, is kept free for the caption.
    const QRectF area = QRectF(frame).adjusted(2, fm.height() + 2, -2, -2);
    painter.setPen(pal.color(QPalette::Text));
    painter.drawText(frame.adjusted(4, 1, -4, 0), Qt::AlignLeft | Qt::AlignTop,
                     m_points.isEmpty() ? tr("24 h: no figures yet")
                                        : tr("24 h · players ≤ %1 · ping ≤ %L2 ms")
                                              .arg(m_maxPlayers)
                                              .arg(m_maxPing, 0, 'f', m_maxPing < 10 ? 1 : 0));
    // The frame and caption are already drawn, so an empty or very small graph still shows them.
    if (m_points.isEmpty() || area.width() <= 0 || area.height() <= 0)
        return;
    const double step = area.width() / ServerHistory::kBuckets;
    const auto xOf = [&](qint64 bucket) {
        // The oldest bucket, m_newest - kBuckets + 1, lands on the left edge and m_newest one step
        // short of the right edge.
        return area.left() + (bucket - (m_newest - ServerHistory::kBuckets + 1)) * step;
    };
    QColor fill = pal.color(QPalette::Highlight);
    fill.setAlpha(110);
    // A maximum of 0 would divide by zero below. With a maximum of 32, 8 players in an area 60
    // high give a bar of 15.
    if (m_maxPlayers > 0) {
        for (const ServerHistory::Point& p : m_points) {
            const double h = area.height() * p.players / m_maxPlayers;
            painter.fillRect(QRectF(xOf(p.bucket), area.bottom() - h, std::max(step, 1.0), h), fill);
        }
    }
    if (m_maxPing > 0) {
        QPainterPath line;
        // No bucket from 0 up follows -2, so the first point starts the line. Buckets 5, 6, 8 then
        // give a move, a line and another move.
        qint64 previous = -2;
        for (const ServerHistory::Point& p : m_points) {
            const QPointF at(xOf(p.bucket) + step / 2, area.bottom() - area.height() * p.pingMs / m_maxPing);
            // A gap (no answers) breaks the line rather than bridging it.
            if (p.bucket != previous + 1)
                line.moveTo(at);
            else
                line.lineTo(at);
            previous = p.bucket;
        }
        painter.setPen(QPen(pal.color(QPalette::Text), 1.5));
        painter.drawPath(line);
    }
}
