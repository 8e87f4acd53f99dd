#pragma once

#include <cmath>

namespace velquist {

// The window as designed, in twips, and its conversion to pixels: the same for every front end.

/// Twips per inch: the unit of the window's design geometry.
inline constexpr double kTwipsPerInch = 1440.0;

/// A rectangle: left, top, width and height.
struct LayoutRect {
    int left, top, width, height;
    friend bool operator==(const LayoutRect&, const LayoutRect&) = default;
};

/// The client area, in twips.
inline constexpr int kClientWidthTwips = 4200;
inline constexpr int kClientHeightTwips = 1185;

/// Each control's place within the client area, in twips.
inline constexpr LayoutRect kCmdOpenTwips{120, 240, 1335, 375};
inline constexpr LayoutRect kCmdPlayTwips{1560, 240, 1335, 375};
inline constexpr LayoutRect kCmbTimeTwips{3000, 240, 1095, 315};
inline constexpr LayoutRect kCmbSpcTwips{120, 720, 3975, 315};

/// Rows each box's drop-down shows before it scrolls: the same in both boxes on every system.
inline constexpr int kDropDownRows = 12;

/// The boxes' names for assistive technology; nothing in the window shows them.
inline constexpr const char* kCmbTimeAccessibleName = "Play time";
inline constexpr const char* kCmbSpcAccessibleName = "SPC file";

/// Device-independent pixels for `twips` on a screen of `dpi` dots per inch, rounded to the
/// nearest pixel (15 twips to a pixel at 96 dpi).
inline int twipsToPixels(int twips, double dpi) {
    return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}

/// A rectangle given in twips, in pixels.
inline LayoutRect twipsToPixels(const LayoutRect& twips, double dpiX, double dpiY) {
    return {twipsToPixels(twips.left, dpiX), twipsToPixels(twips.top, dpiY),
            twipsToPixels(twips.width, dpiX), twipsToPixels(twips.height, dpiY)};
}

} // namespace velquist
