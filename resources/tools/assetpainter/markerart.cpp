/*
 * Draws small map markers on a 16-unit canvas and round class badges on a 64-unit one. The markers
 * build one path, paint it with an ink outline and then add details on top. For a badge,
 * classBadges pairs a name with a glyph function, and renderClassBadge paints the team-coloured
 * disc, calls that function to get the shape, and paints it twice, as shadow and as glyph. The
 * glyph functions only build paths and never touch a painter, so colour and outline are decided in
 * one place.
 */
#include "markerart.h"

#include "palette.h"

#include <QTransform>
#include <QtMath>

using namespace art;

namespace {

void outlined(QPainter& p, const QPainterPath& path, const QBrush& fill, double width)
{
    // The pen is centred on the path, so half its width falls outside. A shape must keep that much
    // room to the canvas edge: the team marker's body ends at y = 15.2 and its 1.2 pen reaches
    // 15.8 of 16.
    p.setPen(QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(path);
}

QLinearGradient topLit(const QColor& base, double top, double bottom)
{
    // The gradient runs between fixed y values in canvas units, not relative to the shape, so
    // callers pass the shape's rough top and bottom. Beyond them the end colours continue.
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, base.lighter(118));
    g.setColorAt(1, base.darker(112));
    return g;
}

// --- class glyphs, white shapes in a 64-unit square around (32, 32) ---

void scoutGlyph(QPainterPath& out)
{
    // This adds to out instead of replacing it, so out must arrive empty, as it does from
    // renderClassBadge.
    for (double x : {17.0, 31.0}) {
        QPainterPath chevron;
        chevron.moveTo(x, 19);
        chevron.lineTo(x + 12, 32);
        chevron.lineTo(x, 45);
        out = out.united(strokeToPath(chevron, 7.5));
    }
}

void sniperGlyph(QPainterPath& out)
{
    QPainterPath ring;
    ring.addEllipse(QPointF(32, 32), 14, 14);
    out = strokeToPath(ring, 4.2);
    // One tick is drawn at the top and turned about the centre in quarter steps. QTransform
    // applies the last call first: move the centre to the origin, rotate, move back. The tick runs
    // from 21 to 8 units off the centre, so it crosses the ring at 14 and stops short of the dot.
    for (int i = 0; i < 4; ++i) {
        QPainterPath tick;
        tick.moveTo(32, 11);
        tick.lineTo(32, 24);
        out = out.united(strokeToPath(
            QTransform().translate(32, 32).rotate(90 * i).translate(-32, -32).map(tick), 4.2, Qt::FlatCap));
    }
    QPainterPath dot;
    dot.addEllipse(QPointF(32, 32), 3, 3);
    out = out.united(dot);
}

void soldierGlyph(QPainterPath& out)
{
    QPainterPath rocket;
    rocket.moveTo(27, 24);
    rocket.cubicTo(27, 16, 30, 11, 32, 8);
    rocket.cubicTo(34, 11, 37, 16, 37, 24);
    rocket.lineTo(37, 41);
    rocket.lineTo(27, 41);
    rocket.closeSubpath();
    QPainterPath fins;
    fins.moveTo(27, 31);
    fins.lineTo(20, 43);
    fins.lineTo(27, 41);
    fins.closeSubpath();
    fins.moveTo(37, 31);
    fins.lineTo(44, 43);
    fins.lineTo(37, 41);
    fins.closeSubpath();
    QPainterPath flame;
    flame.moveTo(28.5, 44);
    flame.quadTo(32, 58, 35.5, 44);
    flame.closeSubpath();
    QPainterPath window;
    window.addEllipse(QPointF(32, 23), 2.6, 2.6);
    // The window is subtracted last so that no later union can fill it again. The flame starts at
    // y = 44, three units below the body, and therefore stays a separate piece.
    QPainterPath all = rocket.united(fins).united(flame).subtracted(window);
    // The rocket is built upright, which keeps its coordinates symmetric about x = 32, and then
    // turned 45 degrees clockwise, so its tip points to the upper right.
    out = QTransform().translate(32, 32).rotate(45).translate(-32, -32).map(all);
}

void demomanGlyph(QPainterPath& out)
{
    QPainterPath bomb;
    bomb.addEllipse(QPointF(29, 37), 13, 13);
    QPainterPath cap;
    // The cap is centred on the origin so that it can be rotated in place before it is moved to
    // the rim of the bomb.
    cap.addRect(QRectF(-4.5, -4, 9, 8));
    bomb = bomb.united(QTransform().translate(37.5, 27.5).rotate(45).map(cap));
    QPainterPath fuse;
    fuse.moveTo(39.5, 25);
    fuse.quadTo(44, 19, 43, 14);
    bomb = bomb.united(strokeToPath(fuse, 3.6));
    QPainterPath spark;
    // Eight points at alternating radii of 7.5 and 2.6 make a four-pointed star around the end of
    // the fuse.
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        const double r = (i % 2) ? 2.6 : 7.5;
        const QPointF pt(44 + r * qCos(a), 11 + r * qSin(a));
        if (i == 0)
            spark.moveTo(pt);
        else
            spark.lineTo(pt);
    }
    spark.closeSubpath();
    QPainterPath shine;
    shine.moveTo(21, 35);
    shine.quadTo(22, 29, 27, 27);
    out = bomb.united(spark).subtracted(strokeToPath(shine, 2.6));
}

void medicGlyph(QPainterPath& out)
{
    QPainterPath v;
    v.addRoundedRect(QRectF(25, 13, 14, 38), 2.5, 2.5);
    QPainterPath h;
    h.addRoundedRect(QRectF(13, 25, 38, 14), 2.5, 2.5);
    // A union removes the edges where the bars cross; the badge's outline pen would otherwise
    // trace them inside the cross.
    out = v.united(h);
}

void heavyGlyph(QPainterPath& out)
{
    QPainterPath bar;
    bar.addRect(QRectF(18, 29.5, 28, 5));
    QPainterPath plates;
    plates.addRoundedRect(QRectF(15, 19, 7.5, 26), 2, 2);
    plates.addRoundedRect(QRectF(41.5, 19, 7.5, 26), 2, 2);
    plates.addRoundedRect(QRectF(9.5, 23.5, 5, 17), 1.5, 1.5);
    plates.addRoundedRect(QRectF(49.5, 23.5, 5, 17), 1.5, 1.5);
    plates.setFillRule(Qt::WindingFill);
    // The bar starts at x = 18, inside the inner plate (15 to 22.5), and fuses with it. The outer
    // plate ends at 14.5, so a gap of half a unit remains between the plates.
    out = bar.united(plates.simplified());
}

void pyroGlyph(QPainterPath& out)
{
    QPainterPath flame;
    flame.moveTo(32, 9);
    flame.cubicTo(36, 18, 46, 24, 45.5, 37);
    flame.cubicTo(45, 47, 39, 53, 32, 53);
    flame.cubicTo(25, 53, 18.5, 47, 18.5, 38);
    flame.cubicTo(18.5, 31, 23, 27, 25.5, 20.5);
    flame.cubicTo(28.5, 26, 29, 30, 31.5, 32.5);
    flame.cubicTo(35, 26, 35, 18, 32, 9);
    flame.closeSubpath();
    QPainterPath core;
    core.moveTo(32, 35);
    core.cubicTo(35, 39, 38.5, 41, 38, 45.5);
    core.cubicTo(37.5, 49, 35, 50.5, 32, 50.5);
    core.cubicTo(29, 50.5, 26, 48.5, 26, 45);
    core.cubicTo(26, 41, 30, 39.5, 32, 35);
    core.closeSubpath();
    // The core ends at y = 50.5 and the flame at 53, so a thin band of flame is left below the
    // cut-out.
    out = flame.subtracted(core);
}

void spyGlyph(QPainterPath& out)
{
    QPainterPath mask;
    mask.moveTo(11, 28);
    mask.cubicTo(17, 21, 27, 23, 32, 26.5);
    mask.cubicTo(37, 23, 47, 21, 53, 28);
    mask.cubicTo(54, 36, 48, 42, 41.5, 41);
    mask.cubicTo(37.5, 40.5, 34.5, 38, 32, 35.5);
    mask.cubicTo(29.5, 38, 26.5, 40.5, 22.5, 41);
    mask.cubicTo(16, 42, 10, 36, 11, 28);
    mask.closeSubpath();
    QPainterPath eyes;
    eyes.addEllipse(QPointF(22.5, 31.5), 5.2, 3.6);
    eyes.addEllipse(QPointF(41.5, 31.5), 5.2, 3.6);
    out = mask.subtracted(eyes);
}

void engineerGlyph(QPainterPath& out)
{
    QPainterPath head;
    head.addEllipse(QPointF(32, 19), 10.5, 10.5);
    QPainterPath jaw;
    jaw.addRect(QRectF(28.3, 5, 7.4, 13));
    QPainterPath handle;
    handle.addRoundedRect(QRectF(28.5, 24, 7, 31), 3.5, 3.5);
    QPainterPath hole;
    hole.addEllipse(QPointF(32, 49.5), 1.9, 1.9);
    // The jaw starts at y = 5, above the top of the head at 8.5, so the cut opens the head
    // upwards. The hole lies in the handle and can only be cut once the handle has been joined on.
    QPainterPath all = head.subtracted(jaw).united(handle).subtracted(hole);
    out = QTransform().translate(32, 32).rotate(45).translate(-32, -32).map(all);
}

} // namespace

QImage renderTeamMarker(const QColor& team)
{
    QImage img = canvas(16, 16);
    QPainter p;
    beginDrawing(p, img, 16);
    QPainterPath figure;
    figure.addEllipse(QPointF(8, 4.7), 3.2, 3.2);
    QPainterPath body;
    body.moveTo(2.0, 15.2);
    body.cubicTo(2.0, 10.6, 4.6, 8.9, 8, 8.9);
    body.cubicTo(11.4, 8.9, 14.0, 10.6, 14.0, 15.2);
    body.closeSubpath();
    // The head ends at y = 7.9 and the shoulders begin at 8.9. The pen reaches 0.6 from each, so
    // the ink closes the gap between the two pieces.
    outlined(p, figure.united(body), topLit(team, 1, 15), 1.2);
    p.end();
    return img;
}

QImage renderCamera()
{
    QImage img = canvas(16, 16);
    QPainter p;
    beginDrawing(p, img, 16);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(1.3, 6.0, 9.6, 7.0), 1.5, 1.5);
    shape.addEllipse(QPointF(4.0, 4.0), 2.3, 2.3);
    shape.addEllipse(QPointF(8.4, 4.0), 2.3, 2.3);
    QPainterPath lens;
    lens.moveTo(10.6, 8.2);
    lens.lineTo(14.8, 6.0);
    lens.lineTo(14.8, 13.0);
    lens.lineTo(10.6, 10.8);
    lens.closeSubpath();
    shape.addPath(lens);
    // The reels and the lens overlap the body slightly. Winding fill has to be set before
    // simplified() so that the overlaps count as solid and the parts merge into one outline
    // without inner lines.
    shape.setFillRule(Qt::WindingFill);
    outlined(p, shape.simplified(), topLit(kTeamGrey, 2, 13), 1.1);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(4.0, 4.0), 0.8, 0.8);
    p.drawEllipse(QPointF(8.4, 4.0), 0.8, 0.8);
    p.end();
    return img;
}

QImage renderSkull()
{
    QImage img = canvas(16, 16);
    QPainter p;
    beginDrawing(p, img, 16);
    QPainterPath skull;
    skull.addEllipse(QPointF(8, 6.9), 5.7, 5.3);
    skull.addRoundedRect(QRectF(4.8, 9.5, 6.4, 5.0), 1.2, 1.2);
    // As with the camera, cranium and jaw are merged first so that no ink line runs between them.
    skull.setFillRule(Qt::WindingFill);
    outlined(p, skull.simplified(), kBone, 1.1);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(5.8, 7.4), 1.7, 1.8);
    p.drawEllipse(QPointF(10.2, 7.4), 1.7, 1.8);
    p.drawPolygon(QPolygonF({QPointF(8, 9.3), QPointF(7.1, 11.0), QPointF(8.9, 11.0)}));
    p.setPen(QPen(kInk, 0.9));
    p.drawLine(QPointF(7.0, 12.2), QPointF(7.0, 14.4));
    p.drawLine(QPointF(9.0, 12.2), QPointF(9.0, 14.4));
    p.end();
    return img;
}

QImage renderTarget()
{
    QImage img = canvas(16, 16);
    QPainter p;
    beginDrawing(p, img, 16);
    const QPointF c(8, 8);
    QPainterPath marks;
    marks.addEllipse(c, 5.0, 5.0);
    // Each moveTo starts a new subpath, so the ticks are not connected to the circle or to one
    // another.
    marks.moveTo(8, 0.8);
    marks.lineTo(8, 3.6);
    marks.moveTo(8, 12.4);
    marks.lineTo(8, 15.2);
    marks.moveTo(0.8, 8);
    marks.lineTo(3.6, 8);
    marks.moveTo(12.4, 8);
    marks.lineTo(15.2, 8);
    p.setBrush(Qt::NoBrush);
    // The whole path is painted in ink before any white goes on, so no ink crosses the white where
    // ticks meet the circle. Widths of 3.4 and 1.6 leave a 0.9 rim on each side.
    p.setPen(QPen(kInk, 3.4, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(marks);
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(marks);
    QPainterPath dot;
    dot.addEllipse(c, 2.0, 2.0);
    outlined(p, dot, kAmber, 1.0);
    p.end();
    return img;
}

QVector<ClassBadgeArt> classBadges()
{
    return {
        {"scout", scoutGlyph},     {"sniper", sniperGlyph}, {"soldier", soldierGlyph},
        {"demoman", demomanGlyph}, {"medic", medicGlyph},   {"heavy", heavyGlyph},
        {"pyro", pyroGlyph},       {"spy", spyGlyph},       {"engineer", engineerGlyph},
    };
}

QImage renderClassBadge(const ClassBadgeArt& art, const QColor& team)
{
    QImage img = canvas(64, 64);
    QPainter p;
    beginDrawing(p, img, 64);
    // The light team tints need a deeper body so a white glyph stays readable.
    const QColor body = mix(team, kInk, 0.28);
    // The gradient's centre sits up and to the left of the disc's, which places the highlight
    // there.
    QRadialGradient g(QPointF(26, 22), 34);
    g.setColorAt(0, mix(team, Qt::white, 0.15));
    g.setColorAt(0.55, body);
    g.setColorAt(1, mix(team, kInk, 0.55));
    p.setPen(QPen(kInk, 3));
    p.setBrush(g);
    // A radius of 29.5 plus half of the 3-unit pen gives 31, one unit inside the canvas edge at
    // 32.
    p.drawEllipse(QPointF(32, 32), 29.5, 29.5);
    p.setPen(QPen(QColor(255, 255, 255, 70), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(32, 32), 26, 26);

    QPainterPath glyph;
    art.glyph(glyph);
    glyph.setFillRule(Qt::WindingFill);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 95));
    // The shadow goes first, shifted right and down, so the glyph covers all but a sliver of it.
    p.drawPath(glyph.translated(1.2, 1.8));
    p.setPen(QPen(QColor(29, 35, 43, 170), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(250, 251, 252));
    p.drawPath(glyph);
    p.end();
    return img;
}
