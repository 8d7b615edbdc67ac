/*
 * Draws the shop's plank, price tag and carpet at 10 pixels to the centimetre and checks their
 * sizes and a few telling pixels, with no reference images. Each picture is also saved as a PNG
 * once its size is right, so that someone can look at it.
 */
#include "PedalKit/Views/FixturePictures.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace PedalKit;
namespace fs = std::filesystem;

namespace {

// QImage::save makes no folders, so the path is created first; a folder that already exists is no
// error.
void keep(const QImage& image, const std::string& name) {
    const fs::path folder = fs::path(OXB_TEST_OUTPUT) / "pedal-kit-3d" / "fixtures";
    fs::create_directories(folder);
    image.save(QString::fromStdString((folder / name).string()));
}

TEST(PedalKit3DFixtures, PlankTagAndCarpet) {
    for (const RoomTheme theme : {RoomTheme::dark, RoomTheme::light}) {
        const QImage plank = PedalKitViews::ShopFixtures::plank(theme, 60, 9, 2.2, 10);
        // The size is asserted, not just expected, because the fixed pixel positions read below
        // must lie inside the picture.
        ASSERT_EQ(plank.size(), QSize(600, int(ShopFixtures::plankHeight(9, 2.2) * 10)));
        keep(plank, "plank-" + word(theme).toStdString() + ".png");
        // Wood fills the middle; the picture's top corners above the plank stay clear.
        const QColor middle = plank.pixelColor(300, plank.height() / 2);
        EXPECT_EQ(middle.alpha(), 255);
        EXPECT_GT(middle.red(), middle.blue());
        EXPECT_EQ(qAlpha(plank.pixel(2, 0)), 0);
        // The picture ends 0.2 cm (2 pixels) below the front edge, which the chamfer rounds off.
        EXPECT_EQ(qAlpha(plank.pixel(300, plank.height() - 6)), 255);
        EXPECT_EQ(qAlpha(plank.pixel(300, plank.height() - 1)), 0);
    }
    const QImage dark = PedalKitViews::ShopFixtures::plank(RoomTheme::dark, 60, 9, 2.2, 10);
    const QImage light = PedalKitViews::ShopFixtures::plank(RoomTheme::light, 60, 9, 2.2, 10);
    EXPECT_LT(qGray(dark.pixel(300, dark.height() / 2)), qGray(light.pixel(300, light.height() / 2)));

    const QImage tag = PedalKitViews::ShopFixtures::tag(RoomTheme::light, 4, 6, 10);
    // The picture is larger than its 4 by 6 card: 46 by 70 pixels against 40 by 60, which leaves
    // room for the clear corner checked below.
    ASSERT_EQ(tag.height(), 70);
    EXPECT_EQ(tag.width(), 46);
    keep(tag, "tag.png");
    EXPECT_GT(qGray(tag.pixel(23, 35)), 150); // the card is off-white
    EXPECT_EQ(qAlpha(tag.pixel(0, 0)), 0);

    const QImage carpet = PedalKitViews::ShopFixtures::carpet(30, 10);
    ASSERT_EQ(carpet.size(), QSize(300, 300));
    keep(carpet, "carpet.png");
    const QColor nap = carpet.pixelColor(150, 150);
    EXPECT_EQ(nap.alpha(), 255);
    EXPECT_GT(nap.green(), nap.red());
    EXPECT_GT(nap.green(), nap.blue());

    // A zero side or a NaN length gives a null picture.
    EXPECT_TRUE(PedalKitViews::ShopFixtures::carpet(0, 10).isNull());
    EXPECT_TRUE(PedalKitViews::ShopFixtures::tag(RoomTheme::dark, 4, 0, 10).isNull());
    EXPECT_TRUE(PedalKitViews::ShopFixtures::plank(RoomTheme::dark, std::nan(""), 9, 2, 10).isNull());
}

} // namespace
