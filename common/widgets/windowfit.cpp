/*
 * Fits window rectangles into the area they must stay visible in.
 */
#include "windowfit.h"

#include <algorithm>

namespace windowfit {

QRect within(const QRect& window, const QRect& area)
{
    if (area.isEmpty() || !window.isValid())
        return window;
    QRect r(window.topLeft(), window.size().boundedTo(area.size()));
    // QRect::right() is left + width - 1, hence the + 1: width 800 in 0..1919 allows left up to
    // 1120. Shrinking first keeps clamp's bounds ordered.
    r.moveLeft(std::clamp(r.left(), area.left(), area.right() - r.width() + 1));
    r.moveTop(std::clamp(r.top(), area.top(), area.bottom() - r.height() + 1));
    return r;
}

QRect firstStart(const QRect& area)
{
    if (area.isEmpty())
        return QRect();
    QRect r(QPoint(), (area.size() * 9 / 10).boundedTo(QSize(1600, 1100)));
    r.moveCenter(area.center());
    return r;
}

} // namespace windowfit
