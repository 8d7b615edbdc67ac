// Gantt, timeline and journey grammars.
#include "vorn-parse/tests/diagram/DiagramTestSupport.h"

namespace vorn_parse::diagram {
namespace {

using namespace testing;

// Bodies go through the parser and the results are compared as whole values, with sections and
// markers left empty where the text has none. A gantt start is an integer or a date; dates become
// day numbers counted from 1970-01-01, and a flag beside the tasks records which form the body
// uses. Timeline markers stay text, and journey scores are small integers.
TEST(ScheduleGrammars, EveryMessageWithItsLine)
{
    expect_errors({
        {"gantt", "Design", "expected `Label: start, duration`, found \"Design\"", 1},
        {"gantt", "section", "expected `Label: start, duration`, found \"section\"", 1},
        {"gantt", " : 0, 1", "task label must not be empty", 1},
        {"gantt", "X: 0 5", "expected `start, duration`", 1},
        {"gantt", "X: 1234567890, 1", "start value \"1234567890\" is out of range", 1},
        {"gantt", "X: -1000000001, 1", "start value \"-1000000001\" is out of range", 1},
        {"gantt", "X: 2024-13-01, 1", "invalid start value \"2024-13-01\" (expected integer or YYYY-MM-DD)", 1},
        {"gantt", "X: 2024/01/01, 1", "invalid start value \"2024/01/01\" (expected integer or YYYY-MM-DD)", 1},
        {"gantt", "X: 10000-01-01, 1", "invalid start value \"10000-01-01\" (expected integer or YYYY-MM-DD)", 1},
        {"gantt", "X: 2024-01-32, 1", "invalid start value \"2024-01-32\" (expected integer or YYYY-MM-DD)", 1},
        {"gantt", "X: 2024-01-01-01, 1", "invalid start value \"2024-01-01-01\" (expected integer or YYYY-MM-DD)", 1},
        {"gantt", "X: , 1", "invalid start value \"\" (expected integer or YYYY-MM-DD)", 1},
        {"gantt", "X: x, y", "invalid start value \"x\" (expected integer or YYYY-MM-DD)", 1},
        {"gantt", "X: 0, 1.5", "invalid duration \"1.5\"", 1},
        {"gantt", "X: 0, -1", "duration must be non-negative", 1},
        {"gantt", "X: 0, 1000000001", "duration \"1000000001\" is out of range", 1},
        {"gantt", "X: 0, 99999999999999999999", "invalid duration \"99999999999999999999\"", 1},
        {"gantt", "Kickoff: 2024-01-01, 3\nWrap: 4, 1", "cannot mix numeric and date start values", 2},
        {"timeline", "2020:", "event label must not be empty", 1},
        {"timeline", "Kickoff\n2020: Founded", "cannot mix dated and unmarked events", 2},
        {"timeline", "2020: Founded\nKickoff", "cannot mix dated and unmarked events", 2},
        {"timeline", "2020: Founded\n2021-06: Series A", "cannot mix numeric and date markers", 2},
        {"journey", "Sign up", "expected `Label: score`, found \"Sign up\"", 1},
        {"journey", ": 3", "task label must not be empty", 1},
        {"journey", "Sign up: five", "invalid score \"five\"", 1},
        {"journey", "Sign up: 6", "score must be between 1 and 5", 1},
        {"journey", "Sign up: 0", "score must be between 1 and 5", 1},
    });
}

TEST(ScheduleGrammars, GanttStartsDatesAndSections)
{
    EXPECT_EQ(parsed<Gantt>("gantt", lines({"Design: 0, 5", "Build: 5, 10"})),
              (Gantt{{{std::nullopt, "Design", 0, 5}, {std::nullopt, "Build", 5, 10}}, false}));
    // 54 years of 365 days plus 13 leap days from 1972 to 2020 make 19723. The true after the
    // tasks marks date starts.
    EXPECT_EQ(parsed<Gantt>("gantt", "Kickoff: 2024-01-01, 3"), (Gantt{{{std::nullopt, "Kickoff", 19723, 3}}, true}));
    // The section line makes no task of its own; it labels the ones after it, so Compile is task
    // 0.
    EXPECT_EQ(parsed<Gantt>("gantt", lines({"section Build", "Compile: 0, 2"})).tasks[0].section, "Build");
    // The limits themselves are accepted, as are plus signs, and the day before 1970-01-01 is -1.
    // A day is added to the start of its month without regard to the month's length: February 2023
    // starts at 19389, and 29 more days give 19418. A day of 32 is still refused, as the error
    // rows show.
    struct Case {
        std::string_view line;
        std::int64_t start, duration;
    } cases[] = {
        {"X: 1000000000, 1000000000", 1'000'000'000, 1'000'000'000},
        {"X: -1000000000, 0", -1'000'000'000, 0},
        {"X: +7, +2", 7, 2},
        {"X: 1969-12-31, 1", -1, 1},
        {"X: 2023-02-30, 1", 19418, 1}, // counts on into March: 2023-03-02
        {"X: 0000-01-01, 1", -719528, 1},
        {"X: 9999-12-31, 1", 2932896, 1},
        {"X: 2000-02-29, 1", 11016, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Gantt gantt = parsed<Gantt>("gantt", c.line);
        // Stops here if the line gave no task, since the next checks read tasks[0].
        ASSERT_EQ(gantt.tasks.size(), 1u);
        EXPECT_EQ(gantt.tasks[0].start, c.start);
        EXPECT_EQ(gantt.tasks[0].duration, c.duration);
    }
}

TEST(ScheduleGrammars, TimelineMarkersAndJourneyScores)
{
    // Markers are kept as written: 2020-02-30 is not turned into a day in March as a gantt start
    // would be.
    EXPECT_EQ(parsed<Timeline>("timeline", lines({"2020-02-30: Launch", "2021-06: Series A"})).events,
              (std::vector<TimelineEvent>{{"2020-02-30", "Launch"}, {"2021-06", "Series A"}}));
    // Note is neither a number nor a date, so the colon stays in the label and the event counts as
    // unmarked. It can therefore stand beside Kickoff without a mixing error.
    EXPECT_EQ(parsed<Timeline>("timeline", lines({"Note: deploy", "Kickoff"})).events,
              (std::vector<TimelineEvent>{{std::nullopt, "Note: deploy"}, {std::nullopt, "Kickoff"}}));
    EXPECT_EQ(parsed<Timeline>("timeline", "-40: Ice age").events, (std::vector<TimelineEvent>{{"-40", "Ice age"}}));
    // A section holds for every task until the next section line, so Pay also gets Start.
    EXPECT_EQ(parsed<Journey>("journey", lines({"section Start", "Sign up: +3", "Pay: 5"})).tasks,
              (std::vector<JourneyTask>{{"Start", "Sign up", 3}, {"Start", "Pay", 5}}));
}

} // namespace
} // namespace vorn_parse::diagram
