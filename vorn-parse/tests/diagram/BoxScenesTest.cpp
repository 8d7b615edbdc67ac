// Architecture and C4 scenes.
#include "vorn-parse/tests/diagram/SceneTestSupport.h"

namespace vorn_parse::diagram {
namespace {

using namespace testing;

// Pins box positions, edge ends and boundary frames in architecture and C4 scenes. Boxes are read
// in node order, which may differ from left-to-right order, while the edges decide the
// architecture columns. C4 nodes are grouped into clusters instead, stacked inside a cluster and
// set side by side across clusters. Frames and edges are both lines, so the C4 checks rely on
// frames being drawn first.
std::vector<SRect> boxes_of(const DiagramScene& scene)
{
    return all<SRect>(scene);
}

TEST(BoxScenes, ArchitectureColumnsByLayer)
{
    // An 80 by 40 box with gaps of 60 across and 24 down puts columns at x 20, 160 and 300 and
    // rows at y 20 and 84. Edges meet the middle of a side, so the first row connects at y 40 and
    // the second at 104. In the last case "Billing service" widens its column to 144, and c moves
    // right by (144 - 80) / 2 = 32, from 160 to 192.
    struct Case {
        const char* name;
        std::string body;
        std::vector<std::pair<double, double>> corners; // x, y of each node box
        std::vector<SLine> lines;
    } cases[] = {
        {"chain", lines({"a -> b", "b -> c"}), {{20, 20}, {160, 20}, {300, 20}},
         {arrow({{100, 40}, {160, 40}}), arrow({{240, 40}, {300, 40}})}},
        {"fan", lines({"a -> b", "a -> c"}), {{20, 20}, {160, 20}, {160, 84}},
         {arrow({{100, 40}, {160, 40}}), arrow({{100, 40}, {160, 104}})}},
        {"back edge drawn right to left", lines({"a -> b", "b -> a"}), {{20, 20}, {160, 20}},
         {arrow({{100, 40}, {160, 40}}), arrow({{160, 40}, {100, 40}})}},
        {"self edge bottom to top", "a -> a", {{20, 20}}, {arrow({{60, 60}, {60, 20}})}},
        {"two-way", "a <-> b",
         {{20, 20}, {160, 20}},
         {{points({{100, 40}, {160, 40}}), NativeRole::stroke, 1.5, false, NativeMarker::arrow, NativeMarker::arrow}}},
        // b is declared, so it comes first; c is centred in the column b widens.
        {"centred in a wider column", lines({"a -> b", "a -> c", "b: Billing service"}), {{160, 20}, {20, 20}, {192, 84}},
         {arrow({{100, 40}, {160, 40}}), arrow({{100, 40}, {192, 104}})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DiagramScene scene = scene_of("architecture", c.body);
        std::vector<std::pair<double, double>> corners;
        for (const SRect& r : boxes_of(scene)) corners.emplace_back(r.x, r.y);
        EXPECT_EQ(corners, c.corners);
        // Whole lines are compared, so role, width and markers are checked along with the points.
        EXPECT_EQ(all<SLine>(scene), c.lines);
    }
    // An edge to an id with no node is skipped. The model is built by hand because the parser
    // would create the node.
    const DiagramScene ghost = scene_of(Architecture{{{"a", "A"}}, {{"a", "nobody", std::nullopt, false}}});
    EXPECT_TRUE(all<SLine>(ghost).empty());
    // The label sits at the middle of the gap, (100 + 160) / 2 = 130, and 5 above the line.
    EXPECT_EQ(label_named(scene_of("architecture", "a -> b: calls"), "calls"),
              text_at(130, 35, "calls", NativeRole::textSecondary, 11, NativeAnchor::middle));
}

TEST(BoxScenes, C4PeopleSystemsAndContainers)
{
    const DiagramScene person = scene_of("c4", "person p: Pat");
    // The box starts 16 lower than the container's below, which leaves room for the head; the head
    // spans y 21 to 39 and so overlaps the top edge by 3.
    EXPECT_EQ(boxes_of(person), (std::vector<SRect>{{20, 36, 80, 44, 8, NativeRole::surface, NativeRole::stroke, 1}}));
    EXPECT_EQ(all<SEllipse>(person), (std::vector<SEllipse>{{60, 30, 9, 9, NativeRole::surface, NativeRole::stroke}}));
    EXPECT_EQ(label_named(person, "Pat"), text_at(60, 66, "Pat", NativeRole::textPrimary, 13, NativeAnchor::middle));

    const DiagramScene container = scene_of("c4", "container api: API: Go [ext]");
    // The [ext] mark changes the fill to surfaceAlt and the name to the secondary text role. The
    // technology goes in brackets on a second line.
    EXPECT_EQ(boxes_of(container), (std::vector<SRect>{{20, 20, 80, 60, 4, NativeRole::surfaceAlt, NativeRole::stroke, 1}}));
    EXPECT_EQ(label_named(container, "API"), text_at(60, 44, "API", NativeRole::textSecondary, 13, NativeAnchor::middle));
    EXPECT_EQ(label_named(container, "[Go]"), text_at(60, 60, "[Go]", NativeRole::textSecondary, 10, NativeAnchor::middle));
    // A long technology widens its node by 7 units per character.
    EXPECT_EQ(boxes_of(scene_of("c4", "container q: Q: PostgreSQL with extensions"))[0].w, 26 * 7 + 32);
}

TEST(BoxScenes, C4BoundariesFrameTheirClusters)
{
    // Both systems share one boundary, so they form a single cluster and are stacked with a gap of
    // 22: 50 + 44 + 22 = 116.
    const DiagramScene bank = scene_of("c4", lines({"boundary Bank {", "system a: A", "system b: B", "}", "a -> b: calls"}));
    // Members start 14 right of the frame and at y 50; the frame ends 14 below the last box.
    EXPECT_EQ(boxes_of(bank), (std::vector<SRect>{{34, 50, 80, 44, 4, NativeRole::surface, NativeRole::stroke, 1},
                                                  {34, 116, 80, 44, 4, NativeRole::surface, NativeRole::stroke, 1}}));
    EXPECT_EQ(all<SLine>(bank)[0], (SLine{points({{20, 20}, {128, 20}, {128, 174}, {20, 174}, {20, 20}}), NativeRole::stroke, 1,
                                          true, NativeMarker::none, NativeMarker::none}));
    EXPECT_EQ(label_named(bank, "Bank"), text_at(30, 38, "Bank", NativeRole::textSecondary, 11, NativeAnchor::start, true));
    // Inside a cluster the edge runs down from the bottom of a to the top of b, and its label
    // stands 8 to the right of it.
    EXPECT_EQ(all<SLine>(bank)[1], arrow({{74, 94}, {74, 116}}));
    EXPECT_EQ(label_named(bank, "calls"), text_at(82, 109, "calls", NativeRole::textSecondary, 11, NativeAnchor::start));
    // The frame's right edge at 128 plus a margin of 20, which is 148.
    EXPECT_EQ(bank.width, 20 + 80 + 84 - 36);
    // The frame's bottom at 174 plus a margin of 20, which is 194.
    EXPECT_EQ(bank.height, 182 - 8 + 20);

    // Boundary 0, none, boundary 0: three clusters, boundary 0 framed twice.
    const C4 split{{{0u, "a", "A", std::nullopt, false, C4Kind::System},
                    {std::nullopt, "b", "B", std::nullopt, false, C4Kind::System},
                    {0u, "c", "C", std::nullopt, false, C4Kind::System}},
                   {"Bank"},
                   {}};
    // Clusters are runs of neighbouring nodes with the same boundary, so b between a and c splits
    // the boundary in two.
    const DiagramScene scene = scene_of(split);
    // There are no edges in this model, so the two lines are the two frames.
    EXPECT_EQ(all<SLine>(scene).size(), 2u);
    std::vector<double> xs;
    for (const SRect& r : boxes_of(scene)) xs.push_back(r.x);
    // The step is 150 for framed and unframed clusters alike, so b is inset by 14 although it has
    // no frame.
    EXPECT_EQ(xs, (std::vector<double>{34, 184, 334}));
    std::size_t names = 0;
    // The comparison adds 1 for a match and 0 otherwise; the name is repeated on both frames.
    for (const SLabel& l : all<SLabel>(scene)) names += l.text == "Bank";
    EXPECT_EQ(names, 2u);
}

} // namespace
} // namespace vorn_parse::diagram
