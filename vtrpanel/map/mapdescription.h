#pragma once

#include <QPoint>
#include <QString>

#include <cstdint>

// How world coordinates of a map lie on its overview picture: the world position of the picture's top-left
// corner and the world units per picture pixel at 100 % zoom. The defaults put -16384..16384 on both axes
// onto a 1024-pixel picture (the built-in grid).
struct MapDescription
{
    int32_t originX = -16384;
    int32_t originY = 16384;
    double scale = 32.0;

    // The text of a description file, "scale, originX, originY" (e.g. "4.75, -512, 768"). Only when all
    // three values are read are they taken; otherwise the result is the default mapping.
    static MapDescription parse(const QByteArray& text);
    // The file's description; the default mapping when the path is empty or cannot be read.
    static MapDescription load(const QString& path);

    // World units per shown pixel at a zoom percent.
    double unitsPerPixel(int zoomPercent) const { return scale / (zoomPercent / 100.0); }
    // Pixels beyond this on either side are all "far off the picture": a position from a hostile or broken
    // server (or one extrapolated over a long gap) never overflows what is drawn around a marker.
    static constexpr int kFarPixel = 1 << 24;

    // The picture pixel of a world position (world y grows upwards, picture y downwards), truncated; far off
    // positions, and ones that are not numbers, are held at kFarPixel.
    QPoint toPixel(double x, double y, int zoomPercent) const
    {
        const double h = unitsPerPixel(zoomPercent);
        return QPoint(clampedPixel((x - originX) / h), clampedPixel((originY - y) / h));
    }
    static int clampedPixel(double v)
    {
        if (v >= kFarPixel)
            return kFarPixel;
        if (v > -kFarPixel)
            return int(v);
        return -kFarPixel; // NaN too
    }
};
