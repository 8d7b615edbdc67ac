#include "OxbaneStudio/Views/Controls/Ground.h"
#include "OxbaneStudio/Views/Controls/VMeter.h"
#include "../support/StudioTestApp.h"

#include <QFrame>
#include <QImage>
#include <QPalette>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace OxbaneStudio;

namespace {

const QColor windowColour(0x20, 0x30, 0x40);

// A window filled with one solid colour: the ground every test meter stands on.
std::unique_ptr<QWidget> solidWindow() {
    auto window = std::make_unique<QWidget>();
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, windowColour);
    window->setPalette(palette);
    window->resize(40, 120);
    return window;
}

}  // namespace

// A meter on the ground is opaque only while the colour under it is known, and it looks again when it
// is shown or moves to another parent.
TEST(Ground, AMeterStandsOnlyWhereTheColourUnderItIsKnown) {
    studioTestApp();
    struct Case {
        const char* name;
        // Returns the meter's parent inside `window`.
        std::function<QWidget*(QWidget& window)> parent;
        bool opaque;
    };
    const Case cases[] = {
        {"the window itself", [](QWidget& window) { return &window; }, true},
        {"a plain container", [](QWidget& window) { return new QWidget(&window); }, true},
        {"a frame that draws its own", [](QWidget& window) {
             auto* frame = new QFrame(&window);
             frame->setFrameShape(QFrame::Box);
             return frame;
         }, false},
        {"a translucent window", [](QWidget& window) {
             window.setAttribute(Qt::WA_TranslucentBackground);
             return &window;
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto window = solidWindow();
        QWidget* parent = c.parent(*window);
        auto* meter = new VMeter(parent);
        meter->setOnGround(true);
        window->show();
        EXPECT_EQ(meter->testAttribute(Qt::WA_OpaquePaintEvent), c.opaque);
        meter->setOnGround(false);
        EXPECT_FALSE(meter->testAttribute(Qt::WA_OpaquePaintEvent));
    }
}

TEST(Ground, AMeterLooksAgainWhenMovedOrShown) {
    studioTestApp();
    VMeter meter;
    meter.setOnGround(true);
    EXPECT_FALSE(meter.testAttribute(Qt::WA_OpaquePaintEvent)) << "nothing under it yet";

    const auto window = solidWindow();
    meter.setParent(window.get());
    EXPECT_TRUE(meter.testAttribute(Qt::WA_OpaquePaintEvent)) << "moved onto the window";

    // Onto a frame, through a container that fills its background only once the screen is built.
    auto* frame = new QFrame(window.get());
    frame->setFrameShape(QFrame::Box);
    auto* filled = new QWidget(frame);
    meter.setParent(filled);
    EXPECT_FALSE(meter.testAttribute(Qt::WA_OpaquePaintEvent)) << "moved onto a frame";
    filled->setAutoFillBackground(true);
    window->show();
    meter.show();
    EXPECT_TRUE(meter.testAttribute(Qt::WA_OpaquePaintEvent)) << "shown over a filled background";
    meter.setParent(nullptr);
}
