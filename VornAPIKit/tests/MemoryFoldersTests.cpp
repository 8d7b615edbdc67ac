/*
 * Exercises the folder and presentation services of the in-memory backend through a DocsWorld, a
 * seeded state with a signed-in user and a clock the tests can step. Calls go through run, which
 * yields the result, or errorOf, which yields the refusal, and the outcome is compared with the
 * seed lists or with literal values. Where each case of a table changes data, it gets a world of
 * its own, because edits and the id counter live in the state. Several refusal checks also compare
 * the seed lists or the event number, to show that a refused call changed nothing.
 */
#include "MemoryDocsWorld.h"

#include <gtest/gtest.h>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

namespace FS = MemoryFoldersSeed;

QStringList folderNamesOf(const QList<Folder> &folders)
{
    return keysOf(folders, [](const Folder &f) { return f.name; });
}

QList<int64_t> folderDepthsOf(const QList<Folder> &folders)
{
    QList<int64_t> depths;
    for (const Folder &f : folders)
        depths << f.depth;
    return depths;
}

// The name is read from the seed rather than spelled out again. The pointer is dereferenced
// unchecked, so the client folder has to stay in the seed.
QString bistroName()
{
    return FolderTree::folder(FS::folders(), FS::clientBistro)->name;
}

} // namespace

TEST(MemoryFolders, TheSeededTreeRunsDepthFirstWithSiblingsByName)
{
    DocsWorld world;
    const QList<Folder> tree = run(world.folders.list());
    EXPECT_EQ(folderNamesOf(tree), (QStringList{"Apps", "Beach Report", "Clients", bistroName(), "Inbox", "Reports", "Vorny",
                                          "Plans", "Sessions", "Working"}));
    EXPECT_EQ(folderDepthsOf(tree), (QList<int64_t>{0, 1, 0, 1, 0, 0, 0, 1, 1, 1}));
    // The listed depth has to match the depth stored in the seed for the same id, whatever
    // position the listing gave the folder.
    for (const Folder &f : tree)
        EXPECT_EQ(f.depth, FolderTree::folder(FS::folders(), f.id)->depth) << f.id.toStdString();
    // Reports holds the Q3 report and the pitch deck; its parentless siblings count only their own.
    EXPECT_EQ(FolderTree::folder(tree, FS::reports)->docCount, 2);
    // Counts do not add up the tree: Vorny shows 0 although Sessions and Plans beneath it hold one
    // document each.
    EXPECT_EQ(FolderTree::folder(tree, FS::vorny)->docCount, 0);
    EXPECT_EQ(FolderTree::folder(tree, FS::sessions)->docCount, 1);
}

TEST(MemoryFolders, NewSiblingsSortByNameLetterCaseAsideAndChildrenFollowTheirParent)
{
    DocsWorld world;
    const Folder top = run(world.folders.create("Top", std::nullopt));
    // Made out of order and in mixed case, so neither creation order nor a comparison by character
    // code would give the expected listing: by code, "Beta" would sort before "alpha".
    for (const char *name : {"apps", "Beta", "alpha"})
        run(world.folders.create(name, top.id));
    const Folder under = run(world.folders.create("deep", run(world.folders.create("Beta2", top.id)).id));
    QStringList underTop;
    bool inside = false;
    // Collects the subtree of Top from the flat listing. Since a folder's descendants follow it
    // directly, the rows after Top belong to it until the next one at depth 0.
    for (const Folder &f : run(world.folders.list())) {
        if (f.id == top.id) {
            inside = true;
            continue;
        }
        if (inside && f.depth == 0)
            break;
        // Name and depth are joined into one string: "Beta21" is Beta2 at depth 1, and "deep2" is
        // deep at depth 2.
        if (inside)
            underTop << f.name + QString::number(f.depth);
    }
    EXPECT_EQ(underTop, (QStringList{"alpha1", "apps1", "Beta1", "Beta21", "deep2"}));
    EXPECT_EQ(under.depth, 2);
}

TEST(MemoryFolders, CreatingChecksTheNameAndTheParent)
{
    const QString longest(200, u'x');
    const struct {
        const char *label;
        QString name;
        std::optional<QString> parent;
        std::optional<VornError> refused;
        QString stored;
    } cases[] = {
        {"trimmed", "  Plans  ", std::nullopt, std::nullopt, "Plans"},
        {"200 characters", longest, std::nullopt, std::nullopt, longest},
        {"201 characters", longest + "y", std::nullopt, docRefusal(400, "invalid_name"), {}},
        {"blank", " \n\t", std::nullopt, docRefusal(400, "invalid_name"), {}},
        {"empty parent is the top", "Top", QString(), std::nullopt, "Top"},
        {"unknown parent", "Lost", QStringLiteral("f-nowhere"), docRefusal(400, "unknown_folder"), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // A new world per case restarts the id counter, which is why each accepted case can expect
        // f-101.
        DocsWorld world;
        // Taken before the call, so an equal number afterwards shows that a refused call announced
        // no event.
        const int64_t seq = world.state->eventSeq();
        if (c.refused) {
            EXPECT_EQ(errorOf(world.folders.create(c.name, c.parent)), *c.refused);
            EXPECT_EQ(world.seed().folders, FS::folders());
            EXPECT_EQ(world.state->eventSeq(), seq);
            continue;
        }
        const Folder made = run(world.folders.create(c.name, c.parent));
        EXPECT_EQ(made.id, "f-101");
        EXPECT_EQ(made.name, c.stored);
        EXPECT_FALSE(made.parentId);
        EXPECT_EQ(made.depth, 0);
    }
}

TEST(MemoryFolders, AFolderMadeTwoLevelsDownIsPlainAndAtDepthThree)
{
    DocsWorld world;
    const Folder mid = run(world.folders.create("Mid", FS::appsBeach));
    EXPECT_EQ(mid.depth, 2);
    // The third argument is "star", yet the folder is expected to carry the plain "folder" icon.
    // Beach Report sits at depth 1, so Mid is at 2 and Leaf at 3.
    const Folder made = run(world.folders.create("Leaf", mid.id, QStringLiteral("star")));
    EXPECT_EQ(made.depth, 3);
    EXPECT_EQ(made.docCount, 0);
    EXPECT_EQ(made.icon, "folder");
    EXPECT_FALSE(made.folderType);
    EXPECT_FALSE(made.isSystem);
}

TEST(MemoryFolders, MovingRefusesCyclesAndReachesTheTopWithAnEmptyParent)
{
    // An empty parent string asks for the top. A folder counts as its own descendant, so moving
    // Clients under Clients is refused like moving Vorny under its child Plans. A missing folder
    // is answered with 404, a missing parent with 400.
    const struct {
        const char *label;
        QString id;
        std::optional<QString> parent;
        std::optional<VornError> refused;
    } cases[] = {
        {"under its own child", FS::vorny, QString(FS::plans), docRefusal(409, "folder_cycle")},
        {"under itself", FS::clients, QString(FS::clients), docRefusal(409, "folder_cycle")},
        {"a missing folder", "f-none", QString(FS::reports), docRefusal(404, "not_found")},
        {"under a missing parent", FS::clients, QStringLiteral("f-none"), docRefusal(400, "unknown_folder")},
        {"to the top", FS::clientBistro, QString(), std::nullopt},
        {"under a sibling", FS::reports, QString(FS::clients), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        DocsWorld world;
        if (c.refused) {
            EXPECT_EQ(errorOf(world.folders.move(c.id, c.parent)), *c.refused);
            EXPECT_EQ(world.seed().folders, FS::folders());
            continue;
        }
        run(world.folders.move(c.id, c.parent));
        const QList<Folder> tree = run(world.folders.list());
        const Folder *moved = FolderTree::folder(tree, c.id);
        ASSERT_TRUE(moved);
        EXPECT_EQ(moved->parentId, MemoryDocStore::nonEmpty(c.parent));
        // Each accepted case gives a parent string, so it can be dereferenced. The one real
        // target, Clients, is top-level, which puts the moved folder at depth 1.
        EXPECT_EQ(moved->depth, c.parent->isEmpty() ? 0 : 1);
    }
}

TEST(MemoryFolders, DeletingRehomesContentExceptOfAFullSystemFolder)
{
    DocsWorld world;
    // A plain folder with a doc and a subfolder: both move up to its parent.
    const Folder outer = run(world.folders.create("Outer", std::nullopt));
    const Folder inner = run(world.folders.create("Inner", outer.id));
    const Folder sub = run(world.folders.create("Sub", inner.id));
    run(world.docs.moveToFolder("doc-probe", inner.id));
    run(world.folders.delete_(inner.id));
    EXPECT_EQ(world.doc("doc-probe").folderId, outer.id);
    // The listing is a temporary that lives until the end of this statement, long enough to read
    // through the pointer. A pointer kept for later needs a named list, as in the tests that hold
    // a tree variable.
    EXPECT_EQ(FolderTree::folder(run(world.folders.list()), sub.id)->parentId, outer.id);
    // Top-level: its doc becomes unfiled.
    run(world.folders.delete_(outer.id));
    EXPECT_FALSE(world.doc("doc-probe").folderId);

    // Deleting f-clients lifts the client folder to the top.
    run(world.folders.delete_(FS::clients));
    EXPECT_FALSE(FolderTree::folder(run(world.folders.list()), FS::clientBistro)->parentId);

    // Being a system folder is not enough to be refused; it must also hold something. Vorny has
    // subfolders, and the Inbox is refused with one document in it and deleted once that document
    // is moved out.
    EXPECT_EQ(errorOf(world.folders.delete_(FS::vorny)), docRefusal(409, "folder_not_empty"));
    EXPECT_EQ(errorOf(world.folders.delete_("f-none")), docRefusal(404, "not_found"));
    run(world.docs.moveToFolder("doc-probe", FS::inbox));
    EXPECT_EQ(errorOf(world.folders.delete_(FS::inbox)), docRefusal(409, "folder_not_empty"));
    run(world.docs.moveToFolder("doc-probe", std::nullopt));
    run(world.folders.delete_(FS::inbox));
    EXPECT_FALSE(FolderTree::folder(run(world.folders.list()), FS::inbox));
}

TEST(MemoryFolders, NewThingsLandInTheInboxOrTheSettingsFolder)
{
    DocsWorld world;
    const auto resolve = [&](std::optional<QString> id) {
        return world.inStore([&](MemoryDocStore &s) { return s.resolveNewLocation(id); });
    };
    EXPECT_EQ(resolve(std::nullopt), FS::inbox);
    EXPECT_EQ(resolve(QString()), FS::inbox);
    EXPECT_EQ(resolve(QString(FS::reports)), FS::reports);
    EXPECT_EQ(errorOf(world.docs.create("T", "x", QStringLiteral("f-none"))), docRefusal(400, "unknown_folder"));

    run(world.folders.delete_(FS::inbox));
    // With no Inbox left, resolving creates one: the id f-101 is the first from the counter. A
    // later call has to find this folder instead of adding another.
    const QString made = resolve(std::nullopt);
    EXPECT_EQ(made, "f-101");
    const QList<Folder> tree = run(world.folders.list());
    const Folder *inbox = FolderTree::folder(tree, made);
    ASSERT_TRUE(inbox);
    EXPECT_EQ(inbox->name, "Inbox");
    EXPECT_TRUE(inbox->isSystem);
    EXPECT_FALSE(inbox->parentId);
    EXPECT_EQ(resolve(std::nullopt), made);

    // The setting is written straight into the seed. An existing folder takes precedence over the
    // Inbox; an id that names no folder is passed over and the Inbox is used, with no refusal.
    world.state->transact([](MemoryState::Turn &turn) { turn.fields.seed.docsNewLocation = FS::clients; });
    EXPECT_EQ(resolve(std::nullopt), FS::clients);
    world.state->transact([](MemoryState::Turn &turn) { turn.fields.seed.docsNewLocation = "f-gone"; });
    EXPECT_EQ(resolve(std::nullopt), made);
}

TEST(MemoryFolders, FilingADocStampsItAndMakesItTheUsers)
{
    DocsWorld world;
    world.later(60);
    // The document is found by its slug and answered with its id. It was seeded as made by
    // "agent"; filing it turns that into "user".
    const DocDetail filed = run(world.docs.moveToFolder("session-2026-09-24", FS::reports));
    EXPECT_EQ(filed.id, "doc-session-1");
    EXPECT_EQ(filed.folderId, FS::reports);
    EXPECT_EQ(filed.createdByKind, "user");
    EXPECT_EQ(filed.updatedAt, world.stamp());
    const DocDetail unfiled = run(world.docs.moveToFolder("doc-session-1", QString()));
    EXPECT_FALSE(unfiled.folderId);
    EXPECT_FALSE(unfiled.folderName);
    // Document and folder are both missing here, and the answer is 404: the document is looked up
    // first. With an existing document, the bad folder gives 400.
    EXPECT_EQ(errorOf(world.docs.moveToFolder("nothing", QString("f-none"))), docRefusal(404, "not_found"));
    EXPECT_EQ(errorOf(world.docs.moveToFolder("doc-q3", QString("f-none"))), docRefusal(400, "unknown_folder"));
    EXPECT_EQ(world.doc("doc-q3").folderId, FS::reports);
}

TEST(MemoryFolders, CrumbsRunFromTheTopDownToTheParent)
{
    DocsWorld world;
    const Folder leaf = run(world.folders.create("Leaf", FS::clientBistro));
    // The folder itself is left out, so a top-level folder has an empty trail.
    EXPECT_EQ(run(world.folders.crumbs(leaf.id)),
              (QList<FolderCrumb>{{FS::clients, "Clients"}, {FS::clientBistro, bistroName()}}));
    EXPECT_TRUE(run(world.folders.crumbs(FS::reports)).isEmpty());
    EXPECT_EQ(errorOf(world.folders.crumbs("f-none")), docRefusal(404, "not_found"));
}

TEST(MemoryFolders, RenamingChecksTheNameFirstAndKeepsTheSystemType)
{
    DocsWorld world;
    // A blank name and an unknown id together give invalid_name, which fixes the order of the two
    // checks.
    EXPECT_EQ(errorOf(world.folders.rename("f-none", "  ")), docRefusal(400, "invalid_name"));
    EXPECT_EQ(errorOf(world.folders.rename("f-none", "Fine")), docRefusal(404, "not_found"));
    run(world.folders.rename(FS::inbox, "  Landing "));
    const QList<Folder> tree = run(world.folders.list());
    const Folder *inbox = FolderTree::folder(tree, FS::inbox);
    EXPECT_EQ(inbox->name, "Landing");
    EXPECT_EQ(inbox->folderType, "system");
}

TEST(MemoryFolders, SuggestionsRankByTouchesThenCountsAndHideTheAssistantsTree)
{
    DocsWorld world;
    // With no touches yet, document counts decide: Reports has 2, Beach Report and the client
    // folder 1 each, the rest 0, and ties go by name. The four folders of the Vorny tree are left
    // out, which takes ten down to six.
    EXPECT_EQ(folderNamesOf(run(world.folders.suggested())),
              (QStringList{"Reports", "Beach Report", bistroName(), "Apps", "Clients", "Inbox"}));
    EXPECT_EQ(run(world.folders.suggested(true)).size(), 10);
    // Inbox gets two touches and Clients one, so both pass Reports although neither holds a
    // document.
    world.inStore([](MemoryDocStore &s) {
        s.touchFolder(QString(FS::inbox));
        s.touchFolder(QString(FS::inbox));
        s.touchFolder(QString(FS::clients));
        s.touchFolder(QStringLiteral("f-never-made"));
    });
    EXPECT_EQ(folderNamesOf(run(world.folders.suggested())).mid(0, 3), (QStringList{"Inbox", "Clients", "Reports"}));
    EXPECT_EQ(world.state->transact([](MemoryState::Turn &t) { return t.fields.folderTouches.at("f-never-made"); }), 1);
}

TEST(MemoryFolders, EveryOperationNeedsASignIn)
{
    DocsWorld world;
    world.store->clear();
    const VornError no = VornError::unauthorized();
    EXPECT_EQ(errorOf(world.folders.list()), no);
    EXPECT_EQ(errorOf(world.folders.create("x", std::nullopt)), no);
    EXPECT_EQ(errorOf(world.folders.rename(FS::inbox, "x")), no);
    EXPECT_EQ(errorOf(world.folders.move(FS::inbox, std::nullopt)), no);
    EXPECT_EQ(errorOf(world.folders.delete_(FS::reports)), no);
    EXPECT_EQ(errorOf(world.folders.crumbs(FS::plans)), no);
    EXPECT_EQ(errorOf(world.folders.suggested()), no);
    EXPECT_EQ(errorOf(world.decks.list()), no);
    EXPECT_EQ(errorOf(world.decks.get("pitch")), no);
    EXPECT_EQ(errorOf(world.decks.create("x", std::nullopt, std::nullopt)), no);
    EXPECT_EQ(errorOf(world.decks.save("pitch", QString("x"), std::nullopt, std::nullopt)), no);
    EXPECT_EQ(errorOf(world.decks.setImportant("pitch", false)), no);
    // Zero events and an untouched folder list show that the sign-in check comes before any
    // change.
    EXPECT_EQ(world.state->eventSeq(), 0);
    EXPECT_EQ(world.seed().folders, FS::folders());
}

// --- Decks ---

TEST(MemoryPresentations, ANewDeckGetsTheDefaultMarkupAndLandsInTheInbox)
{
    DocsWorld world;
    // The outer spaces of the title are dropped, and the slug follows from what is left: "Q4 Plan"
    // becomes "q4-plan".
    const PresentationDetail deck = run(world.decks.create("  Q4 Plan ", std::nullopt, std::nullopt));
    EXPECT_EQ(deck.id, "p-101");
    EXPECT_EQ(deck.slug, "q4-plan");
    EXPECT_EQ(deck.url, "/presentations/q4-plan");
    EXPECT_EQ(deck.presentUrl, "/presentations/q4-plan/present");
    EXPECT_EQ(deck.content, "---\ntype: presentation\n---\n::deck\n::slide[id=cover]\n# Q4 Plan\n::\n::\n");
    EXPECT_EQ(deck.slideCount, 1);
    EXPECT_EQ(deck.theme, "vorn-pitch");
    EXPECT_EQ(deck.status, "draft");
    EXPECT_EQ(deck.folderId, FS::inbox);
    EXPECT_EQ(deck.createdAt, world.stamp());
    EXPECT_EQ(deck.createdByKind, "user");
    EXPECT_EQ(deck.permissions, Permissions::defaultValue());
    EXPECT_EQ(run(world.decks.get("q4-plan")), deck);
}

TEST(MemoryPresentations, SlidesAreLinesOpeningASlideNeverFewerThanOne)
{
    // A slide counts when a line, after leading white space, starts with ::slide as a whole word.
    // So :::slide, ::slides and a ::slide in mid-line count for nothing, and a count of zero is
    // raised to one.
    const struct {
        QString content;
        int64_t slides;
    } cases[] = {
        {"::slide\n  ::slide[id=b]\n\t::slide\n", 3},
        {"no slides here", 1},
        {":::slide\n", 1},
        {"", 1},
        {"a ::slide\n::slides\n", 1},
        {"::deck\n::slide\n::\n::slide\n::\n::", 2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MemoryDocStore::slideCount(c.content), c.slides) << c.content.toStdString();
    for (const PresentationDetail &deck : FS::presentations())
        EXPECT_EQ(MemoryDocStore::slideCount(deck.content), deck.slideCount) << deck.id.toStdString();
}

TEST(MemoryPresentations, TitleAndContentLimits)
{
    const QString longest(200, u't');
    // Exactly at the limit, so the accepted and refused cases lie one character apart. The last
    // row breaks both the title and the content rule and expects the title's refusal.
    const QString biggest(PresentationDetail::contentMax, u'c');
    const struct {
        const char *label;
        QString title;
        std::optional<QString> content;
        std::optional<VornError> refused;
    } cases[] = {
        {"200-character title", longest, std::nullopt, std::nullopt},
        {"201-character title", longest + "t", std::nullopt, docRefusal(400, "invalid_title")},
        {"blank title", "\n ", std::nullopt, docRefusal(400, "invalid_title")},
        {"largest content", "Big", biggest, std::nullopt},
        {"content one past", "Big", biggest + "c", docRefusal(400, "content_too_long")},
        {"title before content", "", biggest + "c", docRefusal(400, "invalid_title")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        DocsWorld world;
        if (c.refused) {
            EXPECT_EQ(errorOf(world.decks.create(c.title, c.content, std::nullopt)), *c.refused);
            EXPECT_EQ(errorOf(world.decks.save("pitch", c.title, std::nullopt, c.content)), *c.refused);
            EXPECT_EQ(world.seed().presentations, FS::presentations());
            EXPECT_EQ(world.state->eventSeq(), 0);
        } else {
            EXPECT_EQ(run(world.decks.create(c.title, c.content, std::nullopt)).title, c.title);
        }
    }
}

TEST(MemoryPresentations, TheNewestDeckWinsASharedSlug)
{
    DocsWorld world;
    // The title yields the slug of the seeded deck. Both keep it: the shared slug now leads to the
    // newer deck, and the older one stays reachable by its id.
    const PresentationDetail mine = run(world.decks.create("Pitch", std::nullopt, QString(FS::clients)));
    EXPECT_EQ(mine.slug, "pitch");
    EXPECT_EQ(run(world.decks.get("pitch")).id, mine.id);
    EXPECT_EQ(run(world.decks.get("p-pitch")).id, "p-pitch");
    EXPECT_EQ(errorOf(world.decks.get("nothing")), docRefusal(404, "not_found"));
}

TEST(MemoryPresentations, SavingChangesOnlyWhatIsGiven)
{
    DocsWorld world;
    world.later(5);
    // A rename leaves the slug, and so the address, alone, which keeps existing links working. The
    // slide count stays 2 because no content was given.
    PresentationDetail saved = run(world.decks.save("pitch", QString(" Pitch 2 "), std::nullopt));
    EXPECT_EQ(saved.title, "Pitch 2");
    EXPECT_EQ(saved.slug, "pitch");
    EXPECT_EQ(saved.url, "/presentations/pitch");
    EXPECT_EQ(saved.slideCount, 2);
    EXPECT_EQ(saved.folderId, FS::reports);
    EXPECT_EQ(saved.updatedAt, world.stamp());

    saved = run(world.decks.save("pitch", std::nullopt, QString("::slide\n::slide\n::slide\n")));
    EXPECT_EQ(saved.slideCount, 3);
    EXPECT_EQ(saved.title, "Pitch 2");

    // For decks a null folder means unfiled and an empty string is an unknown folder. Documents
    // differ: there an empty string unfiles.
    saved = run(world.decks.moveToFolder("pitch", std::nullopt));
    EXPECT_FALSE(saved.folderId);
    EXPECT_EQ(errorOf(world.decks.moveToFolder("pitch", QString())), docRefusal(400, "unknown_folder"));
    EXPECT_EQ(errorOf(world.decks.moveToFolder("nothing", QString("f-none"))), docRefusal(404, "not_found"));
    saved = run(world.decks.moveToFolder("pitch", QString(FS::clients)));
    EXPECT_EQ(saved.folderId, FS::clients);
}

TEST(MemoryPresentations, MarkingIsAnUpdateThatMovesTheDeckUp)
{
    DocsWorld world;
    world.later(1);
    const PresentationImportant marked = run(world.decks.setImportant("onboarding", true));
    EXPECT_EQ(marked, (PresentationImportant{true, "p-onboarding", true}));
    const PresentationPage page = run(world.decks.list());
    // Pitch was seeded with the later update, so Onboarding can lead only if marking it stamped a
    // new time.
    EXPECT_EQ(page.presentations.first().id, "p-onboarding");
    EXPECT_EQ(page.presentations.first().createdByKind, "user");
}

TEST(MemoryPresentations, ListsFilterAndPage)
{
    DocsWorld world;
    world.later(-86400 * 30); // older than both seeded decks
    run(world.decks.create("Third", std::nullopt, QString(FS::clients)));
    const auto ids = [](const PresentationPage &page) {
        return keysOf(page.presentations, [](const PresentationSummary &s) { return s.id; });
    };
    // The cursor is a row offset written as text. With three decks and a limit of 1, cursor 1
    // gives the second deck and next 2, while cursor 2 reaches the end and gives no next. A
    // negative or unreadable cursor starts at 0, a limit of 0 acts as 1, and a blank folder or
    // search filters nothing.
    const struct {
        const char *label;
        std::optional<QString> cursor, folder, q;
        int limit;
        QStringList ids;
        std::optional<QString> next;
    } cases[] = {
        {"all, latest first", std::nullopt, std::nullopt, std::nullopt, 50, {"p-pitch", "p-onboarding", "p-101"}, std::nullopt},
        {"unfiled", std::nullopt, QString("unfiled"), std::nullopt, 50, {"p-onboarding"}, std::nullopt},
        {"one folder", std::nullopt, QString(FS::reports), std::nullopt, 50, {"p-pitch"}, std::nullopt},
        {"by content", std::nullopt, std::nullopt, QString(" why NOW "), 50, {"p-pitch"}, std::nullopt},
        {"blank search", std::nullopt, QString(""), QString(" "), 50, {"p-pitch", "p-onboarding", "p-101"}, std::nullopt},
        {"second page", QString("1"), std::nullopt, std::nullopt, 1, {"p-onboarding"}, QString("2")},
        {"last page", QString("2"), std::nullopt, std::nullopt, 1, {"p-101"}, std::nullopt},
        {"past the end", QString("9"), std::nullopt, std::nullopt, 1, {}, std::nullopt},
        {"negative cursor", QString("-3"), std::nullopt, std::nullopt, 1, {"p-pitch"}, QString("1")},
        {"not a number", QString("x1"), std::nullopt, std::nullopt, 0, {"p-pitch"}, QString("1")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const PresentationPage page = run(world.decks.list(c.cursor, c.folder, c.q, c.limit));
        EXPECT_EQ(ids(page), c.ids);
        EXPECT_EQ(page.nextCursor, c.next);
        EXPECT_EQ(page.hasMore, c.next.has_value());
    }
    EXPECT_EQ(run(world.decks.list()).total, 3);
}
