#include "KitTestApp.h"
#include "VornDocKit/Primitives/VornDocGridOverflow.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace VornDocKit;

namespace {

TEST(VornDocGridOverflow, ScrollsOnlyWhenMeasuredColumnsCannotKeepTheirWidth) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        int columns;
        double width;
        double spacing;
        bool scrolls;
    };
    const Case cases[] = {
        // The columns grid: two cells a row, 12 pt apart, threshold 292.
        {2, 291.5, 12, false}, {2, 291.4, 12, true}, {2, 292, 12, false}, {2, 100, 12, true},
        // The comparison grid: one column a header, 16 pt apart, threshold 452 for three.
        {3, 451.5, 16, false}, {3, 451.4, 16, true},
        // One column (or none) fits at any width.
        {1, 10, 12, false}, {0, 10, 12, false}, {-3, 10, 12, false},
        // Not measured, or nothing sensible measured: never scrolls.
        {2, -1, 12, false}, {2, 0, 12, false}, {2, -20, 12, false}, {2, nan, 12, false}, {2, inf, 12, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " columns at " << c.width << " spacing " << c.spacing);
        const auto overflow = VornDocGridOverflow::resolve(c.columns, c.width, 140, c.spacing);
        EXPECT_EQ(overflow, c.scrolls ? VornDocGridOverflow::scrolls(140) : VornDocGridOverflow::fits());
    }
    EXPECT_EQ(VornDocGridOverflow::resolve(2, 50, 90, 12).cellMinWidth, 90);
}

TEST(VornDocWidthProbe, WritesOnlyChangesOverHalfAPoint) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double stored;
        double reported;
        bool written;
    };
    const Case cases[] = {
        {300, 300.5, false}, {300, 299.5, false}, {300, 300.6, true}, {300, 299.4, true},
        {300, nan, false},   {-1, 0, true},       {-1, 320, true},    {-1, -0.6, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " then " << c.reported);
        double stored = c.stored;
        EXPECT_EQ(VornDocWidthProbe::write(stored, c.reported), c.written);
        EXPECT_EQ(stored, c.written ? c.reported : c.stored);
    }
}

TEST(VornDocWidthProbe, FollowsTheWatchedWidgetAndMovesBetweenTargets) {
    kitTestApp();
    double width = VornDocGridOverflowMetrics::unmeasured;
    QList<double> told;
    VornDocWidthProbe probe(&width, [&](double w) { told << w; });

    // Hidden widgets hold their resizes back until shown, as Qt does: the probe sees what is laid out.
    QWidget grid;
    grid.resize(320, 40);
    grid.show();
    probe.watch(&grid);
    EXPECT_EQ(width, 320);
    grid.resize(320, 90); // height alone: nothing new
    grid.resize(250, 90);
    EXPECT_EQ(told, (QList<double>{320, 250}));

    // The scroll area takes over as the outermost view: its width is read at once and the grid's
    // later sizes (its scrolled content) no longer count.
    QWidget scroller;
    scroller.resize(200, 90);
    scroller.show();
    probe.watch(&scroller);
    grid.resize(292, 90);
    EXPECT_EQ(width, 200);

    // A target that goes away leaves the probe watching nothing, not a dangling widget.
    {
        QWidget gone;
        gone.resize(410, 10);
        gone.show();
        probe.watch(&gone);
        EXPECT_EQ(width, 410);
    }
    EXPECT_EQ(probe.watched(), nullptr);
    probe.watch(&grid);
    EXPECT_EQ(width, 292);
}

} // namespace
