/*
 * Checks the size rules of the Mac chrome: the first test calls the layout functions with sample
 * widths, the second compares constants at compile time. Neither creates a widget.
 */
#include "VornDocKit/Chrome/VornDocChromeMetrics.h"

#include <gtest/gtest.h>

namespace M = VornDocKit::VornDocChromeMetrics;

namespace {

TEST(VornDocChromeMetrics, BreakpointsAreInclusiveAndCapsTakeTheSmaller) {
    struct Case {
        qreal width;
        bool rail, stacks;
        int columns;
    };
    // The widths sit on both sides of each breakpoint. 1023 still has the rail but 1023.5 does
    // not, so a limit written as width < 1024 would fail here.
    const Case cases[] = {
        {320, true, true, 4}, {767, true, true, 4}, {768, true, false, 8},
        {1023, true, false, 8}, {1023.5, false, false, 8}, {1024, false, false, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(M::Mac::usesIconRail(c.width), c.rail);
        EXPECT_EQ(M::Mac::Board::stacksLanes(c.width), c.stacks);
        EXPECT_EQ(M::Mac::StatBand::columnCount(c.width), c.columns);
    }
    EXPECT_EQ(M::Mac::mediumOverlayPanelWidth(320), 320);
    EXPECT_EQ(M::Mac::mediumOverlayPanelWidth(400), 400);
    EXPECT_EQ(M::Mac::mediumOverlayPanelWidth(1000), 400);
    // The results fit size * (multiple - 1.2): 14 * 0.45 = 6.3. At 1.0 that would be negative, and
    // the result stops at 0.
    EXPECT_DOUBLE_EQ(M::Mac::Reading::extraLineSpacing(14, 1.65), 6.3);
    EXPECT_DOUBLE_EQ(M::Mac::Reading::extraLineSpacing(13.5, 1.65), 6.075);
    EXPECT_EQ(M::Mac::Reading::extraLineSpacing(14, 1.0), 0);
    // Three quarters of 600 is 450; 1000 would give 750 and is cut to 640.
    EXPECT_EQ(M::Mac::Bubble::widthCap(600), 450);
    EXPECT_EQ(M::Mac::Bubble::widthCap(1000), 640);
}

TEST(VornDocChromeMetrics, PanelWidthsAndSharedValuesAgree) {
    // A mismatch in these stops the build instead of failing at run time.
    static_assert(M::Mac::panelWidthClosed == 0);
    static_assert(M::Mac::panelWidthMin <= M::Mac::panelWidthOpen && M::Mac::panelWidthOpen <= M::Mac::panelWidthMax);
    static_assert(M::Mac::accentHex == 0x2E8AD8);
    static_assert(M::Mac::navLabelWeight == 900 && M::Mac::StatBand::columns == 8);
    // The split pane block and the app shell's split rail are one look.
    static_assert(M::SplitPane::railWidth == M::Mac::splitRailWidth);
    static_assert(M::SplitPane::backControlMaxWidth == M::Mac::splitBackControlMaxWidth);
    static_assert(M::Mac::Reading::columnMaxWidth == M::Mac::contentMaxWidth);
    SUCCEED();
}

}  // namespace
