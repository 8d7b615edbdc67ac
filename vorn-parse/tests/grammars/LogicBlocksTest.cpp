// Metrics, progress, editors and logic blocks.
#include "vorn-parse/src/blocks/logic/LogicGrammars.h"
#include "vorn-parse/tests/grammars/GrammarTestSupport.h"

using namespace vorn_parse;
using namespace vorn_parse::blocks;
using vorn_parse::grammar_tests::attrs;
using vorn_parse::grammar_tests::only;

// Exercises the parsers for metrics, progress, stats, steps, timelines, bindings, conditions,
// pickers and several kinds that are built from attributes alone. Most cases call one parser
// directly with attributes from attrs() and a body, then compare fields or whole item lists. The
// condition test also parses a complete document, because the positions of nested blocks make
// sense only against the full text. Together the cases fix which lines are dropped, which values
// fall back and which stay empty.
TEST(MetricGrammar, FiguresStayTexts)
{
    const Metric m = parse_metric(attrs("[label=Revenue value=12400 unit=USD trend=up min=0 max=2e4]"), {});
    EXPECT_EQ(m.label, "Revenue");
    EXPECT_EQ(m.value, "12400");
    EXPECT_EQ(m.unit, "USD");
    EXPECT_EQ(m.trend, Trend::Up);
    // Figures are held as text, yet the exponent form is written out: 2e4 becomes "20000".
    EXPECT_EQ(m.max, "20000");
    // Trend words match by exact lower case; other text leaves the trend unset.
    EXPECT_FALSE(parse_metric(attrs("[trend=Up]"), {}).trend);
    EXPECT_FALSE(parse_metric(attrs("[trend=rising]"), {}).trend);
    const Metric empty = parse_metric({}, {});
    EXPECT_EQ(empty.label, "");
    EXPECT_EQ(empty.value, "");
}

TEST(ProgressGrammar, MarksSetTheStatus)
{
    // The closing mark gives the status: a tick is done, a filled circle active, an open circle or
    // no mark pending. The line starting with "*" adds no step, and a line holding just a tick
    // gives a done step with an empty label.
    const Progress p = parse_progress(attrs("[value=3 max=5]"), "- Plan ✓\n- Build ●\n- Ship ○\n- Review\n* Plan ✓\n- ✓", {});
    const std::vector<ProgressStep> expected = {
        {"Plan", "done"}, {"Build", "active"}, {"Ship", "pending"}, {"Review", "pending"}, {"", "done"}};
    EXPECT_EQ(p.steps, expected);
    EXPECT_EQ(p.value, "3");
    EXPECT_EQ(p.max, "5");
}

TEST(StatsGrammar, PipeAndBraceForms)
{
    // An item needs both a value and a label, so "7", "| Empty" and "5 {color=red}" are dropped
    // and three of six lines remain. The doubled closing brace on the last line does not spoil its
    // label.
    const Stats s = parse_stats("- 42 | Customers\n99% {label=Uptime color=green}\n7\n| Empty\n5 {color=red}\n"
                                "1.2k {label=\"Active users\"}}",
                                {});
    const std::vector<StatItem> expected = {
        {"42", "Customers", std::nullopt}, {"99%", "Uptime", "green"}, {"1.2k", "Active users", std::nullopt}};
    EXPECT_EQ(s.items, expected);
}

TEST(StepsGrammar, HeadingsTimesAndBodies)
{
    // Text ahead of the first heading is put at the start of the first step's body. Levels two and
    // three open a step, while a level four line stays body text.
    const Steps s = parse_steps("Intro\n## Plan {time=2 min}\nWrite it down.\n### Review\n#### not a heading", {});
    const std::vector<StepItem> expected = {{"Plan", "2 min", "Intro\nWrite it down."},
                                            {"Review", std::nullopt, "#### not a heading"}};
    EXPECT_EQ(s.steps, expected);
    // Without a heading there is no step to hold the text, and "##x" is no heading because the
    // space is missing.
    EXPECT_TRUE(parse_steps("no headings\n##x", {}).steps.empty());
    // Using at(0) makes an empty list throw and fail the test instead of reading out of range.
    EXPECT_EQ(parse_steps("## Call {time=5 min}}", {}).steps.at(0).time, "5 min");
    // An empty time is present as empty text, unlike the missing time of the "Review" step above.
    EXPECT_EQ(parse_steps("## Call {time=}", {}).steps.at(0).time, "");
    EXPECT_EQ(parse_steps("## Call {time=\"3 h\"}", {}).steps.at(0).time, "3 h");
}

TEST(TimelineGrammar, GroupsAndEntryForms)
{
    // A heading sets the group for the entries after it and a bare "#" clears it, so "Plain entry"
    // has no group. Here "###2025" counts as a heading without a space, unlike in steps. In the
    // last line the hyphen after the bold date splits first, so the colon in "v2: final" stays in
    // the title.
    const Timeline t = parse_timeline(attrs("[title=History]"), "## 2024\n- Jan — **Launch**\n- Feb: Beta\n#\nPlain entry\n- \n"
                                                               "###2025\n* **Mar** - v2: final",
                                      {});
    const std::vector<TimelineEntry> expected = {{"Jan", "Launch", "2024"},
                                                 {"Feb", "Beta", "2024"},
                                                 {std::nullopt, "Plain entry", std::nullopt},
                                                 {std::nullopt, "-", std::nullopt},
                                                 {"Mar", "v2: final", "2025"}};
    EXPECT_EQ(t.entries, expected);
    EXPECT_EQ(t.title, "History");
}

TEST(BindingGrammar, EventRows)
{
    // A row splits at its first colon, which keeps "navigate:/settings" in one piece. Rows with no
    // action or no colon are dropped, and a bullet is not removed, hence the event name "- tap".
    const Binding b = parse_binding(attrs("[source=/api/x target=list]"), "click: navigate:/settings\nsubmit:\n- tap: go\nnoise", {});
    EXPECT_EQ(b.source, "/api/x");
    EXPECT_EQ(b.events, (std::vector<BindingEvent>{{"click", "navigate:/settings"}, {"- tap", "go"}}));
}

TEST(AttributeOnlyKinds, SourcesLinksAndDefaults)
{
    const Dashboard d = parse_dashboard(attrs("[source=/data/kpis refresh=30]"), {});
    EXPECT_EQ(d.source, "/data/kpis");
    EXPECT_EQ(d.refresh, 30u);
    // A refresh of zero is a given value and must not turn into "unset".
    EXPECT_EQ(parse_dashboard(attrs("[refresh=0]"), {}).refresh, 0u);
    // A full address, a path without a leading slash and a path with ".." are all refused.
    // Dashboard and feed then hold empty text, while the editor holds no value.
    for (const char* bad : {"[source=https://x.example/k]", "[source=data/kpis]", "[source=/a/../b]"}) {
        EXPECT_EQ(parse_dashboard(attrs(bad), {}).source, "") << bad;
        EXPECT_EQ(parse_feed(attrs(bad), {}).source, "") << bad;
        EXPECT_FALSE(parse_editor(attrs(bad), {}).source) << bad;
    }
    // The spaces inside the quotes are trimmed before the path is judged, otherwise the leading
    // slash would not come first.
    EXPECT_EQ(parse_editor(attrs("[source=\" /docs/a.md \" preview lang=md]"), {}).source, "/docs/a.md");
    EXPECT_TRUE(parse_feed(attrs("[source=/f stream]"), {}).stream);

    const Schedule s = parse_schedule(attrs("[bind=reminder.time link=/inbox title=\" Stand-up \"]"), {});
    // No time zone was given, so this is the default.
    EXPECT_EQ(s.tz, "viewer");
    EXPECT_EQ(s.link, "/inbox");
    EXPECT_EQ(s.title, "Stand-up");
    // A refused link turns into "#", not into empty text as a refused data source does.
    EXPECT_EQ(parse_schedule(attrs("[link=\"javascript:alert(1)\"]"), {}).link, "#");
    const Compute c = parse_compute(attrs("[name=total expr=\"sum(x)\" source=\"JavaScript:x\"]"), {});
    EXPECT_EQ(c.name, "total");
    EXPECT_EQ(c.expr, "sum(x)");
    // Letter case in the scheme makes no difference to the refusal.
    EXPECT_EQ(c.source, "#");

    // The bare flag turns line numbers on, but the quoted text "true" does not.
    EXPECT_TRUE(parse_code_editor(attrs("[line-numbers]"), "x", {}).line_numbers);
    EXPECT_FALSE(parse_code_editor(attrs("[line-numbers=\"true\"]"), "x", {}).line_numbers);
    // The summary body is kept exactly, with its outer spaces and final newline.
    EXPECT_EQ(parse_summary("  As written \n", {}).content, "  As written \n");
}

TEST(WhenGrammar, PredicateTextsAndChildren)
{
    // A bind of nothing but spaces counts as missing, while a value is merely trimmed.
    const When w = parse_when(attrs("[bind=\"  \" value=\" x \" op=eq]"), "", {});
    EXPECT_FALSE(w.bind);
    EXPECT_EQ(w.value, "x");
    EXPECT_EQ(w.op, "eq");
    // An empty value survives as empty text, so a condition can compare against it.
    EXPECT_EQ(parse_when(attrs("[value=\"\"]"), "", {}).value, "");

    const std::string doc = ":::when[expr=\"a > 1\"]\nShown\n::metric[label=A value=1]\n:::\n";
    const When nested = only<When>(doc);
    EXPECT_EQ(nested.expr, "a > 1");
    // The test must stop here on a wrong count, because the next lines index the second child.
    ASSERT_EQ(nested.children.size(), 2u);
    ASSERT_TRUE(nested.children[1].is<Metric>());
    const Span s = nested.children[1].span();
    EXPECT_EQ(s.start_line, 3u);
    EXPECT_EQ(doc.substr(s.start_offset, s.end_offset - s.start_offset), "::metric[label=A value=1]");
}

TEST(PickerGrammar, RowsInfoAndTiers)
{
    // Options are split at the middle dot. A row without a colon takes its first option as label,
    // and a row with an empty label is dropped. The info part is cut off after its pipe and its
    // quotes are unescaped, while any other pipe stays in the option, as in "yes | note".
    const Picker p = parse_picker({}, "- Heat: mild · medium · hot\n- Salt · Pepper\n- : a · b\n"
                                      "- Spice: low · high | info=Per 100 g\n* Sweet: yes | note | info=\"say \\\"hi\\\"\"\n",
                                  {});
    const std::vector<PickerRow> expected = {
        {"Heat", {"mild", "medium", "hot"}, std::nullopt},
        {"Salt", {"Salt", "Pepper"}, std::nullopt},
        {"Spice", {"low", "high"}, "Per 100 g"},
        {"Sweet", {"yes | note"}, "say \"hi\""},
    };
    EXPECT_EQ(p.rows, expected);
    EXPECT_EQ(p.tiers, 3u);
    EXPECT_EQ(p.layout, "wheel");
    EXPECT_EQ(p.bind, "");
    EXPECT_TRUE(p.emoji);
    // Zero is not accepted as a tier count, so the result is three, as many as the row has
    // options. A count of two stands even though the row has three, and a picker with no rows
    // still has one tier.
    EXPECT_EQ(parse_picker(attrs("[tiers=0]"), "- a: x · y · z", {}).tiers, 3u);
    EXPECT_EQ(parse_picker(attrs("[tiers=2]"), "- a: x · y · z", {}).tiers, 2u);
    EXPECT_EQ(parse_picker({}, "", {}).tiers, 1u);
    EXPECT_FALSE(parse_picker(attrs("[emoji=off]"), "", {}).emoji);
    EXPECT_FALSE(parse_picker(attrs("[emoji=false]"), "", {}).emoji);
    // A word that is neither on nor off leaves the emoji default, which is true.
    EXPECT_TRUE(parse_picker(attrs("[emoji=maybe]"), "", {}).emoji);
}
