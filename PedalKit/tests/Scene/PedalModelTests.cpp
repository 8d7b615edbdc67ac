/*
 * Checks the parts a pedal is built from, then the whole model assembled from a look. PedalModel
 * places knobs, lens, glow and jacks once from the look and its layout; after that the tests
 * change its values and on members and call refresh() to carry them to the nodes and materials.
 * Expected numbers are worked out from the box spec, so a change to a box's size shows up here
 * too.
 */
#include "PedalKit/Finishes/Finish.h"
#include "PedalKit/Look/PedalLooks.h"
#include "PedalKit/Parts/Parts.h"
#include "PedalKit/Scene/PedalModel.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace PedalKit;

namespace {

double turnAboutY(const NodeRef& node) {
    // The knob turns about y only: its −z pointer goes to (−sin a, 0, −cos a).
    const QVector3D pointer = node->orientation.rotatedVector({0, 0, -1});
    // Angle 0 points to the back of the pedal. For a quarter turn the pointer is (-1, 0, 0), and
    // atan2(1, 0) gives 90°.
    return std::atan2(-pointer.x(), -pointer.z());
}

TEST(PedalParts, KnobLinesLEDsAndJacks) {
    EXPECT_EQ(Parts::lineColour(0xFFFFFF), 0x151515u);
    EXPECT_EQ(Parts::lineColour(0x000000), 0xF4F1E8u);
    EXPECT_EQ(Parts::lineColour(0x808080), 0xF4F1E8u); // luminance exactly 128: light lines

    // The fluted styles are built with 96, 480 and 216 segments: two vertices per column per edge.
    struct Case { KnobStyle style; int segments; size_t children; };
    const Case cases[] = {{KnobStyle::skirted, 72, 2}, {KnobStyle::pointer, 72, 3}, {KnobStyle::fluted, 96, 1},
                          {KnobStyle::capped, 480, 2},  {KnobStyle::dial, 72, 3},    {KnobStyle::trim, 216, 1}};
    for (const Case& c : cases) {
        const NodeRef knob = Parts::knob(c.style, 0x161616);
        ASSERT_TRUE(knob->geometry);
        EXPECT_EQ(knob->children().size(), c.children) << word(c.style).toStdString();
        // Each edge of the profile adds two vertices per column, and the seam column is doubled,
        // so 96 segments give multiples of 2 · 97 = 194. The remainder tests the segment count
        // without fixing the number of edges.
        EXPECT_EQ(knob->geometry->source(Semantic::vertex)->vectorCount % (2 * (c.segments + 1)), 0)
            << word(c.style).toStdString();
    }
    // The pointer's own geometry is the base disc: three edges.
    EXPECT_EQ(Parts::knob(KnobStyle::pointer, 0)->geometry->source(Semantic::vertex)->vectorCount, 3 * 2 * 73);

    const Parts::LED jewel = Parts::led(true), plain = Parts::led(false);
    EXPECT_EQ(jewel.node->children().back(), jewel.glow);
    // Four edges, two vertices each, over 10 facets plus the repeated seam column: 88 vertices.
    EXPECT_EQ(jewel.node->children()[1]->geometry->source(Semantic::vertex)->vectorCount, 4 * 2 * 11); // 10 facets
    EXPECT_EQ(plain.lens->roughness.number(), 0.15);
    EXPECT_EQ(jewel.lens->roughness.number(), 0.08);
    ASSERT_TRUE(jewel.glow->light);
    EXPECT_EQ(jewel.glow->light->attenuationEnd, 1.3);
    EXPECT_EQ(Parts::chrome(), Parts::chrome());
}

TEST(PedalModel, RestValuesAreStablePerName) {
    PedalLook look = PedalLook::made("Tape Echo");
    look.knobs = {"MIX", "TIME", "REPEATS"};
    // The three values lie evenly around the middle one, 0.11816 apart. They are written out so
    // that a pedal's resting knobs can't shift unnoticed.
    const std::vector<double> expected{0.31184, 0.43, 0.54816};
    const std::vector<double> rest = PedalModel::rest(look);
    ASSERT_EQ(rest.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(rest[i], expected[i], 1e-12);
    look.knobs = {"A", "B", "C"};
    // New legends leave the values alone: the name and the number of knobs are the same as before.
    EXPECT_EQ(PedalModel::rest(look), rest);
}

TEST(PedalModel, KnobAngles) {
    struct Case { double value, degrees; };
    // The angle is 135 - 270 · value after clamping to 0..1, so 0.25 gives 67.5 and 1.5 stops at
    // -135. NaN has to be caught as well and counts as 0.
    const Case cases[] = {{0, 135}, {0.5, 0}, {1, -135}, {1.5, -135}, {-0.2, 135}, {NAN, 135}, {0.25, 67.5}};
    for (const Case& c : cases) EXPECT_NEAR(PedalModel::knobAngle(c.value) * 180 / M_PI, c.degrees, 1e-9) << c.value;
}

TEST(PedalModel, BuildsFromTheLookAndRefreshes) {
    PedalLook look = PedalLooks::look("Tape Echo", PedalFamily::delay);
    look.box = PedalBox::wedge;
    look.led = 0xFF2A1A;
    PedalModel model(look, {});
    ASSERT_EQ(model.knobNodes().size(), 3u);
    EXPECT_EQ(model.knobNodes()[1]->name, "knob-1");
    EXPECT_EQ(model.values, PedalModel::rest(look));
    EXPECT_TRUE(model.on);
    EXPECT_FALSE(model.litPrint());

    // The wedge's face is turned by atan(rise / hl) and positions along it are stretched.
    const double tilt = std::atan(0.95 / 5.3);
    // Tilting sends +z to (0, -sin t, cos t), so atan2 gets t back, about 10.2° for the wedge.
    const QVector3D down = model.face()->orientation.rotatedVector({0, 0, 1});
    EXPECT_NEAR(std::atan2(-down.y(), down.z()), tilt, 1e-6);
    const FaceLayout::Knob& first = model.layout().knobs[0];
    // The layout is measured in plan, so a distance along the tilted face is longer by 1 / cos(t):
    // 3 cm becomes about 3.05 cm. The tolerance is wide because QVector3D holds floats.
    EXPECT_NEAR(model.knobNodes()[0]->position.z(), first.at.z / std::cos(tilt), 1e-5);

    // Fewer values than knobs is allowed: knob 0 takes the clamped 1.5, and knob 1, having no
    // value, goes to its rest position.
    model.values = {1.5};
    model.refresh();
    EXPECT_NEAR(turnAboutY(model.knobNodes()[0]), -135 * M_PI / 180, 1e-5);
    EXPECT_NEAR(turnAboutY(model.knobNodes()[1]), PedalModel::knobAngle(PedalModel::rest(look)[1]), 1e-5);

    EXPECT_EQ(model.lens()->diffuse.colour(), QColor(0xFF, 0x2A, 0x1A));
    EXPECT_EQ(model.lens()->emission.intensity, 1.8);
    EXPECT_EQ(model.glow()->light->intensity, 16);
    model.on = false;
    model.refresh();
    const QColor dark = *model.lens()->diffuse.colour();
    // Switched off, the lens keeps its hue at 28% strength: green is 0.28 · 42 / 255, about 0.046.
    // The tolerance leaves room for rounding to colour steps.
    EXPECT_NEAR(dark.redF(), 0.28, 0.01);
    EXPECT_NEAR(dark.greenF(), 0.28 * 0x2A / 255.0, 0.01);
    EXPECT_EQ(model.lens()->emission.colour(), QColor(Qt::black));
    EXPECT_EQ(model.lens()->emission.intensity, 0);
    EXPECT_EQ(model.glow()->light->intensity, 0);
    EXPECT_TRUE(model.node()->find("foot"));
}

TEST(PedalModel, JacksAndLitPrint) {
    PedalLook look = PedalLook::made("Mini");
    look.box = PedalBox::mini;
    look.artwork = Artwork::kessyl;
    look.level = PrintLevel::depth;
    PedalModel mini(look, {});
    EXPECT_FALSE(mini.litPrint());
    // Side jacks: 0.574·3.1 high, 0.475·4.6 behind the centre, inset 0.065 for the 2° draft.
    const auto& children = mini.node()->children();
    // The jack is found by its place, third from the end, so a node appended to the model later
    // would shift this index.
    const NodeRef& audio = children[children.size() - 3];
    EXPECT_NEAR(audio->position.x(), 2.0 - 0.065, 1e-6);
    EXPECT_NEAR(audio->position.y(), 0.574 * 3.1, 1e-6);
    EXPECT_NEAR(audio->position.z(), -0.475 * 4.6, 1e-6);

    look.level = PrintLevel::lit;
    PedalModel lit(look, {});
    ASSERT_TRUE(lit.litPrint());
    EXPECT_TRUE(lit.litPrint()->emission.image());
    EXPECT_EQ(lit.litPrint()->emission.intensity, 1.25);
    lit.on = false;
    lit.refresh();
    // Switching off dims the lit print to nothing but keeps its material, which is still read
    // here.
    EXPECT_EQ(lit.litPrint()->emission.intensity, 0);
}

} // namespace
