#include "PedalKit/Look/PedalLooks.h"
#include "PedalKit/Views/PedalPictures.h"
#include "PictureFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace PedalKit;
namespace fs = std::filesystem;

namespace {

using PedalKitTests::pictureFolder;

void save(const QImage& image, const fs::path& file) { image.save(QString::fromStdString(file.string())); }

// How many pixels of two same-sized pictures differ noticeably.
int changed(const QImage& a, const QImage& b, QRect area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 24) ++count;
        }
    return count;
}

TEST(PedalKit3DPictures, EveryBoxAndFinishFromBothCameras) {
    const fs::path folder = pictureFolder("pedals");
    for (PedalBox box : allOf<PedalBox>())
        for (PedalFinish finish : allOf<PedalFinish>()) {
            PedalLook look = PedalLooks::look("Tape Echo", PedalFamily::delay);
            look.box = box;
            look.finish = finish;
            PedalScene scene(look, {});
            const QImage board = PedalKitViews::boardPicture(scene, 20, 1);
            const QImage hero = PedalKitViews::heroPicture(scene, 320, 240);
            const std::string name = word(box).toStdString() + "-" + word(finish).toStdString();
            ASSERT_FALSE(board.isNull()) << name;
            ASSERT_FALSE(hero.isNull()) << name;
            const BoxSpec spec = PedalKit::spec(box);
            EXPECT_EQ(board.size(), QSize(int(20 * (2 + 2 * spec.hw)), int(20 * (2 + 2 * spec.hl)))) << name;
            save(board, folder / (name + "-board.png"));
            save(hero, folder / (name + "-hero.png"));
            // The pedal fills the middle; the margin shows the dark floor.
            EXPECT_NE(board.pixel(board.width() / 2, board.height() / 2), board.pixel(2, 2)) << name;
        }
}

TEST(PedalKit3DPictures, KnobsAndLEDChangeThePicture) {
    const fs::path folder = pictureFolder("states");
    PedalLook look = PedalLooks::look("Tape Echo", PedalFamily::delay);
    look.knob = KnobStyle::pointer;
    PedalScene low(look, {}, std::vector<double>{0, 0, 0});
    PedalScene high(look, {}, std::vector<double>{1, 1, 1});
    const QImage a = PedalKitViews::boardPicture(low, 30, 0.5);
    const QImage b = PedalKitViews::boardPicture(high, 30, 0.5);
    ASSERT_FALSE(a.isNull());
    save(a, folder / "knobs-0.png");
    save(b, folder / "knobs-1.png");
    // The knobs sit on the back half: the top half of the picture changes, the front third does not.
    EXPECT_GT(changed(a, b, QRect(0, 0, a.width(), a.height() / 2)), 100);
    EXPECT_LT(changed(a, b, QRect(0, a.height() * 2 / 3, a.width(), a.height() / 3)), 20);

    low.pedal.on = false;
    low.pedal.refresh();
    const QImage off = PedalKitViews::boardPicture(low, 30, 0.5);
    save(off, folder / "led-off.png");
    EXPECT_GT(changed(a, off, QRect(0, 0, a.width(), a.height())), 10);
    EXPECT_EQ(changed(a, off, QRect(0, 0, a.width(), a.height() / 3)), 0);
}

TEST(PedalKit3DPictures, NoPictureWithoutASize) {
    PedalScene scene(PedalLook::made("Test"), {});
    EXPECT_TRUE(PedalKitViews::heroPicture(scene, 0, 100).isNull());
    EXPECT_TRUE(PedalKitViews::boardPicture(scene, std::nan(""), 1).isNull());
    EXPECT_TRUE(PedalKitViews::picture(scene, {10, 10, 10}, {0, 0, 0}, 30, 64, 64).isNull() == false);
}

} // namespace
