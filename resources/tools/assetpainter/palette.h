#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

// One palette for every picture, so icons, markers and maps look like one set.
namespace art {

const QColor kInk(29, 35, 43);
const QColor kSlateTop(78, 92, 110);
const QColor kSlateBottom(43, 52, 64);
const QColor kLight(234, 238, 243);
const QColor kMist(170, 182, 196);
const QColor kAmber(255, 170, 0);
const QColor kAmberLight(255, 205, 90);
const QColor kBone(238, 233, 220);

// Team tints, matching the team colours the programs use for names and list cells.
const QColor kTeamGrey(205, 205, 205);
const QColor kTeamRed(255, 61, 61);
const QColor kTeamBlue(154, 205, 255);
const QColor kTeamGreen(118, 214, 98);
const QColor kTeamYellow(255, 214, 64);

inline QImage canvas(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// A painter over `img` whose coordinates run 0..units across the picture's width.
inline void beginDrawing(QPainter& p, QImage& img, double units)
{
    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(img.width() / units, img.height() / units);
}

// Pen width in drawing units that never falls below `minPx` device pixels.
inline double penWidth(const QPainter& p, double units, double minPx = 1.0)
{
    const double scale = p.transform().m11();
    return qMax(units, minPx / scale);
}

inline QPainterPath strokeToPath(const QPainterPath& path, double width, Qt::PenCapStyle cap = Qt::RoundCap,
                                 Qt::PenJoinStyle join = Qt::RoundJoin)
{
    QPainterPathStroker s;
    s.setWidth(width);
    s.setCapStyle(cap);
    s.setJoinStyle(join);
    return s.createStroke(path);
}

inline QColor mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t,
                            a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

// Small deterministic generator, so every run draws the same pictures.
class Rng
{
public:
    explicit Rng(quint32 seed) : m_state(seed ? seed : 1u) {}
    quint32 next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    double uniform() { return (next() >> 8) / double(1u << 24); }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

private:
    quint32 m_state;
};

} // namespace art
