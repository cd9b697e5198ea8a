#pragma once

#include <QColor>

class Player;

// The rules by which the map draws one player: which picture stands for them and how their health bar
// looks. Kept apart from the painting so that the rules can be read (and checked) as a table.
namespace MarkerRules {

enum class Picture
{
    Team,
    Class,
    Skull,
    Target
};

// Selection wins over everything, then death (a spectator is never dead), then the class picture when
// there is one and class pictures are on, else the team picture (the camera for spectators).
Picture choose(const Player& player, bool selected, bool showClasses, bool hasClassImage);

// Dead for the map: neither alive nor watching.
bool isDead(const Player& player);

// The fill of a health bar whose inside is `innerWidth` pixels wide: red to green up to the maximum, green
// to cyan above it (cyan at 1.5 times the maximum). A maximum of 0 or less (the server has not said) draws
// no bar at all.
struct HealthFill
{
    bool drawn = false;
    QColor colour;
    int width = 0;
};
HealthFill healthFill(int health, int maxHealth, int innerWidth);

} // namespace MarkerRules
