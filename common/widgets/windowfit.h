#pragma once

#include <QRect>

// Where a window goes so that all of it can be seen: a saved place from a larger screen, or a sub-window
// left outside a smaller main window, is brought back onto the area it has to live in.
namespace windowfit {

// `window` made no larger than `area`, then moved the least distance that puts it wholly inside. An empty
// area leaves the window as it is.
QRect within(const QRect& window, const QRect& area);

// A main window's place on its first start: most of `area` (at most 1600×1100), in its middle, so the
// tables show their columns. An empty area gives an empty rectangle.
QRect firstStart(const QRect& area);

} // namespace windowfit
