// The sample map's preview: a view across the salt flats towards the plant, at the size the map
// list shows previews.
#include "mapart.h"

#include "noise.h"
#include "palette.h"

#include <QtMath>

using namespace art;

namespace {

// Row where sky meets ground; both ridges stand on it and the pools lie below it. It is a double
// so that y / kHorizon in the sky code is not an integer division.
constexpr double kHorizon = 112;

// Writes every pixel straight into the scan lines, so it must run before anything is painted and
// needs a 32-bit image. The fixed seeds give the same clouds, flats and grain on each run.
void skyAndGround(QImage& img)
{
    const Fbm clouds(41);
    const Fbm flat(43);
    Rng grain(47);
    for (int y = 0; y < img.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            QColor c;
            if (y < kHorizon) {
                // Squaring t holds the blue longer and brings the haze in late: halfway down, at y
                // = 56, t is 0.5 but the mix is only 0.25.
                const double t = y / kHorizon;
                c = mix(QColor(112, 152, 196), QColor(226, 224, 216), t * t);
                // Noise up to 0.52 leaves clear sky and 0.77 already gives a full cloud, as (0.77
                // - 0.52) * 4 = 1. The factor (1 - t) below thins the clouds out to nothing at the
                // horizon.
                const double cl = qBound(0.0, (clouds.sample(x / 640.0, y / 160.0) - 0.52) * 4, 1.0);
                c = mix(c, QColor(246, 246, 244), cl * 0.7 * (1 - t));
            } else {
                const double depth = (y - kHorizon) / (img.height() - kHorizon);
                // The noise row moves fast near the horizon and slowly near the viewer, which
                // squeezes distant patches flat: the added term is 0 at depth 0, 0.15 at depth
                // 0.05 and only about 0.29 at depth 1.
                const double n = flat.sample(x / 320.0, 0.2 + depth * 0.3 / (depth + 0.05));
                c = mix(QColor(214, 210, 200), QColor(244, 242, 236), depth * 0.7 + n * 0.3);
                // One offset goes to all three channels, so the grain changes brightness and not
                // hue. It grows with depth; right at the horizon it stays below 1 in size and
                // int() cuts it to 0.
                const int g = int(grain.range(-3, 3) * (0.3 + depth));
                c = QColor(qBound(0, c.red() + g, 255), qBound(0, c.green() + g, 255),
                           qBound(0, c.blue() + g, 255));
            }
            line[x] = c.rgb();
        }
    }
}

// Each ridge starts and ends on the horizon so that the closed path fills down to it. The far
// ridge is painted first and the near one covers its foot; both draw from one generator, so
// changing the first loop's step count also reshapes the second ridge.
void hills(QPainter& p)
{
    Rng rng(53);
    QPainterPath ridge;
    ridge.moveTo(0, kHorizon);
    for (int x = 0; x <= 320; x += 8)
        ridge.lineTo(x, kHorizon - 10 - 12 * qSin(x / 47.0) - 6 * qSin(x / 13.0 + 1) - rng.range(0, 3));
    ridge.lineTo(320, kHorizon);
    ridge.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 158, 176));
    p.drawPath(ridge);
    QPainterPath nearRidge;
    nearRidge.moveTo(0, kHorizon);
    // Steps of 6 stop at x = 318, and the line to (320, kHorizon) then closes the last two pixels.
    for (int x = 0; x <= 320; x += 6)
        nearRidge.lineTo(x, kHorizon - 3 - 5 * qSin(x / 29.0 + 2) - rng.range(0, 2));
    nearRidge.lineTo(320, kHorizon);
    nearRidge.closeSubpath();
    p.setBrush(QColor(176, 170, 160));
    p.drawPath(nearRidge);
}

void pondStrip(QPainter& p)
{
    // Two brine pools seen at a low angle, split by a dike that runs towards the horizon.
    const QPolygonF pools[2] = {
        QPolygonF(
            {QPointF(-10, 168), QPointF(96, 136), QPointF(150, 136), QPointF(118, 180), QPointF(-10, 186)}),
        QPolygonF(
            {QPointF(162, 136), QPointF(236, 137), QPointF(330, 160), QPointF(330, 182), QPointF(136, 180)}),
    };
    const QColor brines[2] = {QColor(222, 180, 188), QColor(172, 210, 206)};
    // Both pools use the same gradient span, y 136 to 186, which covers their full height, so
    // equal rows are equally light in each. The pale outline drawn with each polygon forms the
    // banks.
    for (int i = 0; i < 2; ++i) {
        QLinearGradient g(0, 136, 0, 186);
        g.setColorAt(0, brines[i].lighter(106));
        g.setColorAt(1, brines[i].darker(104));
        p.setPen(QPen(QColor(238, 234, 224), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(g);
        p.drawPolygon(pools[i]);
    }
    p.setPen(QPen(QColor(255, 255, 255, 120), 1));
    // Glints get longer towards the viewer: the first is 16 pixels wide, the last, at y = 177.5,
    // is 30.
    for (int i = 0; i < 8; ++i) {
        const double y = 146 + i * 4.5;
        p.drawLine(QPointF(18 + i * 31, y), QPointF(34 + i * 33, y));
    }
}

// Walls come before the roof, which shares their upper corners and covers those edges. The door is
// painted after the wall grooves to hide the ones that cross it.
void warehouse(QPainter& p)
{
    // Front wall, gable roof, a dark loading door, seen slightly from the left.
    const QPolygonF side({QPointF(30, 126), QPointF(60, 118), QPointF(60, 92), QPointF(30, 96)});
    const QPolygonF front({QPointF(60, 118), QPointF(140, 122), QPointF(140, 94), QPointF(60, 92)});
    const QPolygonF roof(
        {QPointF(30, 96), QPointF(60, 92), QPointF(140, 94), QPointF(112, 78), QPointF(46, 78)});
    p.setPen(QPen(QColor(70, 60, 54), 1));
    p.setBrush(QColor(120, 84, 66));
    p.drawPolygon(side);
    p.setBrush(QColor(158, 104, 76));
    p.drawPolygon(front);
    p.setBrush(QColor(118, 124, 130));
    p.drawPolygon(roof);
    p.setPen(QPen(QColor(132, 88, 66), 1));
    for (double x = 66; x < 138; x += 6)
        p.drawLine(QPointF(x, 93), QPointF(x, 119));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(48, 44, 42));
    p.drawRect(QRectF(86, 104, 20, 16));
    p.setBrush(QColor(255, 61, 61));
    p.drawRect(QRectF(86, 101, 20, 3));
}

// cx and base give the middle of the foot. The two curves mirror each other and meet at the tip,
// exactly height above base. The shadow goes down first, shifted right by a quarter of halfWidth,
// to agree with the gradient that darkens to the right.
void saltCone(QPainter& p, double cx, double base, double halfWidth, double height)
{
    QPainterPath cone;
    cone.moveTo(cx - halfWidth, base);
    cone.quadTo(cx - halfWidth * 0.2, base - height * 1.05, cx, base - height);
    cone.quadTo(cx + halfWidth * 0.2, base - height * 1.05, cx + halfWidth, base);
    cone.closeSubpath();
    QLinearGradient g(cx - halfWidth, 0, cx + halfWidth, 0);
    g.setColorAt(0, QColor(255, 255, 252));
    g.setColorAt(0.6, QColor(232, 230, 224));
    g.setColorAt(1, QColor(178, 176, 170));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 110, 100, 60));
    p.drawEllipse(QPointF(cx + halfWidth * 0.25, base), halfWidth * 1.05, 3.5);
    p.setBrush(g);
    p.drawPath(cone);
}

void gantry(QPainter& p, QPointF from, QPointF to)
{
    p.setPen(QPen(QColor(78, 82, 86), 3, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(from, to);
    p.setPen(QPen(QColor(78, 82, 86), 1.2));
    const QLineF line(from, to);
    // Legs stand at t = 0.1, 0.26 and so on up to 0.9. Each drops straight down from the beam to
    // about y = 122 to 124.
    for (double t = 0.1; t < 1; t += 0.16) {
        const QPointF m = line.pointAt(t);
        p.drawLine(m, QPointF(m.x(), 122 + t * 2));
    }
}

void silos(QPainter& p)
{
    // The gradient lies in picture coordinates, so each silo needs its own to be shaded across its
    // own width. The ellipse is centred on the top edge of the body and drawn last to cover that
    // edge.
    for (int i = 0; i < 3; ++i) {
        const double x = 236 + i * 15;
        QLinearGradient g(x, 0, x + 13, 0);
        g.setColorAt(0, QColor(226, 230, 232));
        g.setColorAt(1, QColor(128, 134, 140));
        p.setPen(QPen(QColor(96, 100, 106), 1));
        p.setBrush(g);
        p.drawRect(QRectF(x, 90, 13, 32));
        p.drawEllipse(QRectF(x, 87, 13, 6));
    }
}

} // namespace

// Paints from back to front, so the order of the calls decides what hides what: the larger salt
// cone spans x 244 to 328 and so covers the feet of the silos, and its right end runs off the
// picture.
QImage renderMapPreview()
{
    QImage img(320, 240, QImage::Format_RGB32);
    skyAndGround(img);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    hills(p);
    silos(p);
    saltCone(p, 196, 128, 34, 30);
    saltCone(p, 286, 132, 42, 40);
    warehouse(p);
    gantry(p, QPointF(138, 100), QPointF(190, 102));
    pondStrip(p);
    // Tyre tracks running off towards the plant.
    p.setPen(QPen(QColor(170, 162, 150, 120), 2));
    // The tracks are 36 pixels apart at the bottom edge and 14 at y = 186, which makes them
    // recede.
    p.drawLine(QPointF(120, 240), QPointF(126, 186));
    p.drawLine(QPointF(156, 240), QPointF(140, 186));
    p.end();
    return img;
}
