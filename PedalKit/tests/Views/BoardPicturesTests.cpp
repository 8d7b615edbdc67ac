/*
 * Renders a board of five pedals in each stage, dark room, light room, cutout and floating, and
 * checks the pictures by sampling pixels. For each stage a scene is made, filled with the slots,
 * and drawn once as a board at 20 pixels per centimetre and once as a hero of a given pixel size.
 * The cutout and floating boards are kept so that their gaps can be compared after the loop. The
 * pictures are also saved for viewing.
 */
#include "PedalKit/Look/PedalLooks.h"
#include "PedalKit/Views/PedalPictures.h"
#include "PictureFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace PedalKit;
namespace fs = std::filesystem;

namespace {

fs::path boardFolder() { return PedalKitTests::pictureFolder("boards"); }

// Five pedals of every box, with a gap between the third and the fourth.
std::vector<PedalBoardScene::Slot> fivePedals() {
    // Each width is the box's full width plus 1.3 cm of room: the small box is 2 · 3.3 = 6.6 cm
    // wide and gets 7.9.
    const struct { const char* name; PedalFamily family; PedalBox box; PedalFinish finish; double width; } pedals[] = {
        {"Tube Screamer", PedalFamily::drive, PedalBox::small, PedalFinish::gloss, 7.9},
        {"Fuzz", PedalFamily::fuzz, PedalBox::mini, PedalFinish::sparkle, 5.3},
        {"Tape Echo", PedalFamily::delay, PedalBox::wide, PedalFinish::hammered, 13.3},
        {"Phaser", PedalFamily::modulation, PedalBox::wedge, PedalFinish::steel, 10.1},
        {"Big Hall", PedalFamily::reverb, PedalBox::large, PedalFinish::matte, 18.8},
    };
    std::vector<PedalBoardScene::Slot> board;
    for (const auto& p : pedals) {
        PedalLook look = PedalLooks::look(p.name, p.family);
        look.box = p.box;
        look.finish = p.finish;
        board.push_back({p.name, look, p.width});
        // Adding the gap makes the size 4, so this happens once. A slot without a look is empty
        // space, here 4 cm wide.
        if (board.size() == 3) board.push_back({"gap", std::nullopt, 4});
    }
    return board;
}

int gray(QRgb p) { return qGray(p); }

TEST(PedalKit3DBoards, FivePedalsInEveryStage) {
    const fs::path folder = boardFolder();
    struct Case { const char* name; BoardStage stage; };
    const Case cases[] = {
        {"room-dark", BoardStage::room(RoomTheme::dark)},
        {"room-light", BoardStage::room(RoomTheme::light)},
        {"cutout", BoardStage::cutout()},
        {"float", BoardStage::floating()},
    };
    QImage cutout, floating;
    for (const Case& c : cases) {
        PedalBoardScene scene({}, c.stage, PedalBoardScene::boardLean);
        scene.set(fivePedals());
        const QImage board = PedalKitViews::boardPicture(scene, 20);
        const QImage hero = PedalKitViews::heroPicture(scene, 480, 300);
        ASSERT_FALSE(board.isNull()) << c.name;
        ASSERT_FALSE(hero.isNull()) << c.name;
        EXPECT_EQ(board.size(), QSize(int(20 * scene.width()), int(20 * scene.height()))) << c.name;
        board.save(QString::fromStdString((folder / (std::string(c.name) + "-board.png")).string()));
        hero.save(QString::fromStdString((folder / (std::string(c.name) + "-hero.png")).string()));

        // The middle of the first pedal's face is drawn; the top corner shows the room, or nothing.
        const QRgb pedal = board.pixel(int(20 * 3.95), board.height() / 2);
        EXPECT_EQ(qAlpha(pedal), 255) << c.name;
        const QRgb corner = board.pixel(board.width() - 2, 1);
        if (c.stage.kind == BoardStage::Kind::room) {
            EXPECT_EQ(qAlpha(corner), 255) << c.name;
            // The gtest macros hold an if and else of their own but guard against ambiguity, so
            // the else below belongs to the theme test.
            if (c.stage.theme == RoomTheme::dark) EXPECT_LT(gray(corner), 60) << c.name;
            else EXPECT_GT(gray(corner), 150) << c.name;
        } else {
            EXPECT_LT(qAlpha(corner), 16) << c.name; // at most the faint edge of a shadow
        }
        if (c.stage.kind == BoardStage::Kind::cutout) cutout = board;
        if (c.stage.kind == BoardStage::Kind::floating) floating = board;
    }
    // The gap lies between 26.5 and 30.5 cm: on the cutout the pedals' shadow darkens the catcher
    // there; floating, nothing is drawn.
    ASSERT_EQ(cutout.size(), floating.size());
    int shadowed = 0, drawn = 0;
    for (int y = 0; y < cutout.height(); ++y)
        for (int x = 20 * 27; x < 20 * 30; ++x) {
            // Columns 540 to 599 stay half a centimetre inside the gap at either side, away from
            // the neighbouring slots. An alpha above 40 counts as drawn, which ignores faint
            // edges.
            shadowed += qAlpha(cutout.pixel(x, y)) > 40;
            drawn += qAlpha(floating.pixel(x, y)) > 40;
        }
    EXPECT_GT(shadowed, 200);
    // The division is whole: 201 shadowed pixels would allow at most 49 drawn ones.
    EXPECT_LT(drawn, shadowed / 4);
    // Where the cutout shows shadow, it is black and see-through.
    for (int y = 0; y < cutout.height(); ++y)
        for (int x = 20 * 27; x < 20 * 30; ++x)
            if (const QRgb p = cutout.pixel(x, y); qAlpha(p) > 0 && qAlpha(floating.pixel(x, y)) == 0) {
                EXPECT_LT(qAlpha(p), 250);
                EXPECT_LT(qRed(QColor::fromRgba(p).toRgb().rgb()), 40);
                // Leaves the inner loop only, so one shadow pixel is checked in each row that has
                // any.
                break;
            }
}

TEST(PedalKit3DBoards, NoPictureWithoutASize) {
    PedalBoardScene scene({}, BoardStage::floating(), PedalBoardScene::boardLean);
    scene.set({});
    // NaN needs a case of its own: it compares false with everything, so a plain test for a scale
    // of zero or less would let it through.
    EXPECT_TRUE(PedalKitViews::boardPicture(scene, std::nan("")).isNull());
    EXPECT_TRUE(PedalKitViews::boardPicture(scene, 0).isNull());
    EXPECT_TRUE(PedalKitViews::heroPicture(scene, -4, 10).isNull());
}

} // namespace
