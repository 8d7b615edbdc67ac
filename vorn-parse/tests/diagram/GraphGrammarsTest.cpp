// Flowchart, state and architecture grammars.
#include "vorn-parse/tests/diagram/DiagramTestSupport.h"

namespace vorn_parse::diagram {
namespace {

using namespace testing;

// Checks the errors and models of the flowchart, state and architecture parsers. All three add
// nodes for edge endpoints that have no declaration, but they differ in order and in how they
// treat repeats. Flowcharts and architectures put declared nodes first, while states keep the
// order of first mention. A repeated declaration updates the node in a flowchart or state diagram
// and adds another one in an architecture.
TEST(GraphGrammars, EveryMessageWithItsLine)
{
    expect_errors({
        {"flowchart", "a: A\n:x", "expected node or edge, found \":x\"", 2},
        {"flowchart", "q [diamond: X", "expected `]` to close shape token", 1},
        {"flowchart", "q [oval]: X", "unknown node shape \"oval\" (expected box, diamond, rounded)", 1},
        {"flowchart", "q [Diamond]: X", "unknown node shape \"Diamond\" (expected box, diamond, rounded)", 1},
        {"flowchart", "q [diamond]", "expected `: Label` after `[shape]`", 1},
        {"flowchart", "q [diamond] X", "expected `: Label` after `[shape]`", 1},
        {"flowchart", "q", "expected `:`, `[shape]` or `->` after \"q\"", 1},
        {"flowchart", "a ->", "expected target id after arrow", 1},
        {"flowchart", "a -> b c", "expected `: label` or end of line, found \"c\"", 1},
        {"state", "[*]", "expected `->` after `[*]`", 1},
        {"state", "[*] -> ", "expected target state after `[*] ->`", 1},
        {"state", "\n-> a", "expected state or transition, found \"-> a\"", 2},
        {"state", "a -> ", "expected target state after arrow", 1},
        {"state", "a", "expected `:` or `->` after \"a\"", 1},
        {"state", "a -> b x", "expected `: label` or end of line, found \"x\"", 1},
        {"architecture", "[x]", "expected node or edge, found \"[x]\"", 1},
        {"architecture", "web <- api", "expected `:`, `->` or `<->` after \"web\"", 1},
        {"architecture", "web <-> ", "expected target id after arrow", 1},
        {"architecture", "web -> api x", "expected `: label` or end of line, found \"x\"", 1},
    });
}

TEST(GraphGrammars, FlowchartNodesEdgesAndShapes)
{
    EXPECT_EQ(parsed<Flowchart>("flowchart", "a -> b"),
              (Flowchart{{{"a", "a", FlowShape::Box}, {"b", "b", FlowShape::Box}}, {{"a", "b", std::nullopt}}}));
    // A second declaration replaces shape and label in place.
    EXPECT_EQ(parsed<Flowchart>("flowchart", lines({"q [decision]: Ok?", "z: Z", "q: Done"})).nodes,
              (std::vector<FlowNode>{{"q", "Done", FlowShape::Box}, {"z", "Z", FlowShape::Box}}));
    // Covers the fallbacks and aliases of one node line: an empty label becomes the id, an empty
    // shape becomes Box, and blanks inside the brackets are ignored. "stadium" and "terminator"
    // both give Rounded, and "decision" above gives Diamond, although the error message lists only
    // the three main names.
    struct Case {
        std::string_view line;
        FlowNode node;
    } cases[] = {
        {"q [diamond]:", {"q", "q", FlowShape::Diamond}},
        {"q []: Plain", {"q", "Plain", FlowShape::Box}},
        {"q [ stadium ]: S", {"q", "S", FlowShape::Rounded}},
        {"q [terminator]:End", {"q", "End", FlowShape::Rounded}},
        {"q: ", {"q", "q", FlowShape::Box}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(parsed<Flowchart>("flowchart", c.line).nodes, std::vector<FlowNode>{c.node});
    }
    // Undeclared endpoints follow the declared nodes, in order of first mention.
    const Flowchart chart = parsed<Flowchart>("flowchart", lines({"c -> a", "a: A", "b -> c"}));
    // ASSERT stops the test here on a wrong size, because the indexing below would otherwise read
    // past the end.
    ASSERT_EQ(chart.nodes.size(), 3u);
    // The edge on the first line mentions c before a, but a is the only declared node and so goes
    // first.
    EXPECT_EQ(chart.nodes[0].id, "a");
    EXPECT_EQ(chart.nodes[1].id, "c");
    EXPECT_EQ(chart.nodes[2].id, "b");
}

TEST(GraphGrammars, StatePseudoStatesAndLabels)
{
    // The same token stands for two states: as a source it is the initial one and as a target the
    // final one, so "[*] -> [*]" joins two different nodes. Both have fixed ids and empty labels.
    // The late "idle:" neither moves idle nor empties its label.
    const State state = parsed<State>("state", lines({"[*] -> idle", "idle -> [*] : stop", "[*] -> [*]", "idle:"}));
    EXPECT_EQ(state.states, (std::vector<StateNode>{{"__initial__", "", true, false},
                                                    {"idle", "idle", false, false},
                                                    {"__final__", "", false, true}}));
    EXPECT_EQ(state.transitions,
              (std::vector<StateTransition>{{"__initial__", "idle", std::nullopt},
                                            {"idle", "__final__", "stop"},
                                            {"__initial__", "__final__", std::nullopt}}));
    // Index 1 is b because a was mentioned first; the second of its two declarations wins.
    EXPECT_EQ(parsed<State>("state", lines({"a -> b", "b: Busy", "b: Busier"})).states[1].label, "Busier");
}

TEST(GraphGrammars, ArchitectureKeepsDuplicatesAndTwoWayEdges)
{
    // Both api lines stay as separate nodes even though they are identical, and the edge endpoints
    // web and db follow them.
    const Architecture arch = parsed<Architecture>("architecture", lines({"api: API", "api: API", "web <-> api: calls", "web -> db"}));
    EXPECT_EQ(arch.nodes, (std::vector<ArchNode>{{"api", "API"}, {"api", "API"}, {"web", "web"}, {"db", "db"}}));
    // The last field is true for "<->" and false for "->"; a two-way edge is stored once, not as a
    // pair.
    EXPECT_EQ(arch.edges, (std::vector<ArchEdge>{{"web", "api", "calls", true}, {"web", "db", std::nullopt, false}}));
}

} // namespace
} // namespace vorn_parse::diagram
