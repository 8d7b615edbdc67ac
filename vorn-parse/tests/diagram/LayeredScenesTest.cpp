// State and flowchart scenes.
#include "vorn-parse/tests/diagram/SceneTestSupport.h"

namespace vorn_parse::diagram {
namespace {

using namespace testing;

TEST(LayeredScenes, OppositeVerticalArrowsRunSideBySide)
{
    const DiagramScene scene = scene_of("state", lines({"a -> b: go", "b -> a: back"}));
    EXPECT_EQ(all<SLine>(scene), (std::vector<SLine>{arrow({{50, 60}, {50, 110}}), arrow({{70, 110}, {70, 60}})}));
    EXPECT_EQ(label_named(scene, "go"), text_at(44, 89, "go", NativeRole::textSecondary, 11, NativeAnchor::end));
    EXPECT_EQ(label_named(scene, "back"), text_at(76, 89, "back", NativeRole::textSecondary, 11, NativeAnchor::start));
    EXPECT_EQ(all<SRect>(scene), (std::vector<SRect>{{20, 20, 80, 40, 12, NativeRole::surface, NativeRole::stroke, 1},
                                                     {20, 110, 80, 40, 12, NativeRole::surface, NativeRole::stroke, 1}}));
    EXPECT_EQ(label_named(scene, "a"), text_at(60, 44, "a", NativeRole::textPrimary, 13, NativeAnchor::middle));
}

TEST(LayeredScenes, ArrowsAcrossBandsSelfLoopsAndMissingEnds)
{
    struct Case {
        const char* name;
        const char* type;
        std::string body;
        std::vector<SLine> lines;
        std::vector<SLabel> labels; // edge labels only
    } cases[] = {
        // b (width 80) centred under a wider a (width 104): from a's bottom centre to b's top centre.
        {"down", "flowchart", lines({"a: Accounting", "a -> b"}), {arrow({{72, 64}, {72, 114}})}, {}},
        // A self arrow crosses its own box from the right edge to the left edge.
        {"self", "flowchart", "a -> a: again", {arrow({{100, 42}, {20, 42}})},
         {text_at(60, 37, "again", NativeRole::textSecondary, 11, NativeAnchor::middle)}},
        // One-way vertical arrow: no offset, label right of the line.
        {"single vertical", "state", "a -> b: go", {arrow({{60, 60}, {60, 110}})},
         {text_at(66, 89, "go", NativeRole::textSecondary, 11, NativeAnchor::start)}},
        // Slanted: label 5 above the middle.
        {"slanted", "flowchart", lines({"a -> b", "a -> c: x"}), {arrow({{118, 64}, {60, 114}}), arrow({{118, 64}, {176, 114}})},
         {text_at(147, 84, "x", NativeRole::textSecondary, 11, NativeAnchor::middle)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DiagramScene scene = scene_of(c.type, c.body);
        EXPECT_EQ(all<SLine>(scene), c.lines);
        std::vector<SLabel> edge_labels;
        for (const SLabel& label : all<SLabel>(scene))
            if (label.role == NativeRole::textSecondary) edge_labels.push_back(label);
        EXPECT_EQ(edge_labels, c.labels);
    }
    // A transition to a state the model does not have draws nothing and takes no part in the layering.
    const State ghost{{{"a", "a", false, false}, {"b", "b", false, false}}, {{"a", "ghost", "x"}}};
    const DiagramScene scene = scene_of(ghost);
    EXPECT_TRUE(all<SLine>(scene).empty());
    EXPECT_EQ(all<SRect>(scene)[1].y, 20.0);
}

TEST(LayeredScenes, NodeShapes)
{
    const DiagramScene flow = scene_of("flowchart", lines({"d [diamond]: Ok", "r [rounded]: Ok", "b: Ok"}));
    // One band: widths 116, 100 and 80 with gaps of 36.
    EXPECT_EQ(all<SPolygon>(flow), (std::vector<SPolygon>{{points({{78, 20}, {136, 42}, {78, 64}, {20, 42}}),
                                                           NativeRole::surface, NativeRole::stroke}}));
    EXPECT_EQ(all<SRect>(flow), (std::vector<SRect>{{172, 20, 100, 44, 22, NativeRole::surface, NativeRole::stroke, 1},
                                                    {308, 20, 80, 44, 4, NativeRole::surface, NativeRole::stroke, 1}}));
    EXPECT_EQ(flow_node_width({"d", "Ok", FlowShape::Diamond}) - flow_node_width({"b", "Ok", FlowShape::Box}), 36);

    const DiagramScene state = scene_of("state", lines({"[*] -> [*]"}));
    // Two 24-wide pseudo-states in two bands: centres (32, 40) and (32, 130).
    EXPECT_EQ(all<SEllipse>(state), (std::vector<SEllipse>{{32, 40, 8, 8, NativeRole::stroke, NativeRole::stroke},
                                                           {32, 130, 10, 10, std::nullopt, NativeRole::stroke},
                                                           {32, 130, 5, 5, NativeRole::stroke, std::nullopt}}));
    EXPECT_TRUE(all<SLabel>(state).empty());
}

} // namespace
} // namespace vorn_parse::diagram
