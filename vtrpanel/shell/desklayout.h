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

// The smallest frame each window can be drawn in without squeezing its contents; empty when not known.
struct Minimums
{
    QSize players, chat, status, map;
};

// The split follows the desk's proportions, moved where that leaves a window below its minimum and the
// area has the room; an area too small for the minimums still gets its four windows side by side.
std::array<Place, kWindowCount> arrange(const QSize& area, const Minimums& minimums = {});

} // namespace desklayout
