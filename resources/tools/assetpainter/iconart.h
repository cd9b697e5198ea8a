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
// The same on any painter already scaled to 48 units; small: the plainer tile of tiny sizes.
void drawWindowIcon(class QPainter& p, const WindowIconArt& art, bool small);

// The programs' own icons for the desktop (menus, task bars); fileName holds the program.
WindowIconArt consoleAppIcon();
WindowIconArt monitorAppIcon();
