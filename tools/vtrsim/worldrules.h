#pragma once

#include "simplayer.h"

// Who is who in the simulated game: teams 2 and 3 fight, team 1 watches.
namespace WorldRules {

inline bool isFighter(const SimPlayer& p)
{
    return p.inUse && (p.team == 2 || p.team == 3);
}

inline bool isAliveFighter(const SimPlayer& p)
{
    return isFighter(p) && p.alive;
}

inline bool isDeadFighter(const SimPlayer& p)
{
    return isFighter(p) && !p.alive;
}

inline bool isSpectator(const SimPlayer& p)
{
    return p.inUse && p.team == 1;
}

inline bool isAny(const SimPlayer& p)
{
    return p.inUse;
}

} // namespace WorldRules
