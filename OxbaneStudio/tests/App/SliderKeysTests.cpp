// The keys a slider takes besides the arrows, on the studio's own sliders as Tab reaches them on Mix:
// PageUp and PageDown a page (a tenth of the range, two arrow steps at least), Home the lowest value and
// End the highest, as Qt's own sliders take them. Home is also the transport's "to bar 1": on a
// slider the keyboard was brought to, it is the slider's.

#include "StudioTestSupport.h"
#include "../support/UserInput.h"

#include "OxbaneStudio/App/OxbaneStudioApp.h"
#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Views/Shell/TextFocus.h"
#include "Platform/ViewKit/AccessibleControl.h"

#include <QAccessible>
#include <QApplication>
#include <QMainWindow>

#include <gtest/gtest.h>

#include <cmath>

using namespace OxbaneStudio;

namespace {

double focusValue()
{
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
    return node && node->valueInterface() ? node->valueInterface()->currentValue().toDouble() : -1000;
}

// Whether the slider the keyboard is on stands at `position`, read as a reader reads it: in the
// number its words say there (a fader at 0 reads minus infinity decibels).
::testing::AssertionResult focusAt(double position)
{
    auto* control = dynamic_cast<Platform::ViewKit::AccessibleControl*>(QApplication::focusWidget());
    if (!control)
        return ::testing::AssertionFailure() << "the keyboard is on no studio slider";
    const double wanted = control->accessibleNumberAt(position), read = focusValue();
    if (read == wanted || std::fabs(read - wanted) < 1e-9)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "it reads " << read << ", not the " << wanted << " of " << position;
}

} // namespace

TEST(SliderKeys, PageHomeAndEndMoveEachKindOfSlider)
{
    StudioTest::FreshSettings fresh;
    std::unique_ptr<OxbaneStudioApp> app;
    ASSERT_NO_FATAL_FAILURE(StudioTest::startOnSong(app, StudioTest::songWithATake("slider-keys")));
    app->model().setSection(StudioSection::mix);
    StudioTest::settle();
    TextFocus::home(app->mainWindow())->setFocus(Qt::OtherFocusReason);
    StudioTest::settle();

    const struct Slider {
        const char* stop;       // as a reader names it, without its value
        double start, page;     // the value Tab finds it at, and a page from there
        double lowest, highest;
    } sliders[] = {
        {"Level, track 1", 1.0, 0.15, 0, 1.5},  // a fader: arrows a thirtieth of the range
        {"Pan, track 1", 0, 0.4, -1, 1},        // a dial whose arrows turn a tenth of its range
        {"Glue", 0, 2, 0, 10},
        {"Click level", 0.5, 0.1, 0, 1},        // a studio slider: arrows a twentieth
    };
    for (const Slider& slider : sliders) {
        SCOPED_TRACE(slider.stop);
        bool reached = false;
        for (int i = 0; i < 300 && !reached; ++i) {
            user::key(Qt::Key_Tab);
            reached = StudioTest::nameWithoutValue(QApplication::focusWidget()) == QString::fromUtf8(slider.stop);
        }
        ASSERT_TRUE(reached) << "Tab never reached it";
        ASSERT_TRUE(focusAt(slider.start));
        const qint64 playhead = app->model().live->playhead;
        const struct {
            Qt::Key key;
            double value;
        } presses[] = {{Qt::Key_PageUp, slider.start + slider.page},
                       {Qt::Key_PageDown, slider.start},
                       {Qt::Key_End, slider.highest},
                       {Qt::Key_PageUp, slider.highest},
                       {Qt::Key_Home, slider.lowest},
                       {Qt::Key_PageDown, slider.lowest}};
        for (const auto& press : presses) {
            user::key(press.key);
            EXPECT_TRUE(focusAt(press.value)) << "after key " << QKeySequence(press.key).toString().toStdString();
        }
        EXPECT_EQ(app->model().live->playhead, playhead) << "Home on a slider moved the playhead";
        // Left where it was for the rest of the studio.
        user::key(Qt::Key_End);
        auto* control = dynamic_cast<Platform::ViewKit::AccessibleControl*>(QApplication::focusWidget());
        ASSERT_TRUE(control);
        while (control->accessibleCurrent() > slider.start + 1e-9)
            user::key(Qt::Key_Left);
    }
    StudioTest::closeStudio(app);
}
