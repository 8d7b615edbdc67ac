// Mind map, kanban, quadrant and sankey grammars.
#include "vorn-parse/tests/diagram/DiagramTestSupport.h"

namespace vorn_parse::diagram {
namespace {

using namespace testing;

// Rows hold type, body, exact message and line. The bodies are single lines, so the line is 1
// throughout.
TEST(OutlineGrammars, EveryMessageWithItsLine)
{
    // Neighbouring rows separate similar failures. A quadrant number made of digits is reported as
    // out of range even when it is far too long for an integer, while a minus sign or a stray
    // character makes it invalid. "nan" reads as a number and fails the range check, whereas
    // "half" is no number at all. For sankey, 0.004 rounds to 0 hundredths and counts as not
    // positive, and 92233720368547758.08 becomes 2^63 hundredths, one more than a signed 64-bit
    // integer holds.
    expect_errors({
        {"kanban", "  Write spec", "card before any column header", 1},
        {"kanban", "Todo", "expected `column Name`, `Name:` or an indented card, found \"Todo\"", 1},
        {"kanban", "column", "expected `column Name`, `Name:` or an indented card, found \"column\"", 1},
        {"kanban", ":", "column name must not be empty", 1},
        {"quadrant", "x-axis Low - High", "expected `Low --> High` axis labels", 1},
        {"quadrant", "y-axis Low --> ", "axis labels must not be empty", 1},
        {"quadrant", "quadrant-x: X", "invalid quadrant number \"x\"", 1},
        {"quadrant", "quadrant-: X", "invalid quadrant number \"\"", 1},
        {"quadrant", "quadrant-+: X", "invalid quadrant number \"+\"", 1},
        {"quadrant", "quadrant--1: X", "invalid quadrant number \"-1\"", 1},
        {"quadrant", "quadrant-1 2: X", "invalid quadrant number \"1 2\"", 1},
        {"quadrant", "quadrant-5: X", "quadrant number must be 1..=4", 1},
        {"quadrant", "quadrant-0: X", "quadrant number must be 1..=4", 1},
        {"quadrant", "quadrant-99999999999999999999: X", "quadrant number must be 1..=4", 1},
        {"quadrant", "quadrant-2", "expected `: Label` after quadrant number", 1},
        {"quadrant", "A 0.5, 0.5", "expected `Name: x, y`, found \"A 0.5, 0.5\"", 1},
        {"quadrant", " : 0.5, 0.5", "point name must not be empty", 1},
        {"quadrant", "E: 0.5 0.5", "expected `x, y` coordinates", 1},
        {"quadrant", "E: half, 0.5", "invalid coordinate \"half\"", 1},
        {"quadrant", "E: 0.5, ", "invalid coordinate \"\"", 1},
        {"quadrant", "B: 1.0005, 0", "coordinate \"1.0005\" must be between 0 and 1", 1},
        {"quadrant", "B: 0, -0.1", "coordinate \"-0.1\" must be between 0 and 1", 1},
        {"quadrant", "B: nan, 0", "coordinate \"nan\" must be between 0 and 1", 1},
        {"sankey", "A to B: 3", "expected `Source -> Target: value`, found \"A to B: 3\"", 1},
        {"sankey", " -> B: 3", "source name must not be empty", 1},
        {"sankey", "A -> B 3", "expected `: value` after target", 1},
        {"sankey", "A -> : 3", "target name must not be empty", 1},
        {"sankey", "A -> B: ten", "invalid value \"ten\"", 1},
        {"sankey", "A -> B: 0.004", "value must be a positive number", 1},
        {"sankey", "A -> B: 0", "value must be a positive number", 1},
        {"sankey", "A -> B: -3", "value must be a positive number", 1},
        {"sankey", "A -> B: inf", "value must be a positive number", 1},
        {"sankey", "A -> B: nan", "value must be a positive number", 1},
        {"sankey", "A -> B: 1e300", "value \"1e300\" is out of range", 1},
        {"sankey", "A -> B: 92233720368547758.08", "value \"92233720368547758.08\" is out of range", 1},
    });
}

TEST(OutlineGrammars, MindMapDepthsComeFromIndentation)
{
    // Two spaces or one tab make a level, and an odd space is ignored: three spaces give 3 / 2 =
    // 1, five give 2. Depth depends on the line's own indentation, not on the line before. A
    // leading dash is part of the text.
    EXPECT_EQ(parsed<Mindmap>("mindmap", lines({"Root", "  Child", "\tChild 2", "   Grand", "     Deep", "- item"})).nodes,
              (std::vector<MindNode>{{"Root", 0}, {"Child", 1}, {"Child 2", 1}, {"Grand", 1}, {"Deep", 2}, {"- item", 0}}));
}

TEST(OutlineGrammars, KanbanColumnsAndCards)
{
    // Both header forms open a column, and indented lines go to the column opened last. A repeated
    // name starts a new column instead of reopening the old one, so "Done" appears twice, the
    // second time without cards.
    EXPECT_EQ(parsed<Kanban>("kanban", lines({"Todo:", "  Write spec", "column Done", "\tShip", "Done:"})).columns,
              (std::vector<KanbanColumn>{{"Todo", {"Write spec"}}, {"Done", {"Ship"}}, {"Done", {}}}));
}

TEST(OutlineGrammars, QuadrantCaptionsAxesAndPoints)
{
    // Covers a caption set twice, an empty caption, a plus sign before the number, an exponent in
    // a coordinate and a repeated point name.
    const Quadrant q = parsed<Quadrant>("quadrant", lines({"x-axis Low effort --> High effort", "quadrant-1: Do first",
                                                           "quadrant-3:", "quadrant-+1: Really first", "A: 0.25, 0.5",
                                                           "C: 0.0005, 1", "D: 1e-1, 1", "A: 0, 0"}));
    EXPECT_EQ(q.x_axis, (AxisLabels{"Low effort", "High effort"}));
    EXPECT_FALSE(q.y_axis);
    // The later caption for quadrant 1 replaces the earlier one; "+1" counts as 1.
    EXPECT_EQ(q.quadrant_labels[0], "Really first");
    EXPECT_FALSE(q.quadrant_labels[1]);
    // A caption given as empty is kept as an empty string, unlike quadrant 2, which was never
    // mentioned and has no value.
    EXPECT_EQ(q.quadrant_labels[2], "");
    // Coordinates are stored as whole thousandths, rounded: 0.0005 is 0.5 thousandths and becomes
    // 1. Points are not merged by name, so both "A" entries stay.
    EXPECT_EQ(q.points, (std::vector<QuadPoint>{{"A", 250, 500}, {"C", 1, 1000}, {"D", 100, 1000}, {"A", 0, 0}}));
}

TEST(OutlineGrammars, SankeyNamesAndHundredths)
{
    // Names are listed once, in order of first use, but repeated flows stay separate. Values
    // become whole hundredths: 12.5 is 1250, 0.005 rounds up to 1, and 1e16 becomes 10^18, which
    // still fits in 64 bits. The first arrow splits the line, so the rest, "B -> C", is a single
    // target name.
    EXPECT_EQ(parsed<Sankey>("sankey", lines({"Solar -> Grid: 12.5", "Coal power -> Grid: 3", "A -> B: 0.005",
                                              "A -> B -> C: 1", "Solar -> Grid: 1e16"})),
              (Sankey{{"Solar", "Grid", "Coal power", "A", "B", "B -> C"},
                      {{"Solar", "Grid", 1250}, {"Coal power", "Grid", 300}, {"A", "B", 1}, {"A", "B -> C", 100},
                       {"Solar", "Grid", 1'000'000'000'000'000'000}}}));
}

} // namespace
} // namespace vorn_parse::diagram
