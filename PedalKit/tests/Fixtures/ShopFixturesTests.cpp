/*
 * Checks the ready-made shots of planks, tags and carpets: picture size, camera framing and the
 * wood and velvet they wear. Sizes are in centimetres and the last argument is pixels per
 * centimetre, so a 60 cm plank at 10 is 600 pixels wide. Painted pictures are shared and compared
 * by pointer, whereas a wood material is new on each call so that a shot can change its scaling.
 */
#include "PedalKit/Fixtures/ShopFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace PedalKit;

namespace {

TEST(ShopFixtures, PlankHeightAndPictureSizes) {
    // The depth and the front edge are both foreshortened by the tilted view: 20 * cos 40° + 2 *
    // sin 40° + 0.4 = 15.321 + 1.286 + 0.4 = 17.006.
    EXPECT_NEAR(ShopFixtures::plankHeight(20, 2), 17.006, 5e-4);
    EXPECT_DOUBLE_EQ(ShopFixtures::plankHeight(9, 2.2), 9 * 0.766044443118978 + 2.2 * 0.6427876096865393 + 0.4);
    struct Case { ShopFixtures::Shot shot; int width, height; };
    // The plank's 17.006 cm at 10 pixels each round to 170. The tag's picture is larger than the
    // tag: 4.6 by 7 cm for a tag of 4 by 6.
    const Case cases[] = {
        {ShopFixtures::plank(RoomTheme::dark, 60, 20, 2, 10), 600, 170},
        {ShopFixtures::tag(RoomTheme::light, 4, 6, 10), 46, 70},
        {ShopFixtures::carpet(30, 10), 300, 300},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.shot.width, c.width);
        EXPECT_EQ(c.shot.height, c.height);
        // A fully transparent background lets the picture be laid over something else.
        EXPECT_EQ(c.shot.scene.background.alpha(), 0);
        // The node is tested before its camera, and a failure stops here because the next line
        // dereferences both.
        ASSERT_TRUE(c.shot.camera && c.shot.camera->camera);
        EXPECT_TRUE(c.shot.camera->camera->orthographic);
    }
}

TEST(ShopFixtures, PlankFramingAndWood) {
    const ShopFixtures::Shot shot = ShopFixtures::plank(RoomTheme::light, 60, 20, 2, 10);
    const NodeRef plank = shot.scene.root->find("plank");
    ASSERT_TRUE(plank);
    // The centre of a 60 by 2 by 20 box, which therefore spans x 0..60, y 0..2 and z -20..0. Its
    // front bottom edge lies at y = 0, z = 0, as used below.
    EXPECT_EQ(plank->position, QVector3D(30, 1, -10));
    const auto& materials = plank->geometry->materials;
    ASSERT_EQ(materials.size(), 6u);
    // Faces 0 and 5 share one material object; face 4 needs its own because its wood is scaled
    // differently.
    EXPECT_EQ(materials[0], materials[5]);
    EXPECT_NE(materials[0], materials[4]);
    // A 60 cm plank shows its wood once across; the edge's grain is squeezed to a quarter.
    EXPECT_FLOAT_EQ(materials[4]->diffuse.contentsTransform(0, 0), 1);
    EXPECT_FLOAT_EQ(materials[0]->diffuse.contentsTransform(1, 1), 0.25f);
    EXPECT_EQ(materials[4]->diffuse.wrapS, Wrap::repeat);

    // The lower edge of the view lies 0.2 cm below the plank's front bottom edge.
    const Camera& camera = *shot.camera->camera;
    const QMatrix4x4 world = shot.camera->worldTransform();
    // The orthographic scale is half the view's height, so one scale downwards from the camera's
    // centre reaches the lower edge. mapVector turns the direction without adding the camera's
    // position.
    const QVector3D edge = world.map(QVector3D()) + float(camera.orthographicScale) * world.mapVector({0, -1, 0});
    const QVector3D forward = world.mapVector({0, 0, -1});
    const QVector3D frontEdge(30, 0, 0);
    const QVector3D off = frontEdge - edge;
    const QVector3D along = off - QVector3D::dotProduct(off, forward) * forward; // in the picture's plane
    EXPECT_NEAR(along.length(), 0.2, 1e-4);
    // The camera looks 50° below the horizontal; sin 50° equals the cos 40° in plankHeight, so the
    // two must change together.
    EXPECT_NEAR(QVector3D::dotProduct(forward, QVector3D(0, -1, 0)), std::sin(50 * M_PI / 180), 1e-6);
}

TEST(ShopFixtures, WoodAndVelvetArePaintedOnce) {
    const Picture dark = Wood::grain(RoomTheme::dark, false);
    EXPECT_EQ(dark, Wood::grain(RoomTheme::dark, false));
    EXPECT_NE(dark, Wood::grain(RoomTheme::dark, true));
    EXPECT_NE(dark, Wood::grain(RoomTheme::light, false));
    EXPECT_EQ(dark->size(), QSize(1024, 256));
    // Grain lines darken or lighten the base here and there, never everywhere.
    int base = 0;
    // Samples 128 by 32 points. QColor makes the literal opaque; the bare number has alpha 0 and
    // would never equal a pixel.
    for (int x = 0; x < 1024; x += 8)
        for (int y = 0; y < 256; y += 8) base += dark->pixel(x, y) == QColor(0x8A5E3C).rgb();
    EXPECT_GT(base, 100);
    EXPECT_LT(base, 128 * 32);
    EXPECT_NE(Wood::material(RoomTheme::dark, false), Wood::material(RoomTheme::dark, false)); // fresh to change

    const Picture nap = Velvet::nap();
    EXPECT_EQ(nap, Velvet::nap());
    EXPECT_EQ(nap->size(), QSize(1024, 1024));
    // Seamless: the left and right columns, and the top and bottom rows, nearly agree.
    double seam = 0, inside = 0;
    // Columns 511 and 512 are ordinary neighbours and give the usual step between pixels, against
    // which the step from column 1023 back to 0 is measured.
    for (int k = 0; k < 1024; ++k) {
        seam += std::abs(qGreen(nap->pixel(0, k)) - qGreen(nap->pixel(1023, k)));
        inside += std::abs(qGreen(nap->pixel(511, k)) - qGreen(nap->pixel(512, k)));
    }
    // The seam may be four times as rough as the inside, plus 3 levels for each of the 1024 rows.
    EXPECT_LT(seam, 4 * inside + 1024 * 3);
    EXPECT_GT(qGreen(nap->pixel(512, 512)), qRed(nap->pixel(512, 512))); // green velvet
}

TEST(ShopFixtures, CarpetRepeatsItsNapEverySixCm) {
    const ShopFixtures::Shot shot = ShopFixtures::carpet(30, 10);
    const NodeRef carpet = shot.scene.root->find("carpet");
    ASSERT_TRUE(carpet);
    const MaterialRef& velvet = carpet->geometry->materials[0];
    // 30 cm of carpet over a 6 cm nap makes 5 repeats each way.
    EXPECT_FLOAT_EQ(velvet->normal.contentsTransform(0, 0), 5);
    EXPECT_FLOAT_EQ(velvet->normal.contentsTransform(1, 1), 5);
    EXPECT_EQ(velvet->normal.wrapT, Wrap::repeat);
}

TEST(ShopFixtures, TagHangsFromARingThroughItsHole) {
    const ShopFixtures::Shot shot = ShopFixtures::tag(RoomTheme::dark, 4, 6, 10);
    const NodeRef ring = shot.scene.root->find("ring");
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->position, QVector3D(0, 5.65f, 0.1f));
    EXPECT_NEAR(shot.scene.environmentIntensity, 1.25, 1e-12);
    EXPECT_EQ(shot.camera->position, QVector3D(0, 3, 60));
    // Half the view's height: 3.5 doubled is the 7 cm that fill the tag's 70 pixels.
    EXPECT_DOUBLE_EQ(shot.camera->camera->orthographicScale, 3.5);
}

} // namespace
