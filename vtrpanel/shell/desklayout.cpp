#include "desklayout.h"

namespace desklayout {

namespace {

// `wanted` moved just enough that both sides of the cut keep their minimum; halfway when they cannot.
int split(int total, int wanted, int firstMinimum, int secondMinimum)
{
    if (firstMinimum + secondMinimum > total)
        return total * firstMinimum / qMax(1, firstMinimum + secondMinimum);
    return qBound(firstMinimum, wanted, total - secondMinimum);
}

} // namespace

std::array<Place, kWindowCount> arrange(const QSize& area, const Minimums& m)
{
    // The players table wants the width (ten columns), the map a squarer place; status and chat are text
    // that reads in any shape.
    const int leftWidth =
        split(area.width(), area.width() * 3 / 5, qMax(m.players.width(), m.chat.width()),
              qMax(m.status.width(), m.map.width()));
    const int rightWidth = area.width() - leftWidth;
    const int playersHeight =
        split(area.height(), area.height() * 11 / 20, m.players.height(), m.chat.height());
    const int statusHeight = split(area.height(), area.height() * 9 / 20, m.status.height(), m.map.height());
    return {{{"players", QRect(0, 0, leftWidth, playersHeight)},
             {"chat", QRect(0, playersHeight, leftWidth, area.height() - playersHeight)},
             {"status", QRect(leftWidth, 0, rightWidth, statusHeight)},
             {"map", QRect(leftWidth, statusHeight, rightWidth, area.height() - statusHeight)}}};
}

} // namespace desklayout
