#include "vorn-parse/tests/mermaid_compat/Translated.h"

namespace vorn_parse::mermaid_compat {
namespace {

TEST(MermaidOutlinesGit, Helpers)
{
    // The label runs from the first opening bracket to the last closing one, which is why "[a] and
    // [b]" keeps its inner brackets. When the closing bracket comes before the opening one, the
    // whole line is the label.
    const std::pair<const char*, const char*> labels[] = {
        {"  id1[Write <br/> docs]  ", "Write docs"}, {"[a] and [b]", "a] and [b"}, {"plain  words", "plain words"},
        {"]back[", "]back["},                      {"id[]", ""},
    };
    for (const auto& [line, label] : labels) EXPECT_EQ(kanban_label(line), label) << line;

    const struct {
        const char* statement;
        const char* name;
        std::optional<std::string_view> value;
    } options[] = {
        {"commit id: \"a1\" tag: \"v1\"", "id", "a1"},
        {"commit tag:\"v1\"", "tag", "v1"},
        {"commit id: a1", "id", std::nullopt},
        {"commit id: \"open", "id", std::nullopt},
        {"commit hid: \"x\"", "id", "x"},
        {"commit id \"x\"", "id", std::nullopt},
        {"commit idea id: \"x\"", "id", "x"},
    };
    for (const auto& o : options) EXPECT_EQ(git_option(o.statement, o.name), o.value) << o.statement;
}

TEST(MermaidOutlinesGit, MindmapDepthFollowsIndentation)
{
    // Depth comes from comparing indentation with the earlier lines, not from a fixed width. C at
    // 3 spaces is deeper than the root at 2 but not than Alpha at 4, so it becomes a child of the
    // root, and Hex at 4 goes below C. The tab counts for no more than the root's two spaces,
    // which puts Soft at the top level.
    const auto t = translated("mindmap\n"
                              "  root((Central <br/> idea))\n"
                              "    A[Alpha]\n"
                              "      ::icon(fa fa-book)\n"
                              "      B[ ]\n"
                              "   C\n"
                              "    D{{Hex}}\n"
                              "\tE(Soft)\n");
    EXPECT_EQ(t.diagram_type, "mindmap");
    // The blank label of "B[ ]" is not used, and the node keeps its text as written.
    EXPECT_EQ(t.source, "Central idea\n"
                        "  Alpha\n"
                        "    B[ ]\n"
                        "  C\n"
                        "    Hex\n"
                        "Soft\n");
    EXPECT_EQ(t.notes, (std::vector<MermaidNote>{{4, "::icon"}}));
}

TEST(MermaidOutlinesGit, KanbanColumnsAndCards)
{
    const auto t = translated("kanban\n"
                              "  early[Early card]\n"
                              "Todo\n"
                              "  id1[Write docs]\n"
                              "  @{ assigned: 'kim' }\n"
                              "\tid2[Fix <br/> bug]@{ priority: 'High' }\n"
                              "Done[Done]\n"
                              "  late[Late card]\n");
    EXPECT_EQ(t.diagram_type, "kanban");
    EXPECT_EQ(t.source, "column Early card\n"
                        "column Todo\n"
                        "  Write docs\n"
                        "  Fix bug\n"
                        "column Done\n"
                        "  Late card\n");
    // Metadata on a line of its own is noted, but the metadata attached to id2 is cut off without
    // a note.
    EXPECT_EQ(t.notes, (std::vector<MermaidNote>{{5, "card metadata"}}));

    // Columns indented under the header, as Mermaid's own examples write them, stay columns.
    const auto indented = translated("kanban\n  Todo\n    a[One]\n  Done\n\t\t\tb[Two]\n");
    // Two spaces mark the columns here, and both four spaces and three tabs are deeper. Cards are
    // written with two spaces in either case.
    EXPECT_EQ(indented.source, "column Todo\n  One\ncolumn Done\n  Two\n");
}

TEST(MermaidOutlinesGit, QuadrantStatements)
{
    const auto t = translated("quadrantChart\n"
                              "  title Reach and engagement\n"
                              "  x-axis Low Reach --> \"High Reach\"\n"
                              "  y-axis Low\n"
                              "  quadrant-1 We should expand\n"
                              "  quadrant-\n"
                              "  quadrant-2 :: \"Need to promote\"\n"
                              "  Campaign A: [0.3, 0.6] radius: 12\n"
                              "  Campaign B:[0.45, 0.23\n"
                              "  Campaign C: 0.5, 0.5\n");
    EXPECT_EQ(t.diagram_type, "quadrant");
    // Extra colons before a quadrant label are skipped and the quotes removed. Campaign A loses
    // its radius without a note. A missing closing bracket is tolerated, as for Campaign B, but a
    // point without the opening one is refused.
    EXPECT_EQ(t.source, "x-axis Low Reach --> High Reach\n"
                        "quadrant-1: We should expand\n"
                        "quadrant-2: Need to promote\n"
                        "Campaign A: 0.3, 0.6\n"
                        "Campaign B: 0.45, 0.23\n");
    EXPECT_EQ(t.notes, (std::vector<MermaidNote>{{2, "title (use the block's title= attribute)"},
                                                 {4, "single-ended axis label"},
                                                 {6, "quadrant label"},
                                                 {10, "unrecognized statement"}}));

    // The quadrant number is one whole character, never part of one.
    const auto wide = translate("", "quadrantChart\nquadrant-\xC3\xA9 Label\n");
    ASSERT_TRUE(wide);
    // The two bytes are one UTF-8 character. Taking a single byte as the number would leave half a
    // character on each side of the colon.
    EXPECT_EQ(wide->source, "quadrant-\xC3\xA9: Label\n");
}

TEST(MermaidOutlinesGit, GitGraphStatements)
{
    // The header may carry a direction and a colon. The statements cover quoted and unquoted
    // options, both words for changing branch, and commands that lack their name.
    const auto t = translated("gitGraph LR:\n"
                              "  commit\n"
                              "  commit id: \"a1\" type: HIGHLIGHT\n"
                              "  commit id: a2\n"
                              "  commit tag: \"v1\"\n"
                              "  branch feature/x order: 2\n"
                              "  checkout feature/x\n"
                              "  commit\n"
                              "  switch main\n"
                              "  merge feature/x tag: \"v2\"\n"
                              "  cherry-pick id: \"a1\"\n"
                              "  branch\n"
                              "  merge\n"
                              "  reset\n");
    EXPECT_EQ(t.diagram_type, "gitgraph");
    // The id labels a commit and the tag steps in when there is none; the unquoted a2 is not read,
    // so that commit stays bare. Branch names must change the same way wherever they occur, so
    // feature/x is feature_x in branch, checkout and merge. The type and order options are dropped
    // without a note.
    EXPECT_EQ(t.source, "commit\n"
                        "commit: a1\n"
                        "commit\n"
                        "commit: v1\n"
                        "branch feature_x\n"
                        "checkout feature_x\n"
                        "commit\n"
                        "checkout main\n"
                        "merge feature_x: v2\n");
    EXPECT_EQ(t.notes, (std::vector<MermaidNote>{
                           {11, "cherry-pick"}, {12, "branch"}, {13, "merge"}, {14, "unrecognized statement"}}));
}

} // namespace
} // namespace vorn_parse::mermaid_compat
