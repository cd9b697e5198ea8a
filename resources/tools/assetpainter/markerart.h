#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QVector>

// Map markers (16x16, transparent) and class badges (64x64).
QImage renderTeamMarker(const QColor& team);
QImage renderCamera();
QImage renderSkull();
QImage renderTarget();

struct ClassBadgeArt
{
    QString className; // lower case, as the pictures are named
    void (*glyph)(class QPainterPath&);
};

QVector<ClassBadgeArt> classBadges();
QImage renderClassBadge(const ClassBadgeArt& art, const QColor& team);
