/*
 * Drives the pan, send and dial knobs with synthetic mouse events and checks the value, pointer,
 * texts and accessible interface that result. The three share the `Knob` interface, so tables of
 * cases hold `Knob` pointers and run the same steps on each, mostly through `dragged`. The knobs
 * are reused from case to case, which works because each case sets its own start value first.
 */
#include "OxbaneStudio/Views/Controls/Dial.h"
#include "OxbaneStudio/Views/Controls/Knob.h"
#include "OxbaneStudio/Views/Theme/StudioPalette.h"
#include "../support/Mouse.h"
#include "../support/StudioTestApp.h"

#include <QAccessible>
#include <QImage>
#include <gtest/gtest.h>

using namespace OxbaneStudio;

namespace {

// Presses at the centre, makes a single move by the whole offset, releases there and returns the
// value the knob ends with. Qt's y grows downwards, so a negative y is a drag up, which raises the
// value just as a drag to the right does.
double dragged(Knob& knob, double start, QPointF by) {
    knob.setValue(start);
    const QPointF from = QRectF(knob.rect()).center();
    mouse::press(&knob, from);
    mouse::move(&knob, from + by);
    mouse::release(&knob, from + by);
    return knob.value();
}

TEST(Knobs, DragExamples) {
    studioTestApp();
    PanKnob pan;
    SendKnob send(QStringLiteral("Room"));
    Dial coarse({.lower = 0, .upper = 10, .name = QStringLiteral("Drive"), .rest = 0, .step = 0.5, .size = 40});
    Dial fine({.lower = 0, .upper = 10, .name = QStringLiteral("Tone"), .rest = 0, .sweep = 1, .step = 0.1, .size = 40});
    struct Case { Knob* knob; double start; QPointF by; double expected; };
    // Eighty points of drag cover one unit of pan or send, and one `sweep` of a dial, which is its
    // whole range unless given. So 8 points up moves pan by 0.1 and `coarse` by 1, while 40 points
    // moves `fine`, with a sweep of 1, by only 0.5. The start is brought into range before the
    // drag is added: pan at 5 starts from 1 and ends at 1 − 0.5 = 0.5.
    const Case cases[] = {
        {&pan, 0, {40, 0}, 0.5},     {&pan, 0, {0, -8}, 0.1},      {&pan, 0, {-200, 0}, -1},
        {&pan, 0, {80, 0}, 1},       {&pan, 5, {-40, 0}, 0.5},     // a value outside starts from the nearer end
        {&send, 0.3, {-100, 0}, 0},  {&send, 0.3, {100, 0}, 1},
        {&coarse, 5, {0, -8}, 6},    {&coarse, 5, {40, 0}, 10},    {&coarse, 5, {400, 0}, 10},
        {&fine, 5, {40, 0}, 5.5},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(dragged(*c.knob, c.start, c.by), c.expected) << c.knob->metaObject()->className() << " " << c.by.x() << "," << c.by.y();
    send.setValue(0);
    EXPECT_EQ(send.toolTipText(), QStringLiteral("Room send: none. Drag to send more, double-click for none."));
}

TEST(Knobs, PressesAndDiagonalsWriteNothingAndDoubleClicksReset) {
    studioTestApp();
    PanKnob pan;
    pan.setValue(0.3);
    int edits = 0;
    QObject::connect(&pan, &Knob::valueEdited, [&] { ++edits; });
    mouse::press(&pan, {8, 8});
    mouse::release(&pan, {8, 8});
    // Neither direction wins in an exact diagonal, so the drag changes nothing. The count also
    // covers the `setValue` inside `dragged`: setting a value from code is not reported as an
    // edit.
    dragged(pan, 0.3, {10, 10});  // right as far as down
    EXPECT_EQ(edits, 0);
    mouse::doubleClick(&pan, {8, 8});
    EXPECT_EQ(pan.value(), 0);

    // The rest value deliberately lies off the 0.5 grid, where snapping would turn it into 3.5.
    Dial dial({.lower = 0, .upper = 10, .name = QStringLiteral("Drive"), .rest = 3.33, .step = 0.5, .size = 40});
    dial.setValue(7);
    mouse::doubleClick(&dial, {dial.width() / 2.0, 20});
    EXPECT_EQ(dial.value(), 3.33);  // rest exactly, not snapped
}

TEST(Dial, SnapsThenStaysInItsRangeAndNeverWritesANaN) {
    studioTestApp();
    // 1 … 10 with a step of 3: the bottom snaps to 0, which is brought back to 1.
    Dial odd({.lower = 1, .upper = 10, .name = QStringLiteral("Odd"), .rest = 1, .step = 3, .size = 40});
    EXPECT_EQ(dragged(odd, 5, {-400, 0}), 1);
    // Steps are counted from 0, not from the lower end, so the grid is 0, 3, 6, 9. The top, 10,
    // rounds to 9, which is already in range and stays.
    EXPECT_EQ(dragged(odd, 5, {400, 0}), 9);  // the step nearest the top
    // A step of 0 cannot be divided by, and a range of no width has no fraction to work with. Both
    // must still end on a finite value inside the range, even from a NaN start. An exact
    // comparison is enough to prove it, as NaN equals nothing.
    Dial badStep({.lower = 0, .upper = 1, .name = QStringLiteral("Bad"), .rest = 0, .step = 0, .size = 20});
    EXPECT_EQ(dragged(badStep, 0.5, {10, 0}), 0);
    Dial badRange({.lower = 2, .upper = 2, .name = QStringLiteral("Flat"), .rest = 2, .step = 0.1, .size = 20});
    EXPECT_EQ(dragged(badRange, std::nan(""), {10, 0}), 2);
}

TEST(Knobs, PointerAnglesAndColours) {
    studioTestApp();
    const StudioPalette& p = StudioPalette::dark();
    PanKnob pan;
    SendKnob send(QStringLiteral("Plate"));
    Dial dial({.lower = 0, .upper = 1, .name = QStringLiteral("Room"), .rest = 0, .step = 0.01, .size = 20});
    struct Case { Knob* knob; double value; double angle; QColor colour; };
    // The pointer turns through 270 degrees, from −135 to 135, by the value's share of the range:
    // 0.01 on the dial gives −135 + 2.7 = −132.3. Values outside are drawn at the nearer end, as
    // pan at 3 shows. The pointer takes the text colour only at the neutral value, which is the
    // middle for pan and the bottom for the others.
    const Case cases[] = {
        {&pan, 0, 0, p.text},       {&pan, -1, -135, p.accent}, {&pan, 1, 135, p.accent}, {&pan, 3, 135, p.accent},
        {&send, 0, -135, p.text},   {&send, 1, 135, p.accent},  {&send, 0.5, 0, p.accent},
        {&dial, 0, -135, p.text},   {&dial, 0.01, -132.3, p.accent}, {&dial, 1, 135, p.accent},
    };
    for (const Case& c : cases) {
        c.knob->setValue(c.value);
        EXPECT_NEAR(c.knob->pointerAngle(), c.angle, 1e-9) << c.value;
        EXPECT_EQ(c.knob->pointerColour(), c.colour) << c.value;
    }
    // At the centre the pan pointer stands straight up in the text colour, above the disc's centre.
    pan.setValue(0);
    // At 16 by 16 the centre is at 8, so row 3 lies on the upright pointer and row 12 on the bare
    // disc below it.
    pan.resize(16, 16);
    const QImage image = pan.grab().toImage();
    EXPECT_EQ(image.pixelColor(8, 3), p.text);
    EXPECT_EQ(image.pixelColor(8, 12), p.surface);
}

TEST(Knobs, Accessibility) {
    studioTestApp();
    PanKnob pan;
    pan.setValue(0.5);
    SendKnob send(QStringLiteral("Room"));
    send.setValue(0.4);
    Dial dial({.lower = 0, .upper = 10, .name = QStringLiteral("Drive"), .rest = 0, .step = 0.5, .size = 30,
               .text = [](double v) { return QString::number(v) + QStringLiteral(" dB"); }});
    dial.setValue(4);
    // The number a reader is given is the one the words say, over the words' own range.
    struct Case { QWidget* w; const char* name; const char* value; double current, min, max; };
    // Pan and send store fractions but report what their words say: 0.5 becomes 50 within −100 to
    // 100, and 0.4 becomes 40 within 0 to 100. The dial reports its own units, and its formatter
    // shapes only the text. The accessible name joins the control's name and its value text, which
    // is why pan's repeats the word.
    const Case cases[] = {
        {&pan, "Pan, Pan: R 50", "Pan: R 50", 50, -100, 100},
        {&send, "Room send, 40%", "40%", 40, 0, 100},
        {&dial, "Drive, 4 dB", "4 dB", 4, 0, 10}};
    for (const Case& c : cases) {
        c.w->show();
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c.w);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), QAccessible::Slider);
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(c.name));
        EXPECT_EQ(a->text(QAccessible::Value), QString::fromUtf8(c.value));
        EXPECT_EQ(a->valueInterface()->currentValue().toDouble(), c.current);
        EXPECT_EQ(a->valueInterface()->minimumValue().toDouble(), c.min);
        EXPECT_EQ(a->valueInterface()->maximumValue().toDouble(), c.max);
    }
    // The centre has a wording of its own in place of a side and a number, and the tooltip opens
    // with the same words.
    pan.setValue(0);
    EXPECT_EQ(pan.accessibleValueText(), QStringLiteral("Pan: centre"));
    EXPECT_EQ(pan.toolTipText(), QStringLiteral("Pan: centre. Drag to pan, double-click to centre."));
}

}  // namespace
