#pragma once

#include "markerrules.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QStaticText>
#include <QString>

#include <vector>

class QPainter;

// Every player marker of the map, drawn in one paint of the map picture: per slot a marker picture (built
// once from its image at the current size and kept until the image or the size changes), the name above
// it and the health bar below it. What is drawn, where and on top of what is what one widget per marker,
// name and bar would show: slots stack in the order they first appeared, each slot's marker, name and bar
// in that order. Every change adds the old and the new place to one dirty rectangle, which the map picture
// repaints.
class MarkerPainter
{
public:
    static constexpr int kSlots = 128;
    static constexpr int kBarWidth = 40;
    static constexpr int kBarHeight = 6;

    MarkerPainter();

    // The font the names are laid out and drawn in.
    void setFont(const QFont& font);

    // A slot gets its marker the first time it is placed and loses it with remove(); a marker made again
    // later lies above all others.
    void ensure(int slot);
    void remove(int slot);
    bool exists(int slot) const { return m_slots[slot].exists; }

    // The image the slot's marker picture was built from; null after forgetPictures().
    const QImage* picture(int slot) const { return m_slots[slot].rendered; }
    void setPicture(int slot, const QImage* image, int side);
    // After a change of zoom or marker size: every marker is built again at the next placement.
    void forgetPictures();

    // The marker centred on a picture pixel, or hidden with its name and bar.
    void showMarker(int slot, QPoint centre);
    void hideAll(int slot);
    void showName(int slot, const QString& text, const QColor& colour, bool background);
    void hideName(int slot);
    void showBar(int slot, const MarkerRules::HealthFill& fill);
    void hideBar(int slot);

    // The area that changed since the last call (empty: nothing to repaint).
    QRect takeDirty();

    void paint(QPainter& painter, const QRect& exposed) const;
    // The topmost shown marker under a picture position, or -1.
    int hitTest(QPoint position) const;
    // Where the slot's marker is drawn (empty while hidden or absent); for tests and following.
    QRect markerRect(int slot) const;
    QRect nameRect(int slot) const;
    QRect barRect(int slot) const;

private:
    struct Slot
    {
        bool exists = false;
        const QImage* rendered = nullptr;
        QPixmap pixmap;
        bool markerShown = false;
        QRect marker;
        bool nameShown = false;
        QString nameText;
        QStaticText name;
        QSize nameSize;
        QRect nameRect;
        QColor nameColour;
        bool nameBackground = false;
        bool barShown = false;
        QRect bar;
        QColor fillColour;
        int fillWidth = 0;
    };

    void dirty(const QRect& r) { m_dirty |= r; }
    void placeName(Slot& s);

    Slot m_slots[kSlots];
    std::vector<int> m_order; // slots with a marker, bottom first
    QFont m_font;
    QRect m_dirty;
};
