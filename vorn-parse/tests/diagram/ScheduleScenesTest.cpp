// Gantt, timeline and journey scenes.
#include "vorn-parse/tests/diagram/SceneTestSupport.h"

namespace vorn_parse::diagram {
namespace {

using namespace testing;

// Gantt, timeline and journey inputs are laid out and their shapes compared with exact
// coordinates. Shapes are picked by kind and then by position, so the drawing order is part of
// what is tested: the first gantt rectangle is the first bar, the first timeline line is the
// spine, and the last journey line joins the scores. tick_texts recognises gantt tick labels by
// their size of 10 alone, so any other label of that size would be taken for a tick.
std::vector<std::string> tick_texts(const DiagramScene& scene)
{
    std::vector<std::string> out;
    for (const SLabel& label : all<SLabel>(scene))
        if (label.size == 10) out.push_back(label.text);
    return out;
}

TEST(ScheduleScenes, GanttScaleTicksAndBars)
{
    // The expected numbers follow from the scale. A bar is as wide as duration times scale, 200 *
    // 6 = 1200, and ticks stand step times scale apart, 25 * 6 = 150. The date case uses a scale
    // of 20: 30 days make 600 and a step of 4 makes 80. The earliest start sits at x 112 whatever
    // its value, even -3, and a duration of 0 still draws a bar 2 wide.
    struct Case {
        const char* name;
        std::string body;
        std::vector<std::string> ticks;
        double tick_pitch; // x distance between the first two ticks (0 with one tick)
        SRect first_bar;
    } cases[] = {
        {"span 10: scale 40, step 1", "A: 0, 10", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, 40,
         {112, 47, 400, 16, 3, NativeRole::muted, NativeRole::stroke, 1}},
        {"span 200: scale 6, step 25", "A: 0, 200", {"0", "25", "50", "75", "100", "125", "150", "175", "200"}, 150,
         {112, 47, 1200, 16, 3, NativeRole::muted, NativeRole::stroke, 1}},
        {"dates over 30 days: step 4", "A: 2024-03-01, 30",
         {"2024-03-01", "2024-03-05", "2024-03-09", "2024-03-13", "2024-03-17", "2024-03-21", "2024-03-25", "2024-03-29"}, 80,
         {112, 47, 600, 16, 3, NativeRole::muted, NativeRole::stroke, 1}},
        {"one task of duration 0", "A: 5, 0", {"5"}, 0, {112, 47, 2, 16, 3, NativeRole::muted, NativeRole::stroke, 1}},
        {"negative starts", lines({"A: -3, 2", "B: 0, 1"}), {"-3", "-2", "-1", "0", "1"}, 40,
         {112, 47, 80, 16, 3, NativeRole::muted, NativeRole::stroke, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DiagramScene scene = scene_of("gantt", c.body);
        EXPECT_EQ(tick_texts(scene), c.ticks);
        const std::vector<SLine> grid = all<SLine>(scene);
        // One grid line stands at each tick. The check must be fatal because grid[0] is read
        // below.
        ASSERT_EQ(grid.size(), c.ticks.size());
        if (grid.size() > 1) EXPECT_EQ(grid[1].points[0].x - grid[0].points[0].x, c.tick_pitch);
        // The height is 62 plus 26 a row, so the lines start at 42 and run down through all the
        // rows: one row gives a height of 88 and an end at 68.
        EXPECT_EQ(grid[0].points, points({{112, 42}, {112, double(42 + 26 * (scene.height - 62) / 26)}}));
        EXPECT_EQ(all<SRect>(scene)[0], c.first_bar);
    }
    // Both bodies span 30 units, so the extra 28 comes from using dates in place of numbers.
    EXPECT_EQ(scene_of("gantt", "A: 2024-03-01, 30").width - scene_of("gantt", "A: 0, 30").width, 28);
}

TEST(ScheduleScenes, GanttSectionHeaders)
{
    const DiagramScene scene = scene_of("gantt", lines({"section A", "t1: 0, 1", "t2: 1, 1", "section B", "t3: 2, 1"}));
    // Two headers and three tasks take a row each. Rows are 26 apart, so header A at 59 puts t1 at
    // 85 and header B, in the fourth row, at 137.
    EXPECT_EQ(scene.height, 5 * 26 + 62);
    EXPECT_EQ(label_named(scene, "A"), text_at(20, 59, "A", NativeRole::textPrimary, 12, NativeAnchor::start, true));
    EXPECT_EQ(label_named(scene, "t1"), text_at(20, 85, "t1", NativeRole::textPrimary, 12, NativeAnchor::start));
    EXPECT_EQ(label_named(scene, "B").y, 59.0 + 3 * 26);
    // Sections A, A, none, A: headers before the first and the fourth task.
    const Gantt gantt{{{"A", "1", 0, 1}, {"A", "2", 0, 1}, {std::nullopt, "3", 0, 1}, {"A", "4", 0, 1}}, false};
    EXPECT_EQ(scene_of(gantt).height, 6 * 26 + 62);
}

TEST(ScheduleScenes, TimelineAlternatesAroundTheSpine)
{
    const DiagramScene scene = scene_of("timeline", lines({"2019: Start", "2020: Growth", "2021: Profit"}));
    // slot 80 (every text fits the 80 floor), pitch 92.
    EXPECT_EQ(scene.width, 3 * 92 + 52);
    // The spine is drawn first and the event stems follow, so index 2 is the stem of the second
    // event. Events stand 92 apart from x 60, which puts that one at 152, below the spine.
    const std::vector<SLine> drawn = all<SLine>(scene);
    EXPECT_EQ(drawn[0], arrow({{20, 84}, {308, 84}}));
    EXPECT_EQ(drawn[2].points, points({{152, 84}, {152, 108}}));
    EXPECT_EQ(label_named(scene, "2020"), text_at(152, 122, "2020", NativeRole::textSecondary, 11, NativeAnchor::middle, true));
    EXPECT_EQ(label_named(scene, "Growth"), text_at(152, 138, "Growth", NativeRole::textPrimary, 12, NativeAnchor::middle));
    EXPECT_EQ(label_named(scene, "Start").y, 38.0);
    // Without a marker to make room for, the label sits 16 nearer the spine than Start does.
    EXPECT_EQ(label_named(scene_of("timeline", "Kickoff"), "Kickoff").y, 54.0);
    EXPECT_EQ(all<SEllipse>(scene)[0], (SEllipse{60, 84, 5, 5, NativeRole::accent, std::nullopt}));
}

TEST(ScheduleScenes, JourneyLanesGridAndScores)
{
    const DiagramScene one = scene_of("journey", "Go: 3");
    EXPECT_EQ(all<SLine>(one).size(), 5u); // the score grid, no score line
    EXPECT_EQ(all<SEllipse>(one), (std::vector<SEllipse>{{76, 93, 6, 6, NativeRole::accent, std::nullopt}}));

    const DiagramScene lanes = scene_of("journey", lines({"section S", "a: 1", "b: 5", "section T", "c: 2", "section S", "d: 4"}));
    // Neighbouring tasks of one section share a lane: two slots of 80 and a gap of 8 give 168. The
    // later return to S opens a lane of its own and does not widen the first.
    EXPECT_EQ(all<SRect>(lanes),
              (std::vector<SRect>{{36, 38, 168, 110, 0, NativeRole::surface, NativeRole::surface, 1},
                                  {212, 38, 80, 110, 0, NativeRole::onAccent, NativeRole::onAccent, 1},
                                  {300, 38, 80, 110, 0, NativeRole::surface, NativeRole::surface, 1}}));
    EXPECT_EQ(label_named(lanes, "T"), text_at(212, 32, "T", NativeRole::textPrimary, 12, NativeAnchor::start, true));
    const std::vector<SLine> drawn = all<SLine>(lanes);
    // Slots are 88 apart. Score 5 lies at y 49 and each point less adds 22, so scores 1, 5, 2 and
    // 4 give 137, 49, 115 and 71.
    EXPECT_EQ(drawn.back(), (SLine{points({{76, 137}, {164, 49}, {252, 115}, {340, 71}}), NativeRole::muted, 1.5, false,
                                   NativeMarker::none, NativeMarker::none}));
    EXPECT_EQ(label_named(lanes, "5"), text_at(30, 53, "5", NativeRole::textSecondary, 10, NativeAnchor::end));
    EXPECT_EQ(lanes.width, 400);
}

} // namespace
} // namespace vorn_parse::diagram
