/*
 * Lays out real widgets at fixed sizes and reads back which child is shown, where the edges fall
 * and what angle a spinner has reached. Each case calls testApp() before it makes a widget, since
 * Qt needs an application object first. Apart from the spinner, which reads an installed manual
 * clock, the expected values follow from the sizes given here.
 */
#include "Platform/ViewKit/AnimationClock.h"
#include "Platform/ViewKit/Layout.h"
#include "TestApp.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace Platform::ViewKit;

namespace {

QWidget* block(int width) {
    auto* w = new QWidget;
    w->setFixedSize(width, 10);
    return w;
}

TEST(FirstThatFits, ShowsTheFirstArrangementThatFitsElseTheLast) {
    testApp();
    QWidget* wide = block(200);
    QWidget* narrow = block(80);
    QWidget host;
    auto* fits = new FirstThatFits({wide, narrow}, &host);
    host.resize(400, 20);
    host.show();
    struct Case { int width; QWidget* shown; };
    // A width of exactly 200 still takes the 200-wide child, so the limit is inclusive; at 40
    // neither fits and the last one stays.
    for (const Case& c : {Case{300, wide}, Case{200, wide}, Case{150, narrow}, Case{40, narrow}}) {
        fits->resize(c.width, 10);
        EXPECT_EQ(fits->shown(), c.shown) << c.width;
    }
}

TEST(Stacks, SpacingAndFlexibleSpace) {
    testApp();
    QWidget row;
    QWidget* left = block(30);
    QWidget* right = block(30);
    hstack(8, {left, spacer(), right}, &row);
    row.resize(200, 10);
    row.show();
    EXPECT_EQ(left->x(), 0);
    // QRect::right() is left + width - 1, so a child flush with the end of a 200-wide row reads
    // 199.
    EXPECT_EQ(right->geometry().right(), 199);
}

TEST(Spinner, TurnsOncePerSecondOfTheClock) {
    testApp();
    auto clock = std::make_shared<ManualClock>();
    AnimationClock::install(clock);
    Spinner spinner;
    clock->set(10.25);
    // Whole seconds drop out: 10.25 leaves a quarter turn, 0.25 * 360 = 90.
    EXPECT_NEAR(spinner.angle(), 90, 1e-9);
    clock->set(10.75);
    EXPECT_NEAR(spinner.angle(), 270, 1e-9);
    EXPECT_FALSE(spinner.grab().isNull());
    AnimationClock::install(nullptr);
}

TEST(Popover, SitsUnderItsAnchorCentred) {
    testApp();
    QWidget window;
    window.setGeometry(100, 100, 400, 300);
    auto* anchor = block(40);
    anchor->setParent(&window);
    anchor->move(180, 20);
    window.show();
    Popover popover(anchor);
    popover.setFixedSize(100, 50);
    const QPoint at = popover.present();
    const QPoint anchorBottom = anchor->mapToGlobal(QPoint(20, 10));
    // 50 is half the popover's width, and (20, 10) is the bottom centre of the 40 by 10 anchor.
    EXPECT_EQ(at.x() + 50, anchorBottom.x());
    EXPECT_EQ(at.y(), anchorBottom.y() + 6);
    popover.close();
}

}  // namespace
