#include "mapdescription.h"

#include <QFile>

#include <cstdio>

MapDescription MapDescription::parse(const QByteArray& text)
{
    MapDescription d;
    double scale = 0.0;
    int x = 0;
    int y = 0;
    // The first line is enough; a longer file is cut so sscanf never walks far into it.
    const QByteArray head = text.left(256);
    if (std::sscanf(head.constData(), "%lf, %i, %i", &scale, &x, &y) == 3 && scale > 0.0) {
        d.scale = scale;
        d.originX = x;
        d.originY = y;
    }
    return d;
}

MapDescription MapDescription::load(const QString& path)
{
    if (path.isEmpty())
        return MapDescription();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return MapDescription();
    return parse(f.read(256));
}
