/*
 * Checks how page source with :: markers is turned into a flat list of blocks, with a depth and a
 * route on each, and a list of page routes. Expected blocks are written as compact Entry rows, and
 * entries() converts a parsed outline to the same form so that whole lists can be compared at
 * once. A second test runs the parser on the seeded demo site.
 */
#include "VornAPIKit/Memory/MemoryOutline.h"
#include "VornAPIKit/Memory/MemorySeed.h"

#include <gtest/gtest.h>

using namespace VornAPIKit;

namespace {

// kind, id, route, depth, line: the facts of one entry, compact enough for a table.
struct Entry {
    QString kind;
    std::optional<QString> id;
    std::optional<QString> route;
    int64_t depth;
    int64_t line;
    bool operator==(const Entry &) const = default;
};

// Besides converting, checks what an Entry leaves out: lines holds the start line twice, and text,
// label and count are unset. These are non-fatal checks, so the conversion still completes.
std::vector<Entry> entries(const MemoryOutline &outline)
{
    std::vector<Entry> out;
    for (const AppSiteBlock &block : outline.blocks) {
        EXPECT_EQ(block.lines, (QList<int64_t>{block.startLine(), block.startLine()}));
        EXPECT_FALSE(block.text || block.label || block.count);
        out.push_back({block.kind, block.id, block.route, block.depth, block.startLine()});
    }
    return out;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Entry. A missing id or route prints as "-"; the first hero below prints as hero/hero///1@2.
void PrintTo(const Entry &e, std::ostream *out)
{
    *out << e.kind.toStdString() << '/' << e.id.value_or("-").toStdString() << '/' << e.route.value_or("-").toStdString()
         << '/' << e.depth << '@' << e.line;
}

} // namespace

TEST(MemoryOutline, ReadsBlocksRoutesAndNesting)
{
    const struct {
        const char *source;
        QStringList routes;
        std::vector<Entry> blocks;
    } cases[] = {
        {"::page[route=/]\n::hero[id=hero]\n# Hi\n::\n::section\n::card[id=c]\n::\n::\n::\n::after",
         {"/"},
         {{"page", {}, {}, 0, 1}, {"hero", "hero", "/", 1, 2}, {"section", {}, "/", 1, 5}, {"card", "c", "/", 1, 6},
          {"after", {}, {}, 0, 10}}},
        {":::hero\n:::\n::", {}, {{"", {}, {}, 0, 1}, {"", {}, {}, 1, 2}}},
        {"::page[route=/a route=\"/b\"]\n::x[id=1]\n::\n::hero[route=/c id==d]", {"/a", "/b"},
         {{"page", {}, {}, 0, 1}, {"x", "1", "/b", 1, 2}, {"hero", "=d", "/b", 1, 4}}},
        {"::page[route=/p]\n::button[id=b]\n::divider\n::", {"/p"},
         {{"page", {}, {}, 0, 1}, {"button", "b", "/p", 1, 2}, {"divider", {}, "/p", 1, 3}}},
        {"\u2003::card[ id=\"a\"  =x ==k=v]\n\t::\u00A0", {}, {{"card", "a", {}, 0, 1}}},
        {"::hero[title=\"Two words\" id=h]", {}, {{"hero", "h", {}, 0, 1}}},
        {"no blocks\n# at all", {}, {}},
    };
    for (const auto &c : cases) {
        // Decoded as UTF-8 because one row has a wide space and a no-break space around its
        // markers, which take several bytes each in a narrow literal.
        const MemoryOutline outline = MemoryOutline::of(QString::fromUtf8(c.source));
        EXPECT_EQ(outline.routes, c.routes) << c.source;
        EXPECT_EQ(entries(outline), c.blocks) << c.source;
    }
}

TEST(MemoryOutline, TheSeededSiteTellsItsHeroesApartByRoute)
{
    const MemoryOutline outline = MemoryOutline::of(MemorySeed::beachReportSite());
    EXPECT_EQ(outline.routes, (QStringList{"/", "/about"}));
    QStringList heroes;
    for (const AppSiteBlock &block : outline.blocks) {
        // Both heroes share the id "hero", so the route is the one thing that tells them apart.
        if (block.id == u"hero")
            heroes << block.route.value_or("-");
        if (block.kind == u"features") {
            EXPECT_EQ(block.depth, 1);
            EXPECT_EQ(block.route, "/");
        }
    }
    EXPECT_EQ(heroes, (QStringList{"/", "/about"}));
}
