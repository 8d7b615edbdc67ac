/*
 * Checks the event frames, ids and versions that folder, document and deck operations produce on
 * the in-memory state. One test lists operations with the exact frames they must announce, a
 * second lists refusals that must leave data and event counter alone, and a third lets eight
 * threads write at once and looks for gaps and duplicates. The first and third create the event
 * stream before making changes, then hold what it delivers against the state's event counter. A
 * table row runs in its own DocsWorld, so ids and sequence numbers start from the same point each
 * time.
 */
#include "MemoryDocsWorld.h"
#include "StreamItems.h"

#include "VornAPIKit/Memory/MemoryEventsService.h"
#include "VornAPIKit/Models/EventsFrame.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <thread>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

namespace FS = MemoryFoldersSeed;

using Obj = JSONValue::Object;

// A frame without its sequence number, which the test derives from the frame's position in the
// list. The hint is compared as a whole, so an extra or missing member fails too.
struct Expected {
    QString kind, entity, id;
    QString actor;
    Obj hint;
};

// What a refused operation must leave as it was.
struct DocsSnapshot {
    QList<DocDetail> docs;
    std::map<QString, QList<DocHistoryEntry>> history;
    std::map<QString, std::map<int, QString>> versions;
    QList<Folder> folders;
    QList<PresentationDetail> decks;
    std::map<QString, int> touches;
    std::optional<QString> lastVisit;
    int64_t seq = 0;
    bool operator==(const DocsSnapshot &) const = default;
};

DocsSnapshot snapshotOf(DocsWorld &world)
{
    // The copies are taken inside one transact, so they belong to the same moment, and they are
    // returned by value, so a later operation can't alter the earlier snapshot.
    return world.state->transact([&](MemoryState::Turn &turn) {
        const MemorySeed &s = turn.fields.seed;
        // The event counter is not taken from the turn: the last member is plain 0 here, and the
        // test asks the state for the counter itself.
        return DocsSnapshot{s.docs, s.docHistory, s.docVersions, s.folders, s.presentations, turn.fields.folderTouches,
                            turn.fields.lastHomeVisit, 0};
    });
}

// A missing slug or folder is written as JSON null and not left out, because the frame carries the
// member either way. The workspace is fixed, so this only fits docs in ws-harbex.
Obj docHintOf(const QString &title, const std::optional<QString> &slug, const std::optional<QString> &folder, Obj extra = {})
{
    Obj hint{{"title", title},
             {"slug", slug ? JSONValue(*slug) : JSONValue(nullptr)},
             {"folder_id", folder ? JSONValue(*folder) : JSONValue(nullptr)},
             {"workspace", "ws-harbex"}};
    // Extra members go in last and replace a base member of the same name.
    for (auto &[k, v] : extra)
        hint[k] = v;
    return hint;
}

const QString user = DemoPeople::userId;

} // namespace

TEST(MemoryDocEvents, EachChangeAnnouncesItselfOnceWithTheTablesValues)
{
    const QString q3 = "Q3 Report", probe = "probe-relay-liveness";
    // Ids come from one counter shared by the kinds: the first thing made in a new world gets 101,
    // be it a folder, doc or deck, and when a new Inbox takes f-101 the doc after it is doc-102.
    // Other rows pin derived values: " R " is trimmed to "R", "a b.pdf" gives title "a b" and slug
    // "a-b", and a doc renamed to "Q4" keeps the slug q3-report. A block edit is announced under
    // the actor "vorny" and not the user.
    const struct {
        const char *label;
        std::function<void(DocsWorld &)> op;
        QList<Expected> frames;
    } cases[] = {
        {"folder made", [](DocsWorld &w) { run(w.folders.create("X", std::nullopt)); },
         {{"folder.created", "folder", "f-101", user, {{"name", "X"}, {"parent_id", nullptr}}}}},
        {"folder made under another", [](DocsWorld &w) { run(w.folders.create("X", QString(FS::reports))); },
         {{"folder.created", "folder", "f-101", user, {{"name", "X"}, {"parent_id", FS::reports}}}}},
        {"folder renamed", [](DocsWorld &w) { run(w.folders.rename(FS::reports, " R ")); },
         {{"folder.updated", "folder", FS::reports, user, {{"name", "R"}}}}},
        {"folder moved", [](DocsWorld &w) { run(w.folders.move(FS::clients, QString(FS::reports))); },
         {{"folder.updated", "folder", FS::clients, user, {{"parent_id", FS::reports}}}}},
        {"folder moved to the top", [](DocsWorld &w) { run(w.folders.move(FS::clientBistro, QString())); },
         {{"folder.updated", "folder", FS::clientBistro, user, {{"parent_id", nullptr}}}}},
        {"folder deleted", [](DocsWorld &w) { run(w.folders.delete_(FS::clientBistro)); },
         {{"folder.deleted", "folder", FS::clientBistro, user, {{"parent_id", FS::clients}}}}},
        {"doc filed", [](DocsWorld &w) { run(w.docs.moveToFolder("doc-probe", QString(FS::reports))); },
         {{"doc.updated", "doc", "doc-probe", user, docHintOf(probe, probe, QString(FS::reports))}}},
        {"doc marked", [](DocsWorld &w) { run(w.docs.setImportant("q3-report", false)); },
         {{"doc.updated", "doc", "doc-q3", user, docHintOf(q3, "q3-report", QString(FS::reports), {{"is_important", false}})}}},
        {"doc made", [](DocsWorld &w) { run(w.docs.create("New Doc", "x", QString(FS::clients))); },
         {{"doc.created", "doc", "doc-101", user, docHintOf("New Doc", "new-doc", QString(FS::clients), {{"actor_kind", "user"}})}}},
        {"doc made where the Inbox was", [](DocsWorld &w) {
             // Without an Inbox, a doc made with no folder has to create one first, so a single
             // call announces two frames, the folder before the doc that is filed in it.
             w.state->transact([](MemoryState::Turn &t) { t.fields.seed.folders.removeIf([](const Folder &f) { return f.id == FS::inbox; }); });
             run(w.docs.create("N", "x"));
         },
         {{"folder.created", "folder", "f-101", user, {{"name", "Inbox"}, {"parent_id", nullptr}}},
          {"doc.created", "doc", "doc-102", user, docHintOf("N", "n", QString("f-101"), {{"actor_kind", "user"}})}}},
        {"doc saved", [](DocsWorld &w) { run(w.docs.save("doc-q3", QString("Q4"), QString("# Q4"))); },
         {{"doc.updated", "doc", "doc-q3", user, docHintOf("Q4", "q3-report", QString(FS::reports))}}},
        {"doc appended", [](DocsWorld &w) { run(w.docs.append("q3-report", "more")); },
         {{"doc.updated", "doc", "doc-q3", user, docHintOf(q3, "q3-report", QString(FS::reports))}}},
        {"block edited", [](DocsWorld &w) { run(w.docs.editBlock("doc-q3", "numbers", DocBlockEdit::remove(std::nullopt))); },
         {{"doc.updated", "doc", "doc-q3", "vorny",
           docHintOf(q3, "q3-report", QString(FS::reports), {{"block_id", "numbers"}, {"op", "remove"}, {"version", 2}})}}},
        {"page imported", [](DocsWorld &w) { run(w.docs.importHTML("<h1>Page</h1>", std::nullopt, std::nullopt)); },
         {{"doc.created", "doc", "doc-101", user, docHintOf("Page", "page", QString(FS::inbox), {{"actor_kind", "user"}})}}},
        {"file imported", [](DocsWorld &w) { run(w.docs.importPDF("%PDF-1", "a b.pdf", std::nullopt, QString(FS::reports))); },
         {{"doc.created", "doc", "doc-101", user, docHintOf("a b", "a-b", QString(FS::reports), {{"actor_kind", "user"}})}}},
        {"deck made", [](DocsWorld &w) { run(w.decks.create("Deck", std::nullopt, std::nullopt)); },
         {{"presentation.created", "presentation", "p-101", user,
           {{"title", "Deck"}, {"folder_id", FS::inbox}, {"actor_kind", "user"}}}}},
        {"deck saved", [](DocsWorld &w) { run(w.decks.save("pitch", QString("Pitch 2"), std::nullopt)); },
         {{"presentation.updated", "presentation", "p-pitch", user, {{"title", "Pitch 2"}, {"folder_id", FS::reports}}}}},
        {"deck unfiled", [](DocsWorld &w) { run(w.decks.moveToFolder("p-pitch", std::nullopt)); },
         {{"presentation.updated", "presentation", "p-pitch", user, {{"title", "Pitch"}, {"folder_id", nullptr}}}}},
        {"deck marked", [](DocsWorld &w) { run(w.decks.setImportant("onboarding", true)); },
         {{"presentation.updated", "presentation", "p-onboarding", user,
           {{"title", "Onboarding"}, {"folder_id", nullptr}, {"is_important", true}}}}},
        {"reads, copies, shares and restores are quiet", [](DocsWorld &w) {
             // These run one after another in the same world, and a single frame from any of them
             // fails the row. The move and the trash use other docs, so doc-q3 is still in place
             // for the restore.
             run(w.docs.get("doc-q3"));
             run(w.docs.copy("doc-q3", "ws-harbex"));
             run(w.docs.share("doc-q3", "public"));
             run(w.docs.move("doc-menu", "ws-personal"));
             run(w.docs.trash("doc-probe"));
             run(w.docs.restoreVersion("doc-q3", 1));
             run(w.docs.home());
             run(w.decks.get("pitch"));
         },
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        DocsWorld world;
        // The service is a temporary that is gone after this statement, while the stream is read
        // later, once the operation has run.
        auto stream = MemoryEventsService(world.state, world.store).events("ws-harbex", [] { return std::nullopt; }, std::nullopt,
                                                              std::nullopt);
        c.op(world);
        // Checked before reading, because only the expected number of frames is read below and a
        // surplus one would go unnoticed.
        ASSERT_EQ(world.state->eventSeq(), c.frames.size());
        // One more than the changes, since the stream opens with a frame that is not one of them.
        const auto frames = firstFrames(stream, 1 + int(c.frames.size()));
        ASSERT_EQ(frames.size(), 1 + c.frames.size());
        for (qsizetype i = 0; i < c.frames.size(); ++i) {
            const Expected &e = c.frames[i];
            ASSERT_TRUE(frames[i + 1].change());
            // Skips the opening frame, so change i sits at i + 1, and its sequence number is i + 1
            // as well: in the Inbox row, the folder is 1 and the doc is 2.
            EXPECT_EQ(*frames[i + 1].change(), (EventsChange{i + 1, e.kind, e.entity, e.id, e.actor, JSONValue(e.hint)}));
        }
    }
}

TEST(MemoryDocEvents, RefusalsChangeNothingAndAnnounceNothing)
{
    // Some rows show differences between similar calls. Saving a doc by the slug q3-report is a
    // 404, although append and setImportant take that slug. An unknown folder is 400
    // unknown_folder when creating or filing, but 404 bad_folder when importing. The last row
    // clears the store inside the operation, so the world is still set up signed in.
    const struct {
        const char *label;
        std::function<VornError(DocsWorld &)> op;
        VornError error;
    } cases[] = {
        {"folder name", [](DocsWorld &w) { return errorOf(w.folders.create(" ", std::nullopt)); }, docRefusal(400, "invalid_name")},
        {"folder cycle", [](DocsWorld &w) { return errorOf(w.folders.move(FS::vorny, QString(FS::working))); }, docRefusal(409, "folder_cycle")},
        {"full system folder", [](DocsWorld &w) { return errorOf(w.folders.delete_(FS::vorny)); }, docRefusal(409, "folder_not_empty")},
        {"rename nothing", [](DocsWorld &w) { return errorOf(w.folders.rename("f-x", "A")); }, docRefusal(404, "not_found")},
        {"doc title", [](DocsWorld &w) { return errorOf(w.docs.create(" \t", "x")); }, docRefusal(400, "title_required")},
        {"doc folder", [](DocsWorld &w) { return errorOf(w.docs.create("T", "x", QString("f-x"))); }, docRefusal(400, "unknown_folder")},
        {"save nothing", [](DocsWorld &w) { return errorOf(w.docs.save("q3-report", QString("T"), QString("x"))); }, docRefusal(404, "not_found")},
        {"file into nothing", [](DocsWorld &w) { return errorOf(w.docs.moveToFolder("doc-q3", QString("f-x"))); }, docRefusal(400, "unknown_folder")},
        {"mark nothing", [](DocsWorld &w) { return errorOf(w.docs.setImportant("x", true)); }, docRefusal(404, "not_found")},
        {"append too much", [](DocsWorld &w) { return errorOf(w.docs.append("doc-q3", QString(150000, u'x'))); }, docRefusal(400, "content_too_long")},
        {"edit a stale version", [](DocsWorld &w) { return errorOf(w.docs.editBlock("doc-q3", "hero", DocBlockEdit::remove(std::nullopt).expecting(7))); }, docRefusal(409, "version_conflict")},
        {"edit with a broken key", [](DocsWorld &w) { return errorOf(w.docs.editBlock("doc-q3", "hero", DocBlockEdit::setAttr("a b", "v", std::nullopt))); }, docRefusal(400, "invalid_block_edit")},
        {"edit a missing block", [](DocsWorld &w) { return errorOf(w.docs.editBlock("doc-q3", "gone", DocBlockEdit::remove(std::nullopt))); }, docRefusal(404, "block_not_found")},
        {"restore a missing version", [](DocsWorld &w) { return errorOf(w.docs.restoreVersion("doc-q3", 5)); }, docRefusal(404, "version_not_found")},
        {"share widely", [](DocsWorld &w) { return errorOf(w.docs.share("doc-q3", "everyone")); }, docRefusal(400, "invalid_scope")},
        {"import a bad folder", [](DocsWorld &w) { return errorOf(w.docs.importHTML("<p>x</p>", std::nullopt, QString("f-x"))); }, docRefusal(404, "bad_folder")},
        {"import no pdf", [](DocsWorld &w) { return errorOf(w.docs.importPDF("%PDX", "a.pdf", std::nullopt, std::nullopt)); }, docRefusal(400, "not_a_pdf")},
        {"deck title", [](DocsWorld &w) { return errorOf(w.decks.create("", std::nullopt, std::nullopt)); }, docRefusal(400, "invalid_title")},
        {"deck folder", [](DocsWorld &w) { return errorOf(w.decks.create("D", std::nullopt, QString("f-x"))); }, docRefusal(400, "unknown_folder")},
        {"save no deck", [](DocsWorld &w) { return errorOf(w.decks.save("x", QString("T"), std::nullopt)); }, docRefusal(404, "not_found")},
        {"signed out", [](DocsWorld &w) { w.store->clear(); return errorOf(w.docs.create("T", "x")); }, VornError::unauthorized()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        DocsWorld world;
        // Taken in a new world right before the operation, so a difference afterwards can only
        // come from the refused call.
        const DocsSnapshot before = snapshotOf(world);
        EXPECT_EQ(c.op(world), c.error);
        const DocsSnapshot after = snapshotOf(world);
        // The members are compared one by one so that a failure names the part that changed.
        EXPECT_EQ(after.docs, before.docs);
        EXPECT_EQ(after.history, before.history);
        EXPECT_EQ(after.versions, before.versions);
        EXPECT_EQ(after.folders, before.folders);
        EXPECT_EQ(after.decks, before.decks);
        // An operation that reads the doc first has recorded the open, which touches its folder.
        std::map<QString, int> touches = before.touches;
        // The row's label decides this: the three "edit" rows and the "restore" row work on
        // doc-q3, which lies in the reports folder, and expect one more touch there. Renaming a
        // label, or starting a new one with these words, changes what the row expects.
        if (QString(c.label).startsWith("edit") || QString(c.label).startsWith("restore"))
            ++touches[FS::reports];
        EXPECT_EQ(after.touches, touches);
        EXPECT_EQ(after.lastVisit, before.lastVisit);
        // The world is new, so a counter of 0 means that nothing was announced, not even a frame
        // for the recorded open.
        EXPECT_EQ(world.state->eventSeq(), 0);
    }
}

TEST(MemoryDocEvents, EightWritersKeepIdsVersionsAndFramesInStep)
{
    // Each writer's rounds split evenly over the ten cases, 500 apiece, which makes 1500 content
    // saves per writer.
    constexpr int writers = 8, rounds = 5000;
    DocsWorld world;
    world.state->setDocsClock({}); // the writers stamp with the real clock: the test's one is not shared safely
    auto stream = MemoryEventsService(world.state, world.store).events("ws-harbex", [] { return std::nullopt; }, std::nullopt,
                                                          std::nullopt);
    // These vectors get their full size before a thread starts and never grow. Each writer touches
    // only its own element, so they need no lock.
    std::vector<std::set<QString>> made(writers);
    std::vector<int> contentSaves(writers, 0);
    std::vector<QString> ownDoc(writers);
    std::vector<std::thread> threads;
    // w is captured by value because the loop goes on changing it while the threads run; the rest
    // is shared by reference and outlives them through the join below.
    for (int w = 0; w < writers; ++w)
        threads.emplace_back([&, w] {
            // The doc and deck are made before the rounds, since the saves, reads and moves below
            // need their ids.
            ownDoc[w] = run(world.docs.create(QStringLiteral("Writer %1").arg(w), "start")).id;
            made[w].insert(ownDoc[w]);
            QString ownDeck = run(world.decks.create(QStringLiteral("Deck %1").arg(w), std::nullopt, std::nullopt)).id;
            made[w].insert(ownDeck);
            for (int i = 0; i < rounds; ++i) {
                switch (i % 10) {
                case 0: made[w].insert(run(world.docs.create("Doc", QString::number(i))).id); break;
                // Only these rounds pass new content, and each is counted so that the number of
                // versions can be predicted after the join.
                case 1: case 2: case 3:
                    run(world.docs.save(ownDoc[w], std::nullopt, QStringLiteral("text %1").arg(i)));
                    ++contentSaves[w];
                    break;
                // Changes the title alone, which adds no version; that is why it is left out of
                // contentSaves.
                case 4: run(world.docs.save(ownDoc[w], QString("Renamed"), std::nullopt)); break;
                case 5: run(world.decks.save(ownDeck, QString("Deck"), std::nullopt, QString("::slide\n"))); break;
                // Rounds 6, 26, 46 set the mark and rounds 16, 36, 56 clear it, so the value flips
                // each time.
                case 6: run(world.docs.setImportant(ownDoc[w], i % 20 == 6)); break;
                case 7:
                    // A list sorts every doc: a few of them are enough among the writes.
                    if (i % 100 == 7)
                        run(world.docs.list(DocListQuery{}));
                    else
                        run(world.docs.get(ownDoc[w]));
                    break;
                case 8:
                    // True for rounds 8, 508, 1008 and so on, so a writer makes 10 folders and
                    // files its doc in the other 490 rounds of this case.
                    if (i % 500 == 8)
                        made[w].insert(run(world.folders.create("F", std::nullopt)).id);
                    else
                        run(world.docs.moveToFolder(ownDoc[w], QString(FS::reports)));
                    break;
                case 9: run(world.docs.readBlocks(ownDoc[w])); break;
                }
            }
        });
    // The ids and counts below are read without a lock, which is only allowed once the writers
    // have finished.
    for (std::thread &t : threads)
        t.join();

    std::set<QString> all;
    size_t count = 0;
    for (const auto &ids : made) {
        count += ids.size();
        all.insert(ids.begin(), ids.end());
    }
    // An id handed to two writers is counted twice but kept once in the joint set. With one doc,
    // one deck, 500 more docs and 10 folders each, a writer holds 512 ids, 4096 together.
    EXPECT_EQ(all.size(), count);

    const MemorySeed seed = world.seed();
    for (int w = 0; w < writers; ++w) {
        const QList<DocHistoryEntry> &history = seed.docHistory.at(ownDoc[w]);
        // Version numbers must run 1, 2, 3 without a gap or repeat, even though other writers were
        // changing the same state between two saves.
        for (qsizetype i = 0; i < history.size(); ++i)
            ASSERT_EQ(history[i].versionNo, i + 1) << ownDoc[w].toStdString();
        // Creating the doc wrote version 1 and each content save one more, so 1500 saves give 1501
        // entries.
        EXPECT_EQ(history.size(), contentSaves[w] + 1);
    }

    // Read after the join, so the counter is final and tells how many changes the stream has to
    // deliver, plus its opening frame.
    const int64_t last = world.state->eventSeq();
    const auto frames = firstFrames(stream, int(last) + 1);
    ASSERT_EQ(int64_t(frames.size()), last + 1);
    // Starts at 1 to skip the opening frame. Position and sequence number must agree throughout,
    // which rules out lost, doubled and reordered frames.
    for (int64_t i = 1; i <= last; ++i)
        ASSERT_EQ(frames[size_t(i)].seq(), i);
}
