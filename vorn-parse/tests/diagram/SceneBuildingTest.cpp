// From body to scene for every type word, the empty results, and the size limit.
#include "vorn-parse/tests/diagram/SceneTestSupport.h"

namespace vorn_parse::diagram {
namespace {

using namespace testing;

TEST(DiagramSceneBuilding, EveryTypeFromBodyToScene)
{
    // Sizes and counts together catch a missing shape or a shifted layout. For the flowchart the
    // width is 20 + 80 + 20, the height 20 + 44 + 50 + 44 + 20 = 178, and the five shapes are two
    // boxes, two names and an arrow. The erd row has nine: a line, two marks, and a box, band and
    // name for either entity.
    struct Case {
        const char* type;
        const char* body;
        std::int64_t width, height;
        std::size_t shapes;
    } cases[] = {
        {"architecture", "a -> b", 260, 80, 5},
        {"erd", "user 1--* order", 350, 68, 9},
        {"flowchart", "a -> b", 120, 178, 5},
        {"sequence", "a -> b: hi", 260, 146, 8},
        {"gantt", "T: 0, 10", 532, 88, 24},
        {"state", "[*] -> a", 120, 170, 4},
        {"mindmap", "R\n  a\n  b", 240, 116, 8},
        {"class", "A: x", 160, 90, 4},
        {"timeline", "2020: Founded", 144, 168, 5},
        {"journey", "Go: 3", 136, 192, 13},
        {"quadrant", "A: 0.5, 0.5", 416, 424, 5},
        {"kanban", "Todo:\n  x", 180, 112, 5},
        {"usecase", "user -> login", 314, 136, 10},
        {"gitgraph", "commit", 132, 106, 3},
        {"c4", "person p: P", 120, 100, 3},
        {"requirement", "requirement r: R", 180, 82, 3},
        {"sankey", "a -> b: 10", 242, 276, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const DiagramScene scene = scene_of(c.type, c.body);
        EXPECT_EQ(scene.width, c.width);
        EXPECT_EQ(scene.height, c.height);
        EXPECT_EQ(scene.shapes.size(), c.shapes);
    }
}

TEST(DiagramSceneBuilding, EmptyModelsGiveTheEmptyScene)
{
    // The last two models are not literally empty: sankey nodes without flows, and a use-case edge
    // whose ends do not exist, also leave nothing to draw. The size is then the two margins of 20.
    const DiagramModel empty_ones[] = {Gantt{}, Mindmap{}, Timeline{}, Journey{}, Kanban{}, Usecase{}, Gitgraph{}, C4{},
                                       Sankey{}, Sankey{{"a", "b"}, {}}, Usecase{{}, {}, {{"x", "y", UcEdgeKind::Include}}}};
    for (const DiagramModel& model : empty_ones) {
        // The models carry no name to print, so the variant index identifies a failing one.
        SCOPED_TRACE(model.index());
        const DiagramScene scene = scene_of(model);
        EXPECT_TRUE(scene.shapes.empty());
        EXPECT_EQ(scene.width, 40);
        EXPECT_EQ(scene.height, 40);
    }
    // The other types lay out their empty lists.
    struct Expected {
        std::int64_t width, height;
        std::size_t shapes;
    };
    // These types reserve room for content even when there is none, such as one 44-high band for
    // the flowchart (20 + 44 + 20 = 84). The quadrant also draws its plot, 3 shapes; the single
    // point in the first test adds 2 more.
    std::vector<std::pair<DiagramModel, Expected>> laid_out;
    laid_out.emplace_back(Architecture(), Expected{120, 80, 0});
    laid_out.emplace_back(Flowchart(), Expected{40, 84, 0});
    laid_out.emplace_back(State(), Expected{40, 80, 0});
    laid_out.emplace_back(Erd(), Expected{160, 68, 0});
    laid_out.emplace_back(Class(), Expected{160, 68, 0});
    laid_out.emplace_back(Requirement(), Expected{160, 82, 0});
    laid_out.emplace_back(Sequence(), Expected{40, 108, 0});
    laid_out.emplace_back(Quadrant(), Expected{416, 424, 3});
    for (const auto& [model, expected] : laid_out) {
        SCOPED_TRACE(model.index());
        const DiagramScene scene = scene_of(model);
        EXPECT_EQ(scene.width, expected.width);
        EXPECT_EQ(scene.height, expected.height);
        EXPECT_EQ(scene.shapes.size(), expected.shapes);
    }
}

TEST(DiagramSceneBuilding, IntegersReachTheSceneAsFloats)
{
    const DiagramScene scene = scene_of("class", "A: x");
    ASSERT_FALSE(scene.shapes.empty());
    // One field row adds 22 to the 28 of the title band, giving 50, and the two margins bring the
    // scene to 90.
    EXPECT_EQ(std::get<SRect>(scene.shapes[0]), (SRect{20, 20, 120, 50, 4, NativeRole::onAccent, NativeRole::stroke, 1}));
    const auto native = to_native(scene_of("class", "A: x"));
    EXPECT_EQ(native.width, 160.0);
    EXPECT_EQ(native.height, 90.0);
    EXPECT_EQ(native.shapes.size(), 4u);
}

TEST(DiagramSceneBuilding, DiagramsAboveTheSizeLimitHaveNoScene)
{
    // The limit is inclusive: exactly max_scene_nodes nodes still give a scene, and one more gives
    // none.
    Flowchart at_limit;
    for (std::size_t i = 0; i < max_scene_nodes; ++i) at_limit.nodes.push_back({std::to_string(i), "n", FlowShape::Box});
    EXPECT_TRUE(build_scene(at_limit));
    Flowchart over = at_limit;
    over.nodes.push_back({"x", "x", FlowShape::Box});
    EXPECT_FALSE(build_scene(over));
    // Only two nodes, so it is the number of flows that exceeds its limit.
    Sankey flows{{"a", "b"}, std::vector<SankeyFlow>(max_scene_edges + 1, SankeyFlow{"a", "b", 1})};
    EXPECT_FALSE(build_scene(flows));
    // The cards alone just reach the node limit, so the board is refused only because its column
    // counts as well.
    Kanban board{{{"Todo", std::vector<std::string>(max_scene_nodes, "card")}}};
    EXPECT_FALSE(build_scene(board));
}

TEST(DiagramSceneBuilding, SceneFromSourceRefusesErrorsAndOverlongBodies)
{
    // Repeats one node id, so the body grows in lines and not in distinct nodes. The final newline
    // does not count as a further line, which is why this body passes and the one with another "a:
    // A" does not.
    std::string declarations;
    for (std::size_t i = 0; i < max_scene_lines; ++i) declarations += "a: A\n";
    EXPECT_TRUE(scene_from_source("flowchart", declarations));
    EXPECT_FALSE(scene_from_source("flowchart", declarations + "a: A"));
    // A body with a parse error gives no scene at all, not a partial one.
    EXPECT_FALSE(scene_from_source("flowchart", "a ->"));
    // The type word must match in case.
    EXPECT_FALSE(scene_from_source("Flowchart", "a -> b"));
    EXPECT_EQ(scene_from_source("flowchart", "a -> b")->shapes.size(), 5u);
}

} // namespace
} // namespace vorn_parse::diagram
