#pragma once

#include "sessionstate.h"

#include <QString>
#include <QStringList>

// A text of everything a session shows of its players at one render time, so that two sessions compare
// with a readable difference.
inline QString sessionPicture(const SessionState& s)
{
    QStringList lines;
    lines << QString::fromLatin1(s.mapName) + QLatin1Char('|') + s.hostname;
    const double render = s.estimatedServerTime() - 0.1;
    for (int i = 0; i < SessionState::MAX_PLAYERS; ++i) {
        const Player& p = s.players[i];
        if (!p.inUse)
            continue;
        const playerframe_s last = p.GetLastFrame();
        const playerframe_s shown = p.GetFrameForTime(render);
        lines << QStringLiteral("%1 %2 f%3 d%4 t%5 c%6 a%7 h%8 last(%9,%10 @%11) shown(%12,%13) %14")
                     .arg(i)
                     .arg(s.playerNames[i])
                     .arg(p.frags)
                     .arg(p.deaths)
                     .arg(p.team)
                     .arg(p.playerClass)
                     .arg(p.alive)
                     .arg(p.health)
                     .arg(double(last.x))
                     .arg(double(last.y))
                     .arg(last.time, 0, 'f', 3)
                     .arg(double(shown.x), 0, 'f', 2)
                     .arg(double(shown.y), 0, 'f', 2)
                     .arg(QString::fromLatin1(p.steamId3Text));
    }
    return lines.join(QLatin1Char('\n'));
}
