/*
 * Checks that a measurer applied to a widget turns its width into a size class and passes that
 * class to the widgets inside it through the environment.
 */
#include "KitTestApp.h"
#include "VornDocKit/Renderer/MeasuredSizeClass.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using namespace VornDocKit;

namespace {

TEST(MeasuredSizeClass, FollowsTheLaidOutWidthAtTheThresholds)
{
    kitTestApp();
    QWidget window;
    auto* column = new QWidget(&window);
    auto* inner = new QWidget(column);
    (new QVBoxLayout(column))->addWidget(inner);
    VornDocMeasuredSizeClass* measurer = VornDocMeasuredSizeClass::apply(column);
    EXPECT_EQ(measurer->current(), VornDocSizeClass::mobile);
    EXPECT_EQ(VornDocEnvironment::of(inner).sizeClass, VornDocSizeClass::mobile);

    // The first layout of a 1200-point column makes it desktop.
    column->resize(1200, 100);
    // Qt holds back a hidden widget's resize event until it is shown, so the 1200 is measured
    // here.
    window.show();
    EXPECT_EQ(VornDocEnvironment::of(inner).sizeClass, VornDocSizeClass::desktop);

    // The widths climb and then fall, crossing 768 and 1024 both ways: 1023 is tablet whether
    // reached from 768 or from 1024.
    const struct {
        int width;
        VornDocSizeClass sizeClass;
    } widths[] = {
        {767, VornDocSizeClass::mobile},  {768, VornDocSizeClass::tablet},  {1023, VornDocSizeClass::tablet},
        {1024, VornDocSizeClass::desktop}, {1023, VornDocSizeClass::tablet}, {767, VornDocSizeClass::mobile},
        {0, VornDocSizeClass::mobile},
    };
    for (const auto& row : widths) {
        column->resize(row.width, 100);
        EXPECT_EQ(measurer->current(), row.sizeClass) << row.width;
        EXPECT_EQ(VornDocEnvironment::of(inner).sizeClass, row.sizeClass) << row.width;
    }

    // A class set on the inner widget overrides the measured one there, while the column keeps
    // mobile from width 0.
    setVornDocSizeClass(inner, VornDocSizeClass::tablet);
    EXPECT_EQ(VornDocEnvironment::of(inner).sizeClass, VornDocSizeClass::tablet);
    EXPECT_EQ(VornDocEnvironment::of(column).sizeClass, VornDocSizeClass::mobile);
}

} // namespace
