#pragma once

#include <QColor>

// Fixed text colours made readable on the background they land on. The chat's light marker colours (orange,
// light greens) are chosen for a dark game console and all but vanish on a white view.
namespace readablecolor {

// The contrast of two colours as the web's accessibility guidelines define it: 1 (none) to 21.
double contrast(const QColor& a, const QColor& b);

// `colour`, made darker (on a light base) or lighter (on a dark one) in lightness only, hue and saturation
// kept, just until its contrast with `base` reaches `minimum`. Colours that have it already, and invalid
// ones, are returned as they are.
QColor onBase(const QColor& colour, const QColor& base, double minimum = 3.0);

// A dark theme's base (darker than the middle grey where black and white read alike).
bool isDark(const QColor& base);

// For the colours the design fixes with a light base in mind (team colours, the table's state colours): as
// they are on a light base, lifted to body-text contrast (4.5) on a dark one.
QColor fixedOn(const QColor& colour, const QColor& base);

} // namespace readablecolor
