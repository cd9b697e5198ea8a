#pragma once

#include <QColor>

// Fixed text colours made readable on the background they land on. The chat's light marker colours (orange,
// light greens) are chosen for a dark game console and all but vanish on a white view.
namespace readablecolor {

// The contrast body text needs against its background.
constexpr double kBodyText = 4.5;

// The contrast of two colours as the web's accessibility guidelines define it: 1 (none) to 21.
double contrast(const QColor& a, const QColor& b);

// `colour`, made darker (on a light base) or lighter (on a dark one) in lightness only, hue and saturation
// kept, just until its contrast with `base` reaches `minimum`. Colours that have it already, and invalid
// ones, are returned as they are.
QColor onBase(const QColor& colour, const QColor& base, double minimum = 3.0);

// A dark theme's base (darker than the middle grey where black and white read alike).
bool isDark(const QColor& base);

// For the colours the design fixes (team colours, the table's state colours, chat and log colours): darkened
// on a light base and lifted on a dark one just until they reach body-text contrast (4.5). Light blue, light
// green and orange text were made for one kind of background and vanish on the other.
QColor fixedOn(const QColor& colour, const QColor& base);

} // namespace readablecolor
