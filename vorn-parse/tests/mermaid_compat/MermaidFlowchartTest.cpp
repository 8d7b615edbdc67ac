/*
 * Checks the translation of Mermaid flowcharts, from single node terms up to a large body. A
 * statement is a chain of terms joined by links. Nodes are gathered by id over the whole body and
 * written first, but only those with a label; the edges follow in statement order. What cannot be
 * carried over becomes a note with its line number.
 */
#include "vorn-parse/src/mermaid_compat/MermaidCompat.h"

#include <gtest/gtest.h>

namespace vorn_parse::mermaid_compat {
namespace {

TEST(MermaidFlowchart, TakeFlowTerm) {
    // The rest starts right after the term, with its leading space kept, so the link can be read
    // from there. Double brackets are matched as a unit: A[[Sub]] has the label Sub, not [Sub]. An
    // unclosed bracket gives the bare id and stays in the rest. A[] has an empty label, which
    // differs from the missing label of a bare A.
    const struct {
        const char* text;
        std::optional<FlowTerm> term;
        std::string_view rest;
    } cases[] = {
        {"  A[Start] --> B", FlowTerm{"A", "Start", "box"}, " --> B"},
        {"A([Go])", FlowTerm{"A", "Go", "rounded"}, ""},
        {"A[[Sub]]", FlowTerm{"A", "Sub", "box"}, ""},
        {"A[(Db)]x", FlowTerm{"A", "Db", "rounded"}, "x"},
        {"A((Round))", FlowTerm{"A", "Round", "rounded"}, ""},
        {"A{{Hex}}", FlowTerm{"A", "Hex", "diamond"}, ""},
        {"A(Soft)", FlowTerm{"A", "Soft", "rounded"}, ""},
        {"A{Choice?}", FlowTerm{"A", "Choice?", "diamond"}, ""},
        {"A>Flag]", FlowTerm{"A", "Flag", "box"}, ""},
        {"A[/Para/]", FlowTerm{"A", "/Para/", "box"}, ""},
        {"A[\"Two<br/>lines\"]", FlowTerm{"A", "Two lines", "box"}, ""},
        {"A[]", FlowTerm{"A", "", "box"}, ""},
        {"A[open", FlowTerm{"A", std::nullopt, ""}, "[open"},
        {"A-->B", FlowTerm{"A", std::nullopt, ""}, "-->B"},
        {"-->B", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        const auto got = take_flow_term(c.text);
        // Both sides must agree on presence before the term is dereferenced, and the check below
        // then skips the case where neither has one.
        ASSERT_EQ(got.has_value(), c.term.has_value()) << c.text;
        if (got) {
            EXPECT_EQ(got->first, *c.term) << c.text;
            EXPECT_EQ(got->second, c.rest) << c.text;
        }
    }
}

TEST(MermaidFlowchart, LinksBecomeDirectedEdges) {
    const struct {
        const char* statement;
        const char* source;
    } cases[] = {
        {"A --> B", "A -> B\n"},
        {"A --- B", "A -> B\n"},
        {"A ---> B", "A -> B\n"},
        {"A -- yes --> B", "A -> B: yes\n"},
        {"A -- yes --- B", "A -> B: yes\n"},
        {"A -->|go| B", "A -> B: go\n"},
        {"A -- inline -->|pipe| B", "A -> B: pipe\n"},
        {"A -.-> B", "A -> B\n"},
        {"A -. maybe .-> B", "A -> B: maybe\n"},
        {"A -.- B", "A -> B\n"},
        {"A ==> B", "A -> B\n"},
        {"A == strong ==> B", "A -> B: strong\n"},
        {"A === B", "A -> B\n"},
        {"A --> B --> C", "A -> B\nB -> C\n"},
        {"A -->|| B", "A -> B\n"},
        {"A[] --> B", "A: A\nA -> B\n"},
    };
    for (const auto& c : cases) {
        const auto t = translate("", std::string("flowchart LR\n") + c.statement + "\n");
        ASSERT_TRUE(t) << c.statement;
        EXPECT_EQ(t->source, c.source) << c.statement;
        EXPECT_TRUE(t->notes.empty()) << c.statement;
    }
}

TEST(MermaidFlowchart, NodesKeepFirstMentionAndLastLabel) {
    const auto t = translate("", "graph TD\n"
                                 "A\n"
                                 "subgraph one\n"
                                 "B(First) --> A\n"
                                 "end\n"
                                 "A{Decide} --> C\n"
                                 "B[Second]\n"
                                 "C --> D & E\n"
                                 "classDef hot fill:#f00\n"
                                 "A --> <B\n"
                                 "A --> B --> |x\n"
                                 "\"quoted\"\n");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->diagram_type, "flowchart");
    EXPECT_EQ(t->source, "A [diamond]: Decide\n"
                         "B: Second\n"
                         "B -> A\n"
                         "A -> C\n"
                         "A -> B\n");
    // Both the opening and the end of the subgraph are noted, but the statements between them are
    // still translated.
    EXPECT_EQ(t->notes, (std::vector<MermaidNote>{{3, "subgraph"},
                                                  {5, "subgraph"},
                                                  {8, "`&` node list"},
                                                  {9, "classDef"},
                                                  {10, "unrecognized link syntax"},
                                                  {11, "unrecognized link syntax"},
                                                  {12, "\"quoted\""}}));
}

TEST(MermaidFlowchart, LargeBodyTranslatesInLinearTime) {
    // Each statement names two nodes already gathered: a linear scan would make this quadratic.
    std::string body = "flowchart LR\n";
    // This gives 59999 statements, each linking a node to its successor.
    constexpr int kNodes = 60000;
    for (int i = 1; i < kNodes; ++i)
        body.append("n")
            .append(std::to_string(i - 1))
            .append(" --> n")
            .append(std::to_string(i))
            .append("\n");
    const auto t = translate("", body);
    ASSERT_TRUE(t);
    // Every line loses one hyphen; the header is not written.
    EXPECT_EQ(t->source.size(), body.size() - 13 - (kNodes - 1));
}

} // namespace
} // namespace vorn_parse::mermaid_compat
