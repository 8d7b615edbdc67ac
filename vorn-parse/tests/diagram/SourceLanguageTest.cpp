// The shared rules of the diagram language: type words, lines, identifiers, keywords, labels.
#include "vorn-parse/tests/diagram/DiagramTestSupport.h"

namespace vorn_parse::diagram {
namespace {

using namespace testing;

// Some tests send whole bodies through parse_diagram_source; others call its building blocks
// directly, such as split_leading_id, strip_keyword and parse_label_suffix. Calling a block
// directly shows what it leaves behind, for example the unparsed rest with its white space intact.
// Several results separate a missing part from an empty one, which later grammar rules depend on.
TEST(DiagramSourceLanguage, TypeWordsPickTheirCaseAndEmptyBodiesGiveEmptyModels)
{
    // The position of a word in diagram_type_words must equal the position of its model in the
    // DiagramModel variant, since index() is compared with i. Reordering one list without the
    // other fails here.
    for (std::size_t i = 0; i < 17; ++i) {
        for (const char* body : {"", "\n  \n\t\n"}) {
            SCOPED_TRACE(diagram_type_words[i]);
            DiagramParse result = parse_diagram_source(diagram_type_words[i], body);
            ASSERT_TRUE(std::holds_alternative<DiagramModel>(result));
            EXPECT_EQ(std::get<DiagramModel>(result).index(), i);
        }
    }
    EXPECT_EQ(parsed<Gantt>("gantt", ""), Gantt{});
    const Quadrant quadrant = parsed<Quadrant>("quadrant", "");
    for (const auto& label : quadrant.quadrant_labels) EXPECT_FALSE(label);
    EXPECT_FALSE(quadrant.x_axis || quadrant.y_axis);
    // An empty gitgraph is not quite empty: the main branch exists before any statement.
    EXPECT_EQ(parsed<Gitgraph>("gitgraph", "").branches, std::vector<std::string>{"main"});
}

TEST(DiagramSourceLanguage, ErrorsNameTheirLine)
{
    expect_errors({
        {"Flowchart", "a -> b", "unknown diagram type \"Flowchart\"", 0},
        {"", "a -> b", "unknown diagram type \"\"", 0},
        {"flowchart", "\n\nfoo", "expected `:`, `[shape]` or `->` after \"foo\"", 3},
        {"flowchart", "\r\n\r\nfoo\r\n", "expected `:`, `[shape]` or `->` after \"foo\"", 3},
        {"flowchart", "a --> b", "expected `:`, `[shape]` or `->` after \"a\"", 1},
        {"flowchart", "x -> y done", "expected `: label` or end of line, found \"done\"", 1},
        {"gantt", "section", "expected `Label: start, duration`, found \"section\"", 1},
    });
}

TEST(DiagramSourceLanguage, CrlfAndLfBodiesParseAlike)
{
    const std::string lf = "a: A\na -> b: go\n";
    const std::string crlf = "a: A\r\na -> b: go\r\n";
    EXPECT_EQ(parsed<Flowchart>("flowchart", lf), parsed<Flowchart>("flowchart", crlf));
    // A carriage return elsewhere is part of the line, and trimmed as white space.
    EXPECT_EQ(parsed<Flowchart>("flowchart", "a: A\r \n").nodes[0].label, "A");
}

TEST(DiagramSourceLanguage, IdentifiersAndArrows)
{
    // A hyphen belongs to the id unless a `>` follows it directly. In `a-->b` the first hyphen is
    // followed by another, so the id is `a-` and `->b` is left; in `a->b` the only hyphen starts
    // the arrow. A non-ASCII letter cannot begin an id, which leaves the id empty and the text
    // whole.
    struct Case {
        std::string_view text, id, rest;
    } cases[] = {
        {"a->b", "a", "->b"},   {"a-->b", "a-", "->b"}, {"a --> b", "a", " --> b"},
        {"x_1-y: z", "x_1-y", ": z"}, {"ünïcode", "", "ünïcode"}, {"a-", "a-", ""}, {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto [id, rest] = split_leading_id(c.text);
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(rest, c.rest);
    }
    // For the same reason the second line creates an edge from a node called `a-`, not a second
    // edge from a.
    const Flowchart chain = parsed<Flowchart>("flowchart", "a->b\na-->b");
    EXPECT_EQ(chain.edges[1].from, "a-");
    EXPECT_EQ(chain.edges[1].to, "b");
}

TEST(DiagramSourceLanguage, KeywordsNeedWhiteSpaceAfterThem)
{
    // The rest keeps its leading white space. A keyword standing alone gives no match rather than
    // an empty rest, which is why a bare `section` in a gantt body is reported as a malformed
    // task.
    struct Case {
        std::string_view line, keyword;
        std::optional<std::string_view> rest;
    } cases[] = {
        {"section Build", "section", " Build"},
        {"section\u00A0Build", "section", "\u00A0Build"}, // a no-break space counts as white space
        {"section", "section", std::nullopt},
        {"sections x", "section", std::nullopt},
        {"Section x", "section", std::nullopt},
        {"section\tx", "section", "\tx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(strip_keyword(c.line, c.keyword), c.rest);
    }
}

TEST(DiagramSourceLanguage, LabelSuffixesAndMemberTexts)
{
    using Label = std::optional<std::string>;
    // There are three outcomes: no suffix, a label, or an error carrying the line number passed
    // in. Only the first colon separates, so later ones stay in the label, and a lone colon gives
    // an empty label, which differs from none.
    EXPECT_EQ(std::get<Label>(parse_label_suffix("  ", 4)), std::nullopt);
    EXPECT_EQ(std::get<Label>(parse_label_suffix(" : done: really ", 4)), Label("done: really"));
    EXPECT_EQ(std::get<Label>(parse_label_suffix(":", 4)), Label(""));
    EXPECT_EQ(std::get<DiagramError>(parse_label_suffix(" done ", 4)),
              (DiagramError{"expected `: label` or end of line, found \"done\"", 4}));
    EXPECT_EQ(parsed<Flowchart>("flowchart", "x -> y : done").edges[0].label, Label("done"));

    // The sign goes in front of the name and the parentheses after it; a member without a sign
    // gets no placeholder.
    EXPECT_EQ(class_member_text({"draw", '+', true}), "+draw()");
    EXPECT_EQ(class_member_text({"name", std::nullopt, false}), "name");

    EXPECT_EQ(std::get<AxisLabels>(parse_axis_labels(" Low effort --> High effort")),
              (AxisLabels{"Low effort", "High effort"}));
    // A failure comes back as bare message text without a line number. A missing `-->` and an
    // empty side have separate messages.
    EXPECT_EQ(std::get<std::string>(parse_axis_labels("Low - High")), "expected `Low --> High` axis labels");
    EXPECT_EQ(std::get<std::string>(parse_axis_labels("Low --> ")), "axis labels must not be empty");
}

} // namespace
} // namespace vorn_parse::diagram
