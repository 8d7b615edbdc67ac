/*
 * Pins the numbers behind a pedal's look: finish rules, the materials built from them, the surface
 * maps and the room images. A rule names a surface map and its depth, and the side material
 * carries that map as its normal image. Pictures are compared by pointer, which relies on a named
 * map or a room image being made once and then shared. The room test also writes three images as
 * PNG files under OXB_TEST_TMP.
 */
#include "PedalKit/Finishes/Finish.h"
#include "PedalKit/Finishes/Surface.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace PedalKit;

namespace {

TEST(Finish, RulesAndTitles) {
    struct Case { PedalFinish finish; double rough, metal, coat; const char* surface; double depth, room; bool tent; const char* title; };
    const Case cases[] = {
        {PedalFinish::gloss, 0.38, 0, 0.55, "peel", 0.22, 1.25, false, "Gloss paint"},
        {PedalFinish::matte, 0.78, 0, 0, "grain", 0.75, 1.3, false, "Matte powder coat"},
        {PedalFinish::hammered, 0.34, 0.5, 0.3, "hammer", 0.36, 1.3, false, "Hammered"},
        {PedalFinish::sparkle, 0.26, 0.55, 0.9, "flake", 1.0, 1.3, false, "Sparkle"},
        {PedalFinish::steel, 0.48, 0.66, 0, nullptr, 0, 1.0, true, "Brushed steel"},
        {PedalFinish::aluminium, 0.56, 0.7, 0, "blast", 0.9, 1.05, true, "Bare aluminium"},
    };
    for (const Case& c : cases) {
        const FinishRule r = Finish::rule(c.finish);
        // Compared without tolerance, so a rule must yield the very double that the table's
        // literal gives.
        EXPECT_EQ(r.rough, c.rough);
        EXPECT_EQ(r.metal, c.metal);
        EXPECT_EQ(r.coat, c.coat);
        // A null name in the table means the rule must carry no map at all; the title is printed
        // because this line alone does not tell which finish failed.
        EXPECT_EQ(r.surface, c.surface ? Surface::named(c.surface) : nullptr) << c.title;
        EXPECT_EQ(r.depth, c.depth);
        EXPECT_EQ(r.room, c.room);
        EXPECT_EQ(r.tent, c.tent);
        EXPECT_EQ(Finish::title(c.finish), c.title);
    }
}

TEST(Finish, PBRSetsTheClearCoatOnlyWhenAsked) {
    const MaterialRef plain = Finish::pbr(0x121212u, 0.32);
    EXPECT_EQ(plain->diffuse.colour(), QColor(18, 18, 18));
    EXPECT_EQ(plain->roughness.number(), 0.32);
    EXPECT_EQ(plain->metalness.number(), 0.0);
    // Unset is not the same as zero: a material without a coat must leave both coat slots empty,
    // while metalness is set to 0.
    EXPECT_FALSE(plain->clearCoat.isSet());
    EXPECT_FALSE(plain->clearCoatRoughness.isSet());
    const MaterialRef coated = Finish::pbr(QColor(1, 2, 3), 0.5, 0, 0.3);
    EXPECT_EQ(coated->clearCoat.number(), 0.3);
    // The caller passes no coat roughness; 0.12 comes with any coat asked for here.
    EXPECT_EQ(coated->clearCoatRoughness.number(), 0.12);
}

TEST(Surface, GeneratorMapsAndPainters) {
    // The generator's first draw from seed 1: x = 1 ^ 1<<13 = 8193; ^ >>7 = 8193 ^ 64 = 8257;
    // ^ <<17 = 8257 ^ 1082261504 = 1082269761.
    Xorshift random(1);
    EXPECT_EQ(random.step(), 1082269761u);
    // A new generator is needed because step() has already moved the first one on. 1082269761 %
    // 1000003 is 266515, so the draw is about 0.2665.
    EXPECT_NEAR(Xorshift(1).uniform(), double(1082269761u % 1000003) / 1000003, 1e-15);

    EXPECT_EQ(Surface::named("grain"), Surface::named("grain")); // made once
    EXPECT_EQ(Surface::named("grain")->size(), QSize(512, 512));
    EXPECT_EQ(Surface::named("wood"), nullptr);
    // A level field has no slope, so even strength 9 leaves the normal pointing straight out. Its
    // zero x and y map to the middle of 0..255, 127.5, which is expected cut down to 127.
    const QImage flat = Surface::normals(Surface::Field(512 * 512, 0.25), 9);
    EXPECT_EQ(flat.pixel(10, 10), qRgba(127, 127, 255, 255));
    // A ramp rising along x tilts every normal towards −x: red below 127.
    Surface::Field ramp(512 * 512);
    // Fields are stored row by row, i being the row. The ramp drops from 5.11 back to 0 where it
    // wraps, so the pixel tested below lies well away from that edge.
    for (int i = 0; i < 512; ++i)
        for (int j = 0; j < 512; ++j) ramp[size_t(i * 512 + j)] = j * 0.01;
    EXPECT_LT(qRed(Surface::normals(ramp, 1).pixel(100, 100)), 127);

    // Soften keeps the mean of a wrapped field.
    Surface::Field field = Surface::noise(7);
    double before = 0, after = 0;
    for (double v : field) before += v;
    Surface::soften(field, 3);
    for (double v : field) after += v;
    // Both sums run over the same 262144 values, so equal sums mean equal means; the tolerance
    // allows for rounding.
    EXPECT_NEAR(before, after, 1e-6);

    QImage canvas(512, 512, QImage::Format_ARGB32_Premultiplied);
    // Declared after the canvas so that it is destroyed first; a QPainter must end before its
    // image goes away.
    QPainter painter(&canvas);
    EXPECT_EQ(Surface::speckle(painter, 512, 512), 5461);
    EXPECT_EQ(Surface::mottle(painter, 512, 512), 4369);
    EXPECT_GT(Surface::brushed(painter, 512, 64, Qt::gray), 0);
}

TEST(Finish, SidesAndTop) {
    // The one look is changed step by step to the end of this test, so each block inherits what
    // the earlier ones set.
    PedalLook look = PedalLook::made("Test");
    look.body = 0x2C6FB7;
    const MaterialRef gloss = Finish::sides(look);
    EXPECT_EQ(gloss->diffuse.colour(), QColor(0x2C, 0x6F, 0xB7));
    // No finish has been set yet, and the map and depth match the gloss row of the rule table:
    // peel at 0.22.
    EXPECT_EQ(gloss->normal.image(), Surface::named("peel"));
    EXPECT_EQ(gloss->normal.intensity, 0.22);
    EXPECT_EQ(gloss->normal.contentsTransform(0, 0), 0.25f);
    EXPECT_EQ(gloss->normal.wrapS, Wrap::repeat);

    look.artwork = Artwork::kessyl;
    look.level = PrintLevel::depth;
    EXPECT_TRUE(Finish::sides(look)->diffuse.colour()); // plain: the print does not glow
    look.level = PrintLevel::lit;
    look.accent = 0xFF0000;
    const MaterialRef striped = Finish::sides(look);
    // An assertion that stops the test, because the next lines dereference the image.
    ASSERT_TRUE(striped->diffuse.image());
    EXPECT_EQ(striped->diffuse.image()->pixel(4, 100), qRgb(255, 0, 0)); // accent2 absent: accent
    EXPECT_EQ(striped->diffuse.image()->pixel(4, 148), qRgb(255, 0, 0));
    EXPECT_EQ(striped->diffuse.image()->pixel(4, 10), qRgb(0x2C, 0x6F, 0xB7));
    EXPECT_EQ(striped->diffuse.contentsTransform(1, 1), 0.2f);
    // Clamped vertically, so the stripes are not repeated above or below the picture.
    EXPECT_EQ(striped->diffuse.wrapT, Wrap::clamp);

    // Without this reset the stripes would still be in play, and the image checked below could not
    // be put down to the steel alone.
    look.artwork.reset();
    look.finish = PedalFinish::steel;
    const MaterialRef steel = Finish::sides(look);
    // Steel has no surface in its rule, so its look comes from the diffuse image instead of a
    // normal map.
    EXPECT_FALSE(steel->normal.isSet());
    ASSERT_TRUE(steel->diffuse.image());
    EXPECT_EQ(steel->diffuse.image()->size(), QSize(2048, 512));
    EXPECT_EQ(steel->diffuse.contentsTransform(0, 0), 0.0625f);

    look.finish = PedalFinish::hammered;
    look.box = PedalBox::wedge;
    const Picture art = picture(QImage(8, 8, QImage::Format_RGB32));
    // The null picture leaves metalness without an image, while the same art must arrive,
    // unconverted, as both diffuse and emission.
    const MaterialRef top = Finish::top(look, art, nullptr, art);
    EXPECT_EQ(top->diffuse.image(), art);
    EXPECT_EQ(top->emission.image(), art);
    EXPECT_FALSE(top->metalness.image());
    EXPECT_EQ(top->normal.contentsTransform(0, 0), 2.2f);
    EXPECT_EQ(top->normal.contentsTransform(1, 1), 2.65f);
    EXPECT_EQ(top->clearCoat.number(), 0.3);
}

TEST(Room, EnvironmentImages) {
    const Picture studio = Room::studio();
    ASSERT_EQ(studio, Room::studio());
    EXPECT_EQ(studio->size(), QSize(2048, 1024));
    // The wall's gradient: dark at the bottom, lighter at the top; the first panel is white.
    EXPECT_NEAR(qGray(studio->pixel(1000, 1023)), 0.1 * 255, 3);
    EXPECT_NEAR(qGray(studio->pixel(100, 0)), 0.45 * 255, 3);
    // Heights are counted from the bottom and flipped into rows: 1024 - 870 is row 154.
    EXPECT_EQ(studio->pixel(500, 1024 - 870), qRgb(255, 255, 255));
    // Rows 274 and 454 of one column: the picture must grow darker downwards here.
    EXPECT_GT(qGray(studio->pixel(500, 1024 - 770 + 20)), qGray(studio->pixel(500, 1024 - 770 + 200)));
    const Picture tent = Room::tent();
    EXPECT_NEAR(qGray(tent->pixel(1000, 1023)), 0.3 * 255, 3);
    const std::filesystem::path folder = std::filesystem::path(OXB_TEST_TMP) / "rooms";
    // QImage::save does not create missing folders, so this has to come first.
    std::filesystem::create_directories(folder);
    studio->save(QString::fromStdString((folder / "studio.png").string()));
    tent->save(QString::fromStdString((folder / "tent.png").string()));
    Surface::named("hammer")->save(QString::fromStdString((folder / "hammer.png").string()));
}

} // namespace
