#include "desklayout.h"

namespace desklayout {

std::array<Place, kWindowCount> arrange(const QSize& area)
{
    // The players table wants the width (ten columns), the map a squarer place; status and chat are text
    // that reads in any shape.
    const int leftWidth = area.width() * 3 / 5;
    const int rightWidth = area.width() - leftWidth;
    const int playersHeight = area.height() * 11 / 20;
    const int statusHeight = area.height() * 9 / 20;
    return {{{"players", QRect(0, 0, leftWidth, playersHeight)},
             {"chat", QRect(0, playersHeight, leftWidth, area.height() - playersHeight)},
             {"status", QRect(leftWidth, 0, rightWidth, statusHeight)},
             {"map", QRect(leftWidth, statusHeight, rightWidth, area.height() - statusHeight)}}};
}

} // namespace desklayout
