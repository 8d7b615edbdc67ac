/*
 * Checks where PedalLayout puts the knobs, feet, LED and toggle on a pedal's face, then how
 * FaceArt draws that face as an image. A layout is made from a look first, and the same look,
 * layout and box spec then go into each drawing. Positions are in centimetres from the middle of
 * the face, with z growing towards the front.
 */
#include "PedalKit/Look/FaceArt.h"
#include "PedalKit/Look/FaceLayout.h"
#include "PedalKit/Look/PedalLooks.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace PedalKit;

namespace {

TEST(PedalLayout, KnobsOnTheBackHalfFootswitchesAtTheFront) {
    struct Case { PedalBox box; int knobs; int rows; };
    const Case cases[] = {{PedalBox::mini, 2, 1}, {PedalBox::small, 3, 1}, {PedalBox::small, 4, 2},
                          {PedalBox::wide, 6, 2}, {PedalBox::large, 5, 1}, {PedalBox::wedge, 0, 0}};
    for (const Case& c : cases) {
        PedalLook look = PedalLook::made("Test");
        look.box = c.box;
        for (int k = 0; k < c.knobs; ++k) look.knobs.append(QString::number(k));
        const FaceLayout layout = PedalLayout::make(look);
        const BoxSpec box = spec(c.box);
        ASSERT_EQ(int(layout.knobs.size()), c.knobs);
        // The set compares doubles without a tolerance, so knobs count as one row only when their
        // z values are exactly equal.
        std::set<double> rows;
        for (const auto& knob : layout.knobs) {
            rows.insert(knob.at.z);
            // Knobs may pass the middle a little: on the small box, with hl 6.1, their centres
            // stay below 0.61 cm.
            EXPECT_LT(knob.at.z, 0.1 * box.hl);
            // The scaled radius is added to the centre, so the whole knob has to fit within the
            // half width.
            const double reach = knobRadius(knob.style) * knob.scale;
            EXPECT_LE(std::abs(knob.at.x) + reach, box.hw);
            EXPECT_GT(knob.scale, 0.3);
            EXPECT_LE(knob.scale, 1);
        }
        EXPECT_EQ(int(rows.size()), c.rows);
        ASSERT_EQ(layout.feet.size(), 1u);
        EXPECT_GT(layout.feet[0].z, layout.led.z);
        EXPECT_FALSE(layout.toggle);
    }
    PedalLook twin = PedalLook::made("Twin");
    twin.feet = 2;
    twin.toggle = "MODE";
    const FaceLayout layout = PedalLayout::make(twin);
    ASSERT_EQ(layout.feet.size(), 2u);
    EXPECT_DOUBLE_EQ(layout.feet[0].x, -layout.feet[1].x);
    ASSERT_TRUE(layout.toggle);
    EXPECT_GT(layout.toggle->x, 0);
}

TEST(FaceArt, CoversTheFootprintInThreeModes) {
    PedalLook look = PedalLooks::look("Tape Echo", PedalFamily::delay);
    look.finish = PedalFinish::aluminium;
    const BoxSpec box = spec(look.box);
    const FaceLayout layout = PedalLayout::make(look);
    // The two flags pick the mode: neither gives the coloured art, the first the mask, the second
    // the glow.
    const QImage art = FaceArt(look, layout, {}, false, false, box).image();
    const QImage mask = FaceArt(look, layout, {}, true, false, box).image();
    const QImage glow = FaceArt(look, layout, {}, false, true, box).image();
    EXPECT_EQ(art.size(), QSize(422, 781)); // 6.6 × 12.2 cm at 64 dots per cm
    EXPECT_EQ(mask.size(), art.size());
    // A corner shows the ground of each mode; the name band holds print.
    EXPECT_EQ(art.pixel(2, 2), QColor::fromRgb(QRgb(0xFF000000u | look.body)).rgb());
    EXPECT_EQ(mask.pixel(2, 2), qRgb(255, 255, 255));
    EXPECT_EQ(glow.pixel(2, 2), qRgb(0, 0, 0));
    const auto [from, to] = PedalLayout::nameBand(look.box);
    // nameBand() measures from the middle of the face but image rows count from the back edge, so
    // hl is added: z = -6.1 on the small box becomes row 0.
    const QRect band(0, int((box.hl + from) * FaceArt::dotsPerCm), art.width(), int((to - from) * FaceArt::dotsPerCm));
    const auto darkIn = [&](const QImage& image) {
        int dark = 0;
        for (int y = band.top(); y < band.bottom(); ++y)
            for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 128;
        return dark;
    };
    // The mask's ground is white, so dark pixels inside the band are print.
    EXPECT_GT(darkIn(mask), 200);
    const std::filesystem::path folder = std::filesystem::path(OXB_TEST_TMP) / "face-art";
    std::filesystem::create_directories(folder);
    art.save(QString::fromStdString((folder / "art.png").string()));
    mask.save(QString::fromStdString((folder / "mask.png").string()));
    glow.save(QString::fromStdString((folder / "glow.png").string()));
}

} // namespace
