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

/// The client area, in twips: the two rows as designed (1185 high), and below them the rows of
/// the controls that steer the list and of the position.
inline constexpr int kClientWidthTwips = 4200;
inline constexpr int kClientHeightTwips = 2115;

/// Each control's place within the client area, in twips.
inline constexpr LayoutRect kCmdOpenTwips{120, 240, 1335, 375};
inline constexpr LayoutRect kCmdPlayTwips{1560, 240, 1335, 375};
inline constexpr LayoutRect kCmbTimeTwips{3000, 240, 1095, 315};
inline constexpr LayoutRect kCmbSpcTwips{120, 720, 3975, 315};
// Pause under "Open Spc List"; Previous, Stop and Next under "Play", as wide in all.
inline constexpr LayoutRect kCmdPauseTwips{120, 1200, 1335, 375};
inline constexpr LayoutRect kCmdPreviousTwips{1560, 1200, 405, 375};
inline constexpr LayoutRect kCmdStopTwips{2025, 1200, 405, 375};
inline constexpr LayoutRect kCmdNextTwips{2490, 1200, 405, 375};
// Where the list stands, across the window.
inline constexpr LayoutRect kLblPositionTwips{120, 1680, 3975, 285};

/// The captions of the Pause button, which reads Resume while the entry is paused.
inline constexpr const char* kPauseCaption = "Pause";
inline constexpr const char* kResumeCaption = "Resume";

/// The names of the buttons that show a symbol, for assistive technology.
inline constexpr const char* kCmdStopAccessibleName = "Stop";
inline constexpr const char* kCmdNextAccessibleName = "Next";
inline constexpr const char* kCmdPreviousAccessibleName = "Previous";
inline constexpr const char* kLblPositionAccessibleName = "Position";

/// Each control's tooltip, with its keyboard shortcut (the same on both systems).
inline constexpr const char* kCmdOpenTip = "Open a list (Ctrl+O)";
inline constexpr const char* kCmdPlayTip = "Play (Ctrl+P)";
inline constexpr const char* kCmdPauseTip = "Pause or resume (Ctrl+Space)";
inline constexpr const char* kCmdStopTip = "Stop (Ctrl+S)";
inline constexpr const char* kCmdNextTip = "Next (Alt+Right)";
inline constexpr const char* kCmdPreviousTip = "Previous (Alt+Left)";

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
