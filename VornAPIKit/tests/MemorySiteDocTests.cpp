// An app's site document in memory: made on first use, outlined, and searched for the text meant.
#include "TestSupport.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Memory/MemoryAppsService.h"
#include "VornAPIKit/Memory/MemorySeed.h"
#include "VornAPIKit/Memory/MemorySeedParts.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/AppRecords.h"
#include "VornAPIKit/Models/DocRecords.h"

#include <gtest/gtest.h>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// The service works on the state and the store held here, so a test can change the seed or clear
// the tokens and see the next call answer differently. Members are initialised in the order they
// are declared, so store and state must stay above apps.
struct SiteDocWorld {
    std::shared_ptr<MemoryCredentialStore> store = std::make_shared<MemoryCredentialStore>(VornTokens{"a", "r", 1});
    std::shared_ptr<MemoryState> state = MemoryState::create(MemorySeed::makeDefault(DemoSecrets{}));
    MemoryAppsService apps{state, store};

    // Copies the seed out inside a turn. The copy doesn't follow later calls, so a test takes a
    // fresh one after each step it wants to check.
    MemorySeed seed()
    {
        return state->transact([](MemoryState::Turn &turn) { return turn.fields.seed; });
    }
    // Runs the change inside a turn on each app with this id. An id that matches no app changes
    // nothing and raises no error, so a mistyped one shows up only in later expectations.
    void editApp(const QString &id, const std::function<void(VornApp &)> &change)
    {
        state->transact([&](MemoryState::Turn &turn) {
            for (VornApp &app : turn.fields.seed.apps)
                if (app.id == id)
                    change(app);
        });
    }
};

QStringList kinds(const QList<AppSiteBlock> &blocks)
{
    QStringList out;
    for (const AppSiteBlock &block : blocks)
        out << block.kind;
    return out;
}

} // namespace

TEST(MemorySiteDoc, TheSiteDocIsMadeOnceAtTheFrontWithItsFirstVersion)
{
    SiteDocWorld world;
    // With no description and a colour the service doesn't know, the generated text has to use its
    // fallbacks: accent #3b82f6 and "A Harbex app." Clearing webDocId means that the id found
    // further down was written by the call.
    world.editApp("a-4", [](VornApp &app) {
        app.description.reset();
        app.color = QStringLiteral("no-such-colour");
        app.webDocId.reset();
    });
    world.editApp("a-1", [](VornApp &app) {
        app.color = QStringLiteral("teal-green");
        app.webDocId = QStringLiteral("doc-own");
    });
    // Counted before the first site call, because that call itself adds a document.
    const qsizetype docsBefore = world.seed().docs.size();

    const AppSiteDoc placeholder = run(world.apps.site("a-4"));
    EXPECT_EQ(placeholder.webDocId, "site-a-4");
    EXPECT_EQ(placeholder.siteId, "site-row-a-4");
    EXPECT_EQ(placeholder.version, 1);
    EXPECT_TRUE(placeholder.content.contains("accent: #3b82f6\n"));
    EXPECT_TRUE(placeholder.content.contains("description: A Harbex app.\n"));
    EXPECT_EQ(placeholder.routes, QStringList{"/"});
    // Blocks are listed in document order, a parent before its children. The hero sits inside the
    // page, so it has depth 1 and the page's route.
    EXPECT_EQ(kinds(placeholder.blocks), (QStringList{"site", "nav", "page", "hero"}));
    EXPECT_EQ(placeholder.blocks[3].route, "/");
    EXPECT_EQ(placeholder.blocks[3].depth, 1);
    // The page block itself has no route, although the hero inside it does.
    EXPECT_FALSE(placeholder.blocks[2].route);

    MemorySeed seed = world.seed();
    ASSERT_EQ(seed.docs.size(), docsBefore + 1);
    // The new document goes in front of the seeded ones, so first() finds it.
    EXPECT_EQ(seed.docs.first().id, "site-a-4");
    EXPECT_EQ(seed.docs.first().slug, "zephyr-notes-site");
    // One history entry, and under version 1 the same text that the call answered.
    EXPECT_EQ(seed.docHistory["site-a-4"].size(), 1);
    EXPECT_EQ(seed.docVersions["site-a-4"][1], placeholder.content);
    // The app now points at the document. The index counts on a-4 being fourth in the seed.
    EXPECT_EQ(seed.apps[3].webDocId, "site-a-4");

    // Asking by slug reaches the same app, and the second call answers an equal record without
    // adding a document.
    EXPECT_EQ(run(world.apps.site("zephyr-notes")), placeholder);
    EXPECT_EQ(world.seed().docs.size(), docsBefore + 1);

    // An app naming its own web doc keeps it; a known colour gives its accent.
    EXPECT_TRUE(run(world.apps.site("a-1")).content.contains("accent: #14b8a6\n"));
    EXPECT_EQ(world.seed().apps[0].webDocId, "doc-own");

    // This app gets the seed's ready-made site text instead of the short generated one.
    const AppSiteDoc beach = run(world.apps.site("a-3"));
    EXPECT_EQ(beach.content, MemorySeed::beachReportSite());
    EXPECT_EQ(beach.routes, (QStringList{"/", "/about"}));
    QStringList heroRoutes;
    for (const AppSiteBlock &block : beach.blocks) {
        // A hero without a route is listed as "none", which would fail the comparison below.
        if (block.id == "hero")
            heroRoutes << block.route.value_or("none");
        if (block.id == "features") {
            EXPECT_EQ(block.depth, 1);
            EXPECT_EQ(block.route, "/");
        }
    }
    // Both pages have a block with the id hero, so an id alone doesn't name one block; the route
    // tells them apart.
    EXPECT_EQ(heroRoutes, (QStringList{"/", "/about"}));
    EXPECT_FALSE(beach.accentLocked);
    EXPECT_FALSE(beach.styleKey);

    EXPECT_EQ(errorOf(world.apps.site("a-404")), VornError::rejected(404, "not_found"));
    // The app a-3 exists and was answered above, so the refusal comes from the cleared store
    // alone.
    world.store->clear();
    EXPECT_EQ(errorOf(world.apps.site("a-3")).kind(), VornError::Kind::unauthorized);
}

TEST(MemorySiteDoc, HitsTellWhereTheTextSitsAndTheResolutionWhichOneIsMeant)
{
    const QString twoPages = "::site\nname: Surf Spot\n::\n::page[route=\"/\"]\n::hero[id=hero]\nBig waves today\n::\n::\n"
                             "::page[route=\"/about\"]\n::hero[id=hero]\nBig WAVES here\n::\n::";
    const QString lists = "- Waves loose\n::features[id=f]\n- one\n- two\n- Waves three\n::\n## Waves\nwaves, waves";
    const struct {
        QString source;
        QString query;
        std::optional<QString> route;
        QList<int64_t> hitLines;
        QString policy;
        std::optional<int64_t> pickLine;
    } cases[] = {
        {twoPages, "Surf Spot", {}, {2}, "exact", 2},
        {twoPages, "Waves", QString("/about"), {6, 11}, "current_route", 11},
        {twoPages, "Waves", {}, {6, 11}, "ambiguous", {}},
        {twoPages, "Waves", QString("/nowhere"), {6, 11}, "ambiguous", {}},
        {twoPages, "waves today", {}, {6}, "exact", 6},
        {twoPages, "WAVES TODAY", {}, {6}, "normalized", 6},
        {twoPages, "tide", {}, {}, "none", {}},
        // The one hit as written wins over earlier ones in other case.
        {lists, "waves", {}, {1, 5, 7, 8}, "exact", 8},
        {lists, "Waves", {}, {1, 5, 7, 8}, "ambiguous", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.query + " in " + c.source.left(12)).toStdString());
        const QList<AppTextHit> hits = MemoryAppsService::textHits(c.source, c.query);
        QList<int64_t> lines;
        for (const AppTextHit &hit : hits)
            lines << hit.line;
        EXPECT_EQ(lines, c.hitLines);
        const MemoryAppsService::Resolution meant = MemoryAppsService::resolve(hits, c.route);
        EXPECT_EQ(meant.policy, c.policy);
        // Compared as optionals, so a pick where none is expected fails just like a wrong line.
        EXPECT_EQ(meant.pick ? std::optional<int64_t>(meant.pick->line) : std::nullopt, c.pickLine);
    }

    const QList<AppTextHit> header = MemoryAppsService::textHits(twoPages, "Surf");
    ASSERT_EQ(header.size(), 1);
    // Columns count from 1 in the raw line: "name: " takes six, so Surf starts at 7 and is 4 long.
    EXPECT_EQ(header[0], AppTextHit::make(std::nullopt, "markdown", std::nullopt, "body(1)", 2, 7, 4, 0, 0, true,
                                          "name: Surf Spot", QString::fromUtf16(u"markdown \u203a body 1")));
    const QList<AppTextHit> listed = MemoryAppsService::textHits(lists, "Waves");
    EXPECT_EQ(listed[0].slot, "item(1)");
    EXPECT_EQ(listed[0].kind, "markdown");
    EXPECT_EQ(listed[1].slot, "item(3)");
    EXPECT_EQ(listed[1].id, "f");
    EXPECT_EQ(listed[1].snippet, "Waves three");
    EXPECT_EQ(listed[2].slot, "headline");
    EXPECT_EQ(listed[2].snippet, "Waves");
    // The snippet leaves out the heading marks but the column still counts them: "## " is three
    // characters, so Waves starts at 4.
    EXPECT_EQ(listed[2].col, 4);
    // Twice in one line: one hit, at the first; the length is the query's.
    EXPECT_EQ(listed[3].col, 1);
    EXPECT_EQ(listed[3].len, 5);
    EXPECT_FALSE(listed[3].exact);
    const QList<AppTextHit> wide = MemoryAppsService::textHits(QString::fromUtf16(u"e\u0301te\u0301 surf"), "surf");
    // A letter and its combining accent count as one column: two accented letters, a t and a space
    // put surf at 5, where code units would give 7.
    EXPECT_EQ(wide[0].col, 5);
}

TEST(MemorySiteDoc, FindingTextNeedsAnAppThenText)
{
    SiteDocWorld world;
    // The text is blank here too, so the 404 shows that the app is looked up before the text is
    // checked.
    EXPECT_EQ(errorOf(world.apps.findText("a-404", " ")), VornError::rejected(404, "not_found"));
    const qsizetype docsBefore = world.seed().docs.size();
    EXPECT_EQ(errorOf(world.apps.findText("a-2", " \n\t")), VornError::rejected(400, "text_required"));
    // The site document made on the way stays.
    EXPECT_EQ(world.seed().docs.size(), docsBefore + 1);

    // The app is named by its slug, and the text is trimmed at both ends before the search.
    const AppFindText found = run(world.apps.findText("beach-report", "  About Beach Report\n", QString("/about")));
    EXPECT_EQ(found.appId, "a-3");
    EXPECT_EQ(found.webDocId, "site-a-3");
    EXPECT_EQ(found.version, 1);
    EXPECT_EQ(found.text, "About Beach Report");
    EXPECT_EQ(found.route, "/about");
    EXPECT_EQ(found.policy, "exact");
    ASSERT_TRUE(found.pick);
    EXPECT_EQ(found.pick->route, "/about");
    EXPECT_EQ(found.pick->slot, "headline");
    EXPECT_FALSE(found.note);
}
