/*
 * Builds small boards and checks the numbers a PedalBoardScene derives from them: view height,
 * pedal positions, light settings and camera placement. A scene is made for one stage and lean,
 * then set() gives it the slots, and the tests read the results back through its accessors and
 * node tree. Slots lie side by side along x from 0, so a pedal's place depends on the widths of
 * the slots before it. Lookups by key go through models(), which has no entry for a gap.
 */
#include "PedalKit/Board/PedalBoardScene.h"
#include "PedalKit/Look/PedalLooks.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace PedalKit;

namespace {

// Box and finish are overwritten after the lookup, so the tests fix both whatever PedalLooks picks
// for the name.
PedalLook boxed(const QString& name, PedalBox box, PedalFinish finish = PedalFinish::gloss) {
    PedalLook look = PedalLooks::look(name, PedalFamily::drive);
    look.box = box;
    look.finish = finish;
    return look;
}

using Slot = PedalBoardScene::Slot;

TEST(PedalBoardScene, ViewHeights) {
    struct Case { std::vector<PedalLook> looks; bool room; double height; };
    // With s and c the sine and cosine of the lean, the room cases are 6.6 s + (depth + 7.4) c.
    // The least depth 12.2 gives 19.6 c and 20.391 in total, the large box's 14 gives 21.4 c.
    // Outside a room 15.255 fits the same sum with 2.2 in place of 7.4.
    const Case cases[] = {
        {{}, false, 15.255},
        {{}, true, 20.391},
        {{boxed("A", PedalBox::mini)}, false, 15.255}, // shorter than 12.2 counts as 12.2
        {{boxed("A", PedalBox::mini), boxed("B", PedalBox::large)}, true, std::sin(M_PI / 20) * 6.6 + std::cos(M_PI / 20) * 21.4},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(PedalBoardScene::height(c.looks, PedalBoardScene::boardLean, c.room), c.height, 5e-4);
    // The leans are in radians: π/20 is 9° and 0.698 is 40°.
    EXPECT_DOUBLE_EQ(PedalBoardScene::boardLean, 0.15707963267948966);
    EXPECT_DOUBLE_EQ(PedalBoardScene::shelfLean, 0.6981317007977318);
}

TEST(PedalBoardScene, AnEmptyBoard) {
    for (const BoardStage stage : {BoardStage::cutout(), BoardStage::floating(), BoardStage::room(RoomTheme::light)}) {
        PedalBoardScene scene({}, stage, PedalBoardScene::boardLean);
        scene.set({});
        const bool room = stage.kind == BoardStage::Kind::room;
        // No slots would add up to a width of 0; the scene reports 1 instead.
        EXPECT_EQ(scene.width(), 1);
        EXPECT_EQ(scene.body(), (BoardBody{16.4, 15, -2.2}));
        EXPECT_NEAR(scene.height(), room ? 20.391 : 15.255, 5e-4);
        EXPECT_DOUBLE_EQ(scene.scene.environmentIntensity, 0.66);
        EXPECT_EQ(scene.key()->light->shadowRadius, 12); // reach 18.2
        EXPECT_FLOAT_EQ(float(scene.key()->light->shadowScale), 18.2f);
        EXPECT_EQ(scene.key()->light->intensity, 1050);
        if (stage.kind != BoardStage::Kind::floating) {
            // Half of the least depth 12.2, towards the back, which is negative z.
            EXPECT_FLOAT_EQ(scene.focus().z(), -6.1f);
        }
        // In a room, the furniture without strips: slab, four rails, two lips, four feet.
        const NodeRef furniture = scene.deck()->find("furniture");
        EXPECT_EQ(furniture->children().size(), room ? 11u : 0u);
    }
}

TEST(PedalBoardScene, StagesBuildTheirGround) {
    PedalBoardScene cutout({}, BoardStage::cutout(), PedalBoardScene::boardLean);
    EXPECT_EQ(cutout.scene.background.alpha(), 0);
    ASSERT_TRUE(cutout.scene.root->find("floor"));
    // The cutout keeps a floor that shows nothing but shadow, so the background stays clear around
    // it.
    EXPECT_EQ(cutout.scene.root->find("floor")->geometry->materials[0]->lighting, LightingModel::shadowOnly);
    PedalBoardScene floating({}, BoardStage::floating(), PedalBoardScene::boardLean);
    EXPECT_FALSE(floating.scene.root->find("floor"));
    EXPECT_EQ(floating.scene.background.alpha(), 0);
    for (const auto& [theme, background] : {std::pair{RoomTheme::dark, QColor(5, 5, 6)}, std::pair{RoomTheme::light, QColor(247, 247, 250)}}) {
        PedalBoardScene room({}, BoardStage::room(theme), PedalBoardScene::boardLean);
        EXPECT_EQ(room.scene.background, background);
        EXPECT_FLOAT_EQ(room.scene.root->find("floor")->position.y(), -2.78f);
        // The wall's centre stands 110 above the floor: -2.78 + 110 = 107.22.
        EXPECT_EQ(room.scene.root->find("wall")->position, QVector3D(0, 107.22f, -40));
    }
}

TEST(PedalBoardScene, SlotsOnTheBoard) {
    PedalBoardScene scene({}, BoardStage::room(RoomTheme::dark), PedalBoardScene::boardLean);
    const PedalLook a = boxed("Fuzz Face", PedalBox::small), b = boxed("Big Muff", PedalBox::large, PedalFinish::steel);
    const std::vector<Slot> board{{"a", a, 7.9}, {"gap", std::nullopt, 5}, {"b", b, 18.8}};
    scene.set(board);
    // A gap takes up room like a pedal: 7.9 + 5 + 18.8 = 31.7.
    EXPECT_DOUBLE_EQ(scene.width(), 31.7);
    ASSERT_EQ(scene.models().size(), 2u);
    const NodeRef nodeA = scene.models().at("a")->node();
    EXPECT_EQ(nodeA->name, "a");
    EXPECT_EQ(nodeA->parent(), scene.deck().get());
    // A node sits at the middle of its slot and half its depth back: 7.9 / 2 = 3.95 and -12.2 / 2
    // = -6.1.
    EXPECT_EQ(nodeA->position, QVector3D(3.95f, 0.08f, -6.1f));
    // The slot starts after the first two, at 7.9 + 5 = 12.9, and its middle is 18.8 / 2 further
    // on.
    EXPECT_EQ(scene.models().at("b")->node()->position, QVector3D(float(12.9 + 9.4), 0.08f, -7.0f));
    EXPECT_EQ(scene.body(), BoardBody::fitting({{0, 7.9, 12.2}, {12.9, 18.8, 14}}));
    // The mean is taken over the two pedals and not over three slots, so the gap has no say in it:
    // 1.125 * 0.55 = 0.61875.
    EXPECT_NEAR(scene.scene.environmentIntensity, (1.25 + 1) / 2 * 0.55, 1e-12);
    EXPECT_FLOAT_EQ(scene.focus().z(), -7);
    // The deck is raked 3.5° so the back of the board rises.
    EXPECT_GT(scene.deck()->worldTransform().map(QVector3D(0, 0, -10)).y(), 0);

    // Equal board change nothing; a changed look under the same key gets a new model.
    const auto modelA = scene.models().at("a");
    scene.set(board);
    EXPECT_EQ(scene.models().at("a"), modelA);
    std::vector<Slot> changed = board;
    changed[0].look->finish = PedalFinish::matte;
    scene.set(changed);
    EXPECT_NE(scene.models().at("a"), modelA);
    // nodeA keeps the old node alive, so the test can see that the scene took it off the deck and
    // did not just forget it.
    EXPECT_EQ(nodeA->parent(), nullptr);
    scene.set({changed[2]});
    EXPECT_EQ(scene.models().size(), 1u);
    EXPECT_EQ(scene.deck()->children().size(), 2u); // furniture and "b"

    // The first of repeated keys wins; the second stands as a gap.
    scene.set({{"x", a, 7.9}, {"x", b, 18.8}});
    EXPECT_EQ(scene.models().size(), 1u);
    EXPECT_EQ(scene.models().at("x")->look(), a);
    // The repeated slot loses its pedal but keeps its width: 7.9 + 18.8.
    EXPECT_DOUBLE_EQ(scene.width(), 26.7);
}

TEST(PedalBoardScene, WhichSlotHoldsX) {
    PedalBoardScene scene({}, BoardStage::cutout(), PedalBoardScene::boardLean);
    scene.set({{"a", std::nullopt, 5}, {"b", std::nullopt, 3}});
    struct Case { double x; std::optional<int> slot; };
    // A slot holds its left edge and not its right one, so 5 belongs to "b", and 8, the full
    // width, belongs to none.
    for (const Case c : {Case{0, 0}, Case{4.99, 0}, Case{5, 1}, Case{7.9, 1}, Case{8, std::nullopt}, Case{-0.1, std::nullopt}})
        EXPECT_EQ(scene.slot(c.x), c.slot) << c.x;
}

TEST(PedalBoardScene, OrthographicFraming) {
    PedalBoardScene scene({}, BoardStage::cutout(), PedalBoardScene::boardLean);
    scene.set({{"a", boxed("A", PedalBox::small), 12.2}});
    const Camera& camera = *scene.camera()->camera;
    EXPECT_TRUE(camera.orthographic);
    // orthographicScale is half the height of the view.
    EXPECT_NEAR(camera.orthographicScale, 15.255 / 2, 5e-4);
    // The lower edge of the view meets the board plane m = 1.1 in front of the pedals.
    const QMatrix4x4 world = scene.camera()->worldTransform();
    const QVector3D forward = world.mapVector({0, 0, -1}), down = world.mapVector({0, -1, 0});
    // From the camera's own position, half the view height downwards gives a point on the lower
    // edge. mapVector leaves the translation out, as these are directions.
    const QVector3D edge = world.map(QVector3D()) + float(camera.orthographicScale) * down;
    // Follows the view direction until y is 0, the plane of the board: edge.y + t * forward.y = 0.
    const float t = -edge.y() / forward.y();
    EXPECT_NEAR((edge + t * forward).z(), 1.1, 1e-4);
    EXPECT_NEAR((edge + t * forward).x(), 6.1, 1e-4);
    // 44 dots per cm of a board 12.2 cm wide is 536 pixels.
    EXPECT_EQ(int(44 * scene.width()), 536);
}

TEST(PedalBoardScene, HeroOrbitAndTurn) {
    PedalBoardScene scene({}, BoardStage::room(RoomTheme::dark), PedalBoardScene::boardLean);
    scene.set({});
    struct Case { double elevation, used; };
    // Elevation is held between 0.08 and 1.45: 2 comes down to 1.45, -1 goes up to 0.08, and 0.62
    // passes unchanged.
    for (const Case c : {Case{2, 1.45}, Case{-1, 0.08}, Case{0.62, 0.62}}) {
        scene.orbit(0, c.elevation, 30);
        const QVector3D offset = scene.hero()->position - scene.focus();
        EXPECT_NEAR(offset.y(), std::sin(c.used) * 30, 1e-4);
        EXPECT_NEAR(offset.x(), 0, 1e-4);
    }
    scene.orbit(0.35, 0.62);
    // Without a distance the orbit picks one from the body of the empty board: (14.76 + 15) * 1.15
    // = 34.224, which is above the least distance 28.
    const double d = std::max((16.4 * 0.9 + 15) * 1.15, 28.0);
    EXPECT_NEAR((scene.hero()->position - scene.focus()).length(), d, 1e-3);
    EXPECT_GT(scene.hero()->position.x(), scene.focus().x()); // positive azimuth swings right
    const QQuaternion raked = scene.deck()->orientation;
    scene.turn(QQuaternion::fromEulerAngles(0, 90, 0)); // only the floating stage turns
    EXPECT_EQ(scene.deck()->orientation, raked);

    PedalBoardScene floating({}, BoardStage::floating(), PedalBoardScene::boardLean);
    floating.set({{"a", boxed("A", PedalBox::wide), 13.3}, {"b", boxed("B", PedalBox::mini), 5.3}});
    // Maps the node's origin through its parents, so a turn of the deck shows up although the
    // node's own position stays the same.
    const auto where = [&](const char* key) { return floating.models().at(key)->node()->worldTransform().map(QVector3D()); };
    const QVector3D a = where("a"), b = where("b");
    // The identity must give back the resting pose, so a turn is measured from there.
    floating.turn(QQuaternion());
    EXPECT_LT((where("a") - a).length(), 1e-4);
    EXPECT_LT((where("b") - b).length(), 1e-4);
    EXPECT_NEAR((floating.hero()->position - floating.focus()).z(), std::max((12.2 + floating.body().width) * 1.08, 18.0), 1e-3);
    // A half turn about y swaps the pedals round the deck's centre.
    floating.turn(QQuaternion::fromAxisAndAngle(0, 1, 0, 180));
    EXPECT_NEAR(where("a").x() + a.x(), 2 * floating.focus().x(), 1e-3);
}

} // namespace
