#pragma once

#include <QRect>
#include <QString>

#include <array>

// The working desk a first start and Reset Layout lay out in the MDI area: players above chat on the wide
// left, status above the map on the right. The four windows share the area edge to edge without overlap.
namespace desklayout {

struct Place
{
    const char* window; // the sub-window's name in the host
    QRect frame;        // its MDI frame, in the area's coordinates
};

constexpr int kWindowCount = 4;

std::array<Place, kWindowCount> arrange(const QSize& area);

} // namespace desklayout
