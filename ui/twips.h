#pragma once

#include <QRect>

#include <cmath>

namespace velquist {

/// Twips per inch: the unit of the window's design geometry.
inline constexpr double kTwipsPerInch = 1440.0;

/// Device-independent pixels for `twips` on a screen of `logicalDpi` dots per inch,
/// rounded to the nearest pixel (15 twips to a pixel at 96 dpi).
inline int twipsToPixels(int twips, double logicalDpi) {
    return static_cast<int>(std::lround(twips * logicalDpi / kTwipsPerInch));
}

/// A rectangle given in twips (left, top, width, height), in pixels.
inline QRect twipsRect(int left, int top, int width, int height, double dpiX, double dpiY) {
    return {twipsToPixels(left, dpiX), twipsToPixels(top, dpiY), twipsToPixels(width, dpiX),
            twipsToPixels(height, dpiY)};
}

} // namespace velquist
