// Git-graph and C4 grammars.
#include "vorn-parse/tests/diagram/DiagramTestSupport.h"

namespace vorn_parse::diagram {
namespace {

using namespace testing;

// Checks the errors and models of the git-graph and C4 parsers. The git-graph parser carries a
// current branch from line to line, and the C4 parser carries an open boundary, so the result of a
// line depends on those before it. Models refer to branches, commits and boundaries by index, and
// the expected numbers therefore change if lines are added or moved in a body.
TEST(GitC4Grammars, EveryMessageWithItsLine)
{
    expect_errors({
        {"gitgraph", "checkout", "expected `commit`, `branch`, `checkout` or `merge`, found \"checkout\"", 1},
        {"gitgraph", "merge :x", "expected branch name after `merge`", 1},
        {"gitgraph", "commit id: abc", "expected `: label` or end of line, found \"id: abc\"", 1},
        {"gitgraph", "commit text", "expected `: label` or end of line, found \"text\"", 1},
        {"gitgraph", "tag v1", "expected `commit`, `branch`, `checkout` or `merge`, found \"tag v1\"", 1},
        {"c4", "boundary A {\nboundary X {", "boundaries cannot nest", 2},
        {"c4", "boundary Bank", "expected `{` at end of boundary line", 1},
        {"c4", "boundary {", "boundary name must not be empty", 1},
        {"c4", "}", "`}` without an open boundary", 1},
        {"c4", "person :P", "expected node id", 1},
        {"c4", "system s Core", "expected `: Label` after \"s\"", 1},
        {"c4", "[x]", "expected node or edge, found \"[x]\"", 1},
        {"c4", "web => api", "expected `->` after \"web\"", 1},
        {"c4", "web -> ", "expected target id after arrow", 1},
        {"c4", "web -> api x", "expected `: label` or end of line, found \"x\"", 1},
    });
}

TEST(GitC4Grammars, GitGraphBranchesCommitsAndMerges)
{
    // A commit holds the index of the merged commit, its label and its branch index. Branch main
    // exists from the start as 0, and "branch dev" also switches to dev, so commit A lands on
    // branch 1. The merge goes to main and points at commit 1.
    EXPECT_EQ(parsed<Gitgraph>("gitgraph", lines({"commit", "branch dev", "commit: A", "checkout main", "merge dev: release"})),
              (Gitgraph{{"main", "dev"},
                        {{std::nullopt, std::nullopt, 0}, {std::nullopt, "A", 1}, {1u, "release", 0}}}));
    // Merging an unknown branch adds it to the list. It has no commits yet, so the merge commit
    // has no source.
    EXPECT_EQ(parsed<Gitgraph>("gitgraph", "merge hotfix"),
              (Gitgraph{{"main", "hotfix"}, {{std::nullopt, std::nullopt, 0}}}));
    // Switching to an unknown branch creates it, and "branch main" only switches because main
    // exists.
    const Gitgraph switched = parsed<Gitgraph>("gitgraph", lines({"switch feature", "commit : x", "branch main", "commit:", "merge main"}));
    EXPECT_EQ(switched.branches, (std::vector<std::string>{"main", "feature"}));
    // "commit:" keeps an empty label, which differs from none. The 1 in the last entry is a commit
    // index, not a branch: the latest commit on main is the second one.
    EXPECT_EQ(switched.commits, (std::vector<GitCommit>{{std::nullopt, "x", 1}, {std::nullopt, "", 0}, {1u, std::nullopt, 0}}));
}

TEST(GitC4Grammars, C4NodesBoundariesAndEdges)
{
    // The closing brace ends membership, so cust gets boundary 0 and core gets none. The [ext]
    // mark is taken out of the label and kept as a flag.
    const C4 bank = parsed<C4>("c4", lines({"boundary Bank {", "person cust: Customer", "}",
                                            "system core: Core Banking [ext]", "cust -> core: uses"}));
    EXPECT_EQ(bank.boundaries, std::vector<std::string>{"Bank"});
    EXPECT_EQ(bank.nodes, (std::vector<C4Node>{{0u, "cust", "Customer", std::nullopt, false, C4Kind::Person},
                                               {std::nullopt, "core", "Core Banking", std::nullopt, true, C4Kind::System}}));
    EXPECT_EQ(bank.edges, (std::vector<FlowEdge>{{"cust", "core", "uses"}}));
    // Only a container splits its text at a second colon, so the system keeps "Core: legacy"
    // whole. With [ext] removed, an empty label falls back to the id and an empty technology
    // becomes none. A boundary still open at the end of the body is accepted.
    EXPECT_EQ(parsed<C4>("c4", lines({"container api: API: Go", "system s: Core: legacy", "container db: [ext]",
                                      "container q: Queue:  [ext]", "boundary Open {", "person p: P"}))
                  .nodes,
              (std::vector<C4Node>{{std::nullopt, "api", "API", "Go", false, C4Kind::Container},
                                   {std::nullopt, "s", "Core: legacy", std::nullopt, false, C4Kind::System},
                                   {std::nullopt, "db", "db", std::nullopt, true, C4Kind::Container},
                                   {std::nullopt, "q", "Queue", std::nullopt, true, C4Kind::Container},
                                   {0u, "p", "P", std::nullopt, false, C4Kind::Person}}));
    // Endpoints that are not declared become systems outside any boundary, with the id as label.
    EXPECT_EQ(parsed<C4>("c4", "web -> api").nodes,
              (std::vector<C4Node>{{std::nullopt, "web", "web", std::nullopt, false, C4Kind::System},
                                   {std::nullopt, "api", "api", std::nullopt, false, C4Kind::System}}));
}

} // namespace
} // namespace vorn_parse::diagram
