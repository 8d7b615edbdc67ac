// Sequence and use-case scenes.
#include "vorn-parse/tests/diagram/SceneTestSupport.h"

namespace vorn_parse::diagram {
namespace {

using namespace testing;

// Pins the geometry of sequence and use-case scenes, mostly from parsed bodies and twice from
// hand-built models that reach states a body does not easily give. The tests pick shapes by type
// with all and read them by index, so they depend on drawing order as well as on coordinates. In a
// sequence, events sit on rows 38 apart starting at y 88, and most expected heights follow from
// that step.
SRect bar(double x, double y, double h)
{
    return {x, y, 10, h, 0, NativeRole::surfaceAlt, NativeRole::stroke, 1};
}

TEST(ActorScenes, SequenceColumnsAndHeads)
{
    // The widest head sets the column width for both actors: 12 characters give 120, so the
    // centres are 80 and 260 and the scene is 20 + 120 + 60 + 120 + 20 = 340 wide. The shorter
    // head keeps its 80 and is centred, hence x 40.
    const DiagramScene scene = scene_of("sequence", lines({"participant a: abc", "participant b: twelve chars", "a -> b: hi"}));
    EXPECT_EQ(scene.width, 340);
    const std::vector<SRect> heads = all<SRect>(scene);
    EXPECT_EQ(heads, (std::vector<SRect>{{40, 20, 80, 30, 4, NativeRole::surface, NativeRole::stroke, 1},
                                         {200, 20, 120, 30, 4, NativeRole::surface, NativeRole::stroke, 1}}));
    const std::vector<SLine> lines_drawn = all<SLine>(scene);
    EXPECT_EQ(lines_drawn[0], (SLine{points({{80, 50}, {80, 126}}), NativeRole::accentSoft, 1, true, NativeMarker::none,
                                     NativeMarker::none}));
    EXPECT_EQ(lines_drawn[2], arrow({{80, 88}, {260, 88}}));
    EXPECT_EQ(label_named(scene, "hi"), text_at(170, 83, "hi", NativeRole::textSecondary, 11, NativeAnchor::middle));
    EXPECT_EQ(label_named(scene, "twelve chars"), text_at(260, 39, "twelve chars", NativeRole::textPrimary, 13, NativeAnchor::middle));
}

TEST(ActorScenes, ActivationBars)
{
    // A bar runs from the row of its activate to the row of its deactivate: rows 0 and 2 give 88
    // to 164, height 76. One left open runs to the lifeline's end, 88 + 3 * 38 = 202 for three
    // events, height 114. Bars are listed as they close, so the inner one comes first.
    struct Case {
        const char* name;
        std::string body;
        std::vector<SRect> bars;
    } cases[] = {
        {"activate, message, deactivate", lines({"activate a", "a -> b", "deactivate a"}), {bar(55, 88, 76)}},
        {"nested: inner first, outer to the bottom", lines({"activate a", "activate a", "deactivate a"}),
         {bar(55, 126, 38), bar(55, 88, 114)}},
        {"deactivate alone", lines({"a -> b", "deactivate a"}), {}},
        {"second actor", lines({"a -> b", "activate b", "deactivate b"}), {bar(195, 126, 38)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DiagramScene scene = scene_of("sequence", c.body);
        std::vector<SRect> bars;
        // Heads are rectangles too, and the fill tells the bars apart from them.
        for (const SRect& r : all<SRect>(scene))
            if (r.fill == NativeRole::surfaceAlt) bars.push_back(r);
        EXPECT_EQ(bars, c.bars);
    }
    // A deactivate that closes nothing draws no bar but still takes a row.
    EXPECT_EQ(scene_of("sequence", lines({"a -> b", "deactivate a"})).height, 2 * 38 + 108);
}

TEST(ActorScenes, SequenceSelfMessagesAndNoActors)
{
    const DiagramScene scene = scene_of("sequence", "a --> a: me");
    // The loop goes 30 right and 14 down, and ends 4 short of the lifeline at x 60.
    EXPECT_EQ(all<SLine>(scene)[1], arrow({{60, 88}, {90, 88}, {90, 102}, {64, 102}}, true));
    EXPECT_EQ(label_named(scene, "me"), text_at(96, 92, "me", NativeRole::textSecondary, 11, NativeAnchor::start));
    // Parsing would add a and b as actors, so this model is built by hand. The width is just two
    // margins of 20, yet the event still counts in the height: 38 + 108 = 146.
    const DiagramScene empty = scene_of(Sequence{{}, {SeqEvent::message("a", "b", std::nullopt, false)}});
    EXPECT_TRUE(empty.shapes.empty());
    EXPECT_EQ(empty.width, 40);
    EXPECT_EQ(empty.height, 146);
}

TEST(ActorScenes, UseCaseBoundaryFiguresAndRelations)
{
    const DiagramScene actors_only = scene_of("usecase", "actor u: User");
    EXPECT_EQ(actors_only.width, 120);
    EXPECT_TRUE(all<SRect>(actors_only).empty());
    EXPECT_EQ(all<SEllipse>(actors_only), (std::vector<SEllipse>{{60, 28, 8, 8, std::nullopt, NativeRole::stroke}}));
    // The head is the ellipse, so the figure's body and limbs are these four lines.
    EXPECT_EQ(all<SLine>(actors_only).size(), 4u);
    EXPECT_EQ(label_named(actors_only, "User"), text_at(60, 92, "User", NativeRole::textPrimary, 12, NativeAnchor::middle));

    const DiagramScene included = scene_of("usecase", "a ^-> b: include");
    // The frame leaves 24 beside and 20 above and below the ellipses: 24 + 96 + 24 = 144 wide.
    EXPECT_EQ(all<SRect>(included), (std::vector<SRect>{{20, 20, 144, 148, 0, NativeRole::onAccent, NativeRole::stroke, 1}}));
    // The arrow joins the bottom of the first ellipse to the top of the second, 84 to 104.
    EXPECT_EQ(all<SLine>(included), std::vector<SLine>{arrow({{92, 84}, {92, 104}}, true)});
    EXPECT_EQ(label_named(included, "\u00ABinclude\u00BB"),
              text_at(100, 98, "\u00ABinclude\u00BB", NativeRole::textSecondary, 11, NativeAnchor::start));
    EXPECT_EQ(all<SEllipse>(included)[1], (SEllipse{92, 126, 48, 22, NativeRole::surface, NativeRole::stroke}));

    // An id that is both an actor and a use case resolves to the actor.
    const Usecase both{{{"x", "X"}}, {{"x", "X"}, {"y", "Y"}}, {{"x", "y", UcEdgeKind::Association}}};
    const DiagramScene scene = scene_of(both);
    // The start is 12 right of an actor centred at x 60, which shows that the figure was chosen
    // over the ellipse of x.
    EXPECT_EQ(all<SLine>(scene)[0].points, points({{72, 48}, {174, 126}}));
}

} // namespace
} // namespace vorn_parse::diagram
