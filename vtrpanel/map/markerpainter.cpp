/*
 * Stores what each slot shows and where, and compares every request with it, so repeating an
 * unchanged state adds nothing to repaint. For one slot the calls go ensure(), setPicture(),
 * showMarker(), then showName() and showBar(), because each step relies on sizes or rectangles
 * left by the earlier ones. The changed area gathers in m_dirty until takeDirty() hands it over.
 * paint() and hitTest() only read the stored state. Slot numbers are not checked and must lie
 * within 0 to kSlots - 1.
 */
#include "markerpainter.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

MarkerPainter::MarkerPainter()
{
    // Room for all slots up front, so that adding a marker does not reallocate.
    m_order.reserve(kSlots);
}

void MarkerPainter::setFont(const QFont& font)
{
    m_font = font;
    for (Slot& s : m_slots)
        s.nameText.clear(); // laid out again at the next placement
}

void MarkerPainter::ensure(int slot)
{
    Slot& s = m_slots[slot];
    if (s.exists)
        return;
    // Starts from defaults, so nothing of an earlier player in this slot remains. The push to the
    // end puts the marker on top.
    s = Slot();
    s.exists = true;
    m_order.push_back(slot);
}

void MarkerPainter::remove(int slot)
{
    Slot& s = m_slots[slot];
    if (!s.exists)
        return;
    // Must precede the reset, which would lose the rectangles that need repainting.
    hideAll(slot);
    s = Slot();
    m_order.erase(std::remove(m_order.begin(), m_order.end(), slot), m_order.end());
}

void MarkerPainter::setPicture(int slot, const QImage* image, int side)
{
    Slot& s = m_slots[slot];
    // A side of 0 would make a null pixmap, which cannot be painted on.
    side = std::max(1, side);
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    if (image && !image->isNull()) {
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Scaled by height: an image 32 pixels high at side 16 is halved. One wider than high is
        // cut off at the right edge of the square.
        const double f = double(side) / image->height();
        p.scale(f, f);
        p.drawImage(0, 0, *image);
    }
    s.pixmap = pixmap;
    s.rendered = image;
    // showMarker() returns early when the rectangle is unchanged, so a new picture of the same
    // size is repainted only because it is marked here.
    if (s.markerShown) {
        dirty(s.marker);
        s.marker.setSize(pixmap.size());
        dirty(s.marker);
    }
}

void MarkerPainter::forgetPictures()
{
    // The pixmap itself stays, so the marker can still be drawn until its replacement is built.
    for (Slot& s : m_slots)
        s.rendered = nullptr;
}

void MarkerPainter::showMarker(int slot, QPoint centre)
{
    Slot& s = m_slots[slot];
    const QSize size = s.pixmap.size();
    // For a centre at 100, a 16 pixel marker starts at 92; at 15 pixels, 92.5 is also cut to 92.
    const QRect r(int(centre.x() - 0.5 * size.width()), int(centre.y() - 0.5 * size.height()), size.width(),
                  size.height());
    if (s.markerShown && r == s.marker)
        return;
    if (s.markerShown)
        dirty(s.marker);
    s.marker = r;
    s.markerShown = true;
    dirty(r);
    // The name moves along here, while the bar is moved by the caller's next showBar().
    if (s.nameShown)
        placeName(s);
}

void MarkerPainter::hideAll(int slot)
{
    Slot& s = m_slots[slot];
    if (s.markerShown) {
        dirty(s.marker);
        s.markerShown = false;
    }
    hideName(slot);
    hideBar(slot);
}

void MarkerPainter::placeName(Slot& s)
{
    // Centred above the marker and touching its top edge: with the marker at x 92 and 16 wide, a
    // name 40 wide starts at 92 + 8 - 20 = 80.
    const QRect r(s.marker.x() + s.marker.width() / 2 - s.nameSize.width() / 2,
                  s.marker.y() - s.nameSize.height(), s.nameSize.width(), s.nameSize.height());
    if (r == s.nameRect)
        return;
    dirty(s.nameRect);
    s.nameRect = r;
    dirty(r);
}

void MarkerPainter::showName(int slot, const QString& text, const QColor& colour, bool background)
{
    Slot& s = m_slots[slot];
    // Laying out text is costly compared with moving it, so it is repeated only for a new text or
    // a missing size.
    if (text != s.nameText || s.nameSize.isEmpty()) {
        s.nameText = text;
        s.name.setText(text);
        s.name.setTextFormat(Qt::PlainText);
        // Done for the font that paint() sets, so the prepared layout can be reused there.
        s.name.prepare(QTransform(), m_font);
        const QFontMetrics fm(m_font);
        s.nameSize = QSize(fm.horizontalAdvance(text), fm.height());
        dirty(s.nameRect);
        s.nameRect = QRect(); // placed anew below
    }
    if (s.nameShown && colour == s.nameColour && background == s.nameBackground && !s.nameRect.isNull()) {
        placeName(s);
        return;
    }
    s.nameColour = colour;
    s.nameBackground = background;
    s.nameShown = true;
    // placeName() marks nothing when the place stays the same, so a change of colour or background
    // needs this to be repainted.
    dirty(s.nameRect);
    placeName(s);
    dirty(s.nameRect);
}

void MarkerPainter::hideName(int slot)
{
    Slot& s = m_slots[slot];
    if (!s.nameShown)
        return;
    dirty(s.nameRect);
    s.nameShown = false;
}

void MarkerPainter::showBar(int slot, const MarkerRules::HealthFill& fill)
{
    Slot& s = m_slots[slot];
    const QRect r(s.marker.x() + s.marker.width() / 2 - kBarWidth / 2, s.marker.y() + s.marker.height(),
                  kBarWidth, kBarHeight);
    if (s.barShown && r == s.bar && fill.colour == s.fillColour && fill.width == s.fillWidth)
        return;
    if (s.barShown)
        dirty(s.bar);
    s.bar = r;
    s.fillColour = fill.colour;
    s.fillWidth = fill.width;
    s.barShown = true;
    dirty(r);
}

void MarkerPainter::hideBar(int slot)
{
    Slot& s = m_slots[slot];
    if (!s.barShown)
        return;
    dirty(s.bar);
    s.barShown = false;
}

QRect MarkerPainter::takeDirty()
{
    // The result is one bounding rectangle, so changes in two opposite corners also cover the area
    // between them.
    const QRect r = m_dirty;
    m_dirty = QRect();
    return r;
}

void MarkerPainter::paint(QPainter& painter, const QRect& exposed) const
{
    painter.setFont(m_font);
    for (int slot : m_order) {
        const Slot& s = m_slots[slot];
        if (s.markerShown && s.marker.intersects(exposed))
            painter.drawPixmap(s.marker.topLeft(), s.pixmap);
        if (s.nameShown && s.nameRect.intersects(exposed)) {
            if (s.nameBackground)
                painter.fillRect(s.nameRect, Qt::black);
            // An invalid colour falls back to white.
            painter.setPen(s.nameColour.isValid() ? s.nameColour : QColor(Qt::white));
            painter.drawStaticText(s.nameRect.topLeft(), s.name);
        }
        if (s.barShown && s.bar.intersects(exposed)) {
            painter.fillRect(s.bar, Qt::black);
            if (s.fillWidth > 0)
                painter.fillRect(s.bar.x() + 1, s.bar.y() + 1, s.fillWidth, kBarHeight - 2, s.fillColour);
        }
    }
}

int MarkerPainter::hitTest(QPoint position) const
{
    // Walks from the top of the stack down, the reverse of painting. The whole marker square
    // counts, including transparent parts; names and bars do not.
    for (auto it = m_order.rbegin(); it != m_order.rend(); ++it) {
        const Slot& s = m_slots[*it];
        if (s.markerShown && s.marker.contains(position))
            return *it;
    }
    return -1;
}

QRect MarkerPainter::markerRect(int slot) const
{
    const Slot& s = m_slots[slot];
    return s.exists && s.markerShown ? s.marker : QRect();
}

QRect MarkerPainter::nameRect(int slot) const
{
    const Slot& s = m_slots[slot];
    return s.exists && s.nameShown ? s.nameRect : QRect();
}

QRect MarkerPainter::barRect(int slot) const
{
    const Slot& s = m_slots[slot];
    return s.exists && s.barShown ? s.bar : QRect();
}
