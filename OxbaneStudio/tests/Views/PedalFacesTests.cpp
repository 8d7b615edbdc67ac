/*
 * Checks how a pedal's look is chosen and how that look is printed. A named pedal gets its look
 * from its kind and then its paint, while a registered pedal that carries a look of its own keeps
 * it whatever its name or paint say. The last test starts the studio's test application first,
 * takes the press made from the bundled files, and prints one face with it and once more with an
 * empty press, so that the two images can be compared.
 */
#include "OxbaneStudio/Views/PedalScreens/PedalFaces.h"
#include "OxbaneStudio/Views/PedalScreens/PedalType.h"
#include "../support/StudioTestApp.h"
#include "PedalKit/Look/FaceArt.h"
#include "PedalKit/Look/PedalLooks.h"
#include "PedalKit/Look/PedalPaint.h"

#include <QFile>
#include "RuruvavOzed/Boards/SpacePedal.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace OxbaneStudio;
using PedalKit::PedalFamily;
using PedalKit::PedalFinish;
using RuruvavOzed::PedalKind;

namespace {

TEST(PedalFaces, LookOfANamedPedal) {
    struct Case { const char* paint; PedalKind kind; std::uint32_t body, ink, accent, cap; PedalFinish finish; };
    // The unpainted look of the same name and family is the measure for the last case: a paint
    // name that is not known must change nothing, so "fuzz-green" is expected to give these very
    // colours and this finish.
    const PedalKit::PedalLook plainOther = PedalKit::PedalLooks::look("Box", PedalFamily::other);
    // Red fixes every colour by number and stays matte. Silver takes its body from the paint
    // table, turns ink and accent dark, and also changes the finish to aluminium.
    const Case cases[] = {
        {"red", PedalKind::other, 0xB3261E, 0xF2EBDC, 0xF2EBDC, 0xE9E4D8, PedalFinish::matte},
        {"silver", PedalKind::other, PedalKit::PedalPaint::colours("silver").body, 0x0B0B0B, 0x0B0B0B, 0x121212, PedalFinish::aluminium},
        {"fuzz-green", PedalKind::other, plainOther.body, plainOther.ink, plainOther.accent, plainOther.cap, plainOther.finish},
    };
    for (const Case& c : cases) {
        const PedalKit::PedalLook look = PedalFaces::look("Box", c.kind, c.paint);
        EXPECT_EQ(look.body, c.body) << c.paint;
        EXPECT_EQ(look.ink, c.ink) << c.paint;
        EXPECT_EQ(look.accent, c.accent) << c.paint;
        EXPECT_EQ(look.cap, c.cap) << c.paint;
        EXPECT_EQ(look.finish, c.finish) << c.paint;
        // The name is kept as a list of printed lines in capitals, so "Box" becomes the single
        // line "BOX".
        EXPECT_EQ(look.name, QStringList{"BOX"});
    }
    // A family of its own keeps its finish whatever the paint; the kind's word picks the family.
    const PedalKit::PedalLook drive = PedalFaces::look("Box", PedalKind::drive, "red");
    EXPECT_EQ(drive.family, PedalFamily::drive);
    EXPECT_EQ(drive.finish, PedalKit::PedalLooks::look("Box", PedalFamily::drive).finish);
    EXPECT_EQ(drive.knobs, PedalKit::PedalLooks::look("Box", PedalFamily::drive).knobs);
}

TEST(PedalFaces, LookOfARegisteredPedal) {
    RuruvavOzed::Pedal own("Mine", {}, "Unit", "red");
    // This look is made under another name and family than the pedal's, so equality below can only
    // hold if the pedal's own look is used and neither "Mine" nor "red" is worked into it.
    PedalKit::PedalLook given = PedalKit::PedalLooks::look("Elsewhere", PedalFamily::delay);
    own.look = given;
    EXPECT_EQ(PedalFaces::look(own), given);
    EXPECT_EQ(PedalFaces::look(own, QStringList()), given); // an empty list keeps the labels
    // Replacement labels may change the knobs and nothing else, so the expected look is the given
    // one with that single field altered.
    PedalKit::PedalLook relabelled = given;
    relabelled.knobs = {"A", "B"};
    EXPECT_EQ(PedalFaces::look(own, QStringList{"A", "B"}), relabelled);

    // Without a look of its own or in the table, the pedal's name, shelf kind and paint decide.
    const RuruvavOzed::SpacePedal dust = RuruvavOzed::SpacePedal::tape;
    RuruvavOzed::Pedal space("My Dust", RuruvavOzed::SpacePedals::component(dust), "Oxbane: Dust", "red");
    const PedalKit::PedalLook look = PedalFaces::look(space);
    EXPECT_EQ(look.name, PedalKit::PedalLook::lines("My Dust"));
    // The same body colour that "red" gives a named pedal in the first test.
    EXPECT_EQ(look.body, 0xB3261Eu);
}

TEST(PedalType, PressFromTheBundle) {
    studioTestApp();
    const PedalKit::PedalPress& press = PedalType::press();
    // The addresses are compared, not the contents: repeated calls must hand out one and the same
    // press.
    EXPECT_EQ(&press, &PedalType::press());
    ASSERT_TRUE(press.display.file);
    ASSERT_TRUE(press.legend.file);
    EXPECT_TRUE(QFile::exists(*press.display.file));
    EXPECT_DOUBLE_EQ(press.display.spacing, 0.03);
    EXPECT_DOUBLE_EQ(press.legend.spacing, 0.16);
    EXPECT_FALSE(press.display.weight);
    ASSERT_TRUE(press.cactus);
    ASSERT_TRUE(press.wordmark);
    EXPECT_EQ(press.wordmark->width(), 2048);
    // The cactus is the black figure alone: its trunk is ink, the ground round it clear.
    EXPECT_EQ(press.cactus->pixelColor(512, 500), QColor(0, 0, 0, 255));
    EXPECT_EQ(press.cactus->pixelColor(150, 512).alpha(), 0);
    EXPECT_EQ(press.cactus->pixelColor(5, 5).alpha(), 0);

    // The face printed with the studio's press differs from one printed with the system's faces.
    PedalKit::PedalLook look = PedalFaces::look("Tape Echo", PedalKind::delay, "fuzz-green");
    look.artwork = PedalKit::Artwork::kessyl;
    const auto layout = PedalKit::PedalLayout::make(look);
    // The two faces differ in the press argument alone, so any difference in their pixels comes
    // from it.
    const QImage studio = PedalKit::FaceArt(look, layout, press, false, false, PedalKit::spec(look.box)).image();
    const QImage plain = PedalKit::FaceArt(look, layout, {}, false, false, PedalKit::spec(look.box)).image();
    // Images of different sizes would count as unequal by themselves, so the sizes must match
    // before the inequality below says anything about the printing.
    ASSERT_EQ(studio.size(), plain.size());
    EXPECT_NE(studio, plain);
    const QString folder = QStringLiteral(OXB_TEST_TMP "/pedal-faces");
    QDir().mkpath(folder);
    studio.save(folder + QStringLiteral("/tape-echo-studio-press.png"));
    plain.save(folder + QStringLiteral("/tape-echo-plain-press.png"));
}

}  // namespace
