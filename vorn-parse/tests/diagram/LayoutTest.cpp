// The shared layout operations: layering, layered and grid placement, the mind-map outline, widths
// and connectors.
#include "vorn-parse/src/diagram/Layout.h"

#include <gtest/gtest.h>

namespace vorn_parse::diagram {
namespace {

// Edges are taken in list order, and one that would close a cycle with those already kept is
// dropped. The order therefore decides the layers: {0, 1} before {1, 0} gives {0, 1}, the reverse
// gives {1, 0}. In "two sources" node 3 follows node 2 (layer 0) and node 1 (layer 1) and takes
// the larger result, 2. Loops and indices outside 0..n-1 are ignored.
TEST(DiagramLayout, LongestPathLayersDropLoopsAndCycleClosers)
{
    struct Case {
        const char* name;
        std::size_t n;
        std::vector<GraphEdge> edges;
        std::vector<std::uint32_t> layers;
    } cases[] = {
        {"cycle drops its last edge", 3, {{0, 1}, {1, 2}, {2, 0}}, {0, 1, 2}},
        {"self-loop", 2, {{1, 1}}, {0, 0}},
        {"out of range", 2, {{0, 5}, {7, 1}}, {0, 0}},
        {"two-cycle, forward first", 2, {{0, 1}, {1, 0}}, {0, 1}},
        {"two-cycle, backward first", 2, {{1, 0}, {0, 1}}, {1, 0}},
        {"longest path wins", 4, {{0, 3}, {0, 1}, {1, 2}, {2, 3}}, {0, 1, 2, 3}},
        {"two sources", 4, {{2, 3}, {0, 1}, {1, 3}}, {0, 1, 0, 2}},
        {"no nodes", 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(longest_path_layers(c.n, c.edges), c.layers);
    }
    // The graph is 0 -> 1 -> 2. A node counts as reachable from itself even without an edge, and
    // edges are followed forwards only.
    Adjacency adjacency{{1}, {2}, {}};
    EXPECT_TRUE(reachable(adjacency, 3, 0, 2));
    EXPECT_TRUE(reachable(adjacency, 3, 2, 2));
    EXPECT_FALSE(reachable(adjacency, 3, 2, 0));
}

TEST(DiagramLayout, LayeredBandsAreCentred)
{
    // With no boxes there is still one band of the given height: 20 + 44 + 20 = 84, while the
    // width is just the two margins.
    const Placement empty = layered_layout({}, 44, 36, {});
    EXPECT_TRUE(empty.boxes.empty());
    EXPECT_EQ(empty.width, 40);
    EXPECT_EQ(empty.height, 84);

    // Widths 100 and 60 share band 0 (band width 200); a lone box of width 60 in band 1 is centred.
    const Placement p = layered_layout({100, 60, 60}, 40, 40, {{0, 2}});
    // The second box starts at 20 + 100 + 40 = 160, which makes band 0 200 wide. The lone box is
    // centred in that width at 20 + (200 - 60) / 2 = 90. Bands are 50 apart, so band 1 starts at
    // 20 + 40 + 50 = 110.
    EXPECT_EQ(p.boxes, (std::vector<Rect>{{20, 20, 100, 40}, {160, 20, 60, 40}, {90, 110, 60, 40}}));
    EXPECT_EQ(p.width, 240);
    EXPECT_EQ(p.height, 2 * 90 - 10);
}

TEST(DiagramLayout, GridFillsThreeColumns)
{
    // Cells share one size, the widest and the tallest box plus a gap of 70: 130 + 70 = 200 and 60
    // + 70 = 130. Boxes keep their own size at the top left of their cell, and the fourth one
    // wraps to the second row.
    const Placement four = grid_layout({{100, 50}, {130, 40}, {120, 28}, {90, 60}}, 28);
    EXPECT_EQ(four.boxes[3], (Rect{20, 130 + 20, 90, 60}));
    EXPECT_EQ(four.boxes[1], (Rect{200 + 20, 20, 130, 40}));
    // The last column has no gap after it, but two margins are added: 3 * 200 - 70 + 40.
    EXPECT_EQ(four.width, 3 * 200 - 30);
    EXPECT_EQ(four.height, 2 * 130 - 30);
    // The second argument gives the row height when there is no box to measure: 20 + 28 + 20 = 68.
    const Placement none = grid_layout({}, 28);
    EXPECT_EQ(none.width, 160);
    EXPECT_EQ(none.height, 68);
    const Placement one = grid_layout({{120, 42}}, 42);
    EXPECT_EQ(one.width, 160);
    EXPECT_EQ(one.height, 82);
}

TEST(DiagramLayout, MindMapOutline)
{
    // Leaves take rows 46 apart from 35 on, in text order, and a parent lies midway between its
    // first and last child. In the truncated case "a" is at (35 + 81) / 2 = 58 and R at (58 + 127)
    // / 2 = 92.5, cut to 92.
    struct Case {
        const char* name;
        std::vector<MindNode> nodes;
        std::vector<std::int64_t> ys;
        std::int64_t leaves;
    } cases[] = {
        {"root with two leaves", {{"R", 0}, {"a", 1}, {"b", 1}}, {58, 35, 81}, 2},
        {"roots share the leaf sequence", {{"R", 0}, {"a", 1}, {"S", 0}, {"b", 1}, {"c", 1}}, {35, 35, 104, 81, 127}, 3},
        {"parent at the truncated mean", {{"R", 0}, {"a", 1}, {"a1", 2}, {"a2", 2}, {"b", 1}}, {92, 58, 35, 81, 127}, 3},
        // A node two levels below its parent still hangs from it (the outline's own choice).
        {"jump of two levels", {{"R", 0}, {"deep", 2}, {"a", 1}}, {58, 35, 81}, 2},
        {"no root at depth 0", {{"x", 1}, {"y", 2}}, {35, 35}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at a value no count can have, so a call that leaves it unset fails.
        std::int64_t leaves = -1;
        EXPECT_EQ(assign_mind_y(c.nodes, leaves), c.ys);
        EXPECT_EQ(leaves, c.leaves);
    }
    // The parent is the nearest earlier node of smaller depth, or -1 if there is none. "b" hangs
    // from "a" (index 2), because "a" ends the subtree of "deep".
    EXPECT_EQ(mind_parents({{"R", 0}, {"deep", 2}, {"a", 1}, {"b", 2}}), (std::vector<std::ptrdiff_t>{-1, 0, 0, 2}));
}

TEST(DiagramLayout, WidthsFromCharacterCounts)
{
    // Widths are 8 per character plus 24 padding, with a floor of 80: the empty text would need
    // only 24, "Accounts" needs 64 + 24 = 88.
    EXPECT_EQ(text_box_width(""), 80);
    EXPECT_EQ(text_box_width("Accounts"), 88);
    EXPECT_EQ(text_box_width("ÄÖÜäöüßÆ"), 88); // characters, not bytes
    ClassBox wide{"Box", std::nullopt, {}, {{std::string(24, 'm'), '+', true}}}; // "+m…m()" is 27 characters
    EXPECT_EQ(class_width(wide), 27 * 8 + 24);
    // "Tiny" needs 56, so the class minimum of 120 applies.
    EXPECT_EQ(class_width({"Tiny", "enum", {}, {}}), 120);
    // The annotation is measured with its two guillemets, hence 21 + 2.
    EXPECT_EQ(class_width({"T", std::string(21, 'a'), {}, {}}), (21 + 2) * 8 + 24);
    // A field counts its name, its badge text ("PK UNQ", 6) and 3 characters of space between
    // them. 11 characters need 112, still under the entity minimum of 120.
    EXPECT_EQ(entity_width({"user", {{"id", true, false, true}}}), 120); // 2 + 6 + 3 = 11 characters
    EXPECT_EQ(entity_width({"user", {{"organisation_id", true, false, true}}}), (15 + 6 + 3) * 8 + 24);
    EXPECT_EQ(erd_badges({"f", false, true, false}), "FK");
    EXPECT_EQ(erd_badges({"f", true, true, true}), "PK FK UNQ");
    EXPECT_EQ(erd_badges({"f", false, false, false}), "");
}

TEST(DiagramLayout, ConnectorsFaceEachOther)
{
    // The larger distance between the centres picks the sides. For "left" b's centre is (70, 140),
    // so 50 across beats 30 down and the line leaves by a's left edge. A tie goes sideways. With
    // equal centres the line runs from the right edge to the left, as it does for an edge from a
    // box to itself.
    const Rect a{100, 100, 40, 20}; // centre (120, 110)
    struct Case {
        const char* name;
        Rect b;
        Point start, end;
    } cases[] = {
        {"left", {50, 130, 40, 20}, {100, 110}, {90, 140}},
        {"equal distances face sideways", {130, 130, 40, 20}, {140, 110}, {130, 140}},
        {"right", {300, 100, 40, 20}, {140, 110}, {300, 110}},
        {"above", {100, 0, 40, 20}, {120, 100}, {120, 20}},
        {"below", {110, 300, 40, 20}, {120, 120}, {130, 300}},
        {"same centre", {100, 100, 40, 20}, {140, 110}, {100, 110}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(box_connector(a, c.b), std::make_pair(c.start, c.end));
    }
}

} // namespace
} // namespace vorn_parse::diagram
