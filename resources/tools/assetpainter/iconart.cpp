/*
 * Draws the icons as vector shapes in a 48-unit square: first the slate tile, then the glyph
 * function named by the WindowIconArt entry. The glyphs are built from shared shapes such as star,
 * person and bubble, mostly painted through outlined. Shapes are laid from back to front, so the
 * order of the calls decides what covers what. Pen and brush stay on the painter from one shape to
 * the next, which is why a glyph sets them before drawing.
 */
#include "iconart.h"

#include "palette.h"

#include <QtMath>

using namespace art;

namespace {

void tile(QPainter& p, bool small)
{
    // The gradient runs over the height of the full tile, from y 3 to 45; the slightly larger
    // small tile continues the end colours.
    QLinearGradient g(0, 3, 0, 45);
    g.setColorAt(0, kSlateTop);
    g.setColorAt(1, kSlateBottom);
    p.setPen(QPen(kInk, penWidth(p, 2.0)));
    p.setBrush(g);
    if (small) {
        // Little room at tiny sizes: the tile fills the square and carries no highlight.
        p.drawRoundedRect(QRectF(1.5, 1.5, 45, 45), 8, 8);
        return;
    }
    p.drawRoundedRect(QRectF(3, 3, 42, 42), 9, 9);
    p.setPen(QPen(QColor(255, 255, 255, 45), penWidth(p, 1.5, 0.6)));
    // Without this the highlight would be filled with the gradient again instead of being a thin
    // line inside the edge.
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(5.5, 5.5, 37, 37), 7, 7);
}

// Leaves its pen and brush set, so a caller that goes on with unoutlined shapes must switch the
// pen off.
void outlined(QPainter& p, const QPainterPath& path, const QBrush& fill, double outline = 1.6)
{
    p.setPen(QPen(kInk, penWidth(p, outline, 0.7), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(path);
}

QPainterPath star(QPointF c, double outer, double inner)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, alternating between the two radii. The first lies straight
        // up, since y grows downwards: centre (24, 23) with outer radius 8.5 starts at (24, 14.5).
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double r = (i % 2) ? inner : outer;
        const QPointF pt(c.x() + r * qCos(a), c.y() + r * qSin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

// The figure is 26 * s high and 21 * s wide around cx. The head ends at 11 * s and the shoulders
// start at 12.5 * s, which leaves a gap between them.
QPainterPath person(double cx, double top, double s)
{
    QPainterPath path;
    path.addEllipse(QPointF(cx, top + 5.5 * s), 5.5 * s, 5.5 * s);
    QPainterPath body;
    body.moveTo(cx - 10.5 * s, top + 26 * s);
    body.cubicTo(cx - 10.5 * s, top + 16 * s, cx - 6 * s, top + 12.5 * s, cx, top + 12.5 * s);
    body.cubicTo(cx + 6 * s, top + 12.5 * s, cx + 10.5 * s, top + 16 * s, cx + 10.5 * s, top + 26 * s);
    body.closeSubpath();
    return path.united(body);
}

QPainterPath bubble(QRectF r)
{
    QPainterPath path;
    path.addRoundedRect(r, 6, 6);
    QPainterPath tail;
    // The tail starts one unit inside the bubble so that the two overlap and unite into a single
    // outline, with no line across the joint.
    tail.moveTo(r.left() + 6, r.bottom() - 1);
    tail.lineTo(r.left() + 3, r.bottom() + 7);
    tail.lineTo(r.left() + 14, r.bottom() - 1);
    tail.closeSubpath();
    return path.united(tail);
}

void appGlyph(QPainter& p)
{
    QPainterPath shield;
    shield.moveTo(24, 8);
    shield.lineTo(38, 13);
    shield.cubicTo(38, 27, 32, 35.5, 24, 41);
    shield.cubicTo(16, 35.5, 10, 27, 10, 13);
    shield.closeSubpath();
    // Runs from the top of the shield to its tip, so the whole range of amber is used.
    QLinearGradient g(0, 8, 0, 41);
    g.setColorAt(0, kAmberLight);
    g.setColorAt(1, kAmber.darker(118));
    outlined(p, shield, g);
    p.setPen(QPen(kLight, 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(16.5, 17.5), QPointF(24, 30), QPointF(31.5, 17.5)}));
}

void statusGlyph(QPainter& p)
{
    QPainterPath screen;
    screen.addRoundedRect(QRectF(9, 10, 30, 22), 3, 3);
    p.setPen(QPen(kLight, penWidth(p, 2.5)));
    p.setBrush(kInk);
    p.drawPath(screen);
    // The stand is plain fill; the screen's pen would thicken it.
    p.setPen(Qt::NoPen);
    p.setBrush(kLight);
    p.drawRect(QRectF(21, 32, 6, 4));
    p.drawRoundedRect(QRectF(15, 36, 18, 3.5), 1.5, 1.5);
    p.setPen(QPen(kAmber, penWidth(p, 2.6), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // A pulse line: level at y 22, up to 15.5, down to 28.5 and back to level, staying inside the
    // screen.
    p.drawPolyline(QPolygonF({QPointF(12.5, 22), QPointF(18, 22), QPointF(21, 15.5), QPointF(25, 28.5),
                              QPointF(28, 19), QPointF(30, 22), QPointF(35.5, 22)}));
}

void adminsGlyph(QPainter& p)
{
    QPainterPath shield;
    shield.moveTo(24, 8);
    shield.lineTo(37, 13);
    shield.cubicTo(37, 26, 32, 35, 24, 40);
    shield.cubicTo(16, 35, 11, 26, 11, 13);
    shield.closeSubpath();
    outlined(p, shield, kLight);
    outlined(p, star(QPointF(24, 23), 8.5, 3.6), kAmber, 1.2);
}

void chatGlyph(QPainter& p)
{
    outlined(p, bubble(QRectF(9, 11, 30, 21)), kLight);
    p.setPen(Qt::NoPen);
    p.setBrush(kSlateBottom);
    // The dots are centred in the bubble without its tail: 11 plus half of 21 gives y 21.5, and
    // the middle one is at x 24.
    for (double x : {17.0, 24.0, 31.0})
        p.drawEllipse(QPointF(x, 21.5), 2.4, 2.4);
}

void adminChatGlyph(QPainter& p)
{
    // Smaller and further up and left than the chat bubble, to make room for the disc at the lower
    // right.
    outlined(p, bubble(QRectF(8, 9, 28, 20)), kLight);
    p.setPen(Qt::NoPen);
    p.setBrush(kSlateBottom);
    for (double x : {15.5, 22.0, 28.5})
        p.drawEllipse(QPointF(x, 19), 2.2, 2.2);
    QPainterPath disc;
    disc.addEllipse(QPointF(33.5, 33.5), 9, 9);
    // The dark disc covers the bubble's corner, so the amber star does not lie on the light fill.
    outlined(p, disc, kSlateBottom);
    // The star reaches 7 units up but only about 5.7 down; setting it half a unit lower makes it
    // look centred on the disc.
    outlined(p, star(QPointF(33.5, 34), 7, 3), kAmber, 1.1);
}

void rconGlyph(QPainter& p)
{
    QPainterPath frame;
    frame.addRoundedRect(QRectF(8, 10, 32, 28), 3, 3);
    p.setPen(QPen(kLight, penWidth(p, 2.2)));
    p.setBrush(kInk);
    p.drawPath(frame);
    p.setPen(Qt::NoPen);
    p.setBrush(kMist);
    // The title strip lies one unit inside the frame at the top and sides, leaving the frame's
    // line visible.
    p.drawRect(QRectF(9, 11, 30, 5));
    p.setPen(QPen(kAmber, penWidth(p, 3.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(14, 21.5), QPointF(20, 26), QPointF(14, 30.5)}));
    p.setPen(QPen(kLight, penWidth(p, 3.0), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(23.5, 31), QPointF(33, 31));
}

void mapListGlyph(QPainter& p)
{
    for (double y : {14.5, 24.0, 33.5}) {
        QPainterPath dot;
        dot.addEllipse(QPointF(13.5, y), 3, 3);
        outlined(p, dot, kAmber, 1.0);
        p.setPen(QPen(kLight, penWidth(p, 4.0), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(21, y), QPointF(36, y));
    }
}

// The head is a circle of radius r centred 2.2 * r above the tip. For tip (25, 31) and r 5.5 the
// centre is at y 18.9 and the top at 13.4.
QPainterPath pin(QPointF tip, double r)
{
    QPainterPath path;
    const QPointF c(tip.x(), tip.y() - 2.2 * r);
    path.moveTo(tip);
    path.cubicTo(c.x() - 0.6 * r, tip.y() - 1.0 * r, c.x() - r, c.y() + 0.6 * r, c.x() - r, c.y());
    // The arc starts at the left point where the curve before it ended; the negative sweep leads
    // clockwise over the top to the right side.
    path.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 180, -180);
    path.cubicTo(c.x() + r, c.y() + 0.6 * r, c.x() + 0.6 * r, tip.y() - 1.0 * r, tip.x(), tip.y());
    path.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(c, 0.42 * r, 0.42 * r);
    // The hole is cut out instead of painted, so the map shows through it.
    return path.subtracted(hole);
}

void mapsGlyph(QPainter& p)
{
    const QColor land(196, 222, 178);
    // Neighbouring panels share their edge at x 19 and x 29 and slant in turn by 4 units, which
    // gives the look of a folded sheet.
    const QPolygonF panels[3] = {
        QPolygonF({QPointF(8, 13), QPointF(19, 9), QPointF(19, 35), QPointF(8, 39)}),
        QPolygonF({QPointF(19, 9), QPointF(29, 13), QPointF(29, 39), QPointF(19, 35)}),
        QPolygonF({QPointF(29, 13), QPointF(40, 9), QPointF(40, 35), QPointF(29, 39)}),
    };
    for (int i = 0; i < 3; ++i) {
        QPainterPath path;
        path.addPolygon(panels[i]);
        path.closeSubpath();
        outlined(p, path, i == 1 ? kLight : land, 1.4);
    }
    outlined(p, pin(QPointF(25, 31), 5.5), kAmber, 1.3);
}

void playersGlyph(QPainter& p)
{
    // The rear figure comes first and is a little smaller, so the front one overlaps it.
    outlined(p, person(30, 9, 0.95), kMist, 1.4);
    outlined(p, person(19, 13, 1.0), kLight, 1.4);
}

void settingsGlyph(QPainter& p)
{
    const QPointF c(24, 24);
    const int teeth = 8;
    QPainterPath gear;
    // Four points make a tooth: phases 1 and 2 lie on the outer radius, 3 and the next 0 on the
    // inner one. Eight teeth give 32 points, 11.25 degrees apart.
    for (int i = 0; i < teeth * 4; ++i) {
        const double a = (i / double(teeth * 4)) * 2 * M_PI - M_PI / 2;
        const int phase = i % 4;
        const double r = (phase == 1 || phase == 2) ? 16.0 : 12.0;
        const QPointF pt(c.x() + r * qCos(a), c.y() + r * qSin(a));
        if (i == 0)
            gear.moveTo(pt);
        else
            gear.lineTo(pt);
    }
    gear.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(c, 5, 5);
    outlined(p, gear.subtracted(hole), kLight, 1.5);
}

// The monitor: three servers stacked in a rack, each with its state light.
void monitorGlyph(QPainter& p)
{
    const QColor lights[] = {QColor(98, 214, 118), QColor(98, 214, 118), kAmber};
    for (int i = 0; i < 3; ++i) {
        // The step of 9.5 against a height of 7.5 leaves 2 units between the servers; the last one
        // ends at y 37.
        const QRectF unit(10, 10.5 + i * 9.5, 28, 7.5);
        QPainterPath box;
        box.addRoundedRect(unit, 2, 2);
        outlined(p, box, kLight, 1.3);
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawRoundedRect(QRectF(unit.left() + 3.5, unit.center().y() - 1, 12, 2), 1, 1);
        p.setBrush(lights[i]);
        p.drawEllipse(QPointF(unit.right() - 5, unit.center().y()), 2.1, 2.1);
    }
}

} // namespace

WindowIconArt consoleAppIcon()
{
    return {"vtrpanel", appGlyph};
}

WindowIconArt monitorAppIcon()
{
    return {"panopta", monitorGlyph};
}

// Draws the person alone. It has the signature of a glyph, so an entry that names it gets the tile
// from drawWindowIcon.
void drawPlayerGlyph(QPainter& p)
{
    outlined(p, person(24, 10, 1.05), kLight, 1.4);
}

QVector<WindowIconArt> windowIcons()
{
    return {
        {"vtr2.ico", appGlyph},          {"Status2.ico", statusGlyph},      {"Admins.ico", adminsGlyph},
        {"Chat.ico", chatGlyph},         {"AdminChat.ico", adminChatGlyph}, {"HL.ico", rconGlyph},
        {"maplist.ico", mapListGlyph},   {"maps.ico", mapsGlyph},           {"players.ico", playersGlyph},
        {"settings.ico", settingsGlyph},
    };
}

void drawWindowIcon(QPainter& p, const WindowIconArt& art, bool small)
{
    tile(p, small);
    if (small) {
        // Enlarges the glyph about the centre of the square: x 8 moves to 5.44, still within the
        // small tile. The tile is drawn before this and keeps its size. The transform stays on the
        // painter afterwards.
        p.translate(24, 24);
        p.scale(1.16, 1.16);
        p.translate(-24, -24);
    }
    art.glyph(p);
}

QImage renderWindowIcon(const WindowIconArt& art, int size)
{
    QImage img = canvas(size, size);
    QPainter p;
    beginDrawing(p, img, 48);
    // Sizes such as 16 and 24 get the small form, 32 and up the full tile.
    drawWindowIcon(p, art, size <= 24);
    p.end();
    return img;
}
