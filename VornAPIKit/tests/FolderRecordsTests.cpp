/*
 * Pins the folder, folder tree and presentation records: which gaps get defaults, which input
 * fails, what a changed copy carries over and in what order keys are written. Wire cases are
 * decoded from text and mostly compared with records built through make, so one full make call
 * states all the defaults at once. The tree test walks two constant lists, one with an orphan and
 * one whose parents form a loop. Nothing changes those lists, so the tests can run in any order.
 */
#include "VornAPIKit/Models/FolderRecords.h"
#include "VornAPIKit/Models/PresentationRecords.h"
#include "VornAPIKit/Models/DocRecords.h"

#include "WireChecks.h"

#include <gtest/gtest.h>

#include <unordered_set>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// Only the id, parent and name matter to the tree lookups; the other fields are zero, false or
// nullopt. Without a name the id in upper case is used, which is why the expected trails show "B"
// for b.
Folder node(const QString &id, std::optional<QString> parent, const QString &name = {})
{
    return Folder::make(id, name.isEmpty() ? id.toUpper() : name, std::move(parent), 0, 0, std::nullopt, false, 0,
                        std::nullopt, std::nullopt, std::nullopt, 0);
}

// a → b → c, d at the top, e under a missing parent.
const QList<Folder> tree{node("a", std::nullopt, "Clients"), node("b", "a"), node("c", "b"), node("d", std::nullopt),
                         node("e", "gone")};
// Two folders that name each other.
const QList<Folder> loop{node("x", "y"), node("y", "x"), node("z", "x")};

} // namespace

TEST(FolderRecords, ReadTolerantlyAndTellSystemFoldersByTheirType)
{
    const Folder bare = decodeText<Folder>(R"({"id": "f1"})");
    EXPECT_EQ(bare, Folder::make("f1", "", std::nullopt, 0, 0, std::nullopt, false, 0, std::nullopt, std::nullopt,
                                 std::nullopt, 0));
    // Null counts as a missing key even for the plain name and depth, and unknown keys are
    // ignored.
    EXPECT_EQ(decodeText<Folder>(R"({"id": "f1", "name": null, "depth": null, "score": null, "x": [1]})"), bare);
    EXPECT_TRUE(failsToDecode<Folder>(R"({"name": "Clients"})"));
    // Optional fields are strict as well: a wrong type in score or parent_id fails the folder
    // instead of reading as none. Nothing is converted, so neither "1" nor 1.5 passes as a count.
    for (const char *wrong : {R"({"id": "f", "depth": "1"})", R"({"id": "f", "doc_count": 1.5})",
                              R"({"id": "f", "is_system": "true"})", R"({"id": "f", "score": "high"})",
                              R"({"id": "f", "parent_id": 4})", R"({"id": 4})"})
        EXPECT_TRUE(failsToDecode<Folder>(wrong)) << wrong;

    // Decoding never derives the type from the flag; the flag follows the type when missing.
    const std::tuple<const char *, bool, std::optional<QString>> system[] = {
        {R"({"id": "f", "is_system": true})", true, std::nullopt},
        {R"({"id": "f", "folder_type": "system"})", true, "system"},
        {R"({"id": "f", "folder_type": "System"})", false, "System"},
        {R"({"id": "f", "folder_type": "shared"})", false, "shared"},
        {R"({"id": "f", "is_system": false, "folder_type": "system"})", false, "system"},
    };
    // When both keys are present the flag wins, so false with the type "system" stays false.
    // Without a flag, only the exact lower-case "system" makes a system folder.
    for (const auto &[text, isSystem, type] : system) {
        const Folder f = decodeText<Folder>(text);
        EXPECT_EQ(f.isSystem, isSystem) << text;
        EXPECT_EQ(f.folderType, type) << text;
    }
    // Built or changed, a system folder always carries its type.
    const Folder built = Folder::make("f", "Inbox", std::nullopt, 0, 0, std::nullopt, true, 0, std::nullopt,
                                      std::nullopt, std::nullopt, 0);
    // No type was passed to make; it came from the flag being true.
    EXPECT_EQ(built.folderType, "system");
    Folder decoded = decodeText<Folder>(R"({"id": "f", "is_system": true})");
    // Decoding left the type empty here, so even a copy with no changes adds it.
    EXPECT_EQ(decoded.with({}, {}, {}, {}, {}).folderType, "system");

    const Folder full = decodeText<Folder>(R"({"id": "f", "name": "Work", "parent_id": "p", "depth": 2,
        "doc_count": 3, "deck_count": 4, "file_count": 5, "icon": "star", "path": "/Clients/Work", "score": 0.75})");
    // The sum of 3 docs, 4 decks and 5 files.
    EXPECT_EQ(full.itemCount(), 12);
    // An unset argument keeps the old value. The fourth one is the doc count.
    const Folder renamed = full.with(QString("Play"), std::nullopt, {}, int64_t(9), {});
    EXPECT_EQ(renamed.name, "Play");
    EXPECT_EQ(renamed.parentId, "p");
    EXPECT_EQ(renamed.docCount, 9);
    EXPECT_EQ(renamed.path, full.path);
    EXPECT_EQ(renamed.fileCount, 5);
    // The parent is an optional inside an optional. Plain {} or std::nullopt leaves the outer one
    // empty and keeps the parent, while std::optional<QString>() is a given value that clears it.
    // Mixing them up turns "leave it" into "move to the top level".
    EXPECT_EQ(full.with({}, std::optional<QString>(), {}, {}, {}).parentId, std::nullopt);
    EXPECT_EQ(full.with({}, std::optional<QString>("q"), int64_t(0), {}, int64_t(1)).parentId, "q");
    EXPECT_EQ(full.with({}, {}, {}, {}, {}), full);

    // Equal folders must also hash alike: the two copies of full collapse into one, leaving full
    // and bare.
    const std::unordered_set<Folder> set{full, full, bare};
    EXPECT_EQ(set.size(), 2u);
    EXPECT_EQ(Folder::vornyChildren(), (QStringList{"Sessions", "Plans", "Working"}));
    EXPECT_EQ(Folder::hiddenRootNames(), (QStringList{"Vorny", "strategy-repo"}));
    EXPECT_EQ(Folder::hiddenDocRootNames(), (QStringList{"Vorny", "strategy-repo", "Apps"}));
    EXPECT_EQ(Folder::inboxName, "Inbox");
}

TEST(FolderRecords, CrumbsAnswersAndEnvelopes)
{
    const FolderCrumbs none = decodeText<FolderCrumbs>(R"({})");
    // An answer with no folder at all is accepted, and the readers then give an empty id and an
    // empty trail.
    EXPECT_FALSE(none.folder);
    EXPECT_EQ(none.folderId(), "");
    EXPECT_TRUE(none.trail().isEmpty());

    const FolderCrumbs byId = decodeText<FolderCrumbs>(R"({"folder_id": "f9", "crumbs": [{"id": "r", "name": "Root"}]})");
    // This must be ASSERT, since the next check dereferences the folder.
    ASSERT_TRUE(byId.folder);
    // An id on its own is made into a folder with an empty name and the icon "folder".
    EXPECT_EQ(*byId.folder, Folder::make("f9", "", std::nullopt, 0, 0, QString("folder"), false, 0, std::nullopt,
                                         std::nullopt, std::nullopt, 0));
    EXPECT_EQ(byId.folderId(), "f9");
    // The trail is the crumbs followed by the folder itself, so the last entry is where the user
    // stands.
    EXPECT_EQ(byId.trail(), (QList<FolderCrumb>{{"r", "Root"}, {"f9", ""}}));

    // A full folder takes precedence over folder_id, so f9 is ignored.
    const FolderCrumbs both = decodeText<FolderCrumbs>(R"({"folder": {"id": "f1", "name": "One"}, "folder_id": "f9"})");
    EXPECT_EQ(both.folderId(), "f1");
    EXPECT_EQ(both.trail(), (QList<FolderCrumb>{{"f1", "One"}}));
    EXPECT_TRUE(failsToDecode<FolderCrumbs>(R"({"crumbs": [{"id": "r"}]})"));
    EXPECT_TRUE(failsToDecode<FolderCrumbs>(R"({"folder_id": 3})"));

    EXPECT_TRUE(failsToDecode<FoldersEnvelope>(R"({})"));
    // One folder without an id fails the whole list, so a caller never gets a list with folders
    // silently left out.
    EXPECT_TRUE(failsToDecode<FoldersEnvelope>(R"({"folders": [{"id": "a"}, {"name": "no id"}]})"));
    EXPECT_EQ(decodeText<FoldersEnvelope>(R"({"folders": [{"id": "a"}]})").folders.size(), 1);
    // A missing answer stays nullopt, which differs from a false one.
    EXPECT_EQ(decodeText<FolderDeleted>(R"({})").deleted, std::nullopt);
    EXPECT_EQ(decodeText<FolderDeleted>(R"({"deleted": true, "other": 1})").deleted, true);
    EXPECT_EQ(decodeText<FolderCreated>(R"({"id": "f-101"})").id, "f-101");
    EXPECT_TRUE(failsToDecode<FolderCreated>(R"({})"));
}

TEST(FolderTree, LookupsWalkTheListInItsOrderAndEndOnLoops)
{
    // Crumbs run from the top down and leave out the folder itself: from c the parents are b and
    // then a, listed as a, b. The root name is that of the highest folder reached, which for a
    // top-level folder is its own. An unknown id gives no crumbs and no root name.
    const std::tuple<QString, QList<FolderCrumb>, std::optional<QString>> trails[] = {
        {"c", {{"a", "Clients"}, {"b", "B"}}, "Clients"},
        {"b", {{"a", "Clients"}}, "Clients"},
        {"a", {}, "Clients"},
        {"e", {}, "E"}, // its parent is in no folder of the list
        {"nobody", {}, std::nullopt},
    };
    for (const auto &[id, crumbs, root] : trails) {
        EXPECT_EQ(FolderTree::crumbs(tree, id), crumbs) << id.toStdString();
        EXPECT_EQ(FolderTree::rootName(tree, id), root) << id.toStdString();
    }
    // From z the parents run x, y, x and on without end, so the lookup has to stop by itself. Only
    // a bound of three crumbs is checked, not which ones come back.
    EXPECT_LE(FolderTree::crumbs(loop, "z").size(), loop.size());
    EXPECT_TRUE(FolderTree::rootName(loop, "x"));

    QStringList roots;
    for (const Folder &f : FolderTree::children(tree, std::nullopt))
        roots << f.id;
    // The orphan e is not listed at the top: its parent is missing from the list, but its parent
    // id is still set.
    EXPECT_EQ(roots, (QStringList{"a", "d"}));
    EXPECT_EQ(FolderTree::children(tree, QString("a")).size(), 1);
    EXPECT_EQ(FolderTree::folder(tree, "c")->parentId, "b");
    // An unknown id gives a null pointer, so callers must check before following it.
    EXPECT_EQ(FolderTree::folder(tree, "zz"), nullptr);

    // A move makes a cycle when the way up from the new parent meets the moved folder. Putting a
    // under c climbs c, b, a and meets it; putting c under a climbs only a and does not. An id
    // under itself counts even if the list has no such folder. From x the loop never reaches z, so
    // that move gives false, while x under y meets x at the second step.
    const std::tuple<const QList<Folder> *, QString, std::optional<QString>, bool> moves[] = {
        {&tree, "a", QString("a"), true},  // under itself
        {&tree, "a", QString("c"), true},  // under a grandchild
        {&tree, "b", QString("c"), true},
        {&tree, "c", QString("a"), false}, // up the tree
        {&tree, "a", std::nullopt, false}, // to the top level
        {&tree, "b", QString("d"), false}, // under another root
        {&tree, "a", QString("unknown"), false},
        {&tree, "unknown", QString("unknown"), true},
        {&loop, "z", QString("x"), false}, // the stored parents loop: the walk gives up
        {&loop, "x", QString("y"), true},
    };
    for (const auto &[folders, moving, under, cycles] : moves)
        EXPECT_EQ(FolderTree::wouldCycle(*folders, moving, under), cycles)
            << moving.toStdString() << " under " << under.value_or("(top)").toStdString();
}

TEST(FolderRecords, WriteTheirKeysInThePlatformsOrder)
{
    const Folder full = Folder::make("f", "Work", QString("p"), 1, 2, QString("star"), true, 3, std::nullopt,
                                     QString("/W"), 0.5, 4);
    const Folder bare = decodeText<Folder>(R"({"id": "f"})");
    // Unset optionals leave no key, but zeros and false are written. The full folder has a
    // folder_type although make was given none, because its system flag supplied it.
    expectWrittenAs<Folder>({
        {full,
         {"id", "name", "parent_id", "depth", "doc_count", "icon", "is_system", "deck_count", "file_count",
          "folder_type", "path", "score"}},
        {bare, {"id", "name", "depth", "doc_count", "is_system", "deck_count", "file_count"}},
    });
    // The crumbs key is written even for an empty list, while a missing folder leaves no key.
    expectWrittenAs<FolderCrumbs>({
        {FolderCrumbs{full, {{"r", "Root"}}}, {"folder", "crumbs"}},
        {FolderCrumbs{std::nullopt, {}}, {"crumbs"}},
    });
}

// --- Presentations ---

TEST(PresentationRecords, ReadLenientlyWithOnlyTheIdRequired)
{
    const PresentationDetail bare = decodeText<PresentationDetail>(R"({"id": "p1"})");
    // Missing texts read as "", but the folder id, folder name and creator kind stay nullopt, so
    // "not given" can be told apart for those three.
    EXPECT_EQ(bare, PresentationDetail::make("p1", "", "", "", "", "", "", 0, "", "", "", "", std::nullopt,
                                             std::nullopt, false, std::nullopt, Permissions::defaultValue()));
    EXPECT_TRUE(failsToDecode<PresentationDetail>(R"({"title": "Pitch"})"));
    EXPECT_TRUE(failsToDecode<PresentationSummary>(R"({"title": "Pitch"})"));
    // A present key of the wrong type fails the deck; 0 does not pass for false, nor "3" for a
    // count.
    for (const char *wrong : {R"({"id": "p", "title": 3})", R"({"id": "p", "slide_count": "3"})",
                              R"({"id": "p", "is_important": 0})", R"({"id": "p", "content": []})"})
        EXPECT_TRUE(failsToDecode<PresentationDetail>(wrong)) << wrong;
    // Permissions are the exception to that strictness. Any of these shapes, even an object with a
    // bad visibility, gives the default value instead of failing the record, in the detail and the
    // summary alike.
    for (const char *permissions : {R"("open")", "5", "[]", R"({"visibility": 1})"}) {
        const QByteArray text = QByteArray(R"({"id": "p", "permissions": )") + permissions + "}";
        EXPECT_EQ(JSONDecoder::decode<PresentationDetail>(text).permissions, Permissions::defaultValue()) << permissions;
        EXPECT_EQ(JSONDecoder::decode<PresentationSummary>(text).permissions, Permissions::defaultValue()) << permissions;
    }
    // An empty folder name reads as no name. An empty folder id is treated differently: it still
    // counts as filed, as the isFiled check in the next test shows.
    EXPECT_EQ(decodeText<PresentationDetail>(R"({"id": "p", "folder_name": ""})").folderName, std::nullopt);
    EXPECT_EQ(decodeText<PresentationSummary>(R"({"id": "p", "folder_name": ""})").folderName, std::nullopt);

    const PresentationImportant important = decodeText<PresentationImportant>("{}");
    // An empty answer reads as ok with no id and not important, so ok being true does not prove
    // that the server sent it.
    EXPECT_EQ(important, (PresentationImportant{true, "", false}));
    const PresentationPage page = decodeText<PresentationPage>("{}");
    EXPECT_EQ(page, (PresentationPage{{}, std::nullopt, std::nullopt, std::nullopt}));
    // As with folders, one entry without an id fails the whole page.
    EXPECT_TRUE(failsToDecode<PresentationPage>(R"({"presentations": [{"id": "a"}, {"slug": "b"}]})"));
}

TEST(PresentationRecords, ChangedCopiesSummariesAndDocEntries)
{
    const PresentationDetail deck = PresentationDetail::make(
        "p1", "pitch", "Pitch", "# Slide", "dark", "16:9", "draft", 4, "2026-01-02T00:00:00Z",
        "2026-01-01T00:00:00Z", "/presentations/pitch", "/presentations/pitch/present", QString("f1"),
        QString("Clients"), true, QString("agent"), Permissions::defaultValue());
    EXPECT_EQ(deck.with({}, {}, {}, {}, {}, {}, {}, {}, {}), deck);

    // The fourth argument is the folder id and the fifth its name, both optionals inside optionals
    // as in Folder::with. Changing the id alone drops the name, so whoever knows the new name must
    // pass it in the same call.
    const PresentationDetail moved = deck.with({}, {}, {}, std::optional<QString>("f2"), {}, {}, {}, {}, {});
    EXPECT_EQ(moved.folderId, "f2");
    EXPECT_EQ(moved.folderName, std::nullopt); // a move never keeps the old folder's name
    const PresentationDetail unfiled = deck.with({}, {}, {}, std::optional<QString>(), {}, {}, {}, {}, {});
    EXPECT_EQ(unfiled.folderId, std::nullopt);
    const PresentationDetail movedNamed =
        deck.with({}, {}, {}, std::optional<QString>("f2"), std::optional<QString>("Work"), {}, {}, {}, {});
    EXPECT_EQ(movedNamed.folderName, "Work");
    // The rule works one way only: a new name alone leaves the folder id as it was.
    const PresentationDetail renamedFolder = deck.with({}, {}, {}, {}, std::optional<QString>("New"), {}, {}, {}, {});
    EXPECT_EQ(renamedFolder.folderId, "f1");
    EXPECT_EQ(renamedFolder.folderName, "New");
    // An empty name becomes none here too, the same as when decoding.
    EXPECT_EQ(deck.with({}, {}, {}, {}, std::optional<QString>(""), {}, {}, {}, {}).folderName, std::nullopt);
    // The given but empty optional clears the creator kind, while false is a real value and takes
    // the importance off. Bare {} in either place would have kept the old values.
    const PresentationDetail retitled = deck.with(QString("Deck"), QString("x"), QString("t"), {}, {}, false,
                                                  std::optional<QString>(), int64_t(9), {});
    EXPECT_EQ(std::tie(retitled.title, retitled.content, retitled.updatedAt, retitled.slideCount),
              std::make_tuple(QString("Deck"), QString("x"), QString("t"), int64_t(9)));
    EXPECT_EQ(retitled.createdByKind, std::nullopt);
    EXPECT_FALSE(retitled.isImportant);
    EXPECT_EQ(retitled.createdAt, deck.createdAt);

    const PresentationSummary summary = deck.summary();
    EXPECT_EQ(summary.id, "p1");
    EXPECT_EQ(summary.slideCount, 4);
    EXPECT_TRUE(summary.isAgentMade());
    EXPECT_EQ(summary.kind(), DocKind::deck);
    // The creator kind is matched with case, so "Agent" does not count as agent-made.
    EXPECT_FALSE(decodeText<PresentationSummary>(R"({"id": "p", "created_by_kind": "Agent"})").isAgentMade());
    // Being filed depends on a folder id being present, not on its text.
    EXPECT_TRUE(decodeText<PresentationSummary>(R"({"id": "p", "folder_id": ""})").isFiled());
    EXPECT_FALSE(decodeText<PresentationSummary>(R"({"id": "p"})").isFiled());

    const DocSummary entry = summary.asDocSummary();
    // A deck listed among docs keeps its id, title, folder and slug, and is marked by the type
    // "presentation" and the deck kind.
    EXPECT_EQ(entry, DocSummary::make("p1", "Pitch", QString("f1"), QString("Clients"), QString("2026-01-02T00:00:00Z"),
                                      QString("draft"), QString("presentation"), QString("pitch"), true,
                                      QString("agent"), DocKind::deck, std::nullopt, false, std::nullopt, 0,
                                      Permissions::defaultValue()));
    EXPECT_EQ(entry.kind(), DocKind::deck);
    // The moved deck differs in its folder, so its summary is a second entry beside the two equal
    // ones.
    const std::unordered_set<PresentationSummary> set{summary, summary, moved.summary()};
    EXPECT_EQ(set.size(), 2u);
}

TEST(PresentationRecords, WriteEveryFieldInFieldOrder)
{
    const PresentationDetail deck = PresentationDetail::make("p1", "s", "T", "c", "th", "a", "st", 2, "u", "cr", "url",
                                                             "pu", QString("f"), QString("F"), true, QString("user"),
                                                             Permissions::defaultValue());
    expectWrittenAs<PresentationDetail>({
        {deck,
         {"id", "slug", "title", "content", "theme", "aspect", "status", "slide_count", "updated_at", "created_at",
          "url", "present_url", "folder_id", "folder_name", "is_important", "created_by_kind", "permissions"}},
    });
    // What decides is whether an optional is set, not its value: has_more is written although it
    // is false, and an empty page writes only its list.
    expectWrittenAs<PresentationPage>({
        {PresentationPage{{deck.summary()}, 1, false, QString("c")}, {"presentations", "total", "has_more", "next_cursor"}},
        {PresentationPage{}, {"presentations"}},
    });
    expectWrittenAs<PresentationImportant>({{PresentationImportant{true, "p", true}, {"ok", "presentation_id", "is_important"}}});
}
