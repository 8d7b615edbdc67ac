/*
 * Decodes short JSON texts into app, site and identity records and checks how each reacts to
 * missing, null and mistyped keys: a default, a dropped value or a failed decode. The choice
 * differs from key to key, so many tests set a lenient key beside a strict one. Records are then
 * written out again to check which keys appear and, for several, that reading the bytes back gives
 * an equal value. The texts shown to people, such as titles, index lines, hit labels and change
 * lines, are checked from the same records.
 */
#include "VornAPIKit/Models/AppRecords.h"

#include "WireChecks.h"

#include <gtest/gtest.h>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

const Permissions restrictedEdit{PermissionsVisibility::restricted, PermissionsAccess::edit};
const Permissions publicEdit{PermissionsVisibility::public_, PermissionsAccess::edit};
// The default-made value is also what an app gets when it has neither a permissions key nor a
// visibility word.
const Permissions workspaceEdit{};

} // namespace

TEST(AppRecords, AnAppNeedsOnlyItsIdAndName)
{
    const VornApp app = decodeText<VornApp>(R"({"id": "a1", "name": "Shop"})");
    // Without a slug, the name is used unchanged, capital letter included.
    EXPECT_EQ(app.slug, "Shop");
    EXPECT_EQ(app.provider, "vorn");
    EXPECT_FALSE(app.repoProvisioned);
    EXPECT_TRUE(app.createdAt.isEmpty());
    EXPECT_FALSE(app.description || app.icon || app.color || app.visibility);
    EXPECT_TRUE(app.targets.isEmpty() && app.defaultBranch.isEmpty());
    EXPECT_TRUE(app.deployments.isEmpty() && app.prs.isEmpty() && app.tasks.isEmpty());
    EXPECT_EQ(app.permissions, workspaceEdit);
    EXPECT_EQ(app.title(), "Shop");

    // A null id counts as missing. An optional key may be absent, but once present with the wrong
    // type it fails the app, as with the numeric slug and visibility.
    for (const char *text : {R"({"name": "x"})", R"({"id": null, "name": "x"})", R"({"id": "a", "name": 3})",
                             R"({"id": "a", "name": "x", "repo_provisioned": "yes"})", R"({"id": "a", "name": "x", "slug": 4})",
                             R"({"id": "a", "name": "x", "visibility": 1})", R"({"id": "a", "name": "x", "targets": "web"})"})
        EXPECT_TRUE(failsToDecode<VornApp>(text)) << text;
    // One bad app fails the whole list instead of being skipped.
    EXPECT_TRUE(failsToDecode<AppsEnvelope>(R"({"apps": [{"id": "a", "name": "x"}, {"id": "b"}]})"));
    EXPECT_TRUE(failsToDecode<AppsEnvelope>(R"({})"));
}

TEST(AppRecords, PermissionsComeFromTheirKeyElseFromTheVisibilityWord)
{
    // validVisibility judges the raw word and is separate from the permissions drawn from it: "
    // public " still gives public access although it is not a valid word as written. A permissions
    // key wins by being present, so null or 7 gives the default and the word "public" is ignored.
    struct Case {
        const char *text;
        Permissions permissions;
        bool validVisibility;
    } cases[] = {
        {R"({"id": "a", "name": "x", "visibility": "private"})", restrictedEdit, true},
        {R"({"id": "a", "name": "x", "visibility": " public "})", publicEdit, false},
        {R"({"id": "a", "name": "x", "visibility": "nobody"})", workspaceEdit, false},
        {R"({"id": "a", "name": "x", "visibility": "public", "permissions": null})", workspaceEdit, true},
        {R"({"id": "a", "name": "x", "visibility": "public", "permissions": 7})", workspaceEdit, true},
        {R"({"id": "a", "name": "x", "visibility": "workspace", "permissions": {"visibility": "restricted", "workspace_access": "view"}})",
         Permissions{PermissionsVisibility::restricted, PermissionsAccess::view}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const VornApp app = decodeText<VornApp>(c.text);
        EXPECT_EQ(app.permissions, c.permissions);
        // Each case sends a visibility, so the dereference holds. The record keeps the word as it
        // arrived, blanks included.
        EXPECT_EQ(VornApp::isValidVisibility(*app.visibility), c.validVisibility);
    }
}

TEST(AppRecords, NestedListsEmptyRatherThanFailTheApp)
{
    // One unreadable entry empties its whole list: in the second text the valid deployment "d1" is
    // lost with its neighbour, which has no id. This is looser than targets, where a wrong type
    // fails the app.
    for (const char *text : {R"({"id": "a", "name": "x", "deployments": "none"})",
                             R"({"id": "a", "name": "x", "deployments": [{"id": "d1"}, {"status": "ok"}]})",
                             R"({"id": "a", "name": "x", "prs": [{"pr_number": "1"}]})",
                             R"({"id": "a", "name": "x", "tasks": [{"name": 5}]})"}) {
        SCOPED_TRACE(text);
        const VornApp app = decodeText<VornApp>(text);
        EXPECT_TRUE(app.deployments.isEmpty() && app.prs.isEmpty() && app.tasks.isEmpty());
    }
    // An empty display name is still present, so the title is empty and does not fall back to the
    // name.
    EXPECT_EQ(decodeText<VornApp>(R"({"id": "a", "name": "x", "display_name": ""})").title(), "");
}

TEST(AppRecords, LinkedTasksReadTwoKeysAndWriteOne)
{
    // task_id is preferred to id, and name to title. Presence decides, not content: in the last
    // case an empty task_id still hides "t2".
    struct Case {
        const char *text;
        AppLinkedTask task;
    } cases[] = {
        {R"({"task_id": "t1", "id": "t2", "name": "N", "title": "T"})", {"t1", "N", std::nullopt, std::nullopt}},
        {R"({"id": "t2"})", {"t2", "", std::nullopt, std::nullopt}},
        {R"({"task_id": "", "id": "t2", "title": "T", "status": "open", "task_type": "bug"})", {"", "T", "open", "bug"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(decodeText<AppLinkedTask>(c.text), c.task) << c.text;
    // Whichever keys were read, the task is written with task_id and name. The name is written
    // even when empty, while status and type appear when set.
    expectWrittenAs<AppLinkedTask>({{cases[1].task, {"task_id", "name"}},
                                    {cases[2].task, {"task_id", "name", "status", "task_type"}}});
}

TEST(AppRecords, WrittenAppsReadBackEqual)
{
    // The word "private" alone would give restricted access, which makes it a useful start for the
    // permissions set next.
    VornApp app = decodeText<VornApp>(R"({"id": "a", "name": "x", "visibility": "private"})");
    app.permissions = publicEdit; // differs from what the word gives: the written key keeps it
    app.deployments = {{"d1", "web", "v2", "live", "abc", std::nullopt, "2026-01-01", std::nullopt}};
    app.prs = {{7, "Fix", "open", "fix", "main", true, "ana"}};
    app.tasks = {{"t1", "Do", "open", std::nullopt}};
    app.targets = {"web", "ios"};
    app.cloneUrl = "https://code.example/x.git";
    // The slug appears although it was never sent, because decoding filled it from the name. Unset
    // optional values such as the description and icon are left out.
    expectWrittenAs<VornApp>({{app,
                               {"id", "name", "slug", "provider", "repo_provisioned", "clone_url", "created_at", "targets",
                                "default_branch", "deployments", "prs", "tasks", "visibility", "permissions"}}});
    // The second deployment has nothing but an id. Its plain text fields are written even when
    // empty, and its unset optional ones are omitted.
    expectWrittenAs<AppDeployment>({{app.deployments[0], {"id", "component", "version", "status", "head_sha", "created_at"}},
                                    {{"d2", {}, {}, {}, {}, {}, {}, {}}, {"id", "version", "status", "created_at"}}});
    EXPECT_TRUE(failsToDecode<AppDeployment>(R"({"version": "1"})"));
    const AppsEnvelope envelope{{app, decodeText<VornApp>(R"({"id": "b", "name": "y"})")}};
    // The second app has neither visibility nor lists, so this also shows that defaults survive
    // being written and read back.
    EXPECT_EQ(fromWire<AppsEnvelope>(wireBytes(envelope)), envelope);
}

TEST(AppRecords, ListOrderWords)
{
    EXPECT_EQ(appListOrder("created"), AppListOrder::created);
    EXPECT_EQ(appListOrder("name"), AppListOrder::name);
    // The order words are case-sensitive, and an unknown word gives nothing instead of a default.
    EXPECT_FALSE(appListOrder("Created"));
    EXPECT_EQ(rawValue(AppListOrder::created), "created");
}

TEST(SiteRecords, BlockLinesAndIndexLines)
{
    // The first two numbers are the start and end. A single number serves as both, an empty list
    // gives 0 for both, and further numbers are ignored: {3, 9, 12} gives 3 and 9.
    struct Case {
        QList<int64_t> lines;
        int64_t start, end;
    } cases[] = {{{}, 0, 0}, {{7}, 7, 7}, {{3, 9}, 3, 9}, {{3, 9, 12}, 3, 9}};
    for (const Case &c : cases) {
        const AppSiteBlock block{std::nullopt, "hero", std::nullopt, 0, c.lines, std::nullopt, std::nullopt, std::nullopt};
        EXPECT_EQ(block.startLine(), c.start);
        EXPECT_EQ(block.endLine(), c.end);
    }
    const AppSiteBlock hero{"hero-1", "hero", "/", 1, {2, 5}, "Welcome", std::nullopt, 3};
    // The line starts with the id, then adds the quoted text and the count in parentheses.
    EXPECT_EQ(hero.indexLine(), u16(u"hero-1 \u201CWelcome\u201D (3)"));
    // Without an id the kind takes its place. An empty text and a count of 1 add nothing.
    EXPECT_EQ((AppSiteBlock{std::nullopt, "hero", std::nullopt, 0, {}, "", std::nullopt, 1}).indexLine(), "hero");

    // Each text lacks one of kind, depth and lines, and each of these is required.
    for (const char *text : {R"({"depth": 0, "lines": []})", R"({"kind": "x", "lines": []})", R"({"kind": "x", "depth": 0})"})
        EXPECT_TRUE(failsToDecode<AppSiteBlock>(text)) << text;
    EXPECT_FALSE(decodeText<AppSiteBlock>(R"({"kind": "x", "depth": 0, "lines": [], "count": null})").count);
    expectWrittenAs<AppSiteBlock>({{hero, {"id", "kind", "route", "depth", "lines", "text", "count"}}});
}

TEST(SiteRecords, SlotWordsAndHitLabels)
{
    // attr(...) gives just its content, and cell(...) with exactly two filled parts becomes a row
    // and a column. Other bracketed slots become the word, a blank and the content. The blank
    // inside "cell(1, 2)" is kept, hence the two blanks before the last 2. A slot without a
    // closing bracket is returned unchanged.
    const std::pair<const char *, const char16_t *> words[] = {
        {"attr(title)", u"title"},     {"attr()", u""},        {"cell(1, 2)", u"row 1 col  2"}, {"cell(2,3)", u"row 2 col 3"},
        {"cell(2,3,4)", u"cell 2,3,4"}, {"cell(,2)", u"cell ,2"}, {"cell(7)", u"cell 7"},         {"body(1)", u"body 1"},
        {"items(12)", u"items 12"},     {"heading", u"heading"}, {"attr(", u"attr("},
    };
    for (const auto &[slot, expected] : words)
        EXPECT_EQ(AppTextHit::slotWords(slot), QString::fromUtf16(expected)) << slot;

    // No key is required for a hit; the checks below pin the defaults.
    const AppTextHit empty = decodeText<AppTextHit>("{}");
    EXPECT_EQ(empty.kind, "block");
    EXPECT_EQ(empty.slot, "body(1)");
    EXPECT_EQ(empty.line + empty.col + empty.len + empty.startOffset + empty.endOffset, 0);
    EXPECT_FALSE(empty.exact);
    // With no label sent, one is built from the kind and the words for the slot.
    EXPECT_EQ(empty.label, u16(u"block \u203A body 1"));
    // An id replaces the kind in the built label, and a label that was sent replaces both parts.
    // The raw string needs its own delimiter because the text contains )" and would otherwise end
    // there.
    EXPECT_EQ(decodeText<AppTextHit>(R"j({"id": "faq", "slot": "attr(heading)"})j").label, u16(u"faq \u203A heading"));
    EXPECT_EQ(decodeText<AppTextHit>(R"j({"id": "faq", "slot": "attr(heading)", "label": "Intro"})j").label, "Intro");
}

TEST(SiteRecords, FindTextDropsBadHitsButNotABadPick)
{
    // A line number sent as text makes the hit unreadable. Among the hits that costs the list, but
    // as the pick it fails the whole answer.
    const AppFindText found = decodeText<AppFindText>(R"({"hits": [{"line": "3"}]})");
    EXPECT_TRUE(found.hits.isEmpty());
    EXPECT_EQ(found.policy, "none");
    EXPECT_FALSE(found.isAmbiguous());
    EXPECT_TRUE(failsToDecode<AppFindText>(R"({"pick": {"line": "3"}})"));
    // A null pick reads as no pick, so the search is not resolved.
    EXPECT_FALSE(decodeText<AppFindText>(R"({"pick": null})").isResolved());
    EXPECT_TRUE(decodeText<AppFindText>(R"({"policy": "ambiguous"})").isAmbiguous());
    // Ambiguity depends on the exact policy word, capitals included.
    EXPECT_FALSE(decodeText<AppFindText>(R"({"policy": "Ambiguous"})").isAmbiguous());
}

TEST(SiteRecords, BlockEditsAndTheirChangeLines)
{
    // The block id is the one key this text supplies; the others fall back to defaults.
    const AppSiteBlockEdited only = decodeText<AppSiteBlockEdited>(R"({"block": "hero-1"})");
    EXPECT_EQ(only.blockId, "hero-1");
    EXPECT_EQ(only.mirror, "none");
    EXPECT_EQ(only.version, 0);
    EXPECT_TRUE(only.appId.isEmpty() && only.webDocId.isEmpty() && only.op.isEmpty());
    // With no label sent, the change line is the block id alone.
    EXPECT_EQ(only.changeLine(), "hero-1");

    AppSiteBlockEdited edit = only;
    edit.label = u16(u"hero-1 \u203A title");
    edit.before = "Old";
    edit.after = "New";
    EXPECT_EQ(edit.changeLine(), u16(u"hero-1 \u203A title: \u201COld\u201D \u2192 \u201CNew\u201D"));
    // The quoted part needs both texts. With one missing, the line shrinks to the label.
    edit.after.reset();
    EXPECT_EQ(edit.changeLine(), u16(u"hero-1 \u203A title"));
    // Empty texts are still present, so the line shows two empty pairs of quotes. Testing for
    // empty text instead of a missing value would hide an edit that clears or fills a field.
    edit.before = "";
    edit.after = "";
    EXPECT_EQ(edit.changeLine(), u16(u"hero-1 \u203A title: \u201C\u201D \u2192 \u201C\u201D"));
}

TEST(SiteRecords, SavesAndDocuments)
{
    // A missing status counts as saved, while "unchanged" does not.
    EXPECT_TRUE(decodeText<AppSiteSaved>(R"({"app_id": "a", "web_doc_id": "w"})").saved());
    EXPECT_FALSE(decodeText<AppSiteSaved>(R"({"app_id": "a", "web_doc_id": "w", "status": "unchanged"})").saved());
    EXPECT_TRUE(failsToDecode<AppSiteSaved>(R"({"web_doc_id": "w"})"));

    // Blocks of the wrong type read as an empty list, but routes of the wrong type fail the
    // document.
    EXPECT_TRUE(decodeText<AppSiteDoc>(R"({"app_id": "a", "web_doc_id": "w", "blocks": "x"})").blocks.isEmpty());
    EXPECT_TRUE(failsToDecode<AppSiteDoc>(R"({"app_id": "a", "web_doc_id": "w", "routes": "x"})"));
    EXPECT_EQ(decodeText<AppSiteDoc>(R"({"app_id": "a", "web_doc_id": "w", "style": "nocturne"})").styleKey, "nocturne");

    const AppSiteDoc doc = decodeText<AppSiteDoc>(R"({"app_id": "a", "web_doc_id": "w", "content": "::site", "routes": ["/"],
        "blocks": [{"kind": "page", "depth": 0, "lines": [1, 4], "route": "/"}]})");
    // The version and the three flags are written although the text never sent them. The unset
    // style is left out.
    expectWrittenAs<AppSiteDoc>({{doc,
                                  {"app_id", "web_doc_id", "version", "content", "routes", "blocks", "repo_provisioned",
                                   "accent_locked", "style_locked"}}});
    const AppFindText found = decodeText<AppFindText>(R"({"text": "Hi", "pick": {"id": "h"}, "hits": [{"id": "h"}]})");
    EXPECT_EQ(fromWire<AppFindText>(wireBytes(found)), found);
    const AppSiteBlockEdited edited = decodeText<AppSiteBlockEdited>(R"({"block": "b", "before": "x", "after": "y", "blocks": [{"kind": "k", "depth": 1, "lines": [2]}]})");
    EXPECT_EQ(fromWire<AppSiteBlockEdited>(wireBytes(edited)), edited);
}

TEST(IdentityRecords, DefaultsAndFailures)
{
    const AppIntake intake = decodeText<AppIntake>("{}");
    // An empty intake still has a usable color and icon.
    EXPECT_EQ(intake, (AppIntake{"", "", "", "blue-cyan", "apps"}));
    EXPECT_TRUE(failsToDecode<AppIntake>(R"({"icon": 3})"));
    // Words outside the known colors and icons are kept as sent; decoding does not check them
    // against the lists.
    EXPECT_EQ(decodeText<AppIntake>(R"({"color": "plaid", "icon": "unicorn"})").icon, "unicorn");
    // The sizes and one position are fixed here, so adding, removing or moving an entry may need
    // these checks changed too. Index 15 is the sixteenth icon.
    EXPECT_EQ(AppIntake::colors().size(), 12);
    EXPECT_EQ(AppIntake::icons().size(), 28);
    EXPECT_TRUE(AppIntake::icons().contains("tidelark"));
    EXPECT_EQ(AppIntake::icons()[15], "tidelark");

    const AppSiteCreated created = decodeText<AppSiteCreated>(R"({"app_id": "a", "web_doc_id": "w"})");
    // An answer without version and created is read as a first version that was newly made.
    EXPECT_EQ(created.version, 1);
    EXPECT_TRUE(created.created);
    EXPECT_FALSE(created.modelFills || created.siteId || created.publicUrl);
    EXPECT_TRUE(created.name.isEmpty() && created.title.isEmpty() && created.template_.isEmpty() && created.unfilledSlots.isEmpty());
    // A missing title and a null one both take the name. With no name either, as above, the title
    // stays empty.
    for (const char *text : {R"({"app_id": "a", "web_doc_id": "w", "name": "Harbor Cafe"})",
                             R"({"app_id": "a", "web_doc_id": "w", "name": "Harbor Cafe", "title": null})"})
        EXPECT_EQ(decodeText<AppSiteCreated>(text).title, "Harbor Cafe");
    // An empty address reads as no address, so callers can test for presence alone.
    const AppSiteCreated noAddress = decodeText<AppSiteCreated>(R"({"app_id": "a", "web_doc_id": "w", "public_url": "", "created": false})");
    EXPECT_FALSE(noAddress.publicUrl);
    EXPECT_FALSE(noAddress.created);
    EXPECT_TRUE(failsToDecode<AppSiteCreated>(R"({"app_id": "a"})"));
    EXPECT_TRUE(failsToDecode<AppSiteCreated>(R"({"app_id": "a", "web_doc_id": "w", "unfilled_slots": "x"})"));

    EXPECT_TRUE(failsToDecode<AppIdentityResult>(R"({"name": "x"})"));
    const AppIdentityResult identity = decodeText<AppIdentityResult>(R"({"app_id": "a", "site_version": null})");
    // A null site_version equals a missing one, so the record matches one built with nothing but
    // an app id.
    EXPECT_EQ(identity, (AppIdentityResult{"a", "", {}, {}, {}, {}, false, {}}));
    const AppIconResult icon = decodeText<AppIconResult>(R"({"app_id": "a", "icon_url": null})");
    EXPECT_FALSE(icon.iconUrl);

    expectWrittenAs<AppIntake>({{intake, {"name", "title", "description", "color", "icon"}}});
    expectWrittenAs<AppIconResult>({{icon, {"app_id"}}});
    // public_url was sent as empty text and is not written back. The empty template and the empty
    // list of unfilled slots are written.
    expectWrittenAs<AppSiteCreated>({{noAddress,
                                      {"app_id", "name", "title", "web_doc_id", "version", "template", "created", "model_fills",
                                       "unfilled_slots"}}});
    // A false site_updated is written, while the unset optional values are left out.
    expectWrittenAs<AppIdentityResult>({{identity, {"app_id", "name", "site_updated"}}});
}
