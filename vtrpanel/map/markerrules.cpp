/*
 * Decides from a player's state alone which picture stands for them and how their health bar is
 * filled, without painting or keeping anything.
 */
#include "markerrules.h"

#include "player.h"

#include <QtGlobal>

namespace MarkerRules {

bool isDead(const Player& player)
{
    return !player.alive && !player.isSpectator;
}

Picture choose(const Player& player, bool selected, bool showClasses, bool hasClassImage)
{
    if (selected)
        return Picture::Target;
    if (isDead(player))
        return Picture::Skull;
    if (showClasses && hasClassImage)
        return Picture::Class;
    return Picture::Team;
}

HealthFill healthFill(int health, int maxHealth, int innerWidth)
{
    HealthFill fill;
    if (maxHealth <= 0)
        return fill;
    // At 50 of 100 and 38 pixels inside, the colour is (127, 127, 0) and the width 19. At 125 of
    // 100 the ratio 1.25 gives (0, 255, 127) and the full 38.
    const double ratio = double(health) / double(maxHealth);
    const double fraction = qBound(0.0, ratio, 1.0);
    fill.drawn = true;
    if (ratio <= 1.0) {
        fill.colour = QColor(int((1.0 - fraction) * 255), int(fraction * 255), 0);
    } else {
        fill.colour = QColor(0, 255, qBound(0, int((ratio - 1.0) * 510), 255));
    }
    fill.width = int(innerWidth * fraction);
    return fill;
}

} // namespace MarkerRules
