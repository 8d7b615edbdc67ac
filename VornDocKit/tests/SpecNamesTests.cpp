/*
 * Checks how names written in a spec are resolved to canonical sources and actions, and what
 * happens when they are not. A failed name goes into a diagnostic whose suggestions rest on the
 * edit distance and shared prefix tested next to it. The line lookups then place a name or tab
 * item in the source text, counting from 1 and giving 0 when it is absent.
 */
#include "VornDocKit/Renderer/VornSpecNames.h"

#include <gtest/gtest.h>

using namespace VornDocKit;
namespace N = VornDocKit::VornSpecNames;
using Resolution = N::Resolution;

namespace {

TEST(SpecNames, ResolvesSourcesAndActions)
{
    // Matching keeps case, so Docs fails where docs resolves. For actions a leading invoke: is
    // dropped and, for some names, an argument after a colon too: invoke:open_doc:42 ends as
    // open_doc. newDoc:x stays unresolved.
    const struct {
        const char* name;
        Resolution source;
        Resolution action;
    } cases[] = {
        {"docs", Resolution::ofCanonical("docs"), Resolution::unresolved()},
        {"messagesViewModel", Resolution::ofAlias("conversations", "messagesViewModel"), Resolution::unresolved()},
        {"Docs", Resolution::unresolved(), Resolution::unresolved()},
        {"openCreate", Resolution::unresolved(), Resolution::ofCanonical("openCreate")},
        {"invoke:switch_root", Resolution::unresolved(), Resolution::ofCanonical("switch_root")},
        {"switch_root:home", Resolution::unresolved(), Resolution::ofCanonical("switch_root")},
        {"invoke:open_doc:42", Resolution::unresolved(), Resolution::ofCanonical("open_doc")},
        {"switchWorkspace:team", Resolution::unresolved(), Resolution::unresolved()},
        {"newDoc:x", Resolution::unresolved(), Resolution::unresolved()},
        {"invoke:", Resolution::unresolved(), Resolution::unresolved()},
        {"explore", Resolution::ofCanonical("explore"), Resolution::unresolved()},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(N::resolveSource(QString::fromUtf8(row.name)), row.source) << row.name;
        EXPECT_EQ(N::resolveAction(QString::fromUtf8(row.name)), row.action) << row.name;
    }
    EXPECT_EQ(N::sources().size(), 10u);
    EXPECT_EQ(N::actions().size(), 15u);
    EXPECT_EQ(N::actions()[12], (SpecActionName{"open_presentation", true}));
    EXPECT_NE(qHash(N::sources()[0]), qHash(SpecSourceName{"docs", {}, false}));
}

TEST(SpecNames, SuggestionsAndTheDiagnostic)
{
    // A shared prefix outranks distance: drawerDestinations begins with the d of doc and is
    // listed, while explore, at most 7 edits away, is not.
    EXPECT_EQ(N::failureMessage("spec", 12, "source", "doc"),
              "spec-binding: spec:12: unresolved source 'doc' (known: docs, devices, drawerDestinations)");
    // None of these shares a first letter with doc, so distance decides: newDoc is 4 edits off,
    // open_doc 5 and newApp 6.
    EXPECT_EQ(N::failureMessage("spec", 3, "action", "doc"),
              "spec-binding: spec:3: unresolved action 'doc' (known: newDoc, open_doc, newApp)");
    QStringList sources;
    for (const auto& source : N::sources()) sources << source.canonical;
    // No cutoff drops poor matches, so even this query gets its three suggestions.
    EXPECT_EQ(N::nearestMatches("§§§§§§§§§§§§§§§§§§§§", sources, 3).size(), 3);
    // Each candidate is 2 edits from zz, so the tie is settled alphabetically.
    const QStringList all = N::nearestMatches("zz", {"b", "a", "c"}, 10);
    EXPECT_EQ(all, (QStringList{"a", "b", "c"}));
    EXPECT_TRUE(N::nearestMatches("docs", sources, 0).isEmpty());

    const struct {
        const char* a;
        const char* b;
        int distance;
    } distances[] = {
        {"", "abc", 3}, {"abc", "", 3}, {"kitten", "sitting", 3}, {"harbour", "parlous", 3},
        {"flaw", "lawn", 2}, {"e\u0301", "e", 1}, {"same", "same", 0},
    };
    for (const auto& row : distances)
        EXPECT_EQ(N::levenshtein(QString::fromUtf8(row.a), QString::fromUtf8(row.b)), row.distance) << row.a;
    // Seven-letter words differing in two letters plus one added at the end.
    EXPECT_EQ(N::levenshtein("reading", "heeding" "s"), 3);
    EXPECT_EQ(N::commonPrefixLength("drawer", "draft"), 3);
    // The accented e counts as one character and differs from a plain e; comparing UTF-16 units
    // would give 1.
    EXPECT_EQ(N::commonPrefixLength("e\u0301x", "e"), 0);
}

TEST(SpecNames, FindsTheLinesOfNamesAndTabItems)
{
    const QString source = QStringLiteral("::list source=docsViewModel\n"
                                          "::list source=docs]\n"
                                          "::row action=open_doc_2 on-select=open_doc\n"
                                          "tabs:\n"
                                          "  - search \"Search\"\n"
                                          "  - inbox\t\"Inbox\" extra\n"
                                          "::list source=docsViewModel source=docs");
    EXPECT_EQ(N::lineOfName("docs", source), 2);
    EXPECT_EQ(N::lineOfName("open_doc", source), 3);
    EXPECT_EQ(N::lineOfName("docsViewModel", source), 1);
    EXPECT_EQ(N::lineOfName("apps", source), 0);
    // A longer name does not end the search of its line.
    EXPECT_EQ(N::lineOfName("docs", "::a source=docsX source=docs"), 1);
    EXPECT_EQ(N::lineOfName("docs", "x\n::a source=docs"), 2);
    EXPECT_EQ(N::lineOfTabItem("inbox", source), 6);
    EXPECT_EQ(N::lineOfTabItem("search", source), 5);
    EXPECT_EQ(N::lineOfTabItem("missing", source), 0);

    // Only blanks may stand between the id and the quote that opens the label. The closing quote
    // is not required, as the fourth row shows.
    const struct {
        const char* line;
        std::optional<QString> id;
    } items[] = {
        {"  - search \"Search\"", QStringLiteral("search")},
        {"  - search", std::nullopt},
        {"  * search \"Search\"", std::nullopt},
        {"-tab_1-b\"x", QStringLiteral("tab_1-b")},
        {"   ", std::nullopt},
        {"- \"Label\"", std::nullopt},
        {"- id x \"Label\"", std::nullopt},
    };
    for (const auto& row : items) EXPECT_EQ(N::tabItemID(QString::fromUtf8(row.line)), row.id) << row.line;

    EXPECT_EQ(N::tabRole(QStringLiteral("  Search \n")), SpecTabRole::search);
    EXPECT_EQ(N::tabRole(QString()), std::nullopt);
    EXPECT_EQ(N::tabRole(std::nullopt), std::nullopt);
    EXPECT_EQ(N::tabRole(QStringLiteral("find")), std::nullopt);
    // tabRole trims and ignores case first; specTabRole wants the exact raw value.
    EXPECT_EQ(specTabRole("search"), SpecTabRole::search);
    EXPECT_EQ(specTabRole("Search"), std::nullopt);
    EXPECT_EQ(rawValue(SpecTabRole::search), "search");
}

} // namespace
