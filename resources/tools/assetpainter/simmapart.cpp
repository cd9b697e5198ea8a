// Overviews and previews for the simulator's maps: one look per kind of map (the name's prefix), laid out
// anew from each name, so every map of the list has pictures of its own. Every overview is 512 pixels at
// 8 world units per pixel over -2048..2048, the area the simulator moves its players in: the red spawn in
// the west, the blue one in the east, objectives between them.
#include "mapart.h"

#include "noise.h"
#include "palette.h"

#include <QCryptographicHash>
#include <QtMath>

using namespace art;

namespace {

// These three belong together: 512 * 8 = 4096 = 2 * 2048. Changing one alone would shift or crop
// the world area that toPixel maps onto the image.
constexpr int kSide = 512;
constexpr double kUnitsPerPixel = 8.0;
constexpr double kOrigin = 2048.0;

// themeFor fills this by position, so the order of the fields matters. low and high are the two
// ends of the ground noise, rim colours the border, and roof is only a base that each building
// greys a little.
struct Theme
{
    QColor low, high, rim, road, roof;
};

// The comparison is exact and case-sensitive; a prefix that matches nothing falls through to the
// last palette.
Theme themeFor(const QString& kind)
{
    if (kind == QLatin1String("ctf"))
        return {QColor(92, 128, 70), QColor(140, 164, 96), QColor(70, 84, 60), QColor(150, 132, 98),
                QColor(120, 96, 80)};
    if (kind == QLatin1String("pl") || kind == QLatin1String("plr"))
        return {QColor(150, 118, 84), QColor(188, 160, 120), QColor(96, 78, 62), QColor(110, 100, 92),
                QColor(140, 90, 64)};
    if (kind == QLatin1String("koth"))
        return {QColor(112, 132, 112), QColor(170, 178, 150), QColor(96, 100, 104), QColor(132, 128, 120),
                QColor(104, 110, 126)};
    if (kind == QLatin1String("arena"))
        return {QColor(200, 176, 128), QColor(226, 206, 160), QColor(150, 118, 86), QColor(176, 156, 120),
                QColor(160, 110, 80)};
    if (kind == QLatin1String("sd"))
        return {QColor(206, 214, 222), QColor(240, 244, 248), QColor(120, 130, 142), QColor(150, 156, 164),
                QColor(96, 104, 120)};
    if (kind == QLatin1String("tc"))
        return {QColor(64, 100, 62), QColor(104, 136, 84), QColor(52, 66, 48), QColor(128, 112, 84),
                QColor(112, 84, 70)};
    if (kind == QLatin1String("tr"))
        return {QColor(150, 152, 156), QColor(178, 180, 184), QColor(110, 112, 118), QColor(120, 122, 126),
                QColor(96, 98, 104)};
    return {QColor(168, 150, 118), QColor(204, 188, 152), QColor(118, 102, 86), QColor(128, 120, 110),
            QColor(132, 100, 84)}; // cp and anything else
}

// MD5 serves only as a hash that is the same in every run, which keeps a map's layout stable. The
// first four bytes are joined high byte first, so 01 02 03 04 becomes 0x01020304. The uchar casts
// stop a byte above 127 from being sign-extended over the others where char is signed.
quint32 seedOf(const QString& map)
{
    const QByteArray h = QCryptographicHash::hash(map.toUtf8(), QCryptographicHash::Md5);
    return quint32(uchar(h[0])) << 24 | quint32(uchar(h[1])) << 16 | quint32(uchar(h[2])) << 8 | uchar(h[3]);
}

// World y grows northwards and image y downwards, hence the flipped sign: (-2048, 2048) becomes
// (0, 0) and the world's centre (256, 256). Nothing is clamped, so points outside the area land
// outside the image.
QPointF toPixel(double x, double y)
{
    return QPointF((x + kOrigin) / kUnitsPerPixel, (kOrigin - y) / kUnitsPerPixel);
}

// Overwrites every pixel, so it has to come before the painting. Its noise and grain have
// generators of their own derived from the seed; they take nothing from the layout generator, so
// changes here leave roads and buildings where they are.
void fillGround(QImage& img, const Theme& theme, quint32 seed)
{
    const Fbm tone(seed | 1);
    const Fbm rim(seed ^ 0x5bd1e995u);
    Rng grain(seed ^ 77);
    for (int y = 0; y < img.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const double u = x / double(img.width());
            const double v = y / double(img.height());
            QColor c = mix(theme.low, theme.high, tone.sample(u, v));
            // Distance in pixels to the nearest side, 0 on the outermost row or column. It is
            // compared with a width that the noise varies, which makes the rim ragged. With a
            // sample of 0.5 the rim is 21 wide, and a pixel 9 from the side is (21 - 9) / 24 =
            // half way to the dark rim colour.
            const double border = qMin(qMin(x, img.width() - 1 - x), qMin(y, img.height() - 1 - y));
            const double edge = 10 + rim.sample(u, v) * 22;
            if (border < edge)
                c = mix(theme.rim, theme.rim.darker(160), qBound(0.0, (edge - border) / 24.0, 1.0));
            // The clamp below matters because qRgb keeps only the low eight bits of a channel: 257
            // would come out as 1 and speckle bright ground with dark dots.
            const int g = int(grain.range(-4, 4));
            line[x] = qRgb(qBound(0, c.red() + g, 255), qBound(0, c.green() + g, 255),
                           qBound(0, c.blue() + g, 255));
        }
    }
}

// Takes its random values from the shared layout generator, so one more or one fewer draw here
// moves everything laid out afterwards.
void roads(QPainter& p, const Theme& theme, Rng& rng)
{
    p.setBrush(Qt::NoBrush);
    // The main way from spawn to spawn, wandering through the middle, and a few side ways.
    QPainterPath main;
    main.moveTo(toPixel(-1750, 0));
    main.cubicTo(toPixel(-900, rng.range(-1200, 1200)), toPixel(900, rng.range(-1200, 1200)),
                 toPixel(1750, 0));
    // The same path is stroked twice, 22 wide and then 16, which leaves a darker verge of 3 pixels
    // on each side.
    p.setPen(QPen(theme.road.darker(115), 22, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(main);
    p.setPen(QPen(theme.road, 16, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(main);
    for (int i = 0; i < 4; ++i) {
        QPainterPath side;
        // A side way starts south of the centre line and ends north of it, so it has to cross the
        // middle of the map.
        side.moveTo(toPixel(rng.range(-1500, 1500), rng.range(-1800, -600)));
        side.quadTo(toPixel(rng.range(-1500, 1500), rng.range(-500, 500)),
                    toPixel(rng.range(-1500, 1500), rng.range(600, 1800)));
        p.setPen(QPen(theme.road, 9, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(side);
    }
}

// Painted in layers: a shadow shifted by 4 pixels, the roof, a lighter upper half that suggests a
// ridge, and the outline last so that the fills do not cover it.
void building(QPainter& p, const QRectF& r, const QColor& roof)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawRect(r.translated(4, 4));
    p.setBrush(roof);
    p.drawRect(r);
    p.setBrush(roof.lighter(118));
    p.drawRect(QRectF(r.x(), r.y(), r.width(), r.height() / 2));
    p.setPen(QPen(roof.darker(150), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

// Buildings are not tested against roads or each other and may overlap both. A centre at x = 1350
// with the greatest width reaches 1350 + 22 * 8 = 1526, slightly past the spawn's inner edge at
// 1500; the spawn is painted later and hides that.
void buildings(QPainter& p, const Theme& theme, Rng& rng)
{
    for (int i = 0; i < 22; ++i) {
        const double x = rng.range(-1350, 1350);
        const double y = rng.range(-1800, 1800);
        const QPointF c = toPixel(x, y);
        const double w = rng.range(14, 44);
        const double h = rng.range(12, 36);
        building(p, QRectF(c.x() - w / 2, c.y() - h / 2, w, h),
                 mix(theme.roof, QColor(128, 128, 128), rng.uniform() * 0.4));
    }
}

// Only the sign of side counts.
void spawn(QPainter& p, double side, const QColor& team)
{
    // The simulator respawns players at x 1550..1900 (west for red, east for blue), y -350..350.
    const QPointF a = toPixel(side < 0 ? -1950 : 1500, 450);
    // World y 450 is the upper edge in the image, so a is the top left corner and b the bottom
    // right, and the rectangle has a positive width and height. For red it runs from (12.25,
    // 199.75) to (68.5, 312.25).
    const QPointF b = toPixel(side < 0 ? -1500 : 1950, -450);
    const QRectF r(a, b);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 80));
    p.drawRect(r.translated(5, 5));
    p.setBrush(mix(QColor(180, 176, 168), team, 0.35));
    p.drawRect(r);
    p.setPen(QPen(team.darker(140), 3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(2, 2, -2, -2));
    // The doors face the middle.
    const double doorX = side < 0 ? r.right() : r.left();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 56, 52));
    p.drawRect(QRectF(doorX - 3, r.center().y() - 10, 6, 20));
}

// A disc of radius 13 with a coloured ring on it; the pen of 4 on radius 8 covers radii 6 to 10,
// so pale disc shows inside and outside the ring.
void controlPoint(QPainter& p, QPointF c, const QColor& ring)
{
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.setBrush(QColor(220, 220, 214));
    p.drawEllipse(c, 13, 13);
    p.setPen(QPen(ring, 4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 8, 8);
}

// Kinds with a layout of their own return early; the rest share the row of points at the end. It
// runs last, so its varying number of random draws disturbs nothing else.
void objectives(QPainter& p, const QString& kind, Rng& rng)
{
    const QColor neutral(236, 236, 230);
    if (kind == QLatin1String("ctf")) {
        for (double side : {-1.0, 1.0}) {
            const QPointF c = toPixel(side * 1250, rng.range(-300, 300));
            p.setPen(QPen(QColor(40, 40, 40), 2));
            p.setBrush(side < 0 ? kTeamRed : kTeamBlue);
            p.drawRect(QRectF(c.x() - 10, c.y() - 10, 20, 20));
        }
        return;
    }
    if (kind == QLatin1String("pl") || kind == QLatin1String("plr")) {
        QPainterPath rail;
        rail.moveTo(toPixel(-1500, rng.range(-400, 400)));
        // The track bends at x = -750, 0 and 750 and ends at 1500, with a random y at each bend.
        for (int i = 1; i <= 4; ++i)
            rail.lineTo(toPixel(-1500 + i * 750, rng.range(-1300, 1300)));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(70, 60, 52), 7));
        p.drawPath(rail);
        p.setPen(QPen(QColor(190, 190, 196), 2, Qt::DashLine));
        p.drawPath(rail);
        // The markers are spaced evenly by track length, which pointAtPercent gives for a path of
        // straight lines. They therefore need not fall on the bends.
        for (int i = 0; i <= 4; ++i)
            controlPoint(p, rail.pointAtPercent(i / 4.0), i == 0 ? kTeamBlue : neutral);
        return;
    }
    if (kind == QLatin1String("koth") || kind == QLatin1String("arena")) {
        controlPoint(p, toPixel(0, rng.range(-200, 200)), neutral);
        return;
    }
    // Points from red to blue.
    const int points = kind == QLatin1String("cp") ? 5 : 3;
    for (int i = 0; i < points; ++i) {
        // Spreads the points from -1200 to 1200: five stand 600 apart, three 1200 apart. The
        // division by points - 1 needs at least two points.
        const double x = -1200 + i * 2400.0 / (points - 1);
        const QColor ring = i == 0 ? kTeamRed : (i == points - 1 ? kTeamBlue : neutral);
        controlPoint(p, toPixel(x, rng.range(-900, 900)), ring);
    }
}

} // namespace

// The kind is the text before the first underscore, or the whole name if there is none. Ground,
// roads, buildings, spawns and objectives are painted in that order, each over the last, and one
// generator passes through the random steps by reference. Reordering them or adding a draw gives
// every map a new layout.
QImage renderSimOverview(const QString& map)
{
    const QString kind = map.section(QLatin1Char('_'), 0, 0);
    const Theme theme = themeFor(kind);
    const quint32 seed = seedOf(map);
    QImage img(kSide, kSide, QImage::Format_RGB32);
    fillGround(img, theme, seed);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Rng rng(seed);
    roads(p, theme, rng);
    buildings(p, theme, rng);
    spawn(p, -1, kTeamRed);
    spawn(p, 1, kTeamBlue);
    objectives(p, kind, rng);
    return img;
}

QImage renderSimPreview(const QString& map)
{
    // The middle of the overview from low above, darkened at the edges. No text: the painter runs without
    // a font database (the list beside the preview names the map anyway).
    const QImage overview = renderSimOverview(map);
    QImage img(320, 240, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    // The source rectangle has the size of the target, so this is a plain crop without scaling.
    // Its centre, (96 + 160, 136 + 120) = (256, 256), is the world's origin.
    p.drawImage(QRectF(0, 0, 320, 240), overview, QRectF(96, 136, 320, 240));
    // Darkening starts 0.55 * 220 = 121 pixels from the centre, just beyond the middle of the top
    // and bottom edges. The corners lie 200 pixels out, at 0.91 of the radius, and get an alpha of
    // about 120.
    QRadialGradient vignette(QPointF(160, 120), 220);
    vignette.setColorAt(0.55, QColor(0, 0, 0, 0));
    vignette.setColorAt(1.0, QColor(0, 0, 0, 150));
    p.fillRect(img.rect(), vignette);
    return img;
}
