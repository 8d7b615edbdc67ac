/*
 * Checks the shared controls and layout helpers from three sides: pure functions that map state to
 * colours or positions, widgets driven by clicks and sent events, and pixels read back from a
 * grabbed image. The style tests call `look` with a palette and flags, so they need no
 * application, while the tests that build widgets call `studioTestApp()` before the first one,
 * since Qt widgets cannot exist without it. The widget tests that compare with the dark palette
 * mostly set none, so they also rely on dark being what a control resolves by default here. `at`
 * and `inkRows` are the local helpers for faded colours and for finding painted text.
 */
#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/TimelineGeometry.h"
#include "OxbaneStudio/Views/Controls/WrapRow.h"
#include "OxbaneStudio/Views/Controls/WrappedText.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "OxbaneStudio/Views/Theme/StudioPalette.h"
#include "Platform/ViewKit/AnimationClock.h"
#include "Platform/ViewKit/tests/PaintedTexts.h"
#include "../support/Mouse.h"
#include "../support/StudioTestApp.h"

#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace OxbaneStudio;
using Weight = StudioButtonStyle::Weight;

namespace {

// Multiplies the alpha the colour already has instead of replacing it, so a half-transparent
// colour at 0.5 ends at a quarter. The cases below compare with exact colour equality, so the
// expected colour has to be rounded to QColor's stored alpha just as the style's own is.
QColor at(QColor c, double opacity) {
    c.setAlphaF(float(c.alphaF() * opacity));
    return c;
}

TEST(StudioButtonStyle, EveryWeightAndState) {
    const StudioPalette& p = StudioPalette::light();
    const QColor clear = StudioPalette::clear();
    struct Case { Weight weight; bool enabled, pressed, hovered; QColor ground, label, border; double opacity; };
    // Where flags compete, disabled beats hovered and pressed beats hovered: the third filled row
    // has both flags set and expects the 0.75 of a press, not the 0.9 of a hover. The disabled
    // rows pass hovered as true to show that it changes nothing. A disabled filled button also
    // takes on the border and surface of a bordered one.
    const Case cases[] = {
        {Weight::filled, true, false, false, p.accent, p.onAccent, clear, 1},
        {Weight::filled, true, false, true, at(p.accent, 0.9), p.onAccent, clear, 1},
        {Weight::filled, true, true, true, at(p.accent, 0.75), p.onAccent, clear, 1},
        {Weight::filled, false, false, true, p.surface, p.muted, p.border, 0.55},
        {Weight::bordered, true, false, false, p.surface, p.text, p.border, 1},
        {Weight::bordered, true, false, true, p.hover, p.text, p.border, 1},
        {Weight::bordered, true, true, false, p.border, p.text, p.border, 1},
        {Weight::bordered, false, false, true, p.surface, p.muted, p.border, 0.55},
        {Weight::quiet, true, false, false, clear, p.text, clear, 1},
        {Weight::quiet, true, false, true, p.hover, p.text, clear, 1},
        {Weight::quiet, true, true, false, p.border, p.text, clear, 1},
        {Weight::quiet, false, false, true, clear, p.muted, clear, 0.55},
    };
    for (const Case& c : cases) {
        const ButtonLook look = StudioButtonStyle{c.weight}.look(p, c.enabled, c.pressed, c.hovered);
        // Printed when a check fails: the weight's number, then enabled, pressed and hovered, run
        // together in that order.
        const auto where = ::testing::Message() << int(c.weight) << c.enabled << c.pressed << c.hovered;
        EXPECT_EQ(look.ground, c.ground) << where;
        EXPECT_EQ(look.label, c.label) << where;
        EXPECT_EQ(look.border, c.border) << where;
        EXPECT_EQ(look.opacity, c.opacity) << where;
    }
}

TEST(StudioButton, HoverPressAndInsets) {
    studioTestApp();
    const StudioPalette& p = StudioPalette::dark();
    StudioButton quiet(QStringLiteral("Undo"), Weight::quiet);
    StudioButton bordered(QStringLiteral("Undo"), Weight::bordered);
    // Both buttons carry the same label, so its width cancels out and only the insets remain: 2 ×
    // (11 − 6) = 10.
    EXPECT_EQ(bordered.sizeHint().width() - quiet.sizeHint().width(), 10);  // 11 vs 6 points each side
    quiet.resize(quiet.sizeHint());
    const QColor window = quiet.palette().color(QPalette::Window);
    // Two points in from the left is still inside the quiet button's inset of 6, so the pixel
    // shows the ground and never a part of the label.
    EXPECT_EQ(quiet.grab().toImage().pixelColor(2, quiet.height() / 2), window);  // nothing of its own at rest
    quiet.setDown(true);
    EXPECT_EQ(quiet.grab().toImage().pixelColor(2, quiet.height() / 2), p.border);
    quiet.setDown(false);

    // Hover is driven by sending the events straight to the widget, so the result does not depend
    // on where the real pointer is. The same enter event is sent again below, once the button is
    // disabled.
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
    QCoreApplication::sendEvent(&bordered, &enter);
    EXPECT_EQ(bordered.currentLook().ground, p.hover);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&bordered, &leave);
    EXPECT_EQ(bordered.currentLook().ground, p.surface);
    bordered.setEnabled(false);
    QCoreApplication::sendEvent(&bordered, &enter);
    EXPECT_EQ(bordered.currentLook().ground, p.surface);
}

TEST(ToggleChipAndTransport, Looks) {
    const StudioPalette& p = StudioPalette::dark();
    const QColor red = p.record;
    struct Case { bool on, pressed, hovered; QColor ground, label, border; };
    // A chip that is on takes the tint as its ground and drops its border. Hovering does not alter
    // it; only a press fades it to 0.75. A chip that is off uses the same grounds as a bordered
    // button but keeps its label muted.
    const Case chips[] = {
        {false, false, false, p.surface, p.muted, p.border}, {false, false, true, p.hover, p.muted, p.border},
        {false, true, true, p.border, p.muted, p.border},    {true, false, true, red, p.onAccent, StudioPalette::clear()},
        {true, true, false, at(red, 0.75), p.onAccent, StudioPalette::clear()},
    };
    for (const Case& c : chips) {
        const ButtonLook look = ToggleChipStyle::look(p, c.on, red, c.pressed, c.hovered);
        EXPECT_EQ(look.ground, c.ground);
        EXPECT_EQ(look.label, c.label);
        EXPECT_EQ(look.border, c.border);
    }
    const QColor yellow(255, 255, 0);
    // The style's first value colours the symbol and the second, if set, is a disc behind it. With
    // a disc the label turns to `onAccent` and the ground stays the disc's colour even while
    // pressed; without one, pressed beats hovered as for the other buttons. The extra parentheses
    // are needed because the preprocessor would split the macro's arguments at the comma inside
    // the braces.
    EXPECT_EQ((TransportButtonStyle{yellow, red}.look(p, true, true).label), p.onAccent);
    EXPECT_EQ((TransportButtonStyle{yellow, red}.look(p, true, true).ground), red);
    EXPECT_EQ((TransportButtonStyle{yellow, std::nullopt}.look(p, false, false).label), yellow);
    EXPECT_EQ((TransportButtonStyle{}.look(p, false, true).ground), p.hover);
    EXPECT_EQ((TransportButtonStyle{}.look(p, true, true).ground), p.border);
    EXPECT_EQ((TransportButtonStyle{}.look(p, false, false).label), p.text);
}

TEST(TransportButton, PulsingDiscFadesTo055In07Seconds) {
    studioTestApp();
    // Time moves only through `advance`, so the opacity can be checked at exact moments without
    // waiting.
    auto clock = std::make_shared<Platform::ViewKit::ManualClock>();
    Platform::ViewKit::AnimationClock::install(clock);
    TransportButton record(QStringLiteral("circle.fill"));
    record.setStyle({std::nullopt, StudioPalette::dark().record});
    record.show();
    EXPECT_DOUBLE_EQ(record.discOpacity(), 1);
    clock->advance(0.35);
    // The easing is symmetric, so half the time is also half the way: 1 − 0.45 × 0.5 = 0.775.
    EXPECT_NEAR(record.discOpacity(), 0.775, 1e-6);  // half way, eased in and out
    clock->advance(0.35);
    EXPECT_NEAR(record.discOpacity(), 0.55, 1e-9);
    const QImage image = record.grab().toImage();
    const QColor ground = image.pixelColor(0, 0);  // outside the disc
    const QColor disc = image.pixelColor(4, 18);  // on the disc, clear of the symbol
    // The disc is painted at 0.55 over the ground, which supplies the other 0.45. The tolerance of
    // 0.01 leaves room for rounding to 8-bit channels, where one level is about 0.004.
    EXPECT_NEAR(disc.redF(), 0.55 * StudioPalette::dark().record.redF() + 0.45 * ground.redF(), 0.01);
    // The pulse runs back up over the same 0.7 seconds instead of jumping to full opacity.
    clock->advance(0.7);
    EXPECT_NEAR(record.discOpacity(), 1, 1e-9);
    // Takes the manual clock out again, so that later tests do not run on a clock that nobody
    // advances.
    Platform::ViewKit::AnimationClock::install(nullptr);
}

TEST(StudioMenu, WidthsTruncationAndDisabledOpacity) {
    studioTestApp();
    StudioMenu hugging(QStringLiteral("C major"));
    StudioMenu fixed(QStringLiteral("A very long value that cannot possibly fit here"), 120.0);
    fixed.resize(fixed.sizeHint());
    EXPECT_EQ(fixed.width(), 120);
    EXPECT_GT(hugging.sizeHint().width(), 16 + 5 + 8);
    // The value is shortened in the middle: both its start and its end survive around the ellipsis
    // (U+2026).
    const QString shown = fixed.shownValue();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("A very"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("here"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026)));

    const StudioPalette& p = StudioPalette::dark();
    hugging.resize(hugging.sizeHint());
    hugging.setEnabled(false);
    const QColor window = hugging.palette().color(QPalette::Window);
    const QColor ground = hugging.grab().toImage().pixelColor(3, hugging.height() / 2);
    // A disabled menu is painted at 0.4 over the window, so each channel is 0.4 of the surface
    // plus 0.6 of the window. One level either way is allowed for rounding.
    EXPECT_NEAR(ground.red(), qRound(0.4 * p.surface.red() + 0.6 * window.red()), 1);
}

TEST(StudioPicker, TitlesAndChoosing) {
    studioTestApp();
    using Option = StudioPicker::Option;
    // The value 2 appears twice on purpose: the title lookup takes the first match, "Two", while
    // the menu still lists all three options. The value 9 matches none and is shown as a dash.
    const QList<Option> options{{1, QStringLiteral("One")}, {2, QStringLiteral("Two")}, {2, QStringLiteral("Deux")}};
    EXPECT_EQ(StudioPicker::titleFor(options, 2), QStringLiteral("Two"));
    EXPECT_EQ(StudioPicker::titleFor(options, 9), QStringLiteral("\u2014"));
    StudioPicker picker(options, 9);
    EXPECT_EQ(picker.value(), QStringLiteral("\u2014"));
    QVariant chosen;
    QObject::connect(&picker, &StudioPicker::selectionEdited, [&](const QVariant& v) { chosen = v; });
    QMenu menu;
    picker.buildMenu(menu);
    ASSERT_EQ(menu.actions().size(), 3);
    // Choosing an entry both reports its value through the signal and moves the picker's own
    // selection, with no call to set it from outside.
    menu.actions()[0]->trigger();
    EXPECT_EQ(chosen, QVariant(1));
    EXPECT_EQ(picker.value(), QStringLiteral("One"));
    // The menu is filled afresh, so its tick comes from the selection just made and not from the
    // state of the first menu.
    QMenu again;
    picker.buildMenu(again);
    EXPECT_TRUE(again.actions()[0]->isChecked());
}

TEST(StudioSlider, PressesOnA111PointSlider) {
    studioTestApp();
    StudioSlider slider;
    slider.resize(111, 16);
    QList<double> edits;
    QObject::connect(&slider, &StudioSlider::valueEdited, [&](double v) { edits << v; });
    // The thumb is 11 points wide, so its centre travels 100 points, from 5.5 to 105.5, and the
    // value is (x − 5.5) / 100: a press at 55.5 gives 0.5. Presses beyond either end, at 110 and
    // −3, are held to 1 and 0. Five entries for five clicks also show that the release reports
    // nothing more.
    for (double x : {5.5, 55.5, 105.5, 110.0, -3.0}) {
        mouse::press(&slider, {x, 8});
        mouse::release(&slider, {x, 8});
    }
    EXPECT_EQ(edits, (QList<double>{0, 0.5, 1, 1, 0}));
    slider.setValue(0.5);
    EXPECT_NEAR(slider.thumbRect().center().x(), 55.5, 1e-9);
    // A position that is not a number gives the lower end instead of spreading into the value.
    EXPECT_EQ(slider.valueAt(std::nan("")), 0);
    slider.resize(8, 16);  // narrower than the thumb: a travel of 1
    // The travel is never less than 1, which keeps the division sound: (6 − 5.5) / 1 = 0.5.
    EXPECT_EQ(slider.valueAt(6.0), 0.5);
    // With both ends equal, any position has to give that one value.
    slider.setRange(3, 3);
    EXPECT_EQ(slider.valueAt(50), 3);
}

TEST(StudioStepper, LimitsAndOverflow) {
    studioTestApp();
    // The numbers are value, lower limit, upper limit and step. A step that would pass a limit
    // lands on it: 9 + 4 stops at 10, and later 2 − 4 stops at 1. The button that can go no
    // further is then disabled.
    StudioStepper stepper(QStringLiteral("9"), 9, 1, 10, 4);
    stepper.plusButton()->click();
    EXPECT_EQ(stepper.value(), 10);
    EXPECT_FALSE(stepper.plusButton()->isEnabled());
    stepper.setValue(2);
    stepper.minusButton()->click();
    EXPECT_EQ(stepper.value(), 1);
    EXPECT_FALSE(stepper.minusButton()->isEnabled());
    // Each button reads with the label it changes, which follows the value.
    EXPECT_EQ(stepper.minusButton()->accessibleName(), QStringLiteral("Less, 9"));
    // The label is text supplied by the caller: it still reads 9 after the value has gone to 1,
    // and changes only here. Both buttons' accessible names are built from it.
    stepper.setLabel(QStringLiteral("Count-in 1 bar"));
    EXPECT_EQ(stepper.plusButton()->accessibleName(), QStringLiteral("More, Count-in 1 bar"));

    constexpr qint64 top = std::numeric_limits<qint64>::max(), bottom = std::numeric_limits<qint64>::min();
    // The limit must be applied without first computing the sum, because top − 1 + 5 does not fit
    // in a qint64 and signed overflow is undefined. The same holds for stepping down from near the
    // bottom.
    EXPECT_EQ(StudioStepper::more(top - 1, top, 5), top);
    EXPECT_EQ(StudioStepper::less(bottom + 1, bottom, 5), bottom);
    EXPECT_EQ(StudioStepper::more(7, 8, 3), 8);
    EXPECT_EQ(StudioStepper::less(5, 1, top), 1);
    // A step of 0 could never change the value, so both buttons are disabled although 5 lies well
    // inside 1 to 10.
    StudioStepper stuck(QStringLiteral("x"), 5, 1, 10, 0);
    EXPECT_FALSE(stuck.plusButton()->isEnabled());
    EXPECT_FALSE(stuck.minusButton()->isEnabled());
}

// The label is the system font at 12 points with digits of one width: a count does not jitter as it
// steps, and the buttons beside it stay put.
TEST(StudioStepper, TheLabelIsWrittenInDigitsOfOneWidth) {
    studioTestApp();
    StudioStepper stepper(QStringLiteral("A = 440 Hz"), 440, 430, 450, 1);
    stepper.resize(stepper.sizeHint());
    const auto font = Platform::ViewKit::Testing::paintedFont(stepper, QStringLiteral("A = 440 Hz"));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->pixelSize(), 12);
    EXPECT_TRUE(Platform::ViewKit::Testing::figuresOfOneWidth(*font, QString::fromLatin1(Fonts::systemFamily)));
    // Only digits differ between the two labels. In proportional figures the two 1s would usually
    // be narrower than the 4 and 0 they replace, and the hint would shrink.
    const int wide = stepper.sizeHint().width();
    stepper.setLabel(QStringLiteral("A = 411 Hz"));
    EXPECT_EQ(stepper.sizeHint().width(), wide);
}

TEST(StudioField, OutlineFollowsFocus) {
    studioTestApp();
    const StudioPalette& p = StudioPalette::dark();
    QWidget window;
    auto* field = new QLineEdit(&window);
    // Gives the focus somewhere to go later; it is moved down to y 40 so that it does not overlap
    // the 26-point field.
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    studioField(field, 13);
    field->resize(120, 26);
    window.show();
    field->setFocus();
    // A widget reports focus only while its window is active, and activation may arrive through
    // the event loop, hence the wait before the image is taken.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }));
    QImage image = field->grab().toImage();
    // Halfway along the top edge, clear of the corners. With focus, row 0 is fully covered by the
    // line and row 1 only half, so row 1 lies between surface and accent. Without focus the line
    // is one row thick and row 1 is plain surface.
    EXPECT_EQ(image.pixelColor(60, 0), p.accent);
    // The second row holds the rest of the 1.5-point line, blended with the ground.
    EXPECT_GT(image.pixelColor(60, 1).green(), p.surface.green());
    EXPECT_LT(image.pixelColor(60, 1).green(), p.accent.green());
    other->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !field->hasFocus(); }));
    image = field->grab().toImage();
    EXPECT_EQ(image.pixelColor(60, 0), p.border);
    EXPECT_EQ(image.pixelColor(60, 1), p.surface);
}

// The first and last rows of the image that differ from its top left corner: the text's ink.
struct Ink { int first, last; };
// Rows are counted from 0 and both ends are inclusive; an image without ink gives −1 for both. A
// pixel counts as ink when its channel differences add up to more than 60, so faint edge smoothing
// is ignored. The top left corner must be free of text, as it stands for the ground.
Ink inkRows(const QImage& image) {
    const QColor ground = image.pixelColor(0, 0);
    const auto inked = [&](QColor c) {
        return std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) + std::abs(c.blue() - ground.blue())
                   + std::abs(c.alpha() - ground.alpha()) > 60;
    };
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (inked(image.pixelColor(x, y))) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    return {first, last};
}

TEST(WrappedText, AShortTextCentredInItsLines) {
    studioTestApp();
    const StudioPalette& p = StudioPalette::light();
    WrappedText text(Fonts::system(10), 2, &StudioPalette::warn);
    setStudioPalette(&text, p);
    text.setText(QStringLiteral("the run clipped"));
    text.resize(300, text.sizeHint().height());
    const int height = text.height();
    const auto top = inkRows(text.grab().toImage());
    // Without this check a blank image would pass the next one, since −1 also lies above the
    // middle.
    ASSERT_GE(top.first, 0);
    EXPECT_LT((top.first + top.last) / 2, height / 2) << "by default the one line sits at the top";

    text.setCentredInItsLines(true);
    const auto middle = inkRows(text.grab().toImage());
    // Letters do not fill their line evenly above and below, so the ink's middle may be up to 3
    // rows off the box's middle.
    EXPECT_NEAR((middle.first + middle.last) / 2.0, height / 2.0, 3);

    // 640 characters cannot fit in two lines of 300 points, so no spare height is left and
    // centring has nothing to shift.
    text.setText(QString("the run clipped ").repeated(40));
    const auto full = inkRows(text.grab().toImage());
    EXPECT_LE(full.first, top.first + 1) << "two full lines fill the box from the top";
}

TEST(WrapRow, Examples) {
    // The third item would reach 40 + 6 + 40 + 6 + 30 = 122, past 100, so it starts a new line at
    // y = 24 + 4 = 28, below the tallest item of the first. The size is the widest line by the
    // total height: 86 by 24 + 4 + 20 = 48.
    const auto placed = WrapRow::lay(100, {{40, 20}, {40, 24}, {30, 20}}, 6, 4);
    EXPECT_EQ(placed.points, (QList<QPointF>{{0, 0}, {46, 0}, {0, 28}}));
    EXPECT_EQ(placed.size, QSizeF(86, 48));
    // An item wider than the row stays on the first line and widens the result, instead of
    // wrapping forever or being cut.
    const auto wide = WrapRow::lay(100, {{150, 10}}, 6, 4);
    EXPECT_EQ(wide.points, (QList<QPointF>{{0, 0}}));
    EXPECT_EQ(wide.size, QSizeF(150, 10));
    EXPECT_EQ(WrapRow::lay(100, {}, 6, 4).size, QSizeF(0, 0));
    const auto oneLine = WrapRow::lay(std::numeric_limits<double>::infinity(), {{40, 20}, {40, 24}, {30, 20}}, 6, 4);
    EXPECT_EQ(oneLine.size, QSizeF(122, 24));

    studioTestApp();
    QWidget host;
    auto* row = new WrapRow(6, 4, &host);
    QList<QWidget*> children;
    for (QSize s : {QSize(40, 20), QSize(40, 24), QSize(30, 20)}) {
        auto* child = new QWidget(&host);
        child->setFixedSize(s);
        row->addWidget(child);
        children << child;
    }
    // The layout adds its own origin to the same positions: the second child lands at 10 + 46 = 56
    // and the third at y 5 + 28 = 33. The spare height is not shared out among the lines.
    row->setGeometry(QRect(10, 5, 100, 200));
    EXPECT_EQ(children[1]->geometry(), QRect(56, 5, 40, 24));
    EXPECT_EQ(children[2]->geometry(), QRect(10, 33, 30, 20));
    EXPECT_EQ(row->heightForWidth(100), 48);
}

TEST(PageWidth, IsZeroUntilAViewSetsIt) {
    studioTestApp();
    QWidget page;
    auto* inner = new QWidget(&page);
    EXPECT_EQ(pageWidth(inner), 0);
    setPageWidth(&page, 640);
    // The width is set on the page but read through its child, so the lookup climbs to the parent,
    // and it finds a value set after the child was made.
    EXPECT_EQ(pageWidth(inner), 640);
}

TEST(TimelineGeometry, SampleAndSpan) {
    struct Case { double x, width; qint64 end, sample; };
    // The sample is x / width × end, cut down to a whole number and held between 0 and `end`:
    // 99.99 of 100 gives 999, not 1000. A width below 1 counts as 1, which is why 0.5 / 0.5 gives
    // 500 and a width of 0 does not divide by zero. NaN gives 0.
    const Case cases[] = {
        {50, 100, 48000, 24000}, {-5, 100, 48000, 0},   {150, 100, 48000, 48000}, {0.5, 0.5, 1000, 500},
        {25.5, 100, 1000, 255}, {99.99, 100, 1000, 999},  {std::nan(""), 100, 1000, 0}, {2, 0, 1000, 1000},
    };
    for (const Case& c : cases) EXPECT_EQ(TimelineGeometry::sample(c.x, c.width, c.end), c.sample) << c.x << "/" << c.width;
    // The second number is in seconds: 64 becomes 1:04, with the seconds padded to two digits.
    EXPECT_EQ(ScrubBar::span(32, 64), QStringLiteral("32 bars \u00B7 1:04"));
    EXPECT_EQ(ScrubBar::span(40, 600), QStringLiteral("40 bars \u00B7 10:00"));
}

}  // namespace

// The text's width is kept between changes: a new text or a new font is measured again.
TEST(StudioText, MeasuresAgainAfterANewTextOrFont) {
    studioTestApp();
    QFont small = Fonts::system(10);
    StudioText text(QStringLiteral("-14.2 LUFS"), small);
    const int first = text.sizeHint().width();
    text.setText(QStringLiteral("-14.2 LUFS integrated"));
    const int longer = text.sizeHint().width();
    EXPECT_GT(longer, first);
    QFont large = Fonts::system(20);
    text.setFont(large);
    // Doubling the font size should about double the width; half as much again leaves room for
    // rounding. The multiplication has to come first, since 3 / 2 alone is 1 in whole numbers.
    EXPECT_GT(text.sizeHint().width(), longer * 3 / 2);
}
