#include "readablecolor.h"

#include <algorithm>
#include <cmath>

namespace readablecolor {

namespace {

double channel(double c)
{
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c)
{
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

} // namespace

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor onBase(const QColor& colour, const QColor& base, double minimum)
{
    if (!colour.isValid() || !base.isValid() || contrast(colour, base) >= minimum)
        return colour;
    const bool lightBase = luminance(base) > 0.18; // where black and white have the same contrast
    const QColor hsl = colour.toHsl();
    int lightness = hsl.lightness();
    QColor result = colour;
    // At most 255 small steps; black or white ends the walk, and one of them always has the contrast.
    while (contrast(result, base) < minimum && lightness > 0 && lightness < 255) {
        lightness += lightBase ? -4 : 4;
        lightness = std::clamp(lightness, 0, 255);
        result = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness, colour.alpha());
    }
    return result;
}

bool isDark(const QColor& base)
{
    return luminance(base) <= 0.18;
}

QColor fixedOn(const QColor& colour, const QColor& base)
{
    // A little above the line: smoothed glyph edges measure a shade paler than the colour itself.
    constexpr double kSmoothingMargin = 0.2;
    return onBase(colour, base, kBodyText + kSmoothingMargin);
}

} // namespace readablecolor
