/*
 * Turns the designed twip rectangles into pixels at the given DPI and gives any width beyond the
 * design width to the name box and the position line. The other controls keep their designed pixel
 * rectangles.
 */
#include "form/control_places.h"

#include <algorithm>

namespace velquist {

ClientSize designClientSize(double dpiX, double dpiY) {
    return {twipsToPixels(kClientWidthTwips, dpiX), twipsToPixels(kClientHeightTwips, dpiY)};
}

ControlPlaces controlPlaces(int clientWidth, double dpiX, double dpiY) {
    const ClientSize design = designClientSize(dpiX, dpiY);
    // A client narrower than the design gets 0 extra, so every rectangle is the designed one. For
    // example, a design 400 px wide with a 460 px client adds 60 px to both cmbSpc and
    // lblPosition.
    const int extra = std::max(0, clientWidth - design.width);
    const auto fixed = [dpiX, dpiY](const LayoutRect& twips) {
        return twipsToPixels(twips, dpiX, dpiY);
    };
    const auto widened = [&fixed, extra](const LayoutRect& twips) {
        LayoutRect r = fixed(twips);
        r.width += extra;
        return r;
    };
    return {
        .client = {design.width + extra, design.height},
        .cmdOpen = fixed(kCmdOpenTwips),
        .cmdPlay = fixed(kCmdPlayTwips),
        .cmbTime = fixed(kCmbTimeTwips),
        .cmbSpc = widened(kCmbSpcTwips),
        .cmdPause = fixed(kCmdPauseTwips),
        .cmdPrevious = fixed(kCmdPreviousTwips),
        .cmdStop = fixed(kCmdStopTwips),
        .cmdNext = fixed(kCmdNextTwips),
        .lblPosition = widened(kLblPositionTwips),
    };
}

} // namespace velquist
