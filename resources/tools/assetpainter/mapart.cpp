/*
 * Paints two pictures and returns them as RGB32 images: a dark coordinate grid built from filled
 * rectangles, and a small placeholder showing a pale folded map beneath a question mark. Both work
 * back to front, so later shapes cover earlier ones, and both end the painter before the image is
 * handed back. The question mark helper takes a centre and a size, and only the placeholder uses
 * it.
 */
#include "mapart.h"

#include "palette.h"


using namespace art;

namespace {

const QColor kGridBack(36, 44, 54);
const QColor kGridMinor(50, 60, 72);
const QColor kGridMajor(72, 86, 102);
const QColor kGridAxis(104, 122, 142);

// Every length is a multiple of s. With s = 52 the ink stroke is 18.72 wide and the coloured one
// over it 12.48, which leaves a rim of 3.12 on each side; the dot's pen, 0.06 * s, has the same
// width.
void drawQuestionMark(QPainter& p, QPointF c, double s, const QColor& colour)
{
    QPainterPath hook;
    hook.moveTo(c.x() - 0.55 * s, c.y() - 0.45 * s);
    hook.cubicTo(c.x() - 0.55 * s, c.y() - 1.05 * s, c.x() + 0.55 * s, c.y() - 1.05 * s, c.x() + 0.55 * s,
                 c.y() - 0.45 * s);
    hook.cubicTo(c.x() + 0.55 * s, c.y() - 0.05 * s, c.x(), c.y() - 0.05 * s, c.x(), c.y() + 0.35 * s);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, 0.36 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(hook);
    p.setPen(QPen(colour, 0.24 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(hook);
    p.setPen(QPen(kInk, 0.06 * s));
    p.setBrush(colour);
    p.drawEllipse(QPointF(c.x(), c.y() + 0.78 * s), 0.16 * s, 0.16 * s);
}

} // namespace

QImage renderGrid()
{
    QImage img(1024, 1024, QImage::Format_RGB32);
    img.fill(kGridBack);
    QPainter p(&img);
    // Minor lines every 1024 world units, major every 4096, axes through the world origin.
    for (int i = 0; i <= 1024; i += 32) {
        const QColor c = (i == 512) ? kGridAxis : (i % 128 == 0) ? kGridMajor : kGridMinor;
        // The axis covers pixels 511 and 512, the pair around the centre of an even-sized picture.
        // The last step, i = 1024, lies past the final pixel and is clipped.
        const int w = (i == 512) ? 2 : 1;
        p.fillRect(i - w / 2, 0, w, 1024, c);
        p.fillRect(0, i - w / 2, 1024, w, c);
    }
    for (int y = 128; y < 1024; y += 128) {
        for (int x = 128; x < 1024; x += 128)
            p.fillRect(x - 3, y - 3, 7, 7, kGridAxis);
    }
    p.end();
    return img;
}

QImage renderUnknownMap()
{
    // A new QImage has undefined pixels, so the gradient fill must cover the whole rectangle
    // before anything translucent is drawn.
    QImage img(320, 240, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, 240);
    bg.setColorAt(0, kSlateTop);
    bg.setColorAt(1, kSlateBottom);
    p.fillRect(img.rect(), bg);
    p.setPen(QPen(QColor(255, 255, 255, 18), 1));
    // The half-pixel shift centres a one-pixel pen on a pixel row or column; on whole coordinates
    // antialiasing would smear it over two.
    for (int x = 0; x <= 320; x += 20)
        p.drawLine(QPointF(x + 0.5, 0), QPointF(x + 0.5, 240));
    for (int y = 0; y <= 240; y += 20)
        p.drawLine(QPointF(0, y + 0.5), QPointF(320, y + 0.5));

    // A folded map, faded, behind the question mark.
    const QPolygonF panels[3] = {
        QPolygonF({QPointF(100, 70), QPointF(140, 56), QPointF(140, 170), QPointF(100, 184)}),
        QPolygonF({QPointF(140, 56), QPointF(180, 70), QPointF(180, 184), QPointF(140, 170)}),
        QPolygonF({QPointF(180, 70), QPointF(220, 56), QPointF(220, 170), QPointF(180, 184)}),
    };
    // Neighbouring panels share an edge, at x = 140 and x = 180, and their corners alternate
    // between two heights, which gives the zigzag fold. The middle panel gets the paler fill.
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(QColor(29, 35, 43, 160), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(i == 1 ? QColor(234, 238, 243, 70) : QColor(196, 222, 178, 60));
        p.drawPolygon(panels[i]);
    }
    QPainterPath trail;
    trail.moveTo(110, 160);
    trail.cubicTo(130, 130, 150, 150, 165, 120);
    trail.cubicTo(175, 100, 195, 110, 208, 84);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 60), 2, Qt::DashLine, Qt::RoundCap));
    p.drawPath(trail);
    drawQuestionMark(p, QPointF(160, 118), 52, kAmber);
    p.end();
    return img;
}
