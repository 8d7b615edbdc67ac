// Git-graph and sankey scenes.
#include "vorn-parse/tests/diagram/SceneTestSupport.h"

namespace vorn_parse::diagram {
namespace {

using namespace testing;

// Pins the geometry of git-graph and sankey scenes built from parsed bodies. A git graph gives
// branches a lane and commits a column, in the order in which they appear. A sankey scales node
// bars and bands by value, with the fullest column getting 220 units of height, and stacks bands
// along the sides of their bars. Band points run source top, target top, target bottom, source
// bottom, and the checks by point index depend on that.
SPolygon band(std::initializer_list<std::pair<double, double>> xy)
{
    return {points(xy), NativeRole::accentSoft, NativeRole::accentSoft};
}

TEST(FlowScenes, GitGraphLanesMergesAndLabels)
{
    // Commit columns are 44 wide and dots sit in their middle, so c, the third commit, is at 68 +
    // 22 + 2 * 44 = 178. Lanes are at y 30 and 74.
    const DiagramScene scene = scene_of("gitgraph", lines({"commit: a", "commit: b", "branch dev", "commit: c",
                                                           "checkout main", "commit", "merge dev"}));
    // Branch names of at most 4 characters: label column 68.
    const std::vector<SLine> drawn = all<SLine>(scene);
    EXPECT_EQ(drawn[1].points, points({{68, 74}, {68 + 5 * 44, 74}}));
    // The two lane lines come first, then this link from the last commit on dev to the merge
    // commit in the fifth column.
    EXPECT_EQ(drawn[2], (SLine{points({{178, 74}, {266, 30}}), NativeRole::stroke, 1.5, false, NativeMarker::none,
                               NativeMarker::none}));
    EXPECT_EQ(label_named(scene, "dev"), text_at(20, 78, "dev", NativeRole::textPrimary, 12, NativeAnchor::start, true));
    EXPECT_EQ(label_named(scene, "a").y, 50.0);
    // Neighbouring labels are staggered by 12 so that long ones do not run into each other: 20
    // below the lane for a, 32 for b.
    EXPECT_EQ(label_named(scene, "b").y, 62.0);
    EXPECT_EQ(label_named(scene, "c"), text_at(178, 94, "c", NativeRole::textSecondary, 10, NativeAnchor::middle));
    const std::vector<SEllipse> dots = all<SEllipse>(scene);
    EXPECT_EQ(dots[2], (SEllipse{178, 74, 6, 6, NativeRole::stroke, NativeRole::stroke}));
    EXPECT_EQ(dots[0].fill, NativeRole::accent);
    EXPECT_EQ(scene.width, 68 + 5 * 44 + 20);
    EXPECT_EQ(scene.height, 2 * 44 + 62);
    // The longest branch name sets the label column, here 9 characters.
    EXPECT_EQ(scene_of("gitgraph", lines({"branch feature-x", "commit"})).width, 9 * 8 + 36 + 44 + 20);
}

TEST(FlowScenes, SankeyBandsStackOnTheirNodes)
{
    const DiagramScene one = scene_of("sankey", "a -> b: 10");
    // The band fills the gap between the bars, from the right side of a at 37 + 14 = 51 to the
    // left side of b at 191.
    EXPECT_EQ(all<SPolygon>(one), std::vector<SPolygon>{band({{51, 28}, {191, 28}, {191, 248}, {51, 248}})});
    EXPECT_EQ(all<SRect>(one), (std::vector<SRect>{{37, 28, 14, 220, 0, NativeRole::accent, NativeRole::stroke, 1},
                                                   {191, 28, 14, 220, 0, NativeRole::accent, NativeRole::stroke, 1}}));
    EXPECT_EQ(label_named(one, "a"), text_at(31, 142, "a", NativeRole::textPrimary, 12, NativeAnchor::end));
    EXPECT_EQ(label_named(one, "b"), text_at(211, 142, "b", NativeRole::textPrimary, 12, NativeAnchor::start));
    EXPECT_EQ(one.height, 276);

    // The values 3 and 1 share 220 as 165 and 55. With the gap of 18 the right column is 238 high,
    // so a is centred against it at 28 + (238 - 220) / 2 = 37.
    const DiagramScene split = scene_of("sankey", lines({"a -> b: 3", "a -> c: 1"}));
    const std::vector<SRect> bars = all<SRect>(split);
    EXPECT_EQ(bars[0].y, 37.0);
    EXPECT_EQ(bars[0].h, 220.0);
    EXPECT_EQ(bars[1].y, 28.0);
    EXPECT_EQ(bars[1].h, 165.0);
    EXPECT_EQ(bars[2].y, 28.0 + 165 + 18);
    EXPECT_EQ(bars[2].h, 55.0);
    // The second band leaves a just below the first, which took 165.
    EXPECT_EQ(all<SPolygon>(split)[1].points[0].y, 37.0 + 165);

    // b -> a closes a cycle: left out of the layering, still drawn from b's right side back to a.
    const DiagramScene cycle = scene_of("sankey", lines({"a -> b: 1", "b -> a: 1"}));
    EXPECT_EQ(all<SPolygon>(cycle)[1].points[0].x, 191.0 + 14);
    EXPECT_EQ(all<SPolygon>(cycle)[1].points[1].x, 37.0);

    // A middle column labels above its bar; a tiny node gets height 0 but a band of at least 1.
    const DiagramScene chain = scene_of("sankey", lines({"a -> m: 1000", "m -> z: 1000", "a -> t: 0.01"}));
    EXPECT_EQ(label_named(chain, "m").anchor, NativeAnchor::middle);
    // Nodes are in order of mention, so index 3 is t; its share, 0.01 of about 1000 times 220, is
    // far below one unit.
    EXPECT_EQ(all<SRect>(chain)[3].h, 0.0);
    EXPECT_EQ(all<SPolygon>(chain)[2].points[2].y - all<SPolygon>(chain)[2].points[1].y, 1.0);
}

TEST(FlowScenes, SankeyHugeValuesStayFinite)
{
    const DiagramScene scene = scene_of("sankey", lines({"a -> b: 90000000000000000", "a -> c: 90000000000000000",
                                                         "b -> c: 90000000000000000"}));
    // This also fails for NaN, because a comparison with NaN is false.
    for (const SRect& r : all<SRect>(scene)) EXPECT_GE(r.h, 0.0);
    // The outflow of a is twice the input value, yet its bar must still be exactly the full
    // height.
    EXPECT_EQ(all<SRect>(scene)[0].h, 220.0);
}

} // namespace
} // namespace vorn_parse::diagram
