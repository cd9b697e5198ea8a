#pragma once

#include <QRect>

// Where a window goes so that all of it can be seen: a saved place from a larger screen, or a sub-window
// left outside a smaller main window, is brought back onto the area it has to live in.
namespace windowfit {

// `window` made no larger than `area`, then moved the least distance that puts it wholly inside. An empty
// area leaves the window as it is.
QRect within(const QRect& window, const QRect& area);

} // namespace windowfit
