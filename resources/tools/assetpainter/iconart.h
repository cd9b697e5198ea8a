#pragma once

#include <QImage>
#include <QString>
#include <QVector>

// Window and tool bar icons: a slate tile with one light glyph, drawn in a 48-unit square.
struct WindowIconArt
{
    QString fileName;
    void (*glyph)(class QPainter&);
};

QVector<WindowIconArt> windowIcons();
// The Players tool bar picture: the same tile with one person.
void drawPlayerGlyph(class QPainter& p);
QImage renderWindowIcon(const WindowIconArt& art, int size);
