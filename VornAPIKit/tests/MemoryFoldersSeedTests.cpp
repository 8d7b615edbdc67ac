/*
 * Pins the demo content that the in-memory seed starts from: ten folders, two presentations and
 * six documents. Each test holds a literal table of expected rows, checks the list size with a
 * fatal assertion, then compares row by row by index, so the order of the seed lists is part of
 * what is checked. Further checks tie the lists to one another: slide counts to the deck markup,
 * and document folders to the folder tree and its hidden roots. The tests change nothing and can
 * run in any order.
 */
#include "VornAPIKit/Memory/MemoryOutline.h"
#include "VornAPIKit/Memory/MemorySeed.h"
#include "VornAPIKit/Memory/MemorySeedParts.h"

#include <gtest/gtest.h>

using namespace VornAPIKit;
namespace FS = MemoryFoldersSeed;

TEST(MemoryFoldersSeed, TenFoldersInTheirStoredOrder)
{
    const struct {
        const char *id, *name;
        std::optional<QString> parent;
        int64_t depth;
        bool system;
    } rows[] = {
        {"f-apps", "Apps", {}, 0, true},
        {"f-apps-beach-report", "Beach Report", "f-apps", 1, false},
        {"f-clients", "Clients", {}, 0, false},
        {"f-clients-marlow", "Marlow's Bistro", "f-clients", 1, false},
        {"f-inbox", "Inbox", {}, 0, true},
        {"f-reports", "Reports", {}, 0, false},
        {"f-vorny", "Vorny", {}, 0, true},
        {"f-vorny-plans", "Plans", "f-vorny", 1, true},
        {"f-vorny-sessions", "Sessions", "f-vorny", 1, true},
        {"f-vorny-working", "Working", "f-vorny", 1, true},
    };
    const QList<Folder> &folders = FS::folders();
    // This has to be the fatal form: the loop below indexes the list by row number, and a short
    // list would be read past its end.
    ASSERT_EQ(folders.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Folder &f = folders[qsizetype(i)];
        SCOPED_TRACE(rows[i].id);
        // Comparing whole objects covers each field that takes part in Folder's equality. The
        // row's system flag feeds two arguments: f-inbox expects true with the type "system",
        // while f-clients expects false with no type.
        EXPECT_EQ(f, Folder::make(rows[i].id, rows[i].name, rows[i].parent, rows[i].depth, 0, QStringLiteral("folder"),
                                  rows[i].system, 0, rows[i].system ? std::optional<QString>("system") : std::nullopt,
                                  std::nullopt, std::nullopt, 0));
    }
    EXPECT_TRUE(FS::clientBistro.startsWith("f-clients-"));
    // Index 3 is f-clients-marlow in the table above.
    EXPECT_TRUE(folders[3].name.endsWith("'s Bistro"));
    // The complete default seed has to carry this same list in the same order, not a variant of
    // its own.
    EXPECT_EQ(MemorySeed::makeDefault(DemoSecrets{}).folders, folders);
}

TEST(MemoryFoldersSeed, TwoDecks)
{
    const QList<PresentationDetail> &decks = FS::presentations();
    ASSERT_EQ(decks.size(), 2);
    const struct {
        const char *id, *slug, *title, *theme;
        int64_t slides;
        const char *updated, *created;
        std::optional<QString> folder;
        bool important;
    } rows[] = {
        {"p-pitch", "pitch", "Pitch", "vorn-pitch", 2, "2026-09-22T00:00:00Z", "2026-09-20T00:00:00Z", "f-reports", true},
        {"p-onboarding", "onboarding", "Onboarding", "vorn-dark", 1, "2026-09-18T00:00:00Z", "2026-09-18T00:00:00Z", {}, false},
    };
    for (int i = 0; i < 2; ++i) {
        const PresentationDetail &d = decks[i];
        EXPECT_EQ(d.id, rows[i].id);
        EXPECT_EQ(d.slug, rows[i].slug);
        EXPECT_EQ(d.title, rows[i].title);
        EXPECT_EQ(d.theme, rows[i].theme);
        EXPECT_EQ(d.slideCount, rows[i].slides);
        EXPECT_EQ(d.updatedAt, rows[i].updated);
        EXPECT_EQ(d.createdAt, rows[i].created);
        EXPECT_EQ(d.folderId, rows[i].folder);
        EXPECT_EQ(d.isImportant, rows[i].important);
        // Both addresses derive from the slug, not the id: p-pitch is found at
        // /presentations/pitch and shown at /presentations/pitch/present.
        EXPECT_EQ(d.url, QStringLiteral("/presentations/") + rows[i].slug);
        EXPECT_EQ(d.presentUrl, QStringLiteral("/presentations/") + rows[i].slug + "/present");
        EXPECT_EQ(d.aspect, "16:9");
        EXPECT_EQ(d.status, "draft");
        EXPECT_EQ(d.createdByKind, "user");
        EXPECT_FALSE(d.folderName);
        EXPECT_EQ(d.permissions, Permissions::defaultValue());
        // The stored count agrees with the slides the content holds.
        int64_t slides = 0;
        // The count comes from the parsed outline, so it is independent of the stored number:
        // Pitch has to yield two blocks of kind "slide" and Onboarding one.
        for (const AppSiteBlock &block : MemoryOutline::of(d.content).blocks)
            slides += block.kind == u"slide" ? 1 : 0;
        EXPECT_EQ(slides, d.slideCount);
    }
}

TEST(MemoryFoldersSeed, SixDocsOverTheFolders)
{
    const struct {
        const char *id, *title, *slug;
        std::optional<QString> folder;
        const char *docType;
        bool important;
        const char *madeBy, *updated;
    } rows[] = {
        {"doc-q3", "Q3 Report", "q3-report", "f-reports", "doc", true, "user", "2026-09-24T09:00:00Z"},
        {"doc-menu", "Menu prices", "menu-prices", FS::clientBistro, "spreadsheet", false, "user", "2026-09-23T18:00:00Z"},
        {"doc-spec-beach", "Beach Report \u2014 Spec", "beach-report-spec", "f-apps-beach-report", "doc", false, "agent",
         "2026-09-22T11:02:00Z"},
        {"doc-session-1", "Harbex Session: 2026-09-24 20:xx", "session-2026-09-24", "f-vorny-sessions", "doc", false, "agent",
         "2026-09-24T20:30:00Z"},
        {"doc-plan-1", "PLANNED: the Harbex panel is Home", "planned-harbex-home", "f-vorny-plans", "doc", false, "agent",
         "2026-09-24T20:05:00Z"},
        {"doc-probe", "probe-relay-liveness", "probe-relay-liveness", {}, "doc", false, "agent", "2026-09-24T00:10:00Z"},
    };
    const QList<DocDetail> &docs = FS::docs();
    ASSERT_EQ(docs.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const DocDetail &d = docs[qsizetype(i)];
        SCOPED_TRACE(rows[i].id);
        EXPECT_EQ(d.id, rows[i].id);
        // The expected title is decoded explicitly as UTF-8 because the Beach Report row holds a
        // dash outside ASCII.
        EXPECT_EQ(d.title, QString::fromUtf8(rows[i].title));
        EXPECT_EQ(d.slug, rows[i].slug);
        EXPECT_EQ(d.folderId, rows[i].folder);
        EXPECT_EQ(d.docType, rows[i].docType);
        EXPECT_EQ(d.isImportant, rows[i].important);
        EXPECT_EQ(d.createdByKind, rows[i].madeBy);
        EXPECT_EQ(d.updatedAt, rows[i].updated);
        EXPECT_EQ(d.scope, "workspace");
        EXPECT_EQ(d.priority, 0);
        EXPECT_FALSE(d.authorName || d.folderName || d.tags);
        EXPECT_TRUE(d.content.endsWith(u'\n'));
    }
    EXPECT_EQ(docs[0].content, "# Q3 Report\n\n::hero[id=hero]\n# Three quarters in\nRevenue up.\n::\n\n"
                               "::section[id=numbers]\n## Numbers\n- ARR 1.2M\n::\n");
    EXPECT_EQ(docs[5].content, "# probe\n\n503 device_offline.\n");
    EXPECT_EQ(docs[3].content, "# Session\n\nBuilt the panel.\n");
    EXPECT_TRUE(docs[1].content.startsWith("---\ntype: spreadsheet\n---\n::data"));
    EXPECT_TRUE(docs[1].content.contains("| Dish | Price |") && docs[1].content.contains("| 14 |"));

    // The docs filed under the hidden roots: the system Apps folder and the assistant's area.
    std::map<QString, QString> rootOf;
    // One step up is enough to reach the root because the seeded tree is two levels deep:
    // f-vorny-plans maps to f-vorny, and f-inbox, without a parent, maps to itself. A seeded
    // folder at depth 2 would map to its middle folder here and need a real walk.
    for (const Folder &f : FS::folders())
        rootOf[f.id] = f.parentId.value_or(f.id);
    QStringList hidden;
    // An unfiled document such as doc-probe stops at the first test, before its folder id is read.
    // The search result is dereferenced directly, so each filed document must name a folder that
    // exists in the seed.
    for (const DocDetail &d : docs)
        if (d.folderId && Folder::hiddenDocRootNames().contains(
                              std::find_if(FS::folders().begin(), FS::folders().end(),
                                           [&](const Folder &f) { return f.id == rootOf[*d.folderId]; })->name))
            hidden << d.id;
    EXPECT_EQ(hidden, (QStringList{"doc-spec-beach", "doc-session-1", "doc-plan-1"}));
}
