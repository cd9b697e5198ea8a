// The sample map seen from above: salt evaporation ponds to the north and south, a plant in the
// middle, a team compound at each end. 1024 pixels cover 4096 world units on both axes.
#include "mapart.h"

#include "noise.h"
#include "palette.h"

#include <QtMath>

using namespace art;

namespace {

const QColor kSalt(238, 235, 226);
const QColor kSand(212, 200, 178);
const QColor kRock(124, 110, 96);
const QColor kAsphalt(98, 98, 96);
const QColor kGravel(186, 176, 158);
const QColor kConcrete(192, 188, 180);
const QColor kWall(84, 78, 74);
const QColor kRust(152, 98, 72);
const QColor kSteel(132, 142, 150);

// Shadows fall to the lower right of the picture whichever way the painter is turned.
QPointF shadowOffset(const QPainter& p, double length)
{
    // Mapping the offset back through the inverse transform gives it in the painter's own units,
    // and subtracting the mapped origin removes the translation. Under the half turn in
    // renderOverview, length 8 gives (1016, 1016) - (1024, 1024) = (-8, -8), which the painter
    // turns back into (8, 8) on the picture. The length applies to each axis.
    const QTransform inv = p.transform().inverted();
    return inv.map(QPointF(length, length)) - inv.map(QPointF(0, 0));
}

// Distance to the nearest and second-nearest of the jittered points of a cell grid: where the two
// are close, the pixel lies on a crack of the salt crust.
double crackDistance(double x, double y, double cell, quint32 seed)
{
    // The cast rounds towards zero, which equals rounding down only for coordinates that are not
    // negative, so callers must pass such values.
    const int cx = int(x / cell);
    const int cy = int(y / cell);
    double d1 = 1e9, d2 = 1e9;
    for (int j = cy - 1; j <= cy + 1; ++j) {
        for (int i = cx - 1; i <= cx + 1; ++i) {
            Rng rng(quint32(i * 73856093) ^ quint32(j * 19349663) ^ seed);
            // The jitter keeps a point between 0.15 and 0.85 of its cell. In column 3 of a
            // 30-pixel grid, px lies between 94.5 and 115.5.
            const double px = (i + 0.15 + 0.7 * rng.uniform()) * cell;
            const double py = (j + 0.15 + 0.7 * rng.uniform()) * cell;
            const double d = qSqrt((x - px) * (x - px) + (y - py) * (y - py));
            // A new nearest point pushes the old one down to second place; a point that only beats
            // the second replaces just that.
            if (d < d1) {
                d2 = d1;
                d1 = d;
            } else if (d < d2) {
                d2 = d;
            }
        }
    }
    // This is zero midway between the two points and grows towards either of them, so a small
    // limit selects a thin line.
    return d2 - d1;
}

// Sets every pixel straight through the scan lines, so the image must have a 32-bit format and no
// painter should be open on it yet. All the seeds are fixed, which makes the ground the same on
// each run.
void fillGround(QImage& img)
{
    const Fbm tone(11);
    const Fbm mottle(17);
    const Fbm edge(23);
    // One generator serves all pixels in turn, so the grain depends on the order of the loops.
    Rng grain(5);
    const int w = img.width();
    const int h = img.height();
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const double u = x / double(w);
            const double v = y / double(h);
            const double n = tone.sample(u, v);
            // Salt in the basin, sand towards the rim, broken by the noise.
            const double dx = (u - 0.5) * 1.7;
            const double dy = (v - 0.5) * 1.7;
            // With n = 0.5 the centre gives -0.1, clamped to 0 for pure salt, the middle of a side
            // gives about 0.71, and a corner passes 1 and is clamped to pure sand. The noise moves
            // these values by up to 0.7 either way.
            const double basin = qBound(0.0, qSqrt(dx * dx + dy * dy) * 0.95 + (n - 0.5) * 1.4 - 0.1, 1.0);
            QColor c = mix(kSalt, kSand, basin);
            const double m = mottle.sample(u * 0.9 + 0.05, v * 0.9 + 0.05);
            // Patches begin where m exceeds 0.55 and reach their full strength of 0.35 at about
            // 0.88. For m = 0.75 the strength is 0.2 * 3 * 0.35 = 0.21.
            c = mix(c, QColor(196, 186, 166), qBound(0.0, (m - 0.55) * 3.0, 1.0) * 0.35);
            if (basin < 0.7) {
                // Adding the noise to the position bends the otherwise straight cracks. The shift
                // is not negative, as crackDistance needs. Strength falls with the distance from
                // the crack and reaches zero at basin = 0.7, so the cracks fade out without a
                // visible border: crack 0.8 at basin 0.35 gives 0.5 * 0.45 * 0.5, about 0.11.
                const double crack = crackDistance(x + 12 * n, y + 12 * m, 30, 3);
                if (crack < 1.6)
                    c = mix(c, QColor(178, 170, 154), (1 - crack / 1.6) * 0.45 * (0.7 - basin) / 0.7);
            }
            // Rocky rim along the picture border, with light from the upper left.
            const double border = qMin(qMin(x, w - 1 - x), qMin(y, h - 1 - y));
            const double e = edge.sample(u, v);
            // The rim is between 22 and 62 pixels deep. For e = 0.5 it is 42: pixels 0 to 41 from
            // the border are rock, darkest at the border, and 42 to 44 form the foot.
            const double rim = 22 + e * 40;
            if (border < rim + 3) {
                // Reading the same noise over only the middle half of its range doubles the size
                // of the features, so the relief does not simply follow the rim's outline.
                const double relief = edge.sample(u * 0.5 + 0.25, v * 0.5 + 0.25);
                const QColor rock = mix(kRock.lighter(112), kRock.darker(150), relief);
                if (border < rim)
                    c = mix(rock, kRock.darker(170), qBound(0.0, (rim - border) / 60.0, 1.0));
                else
                    c = mix(c, QColor(96, 84, 72), 0.5); // the foot of the rocks
            }
            // One offset is used for all three channels, so the grain changes brightness and
            // hardly the hue. The clamps below stop a channel from running outside 0 to 255.
            const int g = int(grain.range(-5, 5));
            line[x] = qRgb(qBound(0, c.red() + g, 255), qBound(0, c.green() + g, 255),
                           qBound(0, c.blue() + g, 255));
        }
    }
}

void tyreTracks(QPainter& p)
{
    Rng rng(61);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 7; ++i) {
        QPainterPath track;
        const QPointF a(rng.range(120, 900), rng.range(80, 940));
        const QPointF b(rng.range(120, 900), rng.range(80, 940));
        track.moveTo(a);
        track.cubicTo(QPointF(rng.range(100, 920), rng.range(100, 920)),
                      QPointF(rng.range(100, 920), rng.range(100, 920)), b);
        // A wide dark stroke with a narrower pale one on top leaves two dark bands, 2 pixels each,
        // that read as a pair of ruts.
        p.setPen(QPen(QColor(150, 138, 118, 46), 7, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(track);
        p.setPen(QPen(QColor(236, 232, 222, 60), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(track);
    }
}

// With ridgeAcross the ridge runs from left to right and the ribs from top to bottom; otherwise
// the two swap. For the roof at y = 392 with height 72 the ridge lies at 428.
void shadowedRoof(QPainter& p, const QRectF& r, const QColor& roof, bool ridgeAcross)
{
    p.setPen(Qt::NoPen);
    // Two translucent shadows overlap near the building, so the shadow is darkest there and
    // lighter at its far edge.
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawRect(r.translated(shadowOffset(p, 8)));
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRect(r.translated(shadowOffset(p, 4)));
    p.setPen(QPen(roof.darker(150), 1.5));
    p.setBrush(roof);
    p.drawRect(r);
    // Corrugation across the roof, a lit and a shaded slope either side of the ridge.
    p.setPen(QPen(roof.darker(118), 1));
    if (ridgeAcross) {
        for (double x = r.left() + 4; x < r.right() - 1; x += 5)
            p.drawLine(QPointF(x, r.top() + 1), QPointF(x, r.bottom() - 1));
        p.fillRect(QRectF(r.left(), r.center().y(), r.width(), r.height() / 2), QColor(0, 0, 0, 34));
        p.setPen(QPen(roof.lighter(125), 2));
        p.drawLine(QPointF(r.left() + 1, r.center().y()), QPointF(r.right() - 1, r.center().y()));
    } else {
        for (double y = r.top() + 4; y < r.bottom() - 1; y += 5)
            p.drawLine(QPointF(r.left() + 1, y), QPointF(r.right() - 1, y));
        p.fillRect(QRectF(r.center().x(), r.top(), r.width() / 2, r.height()), QColor(0, 0, 0, 34));
        p.setPen(QPen(roof.lighter(125), 2));
        p.drawLine(QPointF(r.center().x(), r.top() + 1), QPointF(r.center().x(), r.bottom() - 1));
    }
}

void saltPile(QPainter& p, QPointF c, double r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 50, 40, 60));
    p.drawEllipse(c + shadowOffset(p, r * 0.22), r * 1.04, r * 1.04);
    // The light comes from the opposite side to the shadow. For r = 60 the shadow is shifted by
    // 13.2 on each axis and the bright spot by 16.8 the other way.
    const QPointF lit = c - shadowOffset(p, r * 0.28);
    QRadialGradient g(lit, r * 1.4);
    g.setColorAt(0, QColor(255, 255, 252));
    g.setColorAt(0.55, QColor(236, 234, 228));
    g.setColorAt(1, QColor(188, 184, 176));
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    // Seeding from position and size gives each pile streaks of its own that stay the same on
    // every run.
    Rng rng(quint32(c.x() * 31 + c.y() * 17 + r));
    p.setPen(QPen(QColor(255, 255, 255, 150), 1.2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 14; ++i) {
        const double a = rng.range(0, 2 * M_PI);
        const double r0 = rng.range(0.15, 0.5) * r;
        // A streak starts at no more than 0.5 * r and is no longer than 0.4 * r, so it ends within
        // 0.9 * r and stays on the pile.
        const double r1 = r0 + rng.range(0.2, 0.4) * r;
        p.drawLine(c + QPointF(qCos(a) * r0, qSin(a) * r0), c + QPointF(qCos(a) * r1, qSin(a) * r1));
    }
}

void pond(QPainter& p, const QRectF& r, const QColor& brine, quint32 seed)
{
    // The 6-unit pen lies half outside r. Ponds in a row are 6 units apart, so their banks meet;
    // the thin line drawn 3 units in follows the inner edge of the bank.
    p.setPen(QPen(QColor(226, 220, 204), 6));
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, brine.lighter(108));
    g.setColorAt(1, brine.darker(106));
    p.setBrush(g);
    p.drawRect(r);
    p.setPen(QPen(QColor(120, 108, 92, 90), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(3, 3, -3, -3));
    Rng rng(seed);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 90; ++i) {
        // The 5-unit inset is larger than the biggest speck radius, 3.2, so no speck leaves r.
        const QPointF pt(rng.range(r.left() + 5, r.right() - 5), rng.range(r.top() + 5, r.bottom() - 5));
        p.setBrush(QColor(255, 255, 255, int(rng.range(40, 120))));
        p.drawEllipse(pt, rng.range(0.8, 3.2), rng.range(0.8, 2.2));
    }
}

void conveyor(QPainter& p, QPointF a, QPointF b)
{
    p.setPen(QPen(QColor(0, 0, 0, 60), 7, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(a + shadowOffset(p, 6), b + shadowOffset(p, 6));
    p.setPen(QPen(QColor(70, 74, 78), 7, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(a, b);
    p.setPen(QPen(QColor(160, 166, 170), 3, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(a, b);
    const QLineF line(a, b);
    // This is the belt's normal, scaled to 5 units so that the cross bars stick out 1.5 beyond the
    // 7-unit belt. The ends a and b must differ, since both this and the step below divide by the
    // length.
    const QPointF n = QPointF(-(b.y() - a.y()), b.x() - a.x()) / line.length() * 5;
    p.setPen(QPen(QColor(60, 62, 66), 1.3));
    // The step is 12 units expressed as a fraction of the belt. On the 204-unit belt it is about
    // 0.059, which gives 17 bars.
    for (double t = 0.04; t < 1; t += 12 / line.length()) {
        const QPointF m = line.pointAt(t);
        p.drawLine(m - n, m + n);
    }
}

void silo(QPainter& p, QPointF c, double r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawEllipse(c + shadowOffset(p, 7), r, r);
    QRadialGradient g(c - shadowOffset(p, r * 0.35), r * 1.5);
    g.setColorAt(0, QColor(226, 230, 232));
    g.setColorAt(1, QColor(128, 134, 140));
    p.setPen(QPen(QColor(90, 94, 100), 1.2));
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    p.setBrush(QColor(90, 94, 100));
    p.drawEllipse(c, r * 0.22, r * 0.22);
}

void crates(QPainter& p, QPointF origin, int cols, int rows)
{
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) {
            // Boxes of 8 units are placed 9 apart, which leaves a one-unit gap for the outline.
            const QRectF box(origin.x() + i * 9, origin.y() + j * 9, 8, 8);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 60));
            p.drawRect(box.translated(shadowOffset(p, 2.5)));
            p.setPen(QPen(QColor(110, 80, 50), 1));
            p.setBrush(QColor(170, 128, 84));
            p.drawRect(box);
            p.drawLine(box.topLeft(), box.bottomRight());
        }
    }
}

void capturePoint(QPainter& p, QPointF c, const QColor& owner)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 50));
    p.drawEllipse(c + shadowOffset(p, 3), 30, 30);
    p.setPen(QPen(QColor(120, 116, 110), 2));
    p.setBrush(kConcrete);
    p.drawEllipse(c, 30, 30);
    p.setPen(QPen(QColor(240, 236, 226), 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 22, 22);
    // The gradient reaches 18 while the disc ends at 15, so its edge stops short of the darkest
    // shade.
    QRadialGradient g(c, 18);
    g.setColorAt(0, owner.lighter(120));
    g.setColorAt(1, owner.darker(125));
    p.setPen(QPen(kInk, 2));
    p.setBrush(g);
    p.drawEllipse(c, 15, 15);
    p.setPen(QPen(QColor(255, 255, 255, 200), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 6, 6);
}

void road(QPainter& p, const QPainterPath& path, double width, const QColor& surface, bool centreLine)
{
    p.setBrush(Qt::NoBrush);
    // The edging is the same path drawn 4 units wider, so 2 units show on each side. Flat caps end
    // the road exactly at the path's ends, which lets callers join roads by coordinates.
    p.setPen(QPen(surface.darker(125), width + 4, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(surface, width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.drawPath(path);
    if (centreLine) {
        QPen dash(QColor(226, 210, 140), 2, Qt::CustomDashLine, Qt::FlatCap);
        // Dash lengths are counted in pen widths, so with a pen of 2 each dash and each gap is 12
        // units long.
        dash.setDashPattern({6, 6});
        p.setPen(dash);
        p.drawPath(path);
    }
}

// Drawn for the left side only; half is called under a turned painter to produce the other one.
// The walls come after the yard and the roof and so cover the yard's edge.
void compound(QPainter& p, const QColor& team)
{
    const QRectF yard(36, 352, 170, 320);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRect(yard.translated(shadowOffset(p, 6)));
    p.setBrush(QColor(172, 166, 158));
    p.drawRect(yard);
    // Painted lines on the yard floor.
    p.setPen(QPen(QColor(214, 196, 120, 160), 2));
    for (double y = 392; y < 660; y += 40)
        p.drawLine(QPointF(166, y), QPointF(196, y));

    shadowedRoof(p, QRectF(52, 384, 100, 256), mix(team, QColor(120, 116, 112), 0.5), false);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 72, 76));
    for (double y = 410; y < 620; y += 52)
        p.drawRect(QRectF(70, y, 10, 10));
    // Team-coloured awnings over the spawn doors.
    p.setBrush(team);
    p.setPen(QPen(team.darker(160), 1));
    // The awnings start at x = 152, the roof's right edge, so they project over the yard.
    p.drawRect(QRectF(152, 440, 9, 26));
    p.drawRect(QRectF(152, 558, 9, 26));

    p.setPen(Qt::NoPen);
    p.setBrush(kWall);
    p.drawRect(QRectF(30, 346, 182, 10));
    p.drawRect(QRectF(30, 668, 182, 10));
    p.drawRect(QRectF(30, 346, 10, 332));
    // The upper wall ends at y = 486 and the lower one starts at 538. The gap is centred on 512,
    // the line of the main road, and its 52 units leave room for the road's 36 plus edging.
    p.drawRect(QRectF(202, 346, 10, 140)); // the gate gap lies between the two east walls
    p.drawRect(QRectF(202, 538, 10, 140));
    p.setBrush(team);
    // The gate posts are 14 wide against the wall's 10, so they stand out by 2 units on both
    // sides.
    p.drawRect(QRectF(200, 478, 14, 8));
    p.drawRect(QRectF(200, 538, 14, 8));
    crates(p, QPointF(168, 612), 3, 3);
}

// Draws all that belongs to one team in the coordinates of the left team. Under the turned painter
// the same numbers land on the opposite side, so anything added here appears twice and must not
// collide with its own turned copy.
void half(QPainter& p, const QColor& team, quint32 seed)
{
    // Evaporation ponds on this side's flank (the other side's are these, turned).
    const QColor brines[] = {QColor(228, 178, 186), QColor(164, 208, 204), QColor(232, 214, 202),
                             QColor(212, 160, 172), QColor(196, 222, 214), QColor(236, 226, 212)};
    int k = 0;
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col) {
            const QRectF r(300 + col * 142, 72 + row * 112, 136, 104);
            // Adding k gives every pond its own specks. The callers' seeds, 101 and 201, lie far
            // enough apart that the two halves never share one.
            pond(p, r, brines[k % 6], seed + quint32(k));
            ++k;
        }
    }
    QPainterPath service;
    service.moveTo(290, 306);
    service.lineTo(734, 306);
    road(p, service, 12, kGravel, false);
    QPainterPath spine;
    spine.moveTo(512, 306);
    // The spine stops at y = 446, just short of the central yard, which begins at 448.
    spine.lineTo(512, 446);
    road(p, spine, 14, kGravel, false);

    compound(p, team);

    saltPile(p, QPointF(150, 196), 60);
    saltPile(p, QPointF(238, 128), 36);
    saltPile(p, QPointF(132, 846), 48);
    // Each belt starts on the edge of a roof and ends just inside a salt pile. The piles are
    // already drawn, so the belt lies on top of them, and the roofs follow so that they cover its
    // start.
    conveyor(p, QPointF(318, 392), QPointF(196, 228));
    conveyor(p, QPointF(276, 752), QPointF(168, 826));

    shadowedRoof(p, QRectF(262, 392, 132, 72), kRust, true);
    shadowedRoof(p, QRectF(236, 640, 80, 112), kSteel, false);
    crates(p, QPointF(404, 404), 2, 4);

    silo(p, QPointF(430, 620), 16);
    silo(p, QPointF(466, 620), 16);
    silo(p, QPointF(448, 652), 16);

    QPainterPath pad;
    // The main road is 36 wide around y = 512, so its surface ends at 530. Starting there, the pad
    // paints over the road's edging and opens the junction.
    pad.moveTo(330, 530);
    pad.lineTo(330, 590);
    road(p, pad, 22, kAsphalt, false);
    capturePoint(p, QPointF(330, 590), team);
}

} // namespace

QImage renderOverview()
{
    QImage img(1024, 1024, QImage::Format_RGB32);
    // The ground is written directly into the pixels, so it has to be complete before the painter
    // is opened on the image.
    fillGround(img);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    tyreTracks(p);

    QPainterPath mainRoad;
    mainRoad.moveTo(200, 512);
    mainRoad.lineTo(824, 512);
    // The road goes down before the two halves so that the compounds' yards cover its ends.
    road(p, mainRoad, 36, kAsphalt, true);

    half(p, kTeamRed, 101);
    // This half turn sends (x, y) to (1024 - x, 1024 - y): the yard at x = 36 to 206 reappears at
    // 818 to 988. Shadows still fall to the lower right because the helpers use shadowOffset.
    p.setTransform(QTransform(-1, 0, 0, -1, 1024, 1024));
    half(p, kTeamBlue, 201);
    // The yard, the neutral point and the vignette are given in picture coordinates, so the turn
    // must be undone first.
    p.resetTransform();

    // The plant's yard in the middle with the neutral point.
    p.setPen(QPen(QColor(150, 146, 138), 2));
    p.setBrush(kConcrete);
    p.drawRect(QRectF(448, 448, 128, 128));
    p.setPen(QPen(QColor(170, 166, 158), 1));
    for (int i = 1; i < 4; ++i) {
        p.drawLine(QPointF(448 + i * 32, 448), QPointF(448 + i * 32, 576));
        p.drawLine(QPointF(448, 448 + i * 32), QPointF(576, 448 + i * 32));
    }
    capturePoint(p, QPointF(512, 512), QColor(214, 214, 214));

    // A faint vignette so the rim reads as the edge of the world.
    QRadialGradient v(QPointF(512, 512), 760);
    v.setColorAt(0.6, QColor(0, 0, 0, 0));
    v.setColorAt(1, QColor(0, 0, 0, 70));
    p.fillRect(img.rect(), v);
    p.end();
    return img;
}
