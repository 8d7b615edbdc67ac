/*
 * Pins the board's geometry, the room's painted pictures and the shelf arithmetic to worked
 * figures. Footprints go through `BoardBody::fitting` to give a body, and `BoardBody::build` turns
 * that body and the same footprints into child nodes. The furniture checks find those children by
 * index, so the order in which they are added matters as much as their number. The room and stage
 * checks ask for the same theme twice and expect equal results.
 */
#include "PedalKit/Board/BoardBody.h"

#include <gtest/gtest.h>

using namespace PedalKit;

namespace {

TEST(BoardBody, FittingTheFootprints) {
    struct Case { std::vector<Footprint> footprints; BoardBody body; double railWidth; };
    // Width is the pedals' span plus 2.2 at each end, and depth is the longest pedal plus 2.8:
    // three pedals give 17.4 + 8.7 + 4.4 = 30.5 and 14 + 2.8 = 16.8. The rail width follows as
    // (depth − 5) / 4, here 2.95. With no footprints the figures are those of a pedal 12 wide and
    // 12.2 long.
    const Case cases[] = {
        {{}, {16.4, 15, -2.2}, 2.5},
        {{{0, 10, 12.2}}, {14.4, 15, -2.2}, 2.5},
        {{{0, 8.7, 12.2}, {8.7, 8.7, 9.2}, {17.4, 8.7, 14}}, {30.5, 16.8, -2.2}, 2.95},
        {{{8.7, 8.7, 9.2}}, {13.1, 12, 6.5}, 1.75}, // an empty first slot: the body starts at the first pedal
    };
    for (const Case& c : cases) {
        const BoardBody body = BoardBody::fitting(c.footprints);
        EXPECT_NEAR(body.width, c.body.width, 1e-12);
        EXPECT_NEAR(body.depth, c.body.depth, 1e-12);
        EXPECT_NEAR(body.left, c.body.left, 1e-12);
        EXPECT_NEAR(body.railWidth(), c.railWidth, 1e-12);
    }
    EXPECT_DOUBLE_EQ(BoardBody::height, 2.78);
}

TEST(BoardBody, Furniture) {
    NodeRef furniture = Node::make();
    furniture->add(Node::make("old"));
    BoardBody::build(*furniture, BoardBody::fitting({}), {});
    // Slab, four rails, two lips, no strips, four feet, centred on zc = −6.1.
    ASSERT_EQ(furniture->children().size(), 11u);
    // Building replaces what the node held, so it can be called again on the same furniture, as
    // below.
    EXPECT_FALSE(furniture->find("old"));
    EXPECT_FLOAT_EQ(furniture->children()[0]->position.z(), -6.1f);
    EXPECT_FLOAT_EQ(furniture->children()[0]->position.y(), -1.18f);
    EXPECT_EQ(furniture->children()[1]->geometry->materials[0], furniture->children()[4]->geometry->materials[0]);

    const std::vector<Footprint> three{{0, 8.7, 12.2}, {8.7, 8.7, 9.2}, {17.4, 8.7, 14}};
    const BoardBody body = BoardBody::fitting(three);
    BoardBody::build(*furniture, body, three);
    // The eleven fixed parts and two strips for each of the three pedals.
    ASSERT_EQ(furniture->children().size(), 17u);
    // Strips follow the slab (0), the rails (1 to 4) and the lips (5 and 6); the feet come last.
    const NodeRef& firstStrip = furniture->children()[7];
    EXPECT_FLOAT_EQ(firstStrip->position.x(), float(4.35 - 0.22 * 8.7));
    EXPECT_FLOAT_EQ(firstStrip->position.z(), -7.0f); // every strip on the centre line of the longest
    const NodeRef& lastFoot = furniture->children().back();
    EXPECT_FLOAT_EQ(lastFoot->position.x(), float(body.right() - 2.5));
    EXPECT_FLOAT_EQ(lastFoot->position.z(), float(-7 + 16.8 / 2 - 2.2));
}

TEST(Room, FloorAndWall) {
    const Picture floor = Room::floor(RoomTheme::dark);
    EXPECT_EQ(floor, Room::floor(RoomTheme::dark));
    EXPECT_NE(floor, Room::floor(RoomTheme::light));
    EXPECT_EQ(floor->size(), QSize(1024, 1024));
    // Light at the centre, dark at the corners.
    EXPECT_GT(qGray(floor->pixel(512, 512)), qGray(floor->pixel(2, 2)));
    const Picture wall = Room::wall(RoomTheme::light);
    EXPECT_EQ(wall->size(), QSize(64, 512));
    EXPECT_EQ(wall->pixel(10, 0), QColor(0xF7F7FA).rgb());   // the top meets the background
    EXPECT_EQ(wall->pixel(10, 511), QColor(0xE4E4E9).rgb());
    EXPECT_EQ(wall, Room::wall(RoomTheme::light));

    // The exact figures hold the specks to one repeatable sequence.
    const Room::FloorSpeck first = Room::floorSpecks(1).front();
    EXPECT_NEAR(first.x, 175.26936219191342, 1e-9);
    EXPECT_NEAR(first.y, 354.6418800743598, 1e-9);
    EXPECT_FALSE(first.white);
}

TEST(Shelving, ItemsPerShelfAndRows) {
    // Gaps lie only between items: seven take 7 × 12 + 6 × 2 = 96, an eighth would need 110.
    EXPECT_EQ(Shelving::perShelf(100, 12, 2), 7);
    EXPECT_EQ(Shelving::perShelf(5, 12, 2), 1);
    // An item and gap adding up to zero, or a width that is not a number, still gives one per
    // shelf.
    EXPECT_EQ(Shelving::perShelf(100, 0, 0), 1);
    EXPECT_EQ(Shelving::perShelf(100, -2, 2), 1);
    EXPECT_EQ(Shelving::perShelf(NAN, 12, 2), 1);
    const std::vector<int> seven{1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(Shelving::shelves(seven, 3), (std::vector<std::vector<int>>{{1, 2, 3}, {4, 5, 6}, {7}}));
    EXPECT_TRUE(Shelving::shelves(seven, 0).empty());
    EXPECT_TRUE(Shelving::shelves(std::vector<int>{}, 3).empty());
    EXPECT_EQ(BoardStage::room(RoomTheme::dark), BoardStage::room(RoomTheme::dark));
    EXPECT_FALSE(BoardStage::room(RoomTheme::dark) == BoardStage::room(RoomTheme::light));
    EXPECT_EQ(BoardStage::cutout(), BoardStage::cutout());
}

} // namespace
