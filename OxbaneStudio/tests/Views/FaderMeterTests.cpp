/*
 * Drives the fader with made-up mouse events and checks its geometry, edits, rides, spoken text
 * and pixels against worked numbers, then checks the meters' colours and fill. An ordinary press
 * or drag becomes a rounded, clamped value that valueEdited reports and the LevelFader helper
 * records in edits; with Alt held, the same drag goes to the ride callbacks and leaves the value
 * alone. Pixel checks grab a widget into an image and read single points, some of them placed by
 * the fader's own metrics. The final test paints one capsule in two ways and compares the alpha.
 */
#include "OxbaneStudio/Views/Controls/MeterScale.h"
#include "OxbaneStudio/Views/Controls/StudioFader.h"
#include "OxbaneStudio/Views/Controls/VMeter.h"
#include "OxbaneStudio/Views/Theme/StudioPalette.h"
#include "Platform/ViewKit/Shapes.h"
#include "../support/Mouse.h"
#include "../support/StudioTestApp.h"

#include <QAccessible>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <limits>
#include <gtest/gtest.h>

using namespace OxbaneStudio;

namespace {

// The mixer's level fader: 0 … 1.5, rest 1, 114 points high (a travel of 100).
struct LevelFader {
    // Members are initialised in the order they are declared, so the comma expression creates the
    // application before the fader's constructor runs.
    bool app = (studioTestApp(), true);  // before any widget
    StudioFader fader;
    QList<double> edits;
    // The travel is the height less the 14-point thumb. At 114 high that is 100 points for a range
    // of 1.5, so one point of drag is worth 0.015.
    LevelFader(double value = 1.0, int height = 114) {
        fader.setRange(0, 1.5);
        fader.setRest(1);
        fader.setValue(value);
        fader.resize(24, height);
        // Connected last, so that setting up the fader leaves edits empty. The lambda holds this,
        // so the helper has to stay where it was built.
        QObject::connect(&fader, &StudioFader::valueEdited, [this](double v) { edits << v; });
    }
};

TEST(StudioFader, GeometryOnA114PointFader) {
    LevelFader f(1.0);
    const auto m = f.fader.metrics();
    EXPECT_DOUBLE_EQ(m.travel, 100);
    // The fill reaches the thumb's centre: half a thumb, 7, plus two thirds of the travel, 66.67,
    // gives 73.67 points.
    EXPECT_NEAR(m.fill.height(), 7 + 100 * (1.0 / 1.5), 1e-9);
    EXPECT_NEAR(m.fill.bottom(), 114, 1e-9);
    EXPECT_NEAR(114 - m.thumb.bottom(), 100 * (1.0 / 1.5), 1e-9);  // the thumb's centre tops the fill
    EXPECT_NEAR(m.thumb.center().y(), m.fill.top(), 1e-9);
    // Value and rest are both 1 here, so the tick lies at the same height as the top of the fill.
    EXPECT_NEAR(114 - m.restTick.bottom(), 7 + 100 * (1.0 / 1.5), 1e-9);
    EXPECT_EQ(m.thumb.size(), QSizeF(18, 14));
    EXPECT_FALSE(m.shadow);

    // Outside the range: drawn at the nearer end, and so is the shadow.
    f.fader.setValue(4);
    f.fader.setShadow(-2);
    EXPECT_NEAR(f.fader.metrics().thumb.top(), 0, 1e-9);
    EXPECT_NEAR(f.fader.metrics().shadow->bottom(), 114, 1e-9);

    // 10 points less the 14-point thumb would give a travel of -4; it is held at 1, so turning
    // points into values never divides by zero or changes sign.
    LevelFader tiny(1.0, 10);
    EXPECT_DOUBLE_EQ(tiny.fader.metrics().travel, 1);
}

TEST(StudioFader, PixelsOfFillThumbAndRestTick) {
    // A range of 0 … 2 puts the rest tick (1) on whole points: 7 + 50 above the bottom.
    LevelFader f(0.75);
    f.fader.setRange(0, 2);
    const StudioPalette& p = StudioPalette::dark();
    const QImage image = f.fader.grab().toImage();
    // At 0.75 of 2 the thumb's bottom is 37.5 points up, so it covers y 62.5 to 76.5. Three points
    // below its top is therefore inside it, and its 18-point width takes in x = 4 as well as the
    // centre, x = 12.
    const auto m = f.fader.metrics();
    EXPECT_EQ(image.pixelColor(12, 110), p.accent);                            // fill, low
    EXPECT_EQ(image.pixelColor(12, int(m.thumb.top()) + 3), p.text);          // thumb
    EXPECT_EQ(image.pixelColor(4, int(m.thumb.top()) + 3), p.text);           // thumb, left part
    EXPECT_EQ(image.pixelColor(12, 5), p.border);                              // groove above
    EXPECT_EQ(image.pixelColor(8, int(m.restTick.top())), p.muted);           // rest tick beside the groove
}

TEST(StudioFader, DragsPressesAndDoubleClicks) {
    {
        LevelFader f(1.0);
        mouse::drag(&f.fader, {12, 60}, {0, -20});
        // 20 points up is 20 / 100 of 1.5, or 0.3, added to the value at the press; the fader does
        // not jump to where the pointer went down.
        EXPECT_DOUBLE_EQ(f.fader.value(), 1.3);
    }
    {
        LevelFader f(1.0);
        mouse::drag(&f.fader, {12, 60}, {0, 200});
        // 200 points down would be 1 - 3 = -2, which stops at the lower end.
        EXPECT_DOUBLE_EQ(f.fader.value(), 0);
    }
    {
        // A press alone writes the value rounded to hundredths; a value outside comes back clamped.
        LevelFader f(0.123);
        mouse::press(&f.fader, {12, 30});
        mouse::release(&f.fader, {12, 30});
        // One edit for the whole click: the release does not report the same value again.
        EXPECT_EQ(f.edits, QList<double>{0.12});
        f.fader.setValue(3);
        mouse::press(&f.fader, {12, 30});
        mouse::release(&f.fader, {12, 30});
        EXPECT_DOUBLE_EQ(f.fader.value(), 1.5);
    }
    {
        LevelFader f(0.2);
        // More decimals than an edit keeps, so rounding on the double-click path would show.
        f.fader.setRest(0.987654);
        mouse::doubleClick(&f.fader, {12, 50});
        EXPECT_EQ(f.fader.value(), 0.987654);  // exactly, not rounded
    }
}

TEST(StudioFader, AltDragRidesUntilAltIsLetGo) {
    LevelFader f(1.0);
    QList<double> rides;
    int ends = 0;
    f.fader.setOnRide([&](double v) { rides << v; });
    f.fader.setOnRideEnd([&] { ++ends; });

    mouse::press(&f.fader, {12, 60}, Qt::AltModifier);
    mouse::move(&f.fader, {12, 50}, Qt::AltModifier);
    mouse::move(&f.fader, {12, 40}, Qt::AltModifier);
    // The press itself rides at the current value, then each 10 points adds 0.15.
    EXPECT_EQ(rides, (QList<double>{1.0, 1.15, 1.3}));
    EXPECT_TRUE(f.edits.isEmpty());
    EXPECT_DOUBLE_EQ(f.fader.value(), 1.0);
    // Alt let go: the ride ends once and the rest of the drag edits; Alt again does not resume it.
    mouse::move(&f.fader, {12, 48});
    mouse::move(&f.fader, {12, 50}, Qt::AltModifier);
    mouse::release(&f.fader, {12, 50});
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(rides.size(), 3);
    // Both edits are measured from the press at y = 60, not from where Alt was let go: 12 points
    // give 1.18 and 10 give 1.15.
    EXPECT_EQ(f.edits, (QList<double>{1.18, 1.15}));

    // Ending the drag while riding ends the ride once.
    mouse::drag(&f.fader, {12, 60}, {0, -10}, Qt::AltModifier);
    EXPECT_EQ(ends, 2);

    // Without a ride callback Alt has no effect and the tooltip says nothing of rides.
    LevelFader plain(1.0);
    mouse::drag(&plain.fader, {12, 60}, {0, -20}, Qt::AltModifier);
    EXPECT_DOUBLE_EQ(plain.fader.value(), 1.3);
    EXPECT_EQ(plain.fader.toolTipText(), QStringLiteral("Level: +2.3 dB. Drag up or down, double-click for unity."));
    EXPECT_TRUE(f.fader.toolTipText().endsWith(QStringLiteral(" Hold Alt and drag while the song plays to write a ride.")));
}

TEST(StudioFader, GainTextAndAccessibility) {
    // The decibels are 20 log10 of the gain to one decimal, with a trailing zero dropped: 1.5 is
    // 3.52 and reads +3.5, 0.5 is -6.02 and reads 6 with a true minus sign. Zero and below have no
    // logarithm and read as minus infinity.
    EXPECT_EQ(StudioFader::gainText(1), QStringLiteral("0 dB"));
    EXPECT_EQ(StudioFader::gainText(1.5), QStringLiteral("+3.5 dB"));
    EXPECT_EQ(StudioFader::gainText(0.5), QStringLiteral("\u22126 dB"));
    EXPECT_EQ(StudioFader::gainText(0), QStringLiteral("\u2212\u221E"));
    EXPECT_EQ(StudioFader::gainText(-1), QStringLiteral("\u2212\u221E"));

    LevelFader f(1.5);
    f.fader.show();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&f.fader);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Slider);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Level, +3.5 dB"));
    EXPECT_EQ(a->text(QAccessible::Value), QStringLiteral("+3.5 dB"));
    ASSERT_NE(a->valueInterface(), nullptr);
    // In the decibels its words say, and set in them.
    EXPECT_EQ(a->valueInterface()->currentValue().toDouble(), 3.5);
    EXPECT_EQ(a->valueInterface()->maximumValue().toDouble(), 3.5);
    // The lower end of the range is a gain of 0, which is minus infinity in decibels.
    EXPECT_EQ(a->valueInterface()->minimumValue().toDouble(), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(a->valueInterface()->minimumStepSize().toDouble(), 0.1) << "a reader writes +3.5 as 4 without a tenth";
    // -6 dB is a gain of about 0.501. It arrives through valueEdited like a mouse edit, and the
    // check compares the words because the gain itself is not a round number.
    a->valueInterface()->setCurrentValue(-6);
    ASSERT_EQ(f.edits.size(), 1);
    EXPECT_EQ(StudioFader::gainText(f.edits.front()), QStringLiteral("\u22126 dB"));
}

TEST(StudioFader, AnEmptyRangeNeverWritesANaN) {
    LevelFader f(0.7);
    // With both ends equal the range is zero wide, and a value's place in it would be 0 / 0. The
    // fader has to stay on the lower end, also when the ends are reversed or the value set is NaN.
    f.fader.setRange(1, 1);
    mouse::drag(&f.fader, {12, 60}, {0, -30});
    EXPECT_EQ(f.fader.value(), 1);
    f.fader.setRange(2, 1);
    f.fader.setValue(std::nan(""));
    mouse::drag(&f.fader, {12, 60}, {0, -30});
    EXPECT_EQ(f.fader.value(), 2);
}

TEST(MeterScale, ColoursAndFill) {
    studioTestApp();
    const StudioPalette& p = StudioPalette::dark();
    // empty means that even the lowest pixels show the groove, topLit that the fill reaches the
    // top. 0.001 is -60 dB and counts as empty although it is not zero; NaN is treated like
    // silence.
    struct Case { float level; QColor colour; bool empty; bool topLit; };
    const Case cases[] = {
        {0.5f, p.meterLow, false, false}, {0.6f, p.meterMid, false, false}, {0.99f, p.meterHigh, false, true},
        {1.0f, p.meterHigh, false, true}, {1.5f, p.meterHigh, false, true},  {0.001f, p.meterLow, true, false},
        {0.0f, p.meterLow, true, false},  {-1.0f, p.meterLow, true, false},  {std::nanf(""), p.meterLow, true, false},
    };
    for (const Case& c : cases) {
        const MeterReading r = MeterReading::of(c.level);
        EXPECT_EQ(r.colour(p), c.colour) << c.level;
        // False for NaN, as every ordered comparison with it is, so that case skips this check.
        if (c.level >= 1) {
            EXPECT_EQ(r.fraction, 1) << c.level;
        }
        VMeter meter;
        meter.resize(6, 100);
        meter.setLevel(c.level);
        const QImage image = meter.grab().toImage();
        // Both points lie on the centre column, 3 points from the bottom and 2 from the top, clear
        // of the rounded corners.
        EXPECT_EQ(image.pixelColor(3, 97), c.empty ? p.border : c.colour) << c.level;
        EXPECT_EQ(image.pixelColor(3, 2), c.topLit ? c.colour : p.border) << c.level;

        LevelBar bar;
        bar.resize(120, 8);
        bar.setLevel(c.level);
        EXPECT_EQ(bar.grab().toImage().pixelColor(4, 4), c.empty ? p.border : c.colour) << c.level;
    }
    EXPECT_NEAR(MeterReading::of(0.5f).decibels, -6.0206, 1e-3);
}

TEST(VMeter, IsHiddenFromScreenReaders) {
    studioTestApp();
    VMeter meter;
    // Shown first, so that the invisible state below comes from the meter's accessibility and not
    // from a widget that is merely hidden.
    meter.show();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&meter);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->state().invisible);
    EXPECT_EQ(a->valueInterface(), nullptr);
}

}  // namespace

// The meter's capsule, ends cut from a cached disc, matches the shape's own antialiased fill at both
// ends and in the middle, in two colours and at two pixel ratios (the disc is kept per each).
TEST(VMeter, CapsuleEndsMatchTheShapesFill) {
    studioTestApp();
    for (const qreal ratio : {1.0, 2.0})
        for (const QColor& colour : {StudioPalette::dark().meterLow, StudioPalette::light().border}) {
            SCOPED_TRACE(std::to_string(ratio) + " " + colour.name().toStdString());
            // Leaves room on every side of the 10 by 100 image, so the soft edges are not cut off.
            const QRectF box(2, 3, 6, 90);
            auto paint = [&](bool cached) {
                // The image has ratio times as many pixels but is painted in points; the reads
                // below go by pixel and so multiply by ratio.
                QImage image(QSize(10, 100) * ratio, QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(ratio);
                image.fill(Qt::transparent);
                QPainter painter(&image);
                painter.setRenderHint(QPainter::Antialiasing);
                if (cached) fillUprightCapsule(painter, box, colour);
                else Platform::ViewKit::Shape::capsule().fill(painter, box, colour);
                return image;
            };
            const QImage cached = paint(true), reference = paint(false);
            int worst = 0;
            for (int y = 0; y < cached.height(); ++y)
                for (int x = 0; x < cached.width(); ++x)
                    worst = std::max(worst, std::abs(qAlpha(cached.pixel(x, y)) - qAlpha(reference.pixel(x, y))));
            EXPECT_LE(worst, 8);
            // Two blank images would also match, so the middle must be opaque and a point above
            // the box, which starts at y = 3, must be clear.
            EXPECT_EQ(qAlpha(cached.pixel(int(5 * ratio), int(50 * ratio))), 255);
            EXPECT_EQ(qAlpha(cached.pixel(int(5 * ratio), int(1 * ratio))), 0);
        }
}
