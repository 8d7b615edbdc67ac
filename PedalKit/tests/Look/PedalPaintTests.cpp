/*
 * Checks the table that turns a paint name into the colours of a pedal's body, ink, knobs and
 * metal, and into a title for display.
 */
#include "PedalKit/Look/PedalPaint.h"

#include <gtest/gtest.h>

using PedalKit::PedalPaint;

namespace {

TEST(PedalPaint, PaintTable) {
    struct Case { const char* name; PedalPaint::Colours colours; std::uint32_t knob, knobMark; const char* title; };
    // Two knob schemes occur: where the last paint colour is dark, the knob is dark with a white
    // mark; where it is white, the knob is light with a dark mark.
    const Case cases[] = {
        {"fuzz-green", {0x43A047, 0x2E7D32, 0x000000}, 0x161616, 0xFFFFFF, "Fuzz green"},
        {"cream", {0xEDE6D6, 0xCFC6B0, 0x111111}, 0x161616, 0xFFFFFF, "Cream"},
        {"orange", {0xE8771A, 0xB95A0C, 0x111111}, 0x161616, 0xFFFFFF, "Orange"},
        {"red", {0xB3261E, 0x861A14, 0xFFFFFF}, 0xE9E9E9, 0x111111, "Red"},
        {"blue", {0x2C6FB7, 0x1E4F86, 0xFFFFFF}, 0xE9E9E9, 0x111111, "Blue"},
        {"purple", {0x5B3A8C, 0x422868, 0xFFFFFF}, 0xE9E9E9, 0x111111, "Purple"},
        {"silver", {0xB8BCC2, 0x8D9299, 0x111111}, 0x161616, 0xFFFFFF, "Silver"},
        // "black" has a title but no row of its own; names compare with their case.
        {"black", {0x1C1C1C, 0x0A0A0A, 0xFFFFFF}, 0xE9E9E9, 0x111111, "Black"},
        {"Fuzz-Green", {0x1C1C1C, 0x0A0A0A, 0xFFFFFF}, 0xE9E9E9, 0x111111, "Fuzz-Green"},
        {"", {0x1C1C1C, 0x0A0A0A, 0xFFFFFF}, 0xE9E9E9, 0x111111, ""},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(PedalPaint::colours(name), c.colours) << c.name;
        const PedalPaint paint = PedalPaint::named(name);
        // rgb() carries an opaque alpha byte, so 0xFF43A047 is masked down to 0x43A047 before
        // comparing.
        EXPECT_EQ(paint.body.rgb() & 0xFFFFFF, c.colours.body) << c.name;
        EXPECT_EQ(paint.ink.rgb() & 0xFFFFFF, c.colours.ink) << c.name;
        EXPECT_EQ(paint.knob.rgb() & 0xFFFFFF, c.knob) << c.name;
        EXPECT_EQ(paint.knobMark.rgb() & 0xFFFFFF, c.knobMark) << c.name;
        EXPECT_EQ(paint.ledOn.rgb() & 0xFFFFFF, 0xFF3B30u);
        EXPECT_EQ(paint.metalDeep.rgb() & 0xFFFFFF, 0x8E9196u);
        // An unknown name takes the black colours but keeps its own text as the title.
        EXPECT_EQ(PedalPaint::title(name), QString::fromUtf8(c.title));
    }
    // The seven painted rows above, plus black.
    EXPECT_EQ(PedalPaint::titles().size(), 8);
}

}  // namespace
