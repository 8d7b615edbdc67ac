// Mind-map, kanban and quadrant scenes.
#include "vorn-parse/tests/diagram/SceneTestSupport.h"

namespace vorn_parse::diagram {
namespace {

using namespace testing;

// Builds the expected line from a parent's right edge to a child's left edge; branches carry no
// markers.
SLine branch(double x1, double y1, double x2, double y2)
{
    return {points({{x1, y1}, {x2, y2}}), NativeRole::muted, 1.5, false, NativeMarker::none, NativeMarker::none};
}

TEST(OutlineScenes, MindMapColumnsAndBranches)
{
    // Leaf rows are centred at 35 and 81, and the root lies between them at 58. Boxes are 30 high,
    // so their tops are 15 above those centres. Column 1 starts at 20 + 80 + 40 = 140.
    const DiagramScene scene = scene_of("mindmap", lines({"Root", "  a", "  Longer child"}));
    // Depth 1 is as wide as its widest text (12 characters: 120).
    EXPECT_EQ(all<SLine>(scene), (std::vector<SLine>{branch(100, 58, 140, 35), branch(100, 58, 140, 81)}));
    EXPECT_EQ(all<SRect>(scene), (std::vector<SRect>{{20, 43, 80, 30, 6, NativeRole::surfaceAlt, NativeRole::stroke, 1},
                                                     {140, 20, 120, 30, 6, NativeRole::surface, NativeRole::stroke, 1},
                                                     {140, 66, 120, 30, 6, NativeRole::surface, NativeRole::stroke, 1}}));
    EXPECT_EQ(label_named(scene, "a"), text_at(200, 39, "a", NativeRole::textPrimary, 13, NativeAnchor::middle));
    EXPECT_EQ(scene.width, 280);
    EXPECT_EQ(scene.height, 116);

    // Roots share the leaf sequence.
    const DiagramScene roots = scene_of("mindmap", lines({"R", "  a", "S", "  b"}));
    // "S" has a single leaf on the second row and takes that row's centre, so its branch is level.
    EXPECT_EQ(all<SLine>(roots)[1], branch(100, 81, 140, 81));

    // A node two levels below its parent hangs from that parent, in its own depth's column.
    const DiagramScene jump = scene_of("mindmap", lines({"R", "    deep", "  a"}));
    // "deep" has depth 2, so its column starts at 140 + 80 + 40 = 260 and its branch passes across
    // column 1.
    EXPECT_EQ(all<SLine>(jump), (std::vector<SLine>{branch(100, 58, 260, 35), branch(100, 58, 140, 81)}));
    EXPECT_EQ(jump.width, 260 + 80 + 20);
}

TEST(OutlineScenes, KanbanColumnsCardsAndOverflow)
{
    std::string body = "Todo:\n";
    for (int i = 1; i <= 10; ++i) body += "  card " + std::to_string(i) + "\n";
    body += "Empty:\nLong:\n";
    const DiagramScene scene = scene_of("kanban", body);
    // Eight cards are shown, 34 apart from 58 on. The eighth ends at 58 + 7 * 34 + 26 = 322, the
    // count of hidden cards has its baseline 20 below that, and the column ends at 364.
    EXPECT_EQ(scene.height, 384);
    EXPECT_EQ(label_named(scene, "+2 more"), text_at(90, 342, "+2 more", NativeRole::textSecondary, 11, NativeAnchor::middle));
    EXPECT_EQ(label_named(scene, "card 8"), text_at(36, 313, "card 8", NativeRole::textPrimary, 12, NativeAnchor::start));
    const std::vector<SRect> rects = all<SRect>(scene);
    EXPECT_EQ(rects[0], (SRect{20, 20, 140, 344, 6, NativeRole::surface, NativeRole::stroke, 1}));
    EXPECT_EQ(rects[2], (SRect{28, 58, 124, 26, 4, NativeRole::onAccent, NativeRole::stroke, 1}));
    // Three columns give a frame and a title band apiece, and the first adds its eight visible
    // cards. The second column's frame is therefore at index 10.
    EXPECT_EQ(rects.size(), 2u + 8u + 2u + 2u); // shown cards only
    EXPECT_EQ(rects[10].x, 176.0);               // the empty column still takes 140
    EXPECT_EQ(scene.width, 3 * 140 + 3 * 16 + 24);

    // A long hidden card widens its column.
    std::string hidden = "Todo:\n";
    for (int i = 0; i < 8; ++i) hidden += "  x\n";
    hidden += "  " + std::string(20, 'w') + "\n";
    // Nine cards are one too many to show, yet the ninth still sets the width: 20 * 8 + 24 for the
    // card and 8 on either side of it.
    EXPECT_EQ(all<SRect>(scene_of("kanban", hidden))[0].w, 20 * 8 + 24 + 16);
}

TEST(OutlineScenes, QuadrantPointsCaptionsAndAxes)
{
    // The plot spans 20 to 380, so a point lies at 380 - 0.36 * y. Its label normally sits 9
    // above: 700 gives 128 and 119. Near the top of either half, where the quadrant captions are,
    // it moves 18 below instead: 900 gives 56 and 74, 450 gives 218 and 236. Exactly 500 still has
    // its label above.
    struct Case {
        std::int64_t y;
        double label_y;
    } cases[] = {{500, 191}, {450, 236}, {900, 74}, {700, 119}, {0, 371}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        const Quadrant q{{}, {{"P", 500, c.y}}, std::nullopt, std::nullopt};
        EXPECT_EQ(label_named(scene_of(q), "P").y, c.label_y);
    }
    const DiagramScene centre = scene_of("quadrant", "P: 0.5, 0.5");
    // Without y-axis labels the plot starts at 36, so its centre is 36 + 180 = 216.
    EXPECT_EQ(all<SEllipse>(centre), (std::vector<SEllipse>{{216, 200, 5, 5, NativeRole::accent, std::nullopt}}));

    const DiagramScene full = scene_of("quadrant", lines({"y-axis Low value --> High value", "x-axis Easy --> Hard",
                                                         "quadrant-1: Do", "quadrant-3: Drop"}));
    // The left margin grows with the longer y-axis label: "High value" has 10 characters at 7
    // each, plus 32.
    const double left = 10 * 7 + 32;
    EXPECT_EQ(full.width, 102 + 380);
    EXPECT_EQ(all<SRect>(full)[0].x, left);
    // Quadrant 1 is the upper right and quadrant 3 the lower left; captions are centred in their
    // quarter of 180.
    EXPECT_EQ(label_named(full, "Do"), text_at(left + 270, 40, "Do", NativeRole::textSecondary, 11, NativeAnchor::middle));
    EXPECT_EQ(label_named(full, "Drop"), text_at(left + 90, 220, "Drop", NativeRole::textSecondary, 11, NativeAnchor::middle));
    EXPECT_EQ(label_named(full, "Hard"), text_at(left + 360, 396, "Hard", NativeRole::textSecondary, 11, NativeAnchor::end));
    EXPECT_EQ(label_named(full, "High value"), text_at(left - 6, 32, "High value", NativeRole::textSecondary, 11, NativeAnchor::end));
    EXPECT_EQ(all<SLine>(full)[0].points, points({{left + 180, 20}, {left + 180, 380}}));
}

} // namespace
} // namespace vorn_parse::diagram
