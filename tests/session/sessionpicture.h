#pragma once

#include "sessionstate.h"

#include <QString>
#include <QStringList>

// A text of everything a session shows of its players at one render time, so that two sessions compare
// with a readable difference.
// Without `interpolated` only what the messages said (positions of the newest samples, the table) counts:
// a replay from a file has its times to the millisecond, so what is drawn between samples moves by a hair.
inline QString sessionPicture(const SessionState& s, bool interpolated = true)
{
    QStringList lines;
    lines << QString::fromLatin1(s.mapName) + QLatin1Char('|') + s.hostname;
    const double render = s.estimatedServerTime() - 0.1;
    for (int i = 0; i < SessionState::MAX_PLAYERS; ++i) {
        const Player& p = s.players[i];
        if (!p.inUse)
            continue;
        const playerframe_s last = p.GetLastFrame();
        const playerframe_s shown = interpolated ? p.GetFrameForTime(render) : playerframe_s();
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

// The first line where two pictures differ, both versions, or empty when they are the same.
inline QString pictureDifference(const QString& actual, const QString& expected)
{
    const QStringList a = actual.split(QLatin1Char('\n'));
    const QStringList e = expected.split(QLatin1Char('\n'));
    for (int i = 0; i < qMax(a.size(), e.size()); ++i) {
        const QString x = a.value(i), y = e.value(i);
        if (x != y)
            return QStringLiteral("line %1:\n  actual   %2\n  expected %3").arg(i).arg(x, y);
    }
    return QString();
}

#define COMPARE_PICTURES(actual, expected)                                                                   \
    do {                                                                                                     \
        const QString difference = pictureDifference((actual), (expected));                                  \
        QVERIFY2(difference.isEmpty(), qPrintable(difference));                                              \
    } while (false)
