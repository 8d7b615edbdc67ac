/*
 * Checks the document side of an in-memory Vorn API: saving and versioning, creating, paging,
 * sharing, block edits, listing and search, the home view, line differences and imports. Most
 * tests build their own DocsWorld, drive it through world.docs, and then read world.seed() to see
 * what was stored. Calls go through run for a result or errorOf for a refusal, while transact and
 * inStore reach the state or the store directly to set up what the service calls would not. Time
 * moves when a test calls world.later, so expected stamps and orders depend on the sequence of
 * calls. A few tests call static helpers such as lineDiff, plainText and suggestionScore with no
 * world at all.
 */
#include "MemoryDocsWorld.h"

#include "VornAPIKit/Core/Multipart.h"

#include <gtest/gtest.h>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

namespace FS = MemoryFoldersSeed;

// Reduces summaries to their ids in list order, so one comparison checks both membership and
// sorting.
QStringList summaryIds(const QList<DocSummary> &docs)
{
    return keysOf(docs, [](const DocSummary &d) { return d.id; });
}

// Keeps the stored order of the entries, so the comparisons also prove that versions are appended
// oldest first.
QList<int64_t> historyNumbers(const QList<DocHistoryEntry> &history)
{
    QList<int64_t> numbers;
    for (const DocHistoryEntry &entry : history)
        numbers << entry.versionNo;
    return numbers;
}

// A world whose doc list holds one plain doc, "doc-a", with no history.
DocsWorld worldWithOneDoc(const QString &content = "# A\n")
{
    // The filed seed is kept for its folders and other lists; its docs alone are replaced. The new
    // doc has the id "doc-a" and the slug "a", and the tests use one or the other depending on
    // which lookup a call supports.
    MemorySeed seed = filedDocsSeed();
    seed.docs = {DocDetail::make("doc-a", "A", content, QString("2026-09-20T00:00:00Z"), QString("a"), QString("workspace"),
                                 std::nullopt, std::nullopt, std::nullopt, QString("doc"), false, QString("user"),
                                 std::nullopt, 0, Permissions::defaultValue())};
    return DocsWorld(std::move(seed));
}

} // namespace

// Version 1 is not written when a doc is made. The first save that changes the text records the
// old text as version 1 and the new text as version 2, and later changes add one entry at a time.
TEST(MemoryDocsService, AChangeOfContentRecordsTheNextVersion)
{
    DocsWorld world = worldWithOneDoc();
    world.later(10);
    // The content passed here equals the stored text, so this is a title change: updatedAt moves
    // to the new time but no history starts.
    run(world.docs.save("doc-a", QString("A2"), QString("# A\n")));
    EXPECT_EQ(world.doc("doc-a").updatedAt, world.stamp());
    EXPECT_FALSE(world.seed().docHistory.contains("doc-a"));

    world.later(10);
    run(world.docs.save("doc-a", std::nullopt, QString("# B\n")));
    const MemorySeed seed = world.seed();
    // Entry 1 describes the doc as it stood just before this save, so it has the title "A2" and
    // the time 12:00:10 of the earlier title change, not the seed's title and date. Entry 2 has
    // the time of this save.
    EXPECT_EQ(seed.docHistory.at("doc-a"),
              (QList<DocHistoryEntry>{{1, "A2", "2026-09-25T12:00:10Z"}, {2, "A2", world.stamp()}}));
    EXPECT_EQ(seed.docVersions.at("doc-a"), (std::map<int, QString>{{1, "# A\n"}, {2, "# B\n"}}));

    world.later(10);
    run(world.docs.save("doc-a", std::nullopt, QString("# C\n")));
    EXPECT_EQ(historyNumbers(world.seed().docHistory.at("doc-a")), (QList<int64_t>{1, 2, 3}));
    EXPECT_EQ(run(world.docs.readBlocks("a")).version, 3);
}

// An empty history list is not the same as a missing one. With the list present but empty, the
// save numbers its entry 2 and adds no entry for version 1, yet the old text is still kept under 1
// in docVersions.
TEST(MemoryDocsService, AnEmptyHistoryStartsAtVersionTwo)
{
    DocsWorld world = worldWithOneDoc();
    world.state->transact([](MemoryState::Turn &turn) { turn.fields.seed.docHistory["doc-a"] = {}; });
    run(world.docs.save("doc-a", std::nullopt, QString("# New\n")));
    const MemorySeed seed = world.seed();
    EXPECT_EQ(historyNumbers(seed.docHistory.at("doc-a")), (QList<int64_t>{2}));
    EXPECT_EQ(seed.docVersions.at("doc-a"), (std::map<int, QString>{{1, "# A\n"}, {2, "# New\n"}}));
}

TEST(MemoryDocsService, CreatingPicksTheTitleTypeAndFolder)
{
    // A set refused means the call must fail with that error, and the stored fields are then left
    // empty. Otherwise storedTitle, storedType and folderId are the expected outcome. An empty
    // folder or type counts as not given: the sheet case passes both empty and still lands in the
    // inbox, with its type read from the front matter.
    const struct {
        const char *label;
        QString title, content;
        std::optional<QString> folder, docType;
        std::optional<VornError> refused;
        QString storedTitle, storedType, folderId;
    } cases[] = {
        {"plain", "Plan", "# Plan", std::nullopt, std::nullopt, std::nullopt, "Plan", "doc", FS::inbox},
        {"spaces only", "   ", "x", std::nullopt, std::nullopt, docRefusal(400, "title_required"), {}, {}, {}},
        {"line breaks are a title", "\n\n", "x", std::nullopt, std::nullopt, std::nullopt, "\n\n", "doc", FS::inbox},
        {"sheet by its front matter", "S", "---\ntype: spreadsheet\n---\n", QString(), QString(), std::nullopt, "S",
         "spreadsheet", FS::inbox},
        {"front matter must open the text", "S", "x\n---\ntype: spreadsheet\n", std::nullopt, std::nullopt, std::nullopt,
         "S", "doc", FS::inbox},
        {"given type", "W", "x", QString(FS::reports), QString("website"), std::nullopt, "W", "website", FS::reports},
        {"unknown folder", "T", "x", QString("f-none"), std::nullopt, docRefusal(400, "unknown_folder"), {}, {}, {}},
        {"a note names itself", "ignored", "# Shopping\n- eggs", QString(FS::clients), QString("note"), std::nullopt,
         NoteDoc::title("# Shopping\n- eggs"), "note", FS::clients},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // The world is built inside the loop because the new id is expected to be "doc-101" in
        // each case; a shared world would hand out further ids and let one case's docs show up in
        // the next.
        DocsWorld world;
        if (c.refused) {
            EXPECT_EQ(errorOf(world.docs.create(c.title, c.content, c.folder, c.docType)), *c.refused);
            // A refusal must leave no trace: the doc list is unchanged and the event counter has
            // not moved from 0.
            EXPECT_EQ(world.seed().docs, FS::docs());
            EXPECT_EQ(world.state->eventSeq(), 0);
            continue;
        }
        const DocDetail made = run(world.docs.create(c.title, c.content, c.folder, c.docType));
        EXPECT_EQ(made.id, "doc-101");
        EXPECT_EQ(made.title, c.storedTitle);
        EXPECT_EQ(made.slug, MemoryDocStore::slugOf(c.storedTitle));
        EXPECT_EQ(made.docType, c.storedType);
        EXPECT_EQ(made.folderId, c.folderId);
        EXPECT_EQ(made.createdByKind, "user");
        EXPECT_EQ(made.scope, "workspace");
        // New docs go to the front of the stored list. Other tests rely on this when they read
        // docs.first() after a copy or an import.
        EXPECT_EQ(world.seed().docs.first(), made);
    }
}

// The first note creates the system folder "f-101" and the second must find it again; creating
// another would give the second note a different folder id.
TEST(MemoryDocsService, NotesGoToOneNotesFolderAndTakeTheirTitleFromTheirText)
{
    DocsWorld world;
    const DocDetail first = run(world.docs.create("x", "Milk and eggs", std::nullopt, QString("note")));
    const DocDetail second = run(world.docs.create("x", "Call Theo", std::nullopt, QString("note")));
    EXPECT_EQ(first.folderId, "f-101");
    EXPECT_EQ(second.folderId, "f-101");
    const QList<Folder> tree = run(world.folders.list());
    const Folder *notes = FolderTree::folder(tree, "f-101");
    EXPECT_EQ(notes->name, "Notes");
    EXPECT_TRUE(notes->isSystem);

    // For a note, new text decides the title and beats the title given in the same call. When the
    // save has no text, as in the next call, the given title stands.
    EXPECT_EQ(run(world.docs.save(first.id, QString("Given"), QString("Bread"))).title, NoteDoc::title("Bread"));
    EXPECT_EQ(run(world.docs.save(first.id, QString("Given"), std::nullopt)).title, "Given");
}

// The cursor is the offset as decimal text. Text that is no usable number, a negative number, or
// one too large to hold reads as 0, so a bad cursor gives the first page instead of an error.
TEST(MemoryDocsService, ListsPageByADecimalOffset)
{
    DocsWorld world;
    // Latest first: the session, the plan, the report, the probe, the menu, the beach report.
    const QStringList all{"doc-session-1", "doc-plan-1", "doc-q3", "doc-probe", "doc-menu", "doc-spec-beach"};
    // Worked through: "+2" with limit 2 skips two docs, returns the next two and names "4" as the
    // next cursor. "4" with limit 2 reaches 4 + 2 = 6, the total, so no cursor follows. A limit of
    // 0 is raised to 1, and an offset equal to the total gives an empty page.
    const struct {
        std::optional<QString> cursor;
        int limit;
        QStringList ids;
        std::optional<QString> next;
    } cases[] = {
        {std::nullopt, 50, all, std::nullopt},
        {QString("abc"), 2, all.mid(0, 2), QString("2")},
        {QString("+2"), 2, all.mid(2, 2), QString("4")},
        {QString("4"), 2, all.mid(4), std::nullopt},
        {QString("-1"), 1, all.mid(0, 1), QString("1")},
        {QString(""), 0, all.mid(0, 1), QString("1")},
        {QString("6"), 3, {}, std::nullopt},
        {QString("99999999999999999999"), 3, all.mid(0, 3), QString("3")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cursor.value_or("none").toStdString());
        const DocPage page = run(world.docs.list(c.cursor, std::nullopt, c.limit));
        EXPECT_EQ(summaryIds(page.docs), c.ids);
        EXPECT_EQ(page.nextCursor, c.next);
        EXPECT_EQ(page.total, 6);
    }
    // Sixty more docs make 66, so a page of 50 for a requested 100 can come only from the upper
    // bound on the limit, not from running out of docs.
    world.state->transact([](MemoryState::Turn &turn) {
        for (int i = 0; i < 60; ++i)
            turn.fields.seed.docs.append(FS::docs().first());
    });
    EXPECT_EQ(run(world.docs.list(std::nullopt, std::nullopt, 100)).docs.size(), 50);
}

// Reading by reference takes the first stored doc whose slug or id matches. Saving and sharing
// match the id alone, so the same string can reach two different docs.
TEST(MemoryDocsService, AnEarlierSlugOutranksALaterIdExceptWhereOnlyIdsCount)
{
    DocsWorld world;
    // docs[0] is doc-q3, which stands before doc-probe in the stored order. Giving it the slug
    // "doc-probe" makes the reference ambiguous: get finds doc-q3 by slug, while save and share
    // reach the real doc-probe.
    world.state->transact([](MemoryState::Turn &turn) { turn.fields.seed.docs[0].slug = "doc-probe"; });
    EXPECT_EQ(run(world.docs.get("doc-probe")).id, "doc-q3");
    EXPECT_EQ(run(world.docs.save("doc-probe", QString("Probe"), std::nullopt)).id, "doc-probe");
    EXPECT_EQ(run(world.docs.share("doc-probe", "public")).title, "Probe");
    EXPECT_EQ(world.doc("doc-probe").scope, "public");
    EXPECT_EQ(world.doc("doc-q3").scope, "workspace");
}

TEST(MemoryDocsService, SharingMovingCopyingAndRemoving)
{
    DocsWorld world;
    // Scope names are case-sensitive, so "Public" is refused. Share and copy answer not_found for
    // the slug "q3-report", since they accept ids only, and a missing team id is reported apart
    // from an unknown one.
    EXPECT_EQ(errorOf(world.docs.share("doc-q3", "Public")), docRefusal(400, "invalid_scope"));
    EXPECT_EQ(errorOf(world.docs.share("q3-report", "public")), docRefusal(404, "not_found"));
    EXPECT_EQ(errorOf(world.docs.move("doc-q3", "")), docRefusal(400, "team_id_required"));
    EXPECT_EQ(errorOf(world.docs.move("doc-q3", "ws-else")), docRefusal(404, "not_found"));
    EXPECT_EQ(errorOf(world.docs.move("nothing", "ws-personal")), docRefusal(404, "not_found"));
    EXPECT_EQ(errorOf(world.docs.copy("doc-q3", "")), docRefusal(400, "team_id_required"));
    EXPECT_EQ(errorOf(world.docs.copy("q3-report", "ws-x")), docRefusal(404, "not_found"));
    EXPECT_EQ(world.seed().docs, FS::docs());
    EXPECT_EQ(world.state->eventSeq(), 0);

    // A move takes the doc out of its folder but leaves it in this list, so the count stays at 6.
    run(world.docs.move("doc-q3", "ws-personal"));
    EXPECT_FALSE(world.doc("doc-q3").folderId);
    EXPECT_EQ(world.seed().docs.size(), 6);

    // Unlike move, copy accepts a team id that the world does not know. The copy takes the content
    // but no folder, type or maker, and the event counter must stay where the move left it.
    const int64_t seq = world.state->eventSeq();
    const DocCopy copy = run(world.docs.copy("doc-menu", "ws-anything"));
    EXPECT_EQ(copy, (DocCopy{QString("doc-101"), QString("menu-prices")}));
    const DocDetail made = world.seed().docs.first();
    EXPECT_EQ(made.content, world.doc("doc-menu").content);
    EXPECT_FALSE(made.folderId || made.docType || made.createdByKind);
    EXPECT_EQ(world.state->eventSeq(), seq);

    const MemorySeed before = world.seed();
    // Trashing an unknown id succeeds quietly, and archive and untrash leave the stored docs as
    // they are. The snapshot is taken first so that this can be compared exactly.
    run(world.docs.trash("nothing"));
    run(world.docs.archive("doc-q3"));
    run(world.docs.untrash("doc-q3"));
    EXPECT_EQ(world.seed().docs, before.docs);
    run(world.docs.trash("doc-q3"));
    // The copy made seven docs, and trashing doc-q3 removes its entry outright, which leaves six.
    EXPECT_EQ(world.seed().docs.size(), 6);
    EXPECT_EQ(errorOf(world.docs.get("doc-q3")), docRefusal(404, "not_found"));

    const DocShareTargets targets = run(world.docs.shareTargets("menu-prices"));
    EXPECT_EQ(targets.doc.slug, "menu-prices");
    EXPECT_EQ(targets.targets.size(), before.conversations.size());
    EXPECT_EQ(targets.targets.first().name, before.conversations.first().displayName);
}

// The file name is the slug plus an extension, or the id when there is no slug. docs[5] is
// doc-probe, so clearing its slug gives "doc-probe.vorn". The PDF export differs in its name and
// content type; its bytes are still the doc's own text in UTF-8.
TEST(MemoryDocsService, DownloadsNameTheFileBySlugElseId)
{
    DocsWorld world;
    world.state->transact([](MemoryState::Turn &turn) { turn.fields.seed.docs[5].slug.reset(); });
    const RawDownload plain = run(world.docs.download("doc-probe"));
    EXPECT_EQ(plain, (RawDownload{FS::docs()[5].content.toUtf8(), QString("doc-probe.vorn"), std::nullopt}));
    const RawDownload pdf = run(world.docs.exportPDF("q3-report"));
    EXPECT_EQ(pdf.filename, "q3-report.pdf");
    EXPECT_EQ(pdf.contentType, "application/pdf");
    EXPECT_EQ(pdf.data, FS::docs()[0].content.toUtf8());
}

// The order of the checks decides which error a caller sees when several things are wrong. An
// incomplete edit is refused with 400 even though the doc does not exist; a complete edit on the
// same missing doc gives 404.
TEST(MemoryDocsService, BlockEditsCheckTheFieldsThenTheDocThenTheVersion)
{
    DocsWorld world;
    DocBlockEdit incomplete = DocBlockEdit::setText("x", std::nullopt);
    incomplete.text.reset();
    EXPECT_EQ(errorOf(world.docs.editBlock("nothing", "hero", incomplete)), docRefusal(400, "invalid_block_edit"));
    EXPECT_EQ(errorOf(world.docs.editBlock("nothing", "hero", DocBlockEdit::remove(std::nullopt))),
              docRefusal(404, "not_found"));

    // A doc with no recorded history counts as version 1, so expecting(1) is accepted here and the
    // edit produces version 2.
    const DocBlockEdited edited =
        run(world.docs.editBlock("q3-report", "hero", DocBlockEdit::setAttr("title", "New words", std::nullopt).expecting(1)));
    EXPECT_EQ(edited.docId, "doc-q3");
    EXPECT_EQ(edited.op, "set_attr");
    EXPECT_EQ(edited.version, 2);
    EXPECT_EQ(edited.blocks.first().id, "hero");
    EXPECT_TRUE(world.doc("doc-q3").content.contains("::hero[id=hero title=\"New words\"]"));

    const DocDetail before = world.doc("doc-q3");
    // The same expectation is now out of date, because the edit above moved the doc to version 2.
    // This refusal and the unknown block after it must both leave the content alone; the last
    // removal expects 2 and produces 3.
    EXPECT_EQ(errorOf(world.docs.editBlock("doc-q3", "hero", DocBlockEdit::remove(std::nullopt).expecting(1))),
              docRefusal(409, "version_conflict"));
    EXPECT_EQ(errorOf(world.docs.editBlock("doc-q3", "nope", DocBlockEdit::remove(std::nullopt))),
              docRefusal(404, "block_not_found"));
    EXPECT_EQ(world.doc("doc-q3").content, before.content);
    EXPECT_EQ(run(world.docs.editBlock("doc-q3", "hero", DocBlockEdit::remove(std::nullopt).expecting(2))).version, 3);
}

TEST(MemoryDocsService, AppendingJoinsWithABlankLineWithinTheLimit)
{
    DocsWorld world = worldWithOneDoc("# A\n\n\n");
    EXPECT_EQ(errorOf(world.docs.append("a", "")), docRefusal(400, "content_required"));
    EXPECT_EQ(errorOf(world.docs.append("nothing", "x")), docRefusal(404, "not_found"));
    EXPECT_EQ(run(world.docs.append("a", "More")).content, DocWriteLimits::appendJoin("# A\n\n\n", "More"));
    // The 2 stands for the two line breaks that append puts between the old text, which now ends
    // in "More", and the addition. With room + 1 characters the result would be one over the limit
    // and is refused; with exactly room characters it lands on the limit and is accepted.
    const int64_t room = DocWriteLimits::contentMaxChars - DocWriteLimits::scalarCount(world.doc("doc-a").content) - 2;
    EXPECT_EQ(errorOf(world.docs.append("a", QString(room + 1, u'x'))), docRefusal(400, "content_too_long"));
    EXPECT_EQ(DocWriteLimits::scalarCount(run(world.docs.append("a", QString(room, u'x'))).content),
              DocWriteLimits::contentMaxChars);
}

// --- Listing, home and search ---

TEST(MemoryDocListing, FiltersKeepWhatTheyName)
{
    DocsWorld world;
    // The changes set up the special cases: doc-q3 becomes a website, doc-menu loses its type and
    // its maker, and doc-session-1 gets the type "site". docs[0], docs[1] and docs[3] are these
    // docs in stored order.
    world.state->transact([](MemoryState::Turn &turn) {
        auto &docs = turn.fields.seed.docs;
        docs[0].docType = "website";
        docs[1].docType.reset();
        docs[1].createdByKind.reset();
        docs[3].docType = "site";
    });
    const auto query = [](auto change) {
        DocListQuery q;
        change(q);
        return q;
    };
    // A query that names neither a kind nor a type leaves websites out. That is why the important
    // case is empty: doc-q3, the starred doc of the seed, is a website here. The site kind covers
    // both "site" and "website", while docType compares the exact type. Sorting by agentReads
    // falls back to the stored order, which oldest then reverses.
    const struct {
        const char *label;
        DocListQuery query;
        QStringList ids;
    } cases[] = {
        {"plain: no websites", {}, {"doc-session-1", "doc-plan-1", "doc-probe", "doc-menu", "doc-spec-beach"}},
        {"unfiled", query([](DocListQuery &q) { q.folderID = "unfiled"; }), {"doc-probe"}},
        {"not filed", query([](DocListQuery &q) { q.filed = false; }), {"doc-probe"}},
        {"one folder", query([](DocListQuery &q) { q.folderID = FS::plans; }), {"doc-plan-1"}},
        {"sites", query([](DocListQuery &q) { q.kind = DocKind::site; }), {"doc-session-1", "doc-q3"}},
        {"websites by type", query([](DocListQuery &q) { q.docType = "website"; }), {"doc-q3"}},
        {"no type reads as doc", query([](DocListQuery &q) { q.docType = "doc"; }),
         {"doc-plan-1", "doc-probe", "doc-menu", "doc-spec-beach"}},
        {"no maker reads as user", query([](DocListQuery &q) { q.createdBy = "user"; }), {"doc-menu"}},
        {"important", query([](DocListQuery &q) { q.important = true; }), {}},
        {"oldest first", query([](DocListQuery &q) { q.order = DocListOrder::oldest; q.filed = true; }),
         {"doc-spec-beach", "doc-menu", "doc-plan-1", "doc-session-1"}},
        {"stored order reversed", query([](DocListQuery &q) { q.sort = DocListSort::agentReads; q.order = DocListOrder::oldest; }),
         {"doc-probe", "doc-plan-1", "doc-session-1", "doc-spec-beach", "doc-menu"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const QList<DocDetail> docs = world.inStore([&](MemoryDocStore &s) { return s.listDocs(c.query); });
        EXPECT_EQ(keysOf(docs, [](const DocDetail &d) { return d.id; }), c.ids);
    }
}

TEST(MemoryDocListing, OpenedSortAndEqualTimes)
{
    DocsWorld world;
    // Equal times remove the effect of updatedAt, so the order that remains shows how ties are
    // broken: they keep the stored order, and oldest reverses the whole list, ties included.
    world.state->transact([](MemoryState::Turn &turn) {
        for (DocDetail &doc : turn.fields.seed.docs)
            doc.updatedAt = "2026-09-01T00:00:00Z";
    });
    // Reading a doc records when it was opened without touching updatedAt. The second read comes a
    // second later, so doc-probe sorts ahead of doc-menu, and docs that were not opened follow in
    // stored order.
    run(world.docs.get("doc-menu"));
    world.later(1);
    run(world.docs.get("doc-probe"));
    DocListQuery opened;
    opened.sort = DocListSort::opened;
    DocListQuery oldest;
    oldest.order = DocListOrder::oldest;
    const auto ids = [&](const DocListQuery &q) {
        return keysOf(world.inStore([&](MemoryDocStore &s) { return s.listDocs(q); }),
                     [](const DocDetail &d) { return d.id; });
    };
    EXPECT_EQ(ids(opened), (QStringList{"doc-probe", "doc-menu", "doc-q3", "doc-spec-beach", "doc-session-1", "doc-plan-1"}));
    EXPECT_EQ(ids(DocListQuery{}), (QStringList{"doc-q3", "doc-menu", "doc-spec-beach", "doc-session-1", "doc-plan-1", "doc-probe"}));
    EXPECT_EQ(ids(oldest), (QStringList{"doc-probe", "doc-plan-1", "doc-session-1", "doc-spec-beach", "doc-menu", "doc-q3"}));
}

TEST(MemoryDocListing, SuggestionScores)
{
    const QDateTime now(QDate(2026, 9, 25), QTime(12, 0), QTimeZone::utc());
    const auto entry = [](int64_t priority, bool important, std::optional<QString> updated, std::optional<QString> opened,
                          QString madeBy) {
        DocSummary s;
        s.id = "d";
        s.priority = priority;
        s.isImportant = important;
        s.updatedAt = updated;
        s.openedAt = opened;
        s.createdByKind = madeBy;
        return s;
    };
    // The expected scores add up from parts: 2 per priority level up to level 3, 1.5 for a star,
    // 0.5 for an agent-made doc not yet opened, and a recency part that starts at 2 and halves
    // with each day. So the first case is 6 + 1.5 + 2 = 9.5, and half a day gives 2 / √2, rounded
    // to 1.41. A time that cannot be parsed adds nothing.
    const struct {
        const char *label;
        DocSummary entry;
        double score;
    } cases[] = {
        {"starred, priority 3, just now", entry(3, true, "2026-09-25T12:00:00Z", std::nullopt, "user"), 9.5},
        {"nothing at all", entry(0, false, std::nullopt, std::nullopt, "user"), 0},
        {"agent-made, never opened", entry(0, false, std::nullopt, std::nullopt, "agent"), 0.5},
        {"agent-made, opened a day ago", entry(0, false, std::nullopt, "2026-09-24T12:00:00Z", "agent"), 1},
        {"two days ago", entry(0, false, "2026-09-23T12:00:00Z", std::nullopt, "user"), 0.5},
        {"priority past 3 counts as 3", entry(7, false, "bad time", std::nullopt, "user"), 6},
        {"the later touch counts", entry(0, false, "2026-09-20T12:00:00Z", "2026-09-25T12:00:00Z", "user"), 2},
        {"a future touch is now", entry(1, false, "2026-10-25T12:00:00Z", std::nullopt, "user"), 4},
        {"half a day rounds to two places", entry(0, false, "2026-09-25T00:00:00Z", std::nullopt, "user"), 1.41},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(MemoryDocStore::suggestionScore(c.entry, now), c.score) << c.label;

    // Ranking sorts by score, drops repeated ids and then cuts to the limit. The starred doc goes
    // in twice under the id "d" and must come out once, ahead of the plain doc with 0.5.
    DocSummary starred = cases[0].entry, plain = cases[4].entry;
    plain.id = "other";
    EXPECT_EQ(summaryIds(MemoryDocStore::rankSuggested({plain, starred, starred}, now, 12)), (QStringList{"d", "other"}));
    EXPECT_EQ(summaryIds(MemoryDocStore::rankSuggested({plain, starred}, now, 1)), (QStringList{"d"}));
}

TEST(MemoryDocListing, TheHomeLeavesHiddenDocsOutUnlessAsked)
{
    DocsWorld world;
    // Being the spec doc of an app is enough to hide a doc, so doc-menu drops out of the first
    // home view and later appears with hidden set and the app's id.
    world.state->transact([](MemoryState::Turn &turn) {
        turn.fields.seed.apps.first().specDocId = "doc-menu";
    });
    DocHome home = run(world.docs.home(false, std::nullopt));
    EXPECT_EQ(summaryIds(home.newForYou), (QStringList{"doc-probe"}));
    EXPECT_EQ(home.newCount, 1);
    EXPECT_EQ(summaryIds(home.starred), (QStringList{"doc-q3"}));
    EXPECT_EQ(summaryIds(home.recent), (QStringList{"doc-q3", "doc-probe"}));
    EXPECT_EQ(summaryIds(home.suggested), (QStringList{"doc-q3"}));
    // There is no earlier visit to report yet. Building the home view also records the visit,
    // which is why the call a minute later returns 12:00:00 as since.
    EXPECT_FALSE(home.since);
    EXPECT_FALSE(home.hiddenShown);
    EXPECT_EQ(FolderTree::folder(home.suggestedFolders, FS::vorny), nullptr);

    world.later(60);
    home = run(world.docs.home(true, std::nullopt));
    EXPECT_EQ(home.since, "2026-09-25T12:00:00Z");
    EXPECT_EQ(summaryIds(home.newForYou), (QStringList{"doc-session-1", "doc-plan-1", "doc-probe", "doc-spec-beach"}));
    EXPECT_EQ(home.recent.size(), 6);
    EXPECT_TRUE(home.hiddenShown);
    // This reference points into home.recent, so it has to be used before home is assigned again
    // below.
    const DocSummary &menu = *std::find_if(home.recent.begin(), home.recent.end(),
                                           [](const DocSummary &d) { return d.id == "doc-menu"; });
    EXPECT_TRUE(menu.hidden);
    EXPECT_EQ(menu.appId, world.seed().apps.first().id);
    EXPECT_EQ(menu.folderName, FolderTree::folder(FS::folders(), FS::clientBistro)->name);

    // A starred doc of another kind still stars; an opened or touched agent doc is no longer new.
    home = run(world.docs.home(false, DocKind::sheet));
    EXPECT_EQ(summaryIds(home.starred), (QStringList{"doc-q3"}));
    run(world.docs.get("doc-probe"));
    world.inStore([](MemoryDocStore &s) { s.touchDoc("doc-session-1"); });
    home = run(world.docs.home(true, std::nullopt));
    EXPECT_EQ(summaryIds(home.newForYou), (QStringList{"doc-plan-1", "doc-spec-beach"}));
    // Touching an agent's doc makes the user its maker in the stored doc, and that is how it
    // leaves the new list; doc-probe left it by being opened instead.
    EXPECT_EQ(world.doc("doc-session-1").createdByKind, "user");
}

TEST(MemoryDocListing, SearchRanksTitleHitsFirstAndSeesHiddenDocs)
{
    DocsWorld world;
    const auto hits = [&](DocSearchQuery q) {
        return keysOf(run(world.docs.search(q)).results, [](const DocSearchHit &h) { return h.id; });
    };
    const auto query = [](QString q, auto change) {
        DocSearchQuery out;
        out.q = q;
        change(out);
        return out;
    };
    const auto plain = [](DocSearchQuery &) {};
    // The query is trimmed and compared without regard to case, so " REPORT " finds the same docs
    // as "report".
    EXPECT_EQ(hits(query(" REPORT ", plain)), (QStringList{"doc-q3", "doc-spec-beach"}));
    // The plan has it in its title; the newer session only in its text.
    EXPECT_EQ(hits(query("panel", plain)), (QStringList{"doc-plan-1", "doc-session-1"}));
    EXPECT_EQ(hits(query("report", [](DocSearchQuery &q) { q.starred = true; })), (QStringList{"doc-q3"}));
    EXPECT_EQ(hits(query("report", [](DocSearchQuery &q) { q.folderID = FS::appsBeach; })), (QStringList{"doc-spec-beach"}));
    EXPECT_EQ(hits(query("report", [](DocSearchQuery &q) { q.folderID = "unfiled"; })), (QStringList{}));
    EXPECT_EQ(hits(query("prices", [](DocSearchQuery &q) { q.kind = DocKind::sheet; })), (QStringList{"doc-menu"}));
    // A limit of 0 is raised to 1, as it is for the doc list.
    EXPECT_EQ(hits(query("#", [](DocSearchQuery &q) { q.limit = 0; })).size(), 1);
    EXPECT_EQ(hits(query("#", [](DocSearchQuery &q) { q.modified = DocModifiedWindow::week; })).size(), 5);
    // The docs stay as they are and the clock moves on: after ten days the five hits have left the
    // week window but still fall inside the month.
    world.later(86400 * 10);
    EXPECT_EQ(hits(query("#", [](DocSearchQuery &q) { q.modified = DocModifiedWindow::week; })).size(), 0);
    EXPECT_EQ(hits(query("#", [](DocSearchQuery &q) { q.modified = DocModifiedWindow::month; })).size(), 5);
    // A query that is blank after trimming is refused rather than matching everything.
    EXPECT_EQ(errorOf(world.docs.search(query(" \n", plain))), docRefusal(400, "q_required"));

    const DocSearchPage page = run(world.docs.search(query(" panel", plain)));
    EXPECT_EQ(page.query, "panel");
    // A hit in the title scores 1.0 and a hit in the text alone 0.5, which puts the older plan
    // above the newer session. Here the snippet is the plan's whole content; docs()[4] is that
    // plan.
    EXPECT_EQ(page.results[0].score, 1.0);
    EXPECT_EQ(page.results[1].score, 0.5);
    EXPECT_EQ(page.results[0].folderName, "Plans");
    EXPECT_EQ(page.results[0].snippet, FS::docs()[4].content);
    EXPECT_EQ(page.results[0].wireKind, "doc");
}

TEST(MemoryDocListing, MarksAndVisits)
{
    DocsWorld world;
    // Marking accepts a slug and answers with the doc's id. It must not change updatedAt, or
    // starring a doc would move it up in the lists sorted by time.
    EXPECT_EQ(run(world.docs.setImportant("menu-prices", true)), (DocImportant{true, "doc-menu", true}));
    EXPECT_EQ(world.doc("doc-menu").updatedAt, FS::docs()[1].updatedAt);
    EXPECT_EQ(errorOf(world.docs.setImportant("nothing", true)), docRefusal(404, "not_found"));
    // Each call stores the current time and returns the one stored before it, so the first call
    // has nothing to return.
    const auto visit = [&] { return world.inStore([](MemoryDocStore &s) { return s.stampHomeVisit(); }); };
    EXPECT_FALSE(visit());
    const QString first = world.stamp();
    world.later(30);
    EXPECT_EQ(visit(), first);
}

// --- History, versions and the line difference ---

TEST(MemoryDocVersions, HistoryVersionsAndRestore)
{
    DocsWorld world = worldWithOneDoc("one\ntwo\n");
    // With no recorded history, a single entry is built from the doc's present title and time. The
    // two saves below then turn it into real entries 1, 2 and 3.
    EXPECT_EQ(run(world.docs.history("a")), (QList<DocHistoryEntry>{{1, "A", "2026-09-20T00:00:00Z"}}));
    run(world.docs.save("doc-a", QString("A2"), QString("one\nthree\n")));
    run(world.docs.save("doc-a", QString("A3"), QString("four\n")));
    EXPECT_EQ(historyNumbers(run(world.docs.history("a"))), (QList<int64_t>{1, 2, 3}));

    DocVersions versions = run(world.docs.versions("a"));
    EXPECT_EQ(versions.current, 3);
    // Versions are listed newest first, the reverse of the history. The sizes are character counts
    // that include line breaks: "four\n" has 5 and "one\ntwo\n" has 8.
    EXPECT_EQ(versions.versions.first(), (DocVersionEntry{3, QString("A3"), world.stamp(), 5, true}));
    EXPECT_EQ(versions.versions.last().chars, 8);

    EXPECT_EQ(run(world.docs.version("a", 3)).content, "four\n");
    EXPECT_EQ(run(world.docs.version("a", 1)).title, "A");
    EXPECT_EQ(errorOf(world.docs.version("a", 9)), docRefusal(404, "version_not_found"));
    EXPECT_EQ(errorOf(world.docs.restoreVersion("a", 0)), docRefusal(404, "version_not_found"));

    // Restoring the version that is already current changes nothing and stays at 3. Restoring
    // version 1 writes its text as a new version 4, so the text of version 3 is still there
    // afterwards.
    EXPECT_EQ(run(world.docs.restoreVersion("a", 3)), (DocRestore{"doc-a", QString("a"), QString("A3"), 3, 3}));
    const DocRestore restored = run(world.docs.restoreVersion("a", 1));
    EXPECT_EQ(restored.restoredVersion, 1);
    EXPECT_EQ(restored.version, 4);
    EXPECT_EQ(world.doc("doc-a").content, "one\ntwo\n");
    EXPECT_EQ(world.seed().docVersions.at("doc-a").at(3), "four\n");

    // A stored text with no history entry counts nothing toward its entry's size.
    world.state->transact([](MemoryState::Turn &turn) { turn.fields.seed.docVersions["doc-a"].erase(2); });
    versions = run(world.docs.versions("a"));
    // The text of version 2 was erased but its history entry remains. The list runs 4, 3, 2, 1, so
    // index 2 is version 2, now with a size of 0.
    EXPECT_EQ(versions.versions[2].chars, 0);
}

TEST(MemoryDocVersions, TheDifferenceComparesLinesByMembership)
{
    // A line counts as equal when it occurs anywhere in the other text, whatever its position or
    // number of repeats. From "a, b, c" to "c, a", only b is deleted, and the rest follows the
    // order of the new text. The second x in "x, x" is not reported as deleted, because x still
    // occurs. A closing line break yields a last empty line, and an empty text counts as one empty
    // line.
    const struct {
        QString from, to;
        QList<DocDiffLine> lines;
    } cases[] = {
        {"a\nb", "a\nb", {{"eq", "a"}, {"eq", "b"}}},
        {"a\nb\nc", "c\na", {{"del", "b"}, {"eq", "c"}, {"eq", "a"}}},
        {"a\n", "a\nx\n", {{"eq", "a"}, {"add", "x"}, {"eq", ""}}},
        {"x\nx", "x", {{"eq", "x"}}},
        {"", "new", {{"del", ""}, {"add", "new"}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MemoryDocsService::lineDiff(c.from, c.to), c.lines) << c.from.toStdString();

    DocsWorld world = worldWithOneDoc("one\ntwo");
    // After this save, version 1 holds the old text and version 2 is the live content, so the
    // comparison below sets a stored text against the current one.
    run(world.docs.save("doc-a", std::nullopt, QString("two\nthree")));
    EXPECT_EQ(run(world.docs.diff("a", 1, 2)).lines,
              (QList<DocDiffLine>{{"del", "one"}, {"eq", "two"}, {"add", "three"}}));
    // The current number, numbers past it and numbers without text read the live content.
    for (const auto &[from, to] : {std::pair(2, 2), std::pair(0, 9), std::pair(-1, 2)})
        EXPECT_EQ(run(world.docs.diff("a", from, to)).lines, (QList<DocDiffLine>{{"eq", "two"}, {"eq", "three"}}));
}

// --- Imports ---

TEST(MemoryDocImports, TextOfAPage)
{
    // Tags turn into spaces, runs of white space shrink to one, and the ends are trimmed. Entities
    // such as &amp; stay as written and so does script text. A head is dropped with its contents
    // only if it is closed, in whatever letter case; an unfinished tag at the end is discarded.
    const struct {
        QString html;
        QString text;
    } cases[] = {
        {"<p>a</p>\n<p>b &amp; c</p>", "a b &amp; c"},
        {"<HTML><Head><title>T</title></HEAD><body> x </body>", "x"},
        {"<head><title>kept without a closing head", "kept without a closing head"},
        {"a>b<c", "ab"},
        {"<script>var x = 1;</script>y", "var x = 1; y"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MemoryDocsService::plainText(c.html), c.text) << c.html.toStdString();

    // An element that is blank or not closed gives no value, which lets the caller try the next
    // source for a title.
    EXPECT_EQ(MemoryDocsService::firstElement("title", "<title> </title><h1>H</h1>"), std::nullopt);
    EXPECT_EQ(MemoryDocsService::firstElement("h1", "<H1 class=x>Big <b>news</b></h1>"), "Big news");
    EXPECT_EQ(MemoryDocsService::firstElement("h1", "<h10>x</h1>"), "x");
    EXPECT_EQ(MemoryDocsService::firstElement("h1", "<h1>never closed"), std::nullopt);
    // The first title that is not blank after trimming wins, cut to 200 characters; with none left
    // the title is "Untitled".
    EXPECT_EQ(MemoryDocsService::importTitle(QString(250, u'o'), QString("d")), QString(200, u'o'));
    EXPECT_EQ(MemoryDocsService::importTitle(QString(" \n"), QString(" page ")), "page");
    EXPECT_EQ(MemoryDocsService::importTitle(std::nullopt, std::nullopt), "Untitled");
}

TEST(MemoryDocImports, PagesAndFilesBecomeDocs)
{
    // This text alone is exactly as long as a doc may be. An import puts a heading with the title
    // above it, so the finished doc goes over the limit and is refused with 413.
    const QString big(DocWriteLimits::contentMaxChars, u'w');
    // Cases with two faults pin the order of the checks: for a page the folder is checked before
    // the empty content, and for a PDF the leading "%PDF-" is checked before the folder. A PDF's
    // text is not extracted; the doc records the file name and its size in bytes. Its title is the
    // file name without the extension, in either letter case, so ".pdf" leaves nothing and becomes
    // "Untitled".
    const struct {
        const char *label;
        bool pdf;
        QByteArray data;
        QString filename;
        std::optional<QString> title, folder;
        std::optional<VornError> refused;
        QString docTitle, content;
    } cases[] = {
        {"page", false, "<title>T</title><body>Hello <b>you</b></body>", {}, std::nullopt, std::nullopt, std::nullopt,
         "T", "# T\n\nT Hello you"},
        {"title from h1", false, "<head><title> </title></head><h1>Head</h1>x", {}, std::nullopt, QString(), std::nullopt,
         "Head", "# Head\n\nHead x"},
        {"head only", false, "<html><head><title>T</title></head><body>  </body></html>", {}, std::nullopt, std::nullopt,
         docRefusal(400, "empty_content"), {}, {}},
        {"bad folder first", false, "", {}, std::nullopt, QString("f-none"), docRefusal(404, "bad_folder"), {}, {}},
        {"too large", false, big.toUtf8(), {}, std::nullopt, std::nullopt, docRefusal(413, "content_too_large"), {}, {}},
        {"pdf", true, "%PDF-1.7", "plan.pdf", std::nullopt, std::nullopt, std::nullopt, "plan",
         "# plan\n\nImported from plan.pdf (8 bytes)."},
        {"pdf upper case", true, "%PDF-", "report.PDF", std::nullopt, QString(FS::reports), std::nullopt, "report",
         "# report\n\nImported from report.PDF (5 bytes)."},
        {"pdf without name", true, "%PDF-x", ".pdf", std::nullopt, std::nullopt, std::nullopt, "Untitled",
         "# Untitled\n\nImported from .pdf (6 bytes)."},
        {"not a pdf before the folder", true, "PDF-1.7", "x.pdf", std::nullopt, QString("f-none"),
         docRefusal(400, "not_a_pdf"), {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        DocsWorld world;
        // The import is wrapped so that the refused and the accepted branch can each start it
        // once, after the world for this case exists.
        auto task = [&] {
            return c.pdf ? world.docs.importPDF(c.data, c.filename, c.title, c.folder)
                         : world.docs.importHTML(QString::fromUtf8(c.data), c.title, c.folder);
        };
        if (c.refused) {
            EXPECT_EQ(errorOf(task()), *c.refused);
            EXPECT_EQ(world.seed().docs, FS::docs());
            continue;
        }
        const DocImportResult result = run(task());
        const DocDetail doc = world.seed().docs.first();
        // The last two fields are 0 for a PDF and absent for a page, so a caller can tell a count
        // of none from no count.
        EXPECT_EQ(result, (DocImportResult{"doc-101", MemoryDocStore::slugOf(c.docTitle), c.docTitle,
                                           c.pdf ? std::optional<int64_t>(0) : std::nullopt,
                                           c.pdf ? std::optional<int64_t>(0) : std::nullopt}));
        EXPECT_EQ(doc.content, c.content);
        EXPECT_EQ(doc.docType, "doc");
        // A missing folder and an empty one both mean the inbox, as when a doc is created
        // directly.
        EXPECT_EQ(doc.folderId, c.folder && !c.folder->isEmpty() ? *c.folder : QString(FS::inbox));
    }
}
