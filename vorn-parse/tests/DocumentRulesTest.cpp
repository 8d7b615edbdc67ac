/*
 * Runs the document-level lint rules over small inline documents and compares the messages with
 * exact strings. The rows given to expect_lint_rule hold a source, the expected messages in order,
 * and the text after the fix, which is empty where a row expects no fixed text. Several tests then
 * call check() themselves, because spans, severities and fix details have no place in a row.
 * check() takes the parsed document together with its source text, so both must come from the same
 * string. The last test pins the full list of rule ids and its order.
 */
#include "vorn-parse/src/lint/DocumentRules.h"
#include "vorn-parse/tests/LintRuleCases.h"

#include <gtest/gtest.h>

using namespace vorn_parse;
using namespace vorn_parse::lint;
using Case = vorn_parse::testing::LintRuleCase;
using vorn_parse::testing::expect_lint_rule;

namespace {

// Ends on the closing colons without a newline, so the expected texts below add their own "\n"
// after it. The row whose source has no final newline relies on this, as its fixed text must end
// right at the stub.
constexpr const char* kStub = "::summary\nTODO: add a one-paragraph summary.\n::";

// Filler that moves a block down by exactly n lines, since one "x\n" is one line. With n = 0 it
// gives an empty string and moves nothing.
std::string lines_of_x(std::size_t n)
{
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += "x\n";
    return out;
}

// Checks which document types need a top-level summary and where the stub goes. Plan and guide are
// reported; a report without a summary and a text without front matter are not.
TEST(DocumentRules, MissingSummary)
{
    const std::string plan = "---\ntitle: P\ntype: plan\n---\n";
    // The rows differ in what follows the front matter, because that decides the blank lines
    // around the stub. "  # Plan" still counts as a top-level heading despite its indent, so the
    // stub goes below it, while "## Sub" does not and ends up below the stub.
    expect_lint_rule(missing_summary(),
                {
                    {plan + "Body\n", {"Document of type 'plan' has no '::summary' block"},
                     plan + "\n" + kStub + "\nBody\n"},
                    // A top-level heading right below the front matter keeps its place above the stub.
                    {plan + "\n  # Plan\nBody\n", {"Document of type 'plan' has no '::summary' block"},
                     plan + "\n  # Plan\n\n" + kStub + "\nBody\n"},
                    {plan + "## Sub\n", {"Document of type 'plan' has no '::summary' block"},
                     plan + "\n" + kStub + "\n## Sub\n"},
                    // The source ends on the closing line: the stub is appended after a blank line.
                    {"---\ntitle: P\ntype: plan\n---", {"Document of type 'plan' has no '::summary' block"},
                     "---\ntitle: P\ntype: plan\n---\n\n" + std::string(kStub)},
                    // A summary nested in a page does not count.
                    {"---\ntitle: G\ntype: guide\n---\n::::page[route=/]\n::summary\nS\n::\n::::\n",
                     {"Document of type 'guide' has no '::summary' block"},
                     "---\ntitle: G\ntype: guide\n---\n\n" + std::string(kStub) +
                         "\n::::page[route=/]\n::summary\nS\n::\n::::\n"},
                    {"---\ntitle: D\ntype: doc\n---\n::summary\nS\n::\n", {}, ""},
                    {"---\ntitle: R\ntype: report\n---\nBody\n", {}, ""},
                    {"Body without front matter\n", {}, ""},
                });
    // A fix needs the closing line to anchor on: front matter the reader accepts without one (none
    // here) would get the finding alone; a suggested fix in any case.
    const std::string source = plan + "Body\n";
    // The rule is called directly here because a table row has no place for the missing span, the
    // suggested flag or the position of the edit.
    const auto found = missing_summary().check(parse(source).doc, source);
    // ASSERT rather than EXPECT: the lines below index found[0], which would be out of range on an
    // empty result.
    ASSERT_EQ(found.size(), 1u);
    // The finding is about something absent from the document, so it has no span. The position is
    // in the fix's edit instead.
    EXPECT_FALSE(found[0].span);
    ASSERT_TRUE(found[0].fix);
    EXPECT_TRUE(found[0].fix->suggested);
    EXPECT_EQ(found[0].fix->description, "insert a '::summary' stub block near the top of the document");
    EXPECT_EQ(found[0].fix->edits[0].span.start_line, 5u);
}

// Pins the limit from both sides. The distance is counted from the end of the front matter and not
// from the top of the file, so the same filler passes or fails alike with and without front
// matter.
TEST(DocumentRules, SummaryNotNearTop)
{
    const std::string front = "---\ntitle: T\ntype: doc\n---\n"; // closes on line 4, body from line 5
    expect_lint_rule(summary_not_near_top(),
                {
                    {front + lines_of_x(30) + "::summary\nS\n::\n",
                     {"'::summary' block starts at line 35 — should appear within the first 30 lines after "
                      "front matter"},
                     ""},
                    {front + lines_of_x(29) + "::summary\nS\n::\n", {}, ""},
                    // Without front matter the body starts at line 1.
                    {lines_of_x(30) + "::summary\nS\n::\n",
                     {"'::summary' block starts at line 31 — should appear within the first 30 lines after "
                      "front matter"},
                     ""},
                    {lines_of_x(29) + "::summary\nS\n::\n", {}, ""},
                    // Only the first summary is looked at.
                    {"::summary\nA\n::\n" + lines_of_x(40) + "::summary\nB\n::\n", {}, ""},
                });
    const std::string source = front + lines_of_x(30) + "::summary\nS\n::\n";
    // Repeats the first row outside the table to reach the span and the severity.
    const auto found = summary_not_near_top().check(parse(source).doc, source);
    ASSERT_EQ(found.size(), 1u);
    ASSERT_TRUE(found[0].span);
    EXPECT_EQ(found[0].span->start_line, 35u);
    EXPECT_EQ(found[0].severity, Severity::info);
}

// Which fields are required depends on the type: the rows show confidence and updated for a guide,
// status and created for a plan. A doc with only a title passes, and so does front matter that
// names no type.
TEST(DocumentRules, MissingRequiredFrontMatter)
{
    // Has created but lacks both confidence and updated, so one source yields a finding without a
    // fix and another with one.
    const std::string guide = "---\ntitle: G\ntype: guide\ncreated: 2024-01-02\n---\n";
    // Only updated can be filled in, by copying the created date, which is why the first row's
    // fixed text still lacks confidence. The second row has no created field to copy from, so its
    // finding for updated comes without a fix.
    expect_lint_rule(missing_required_front_matter(),
                {
                    {guide,
                     {"Document of type 'guide' is missing required front matter field: confidence",
                      "Document of type 'guide' is missing required front matter field: updated"},
                     "---\ntitle: G\ntype: guide\ncreated: 2024-01-02\nupdated: 2024-01-02\n---\n"},
                    {"---\ntitle: G\ntype: guide\nconfidence: high\n---\n",
                     {"Document of type 'guide' is missing required front matter field: updated"}, ""},
                    {"---\ntitle: P\ntype: plan\n---\n",
                     {"Document of type 'plan' is missing required front matter field: status",
                      "Document of type 'plan' is missing required front matter field: created"},
                     ""},
                    {"---\ntitle: P\ntype: plan\nstatus: draft\ncreated: 2024-01-02\n---\n", {}, ""},
                    {"---\ntitle: D\ntype: doc\n---\n", {}, ""},
                    {"---\ntitle: D\n---\n", {}, ""},
                });
    const auto found = missing_required_front_matter().check(parse(guide).doc, guide);
    ASSERT_EQ(found.size(), 2u);
    // The findings follow the order in the table, confidence first. No other field in the document
    // tells how confident the author is, so there is nothing to insert.
    EXPECT_FALSE(found[0].fix);
    ASSERT_TRUE(found[1].fix);
    // The date is taken from the document itself and leaves nothing to fill in, so the fix is not
    // marked as suggested.
    EXPECT_FALSE(found[1].fix->suggested);
    EXPECT_EQ(found[1].fix->edits[0].span, (Span{5, 5, 45, 45}));
}

// Covers enum values that are right except for letter case or surrounding blanks. A word that
// matches nothing after normalizing is left alone here, and so are indented lines and keys outside
// the rule's set.
TEST(DocumentRules, FrontMatterEnumCase)
{
    // The message quotes the value as read, with the blanks inside its quotes, while the fix
    // writes the bare word. In the second row the two blanks after the closing quote survive,
    // which shows that the edit replaces the value and not the rest of the line. The third row
    // expects findings in the order of the lines.
    expect_lint_rule(front_matter_enum_case(),
                {
                    {"---\ntitle: T\nstatus: Draft\n---\n",
                     {"Front matter field 'status' has value 'Draft' — should be 'draft'"},
                     "---\ntitle: T\nstatus: draft\n---\n"},
                    // Blanks inside the quotes: the whole quoted text becomes the bare word.
                    {"---\nstatus: \" active \"  \n---\n",
                     {"Front matter field 'status' has value ' active ' — should be 'active'"},
                     "---\nstatus: active  \n---\n"},
                    {"---\nscope: 'Workspace-Private'\nconfidence: HIGH\ntype: Guide\n---\n",
                     {"Front matter field 'scope' has value 'Workspace-Private' — should be 'workspace-private'",
                      "Front matter field 'confidence' has value 'HIGH' — should be 'high'",
                      "Front matter field 'type' has value 'Guide' — should be 'guide'"},
                     "---\nscope: workspace-private\nconfidence: high\ntype: guide\n---\n"},
                    // note is not among the type words; checkpoint is no word at all (P005's case).
                    {"---\ntype: Note\n---\n", {}, ""},
                    {"---\ntype: checkpoint\n---\n", {}, ""},
                    // Nested lines, other keys, exact and empty values pass; so does unclosed front matter.
                    {"---\nmeta:\n  status: Draft\nauthor: Draft\nstatus: draft\nscope:\n---\n", {}, ""},
                    {"---\nstatus: Draft\n\nBody\n", {}, ""},
                });
    const std::string source = "---\ntitle: T\nstatus: Draft\n---\n";
    const auto found = front_matter_enum_case().check(parse(source).doc, source);
    ASSERT_EQ(found.size(), 1u);
    // The span covers the whole "status: Draft" line without its newline: 4 + 9 bytes precede it,
    // and 13 + 13 = 26. It is wider than the value that the fix rewrites.
    EXPECT_EQ(found[0].span, (Span{3, 3, 13, 26}));
    EXPECT_EQ(found[0].fix->description, "normalize 'status' value to 'draft'");
}

// Checks that Mermaid syntax which the diagram block cannot translate is reported once per
// construct, and that a diagram in the block's own arrow syntax yields nothing.
TEST(DocumentRules, MermaidConstructSkipped)
{
    const std::string body = "flowchart TD\nA --> B\nclassDef hot fill:#f00\nC --> D & E\n";
    expect_lint_rule(mermaid_construct_skipped(),
                {
                    {"::diagram\n" + body + "::\n",
                     {"Mermaid construct not translated (diagram line 3): classDef",
                      "Mermaid construct not translated (diagram line 4): `&` node list"},
                     ""},
                    {"::diagram[type=flowchart]\nA -> B\n::\n", {}, ""},
                    // Inside a page it is examined; inside a split-pane pane it is not.
                    {"::::page[route=/]\n::diagram\n" + body + "::\n::::\n",
                     {"Mermaid construct not translated (diagram line 3): classDef",
                      "Mermaid construct not translated (diagram line 4): `&` node list"},
                     ""},
                    {"::::split-pane\n:::pane\n::diagram\n" + body + "::\n:::\n::::\n", {}, ""},
                });
    const std::string source = "Intro\n\n::diagram\n" + body + "::\n";
    // Two lines of text come before the diagram, so that a line in the file and a line in the
    // diagram body cannot be mixed up.
    const auto found = mermaid_construct_skipped().check(parse(source).doc, source);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].span->start_line, 3u);
    EXPECT_EQ(found[0].severity, Severity::info);
}

// Checks the parts of a panels shell against each other: a desk slot needs a tab bar, a navigator
// slot needs a kind, and a preset may seat only kinds that some slot in the same shell declares.
TEST(DocumentRules, PanelsLayoutShape)
{
    // In the first row the tab bar sits inside a panel and does not count, as it must be a direct
    // child of the slot; the second row has it there and passes. The preset asks for desk, files
    // and chat, but the navigator slot declares no kind, so only desk is found and the other two
    // get a finding apiece.
    expect_lint_rule(panels_layout_shape(),
                {
                    {":::::app-shell[layout=panels]\n"
                     "::::panel-slot[role=work kind=desk]\n:::panel\n::tab-bar\n- a A\n::\n:::\n::::\n"
                     "::::panel-slot[role=navigator]\n::::\n"
                     "::preset[name=two slots=\"desk files chat\"]\n::\n"
                     ":::::\n",
                     {"'::panel-slot[role=work kind=desk]' has no '::tab-bar' — a Desk needs its strip, even empty",
                      "'::panel-slot[role=navigator]' names no kind= — a seat must say which navigator fills it",
                      "'::preset[name=two]' seats slot 'files' but no '::panel-slot' in this shell declares "
                      "kind=files",
                      "'::preset[name=two]' seats slot 'chat' but no '::panel-slot' in this shell declares "
                      "kind=chat"},
                     ""},
                    {":::::app-shell[layout=panels]\n"
                     "::::panel-slot[role=work kind=desk]\n::tab-bar\n- a A\n::\n::::\n"
                     "::::panel-slot[role=navigator kind=files]\n::::\n"
                     "::preset[name=two slots=\"desk files\"]\n::\n"
                     ":::::\n",
                     {}, ""},
                    // A shell nested in a page is examined too.
                    {"::::::page[route=/]\n:::::app-shell[layout=panels]\n::::panel-slot[role=work kind=desk]\n"
                     "::::\n:::::\n::::::\n",
                     {"'::panel-slot[role=work kind=desk]' has no '::tab-bar' — a Desk needs its strip, even empty"},
                     ""},
                });
}

// One rule covers several block types, so the rows go block by block: model, picker, when and
// flow. The block's name or bind value appears in the message to tell which one is meant.
TEST(DocumentRules, BackendsShape)
{
    // A missing or blank owner passes; only a written word outside the list is reported. Picker
    // rows are measured against tiers: row A has 2 choices and fits tiers=2, B with 3 and C with 4
    // do not, and a picker without tiers= accepts 3. A block can yield two findings, as the when
    // without a predicate and with a wrong op shows.
    expect_lint_rule(backends_shape(),
                {
                    {"::model[name=Item owner=team]\n- id: uuid pk\n::\n"
                     "::model[name=Note]\n- id: uuid pk\n::\n::model[name=Doc owner=\" \"]\n- id: uuid pk\n::\n",
                     {"'::model[name=Item]' owner='team' is not one of viewer, workspace, public"},
                     ""},
                    {"::picker[bind=meal tiers=2 layout=tiles]\n- A: a · b\n- B: a · b · c\n- C: a · b · c · d\n::\n",
                     {"'::picker[bind=meal]' layout='tiles' is not one of wheel, grid, list",
                      "'::picker[bind=meal]' row 'B' has 3 choices but tiers=2 shows only the first 2",
                      "'::picker[bind=meal]' row 'C' has 4 choices but tiers=2 shows only the first 2"},
                     ""},
                    {"::picker[bind=meal]\n- A: a · b · c\n::\n", {}, ""},
                    {"::::when[op=like]\nx\n::::\n",
                     {"'::when' has no predicate — give it bind= (with op= and value=) or expr=",
                      "'::when' op='like' is not one of == != < <= > >= = in contains"},
                     ""},
                    {"::::when[bind=user.role op=contains value=a]\nx\n::::\n::::when[expr=\"a > 1\"]\nx\n::::\n", {},
                     ""},
                    // A flow without a model; a model inside one of its steps is reached.
                    {":::::flow\n::::step[title=A]\n::model[name=M owner=nobody]\n- id: uuid pk\n::\n::::\n:::::\n",
                     {"'::flow' names no model= — it has no record to write",
                      "'::model[name=M]' owner='nobody' is not one of viewer, workspace, public"},
                     ""},
                });
}

// Separates sources that cannot be used at all from those that are merely badly written. A blank
// src gets the same message as a missing one.
TEST(DocumentRules, VideoSourceUnusable)
{
    // "media:a b" passes here although it holds a blank, because the media: form is enough for
    // this rule; VideoAuthoring has such a reference reported. Unlike the Mermaid rule, this one
    // also reaches into split-pane panes, as the last row shows with one finding from a pane and
    // one from a flow step.
    expect_lint_rule(video_source_unusable(),
                {
                    {"::video[src=\" \"]\n::\n",
                     {"'::video' has no src= — give it media:<file-id>, a site path or an https: URL"}, ""},
                    {"::video\n::\n", {"'::video' has no src= — give it media:<file-id>, a site path or an https: URL"}, ""},
                    {"::video[src=http://cdn.example/a.mp4]\n::\n",
                     {"'::video' src='http://cdn.example/a.mp4' is not a usable source — use media:<file-id>, a site "
                      "path or an https: URL"},
                     ""},
                    {"::video[src=javascript:alert(1)]\n::\n",
                     {"'::video' src='javascript:alert(1)' is not a usable source — use media:<file-id>, a site path "
                      "or an https: URL"},
                     ""},
                    {"::video[src=media:clip_01 alt=A]\n::\n::video[src=/v/a.mp4]\n::\n::video[src=\"media:a b\"]\n::\n",
                     {}, ""},
                    // Inside a split-pane pane and a flow step.
                    {"::::split-pane\n:::pane\n::video\n::\n:::\n::::\n:::::flow[model=M]\n::::step\n::video\n::\n"
                     "::::\n:::::\n",
                     {"'::video' has no src= — give it media:<file-id>, a site path or an https: URL",
                      "'::video' has no src= — give it media:<file-id>, a site path or an https: URL"},
                     ""},
                });
}

// Covers sources and posters that are written wrongly, and missing descriptions. The rows are
// built so that one rule does not repeat what the other has already said about the same block.
TEST(DocumentRules, VideoAuthoring)
{
    // "media:my clip" has no alt either, yet only the bad reference is reported. Media references
    // go in opposite directions: a video must not end in /poster, while a poster must. That makes
    // media:clip right as a src and wrong as a poster. The hero shares the poster check but has
    // its own message for a bad video.
    expect_lint_rule(video_authoring(),
                {
                    // A blank source is L047's alone.
                    {"::video[src=\"\"]\n::\n", {}, ""},
                    {"::video[src=\"media:my clip\"]\n::\n",
                     {"'::video' src='media:my clip' is not a media:<file-id> reference — the placeholder is drawn"}, ""},
                    {"::video[src=media:clip/poster alt=A]\n::\n",
                     {"'::video' src='media:clip/poster' names a poster, not a video — drop '/poster'"}, ""},
                    {"::video[src=https://cdn.example/a.mp4 autoplay]\n::\n",
                     {"'::video' autoplays with no poster= — reduced motion and a slow network show an empty box",
                      "'::video' has neither alt= nor caption= — say what the video shows"},
                     ""},
                    // A library video has a processed poster: no poster finding.
                    {"::video[src=media:clip autoplay caption=\"Our team\"]\n::\n", {}, ""},
                    {"::video[src=/a.mp4 alt=A poster=media:clip]\n::\n"
                     "::video[src=/a.mp4 alt=A poster=\"media:a b\"]\n::\n"
                     "::video[src=/a.mp4 alt=A poster=ftp://x/p.png]\n::\n"
                     "::video[src=/a.mp4 alt=A poster=media:clip/poster]\n::\n"
                     "::video[src=/a.mp4 alt=A poster=https://x/p.png]\n::\n",
                     {"'::video' poster='media:clip' names a file, not its poster — write media:<file-id>/poster",
                      "'::video' poster='media:a b' is not a media:<file-id>/poster reference",
                      "'::video' poster='ftp://x/p.png' is not a usable picture source"},
                     ""},
                    {"::hero[video=media:clip/poster poster=media:clip]\n# H\n::\n"
                     "::hero[video=http://x/a.mp4]\n# H\n::\n"
                     "::hero[video=media:clip poster=/p.png]\n# H\n::\n",
                     {"'::hero' video='media:clip/poster' is not a usable source — the hero keeps its picture",
                      "'::hero' poster='media:clip' names a file, not its poster — write media:<file-id>/poster",
                      "'::hero' video='http://x/a.mp4' is not a usable source — the hero keeps its picture"},
                     ""},
                });
}

// Compares the whole list, so adding, dropping or reordering a rule fails here until the expected
// ids are changed too. They must stay in ascending order.
TEST(DocumentRules, DriverGathersInCodeOrder)
{
    std::vector<std::string_view> ids;
    for (const LintRule* rule : all_rules()) ids.push_back(rule->id());
    EXPECT_EQ(ids, (std::vector<std::string_view>{"L001", "L002", "L003", "L004", "L005", "L010", "L011", "L020",
                                                   "L030", "L031", "L040", "L041", "L042", "L043", "L044", "L045",
                                                   "L046", "L047", "L048"}));
}

} // namespace
