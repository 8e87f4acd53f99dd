// Where the controls go as the user widens the window: the name box and the position line take
// the extra width, every other control stays where it was designed, the height never changes,
// and no width makes the window narrower than designed.

#include "form/control_places.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace velquist {
namespace {

struct PlacesCase {
    const char* name;
    double dpi;
    int clientWidth;    // asked for
    ClientSize client;  // given
    int stretchedWidth; // of the name box and the position line
};

// At 96 dpi the design is 280 x 141 pixels with the two stretching controls 265 wide; at 144
// dpi 420 x 212 and 398; at 120 dpi 350 x 176 and 331.
const PlacesCase kCases[] = {
    {"DesignWidth", 96, 280, {280, 141}, 265},
    {"OnePixelWider", 96, 281, {281, 141}, 266},
    {"Wider", 96, 400, {400, 141}, 385},
    {"NarrowerIsTheDesign", 96, 200, {280, 141}, 265},
    {"NoWidthIsTheDesign", 96, 0, {280, 141}, 265},
    {"DesignWidthAt144Dpi", 144, 420, {420, 212}, 398},
    {"WiderAt144Dpi", 144, 620, {620, 212}, 598},
    {"The96DpiDesignIsTooNarrowAt144Dpi", 144, 280, {420, 212}, 398},
    {"OnePixelWiderAt120Dpi", 120, 351, {351, 176}, 332},
};

class ControlPlacesForWidth : public testing::TestWithParam<PlacesCase> {};

TEST_P(ControlPlacesForWidth, StretchesTheNameBoxAndThePositionLineOnly) {
    const PlacesCase& row = GetParam();
    const ControlPlaces places = controlPlaces(row.clientWidth, row.dpi, row.dpi);
    EXPECT_EQ(places.client, row.client);
    EXPECT_EQ(designClientSize(row.dpi, row.dpi).height, row.client.height);

    const auto designed = [&row](const LayoutRect& twips) {
        return twipsToPixels(twips, row.dpi, row.dpi);
    };
    // Every other control: where it was designed, whatever the width.
    EXPECT_EQ(places.cmdOpen, designed(kCmdOpenTwips));
    EXPECT_EQ(places.cmdPlay, designed(kCmdPlayTwips));
    EXPECT_EQ(places.cmbTime, designed(kCmbTimeTwips));
    EXPECT_EQ(places.cmdPause, designed(kCmdPauseTwips));
    EXPECT_EQ(places.cmdPrevious, designed(kCmdPreviousTwips));
    EXPECT_EQ(places.cmdStop, designed(kCmdStopTwips));
    EXPECT_EQ(places.cmdNext, designed(kCmdNextTwips));

    // The two that stretch keep their left, top and height, and grow to the width asked.
    for (const auto& [place, twips] : {std::pair{places.cmbSpc, kCmbSpcTwips},
                                       std::pair{places.lblPosition, kLblPositionTwips}}) {
        const LayoutRect design = designed(twips);
        EXPECT_EQ(place, (LayoutRect{design.left, design.top, row.stretchedWidth, design.height}));
        // The margin at their right is the design's: they end under the time box's right edge.
        EXPECT_EQ(place.left + place.width,
                  places.client.width -
                      (designClientSize(row.dpi, row.dpi).width - design.left - design.width));
        EXPECT_LE(places.cmbTime.left + places.cmbTime.width, place.left + place.width);
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, ControlPlacesForWidth, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PlacesCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace velquist
