// The in-memory docs, folders and decks answer what the platform would: each answer, served by the
// scripted loopback server to the services over HTTP, reads back as the same record.
#include "LiveTestSupport.h"
#include "MemoryDocsWorld.h"

#include "VornAPIKit/Core/Multipart.h"
#include "VornAPIKit/Live/LiveBackend.h"

#include <gtest/gtest.h>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

namespace FS = MemoryFoldersSeed;

// Compares two routes to one answer. A call on world gives a record, its toWire() form is scripted
// as the server's reply, and the same call on the live service must decode that reply to an equal
// record. A field lost in writing or in reading shows up as a difference.
class MemoryParityTest : public ::testing::Test {
protected:
    // One server serves the whole suite and is owned through a raw pointer, so this must stay
    // paired with the delete in TearDownTestSuite().
    static void SetUpTestSuite() { server = new ScriptedServer; }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    // A fatal failure in SetUp() keeps the test body from running, so the cause is reported once
    // instead of as a failure of each request.
    void SetUp() override { ASSERT_TRUE(server->isRunning()) << "the scripted server did not start"; }

    // The live answer to `call` when the server answers `route` with `wire`.
    template<typename T, typename Call>
    void expectSame(const QString &route, const T &fromMemory, const nlohmann::ordered_json &wire, Call call)
    {
        // Scripted immediately before the call, because several checks reuse one path with
        // different answers; /api/docs alone serves listing, creating, searching and listing
        // across workspaces. That is also why call is passed as a function and not as a finished
        // result.
        scriptRoutes(*server, {{route, {200, QByteArray::fromStdString(wire.dump())}}});
        EXPECT_EQ(run(call()), fromMemory) << route.toStdString();
    }
    template<typename T>
    static nlohmann::ordered_json listOf(const char *key, const QList<T> &items)
    {
        // Starts as an explicit array because a default JSON value is null, and an empty list has
        // to go out as [].
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const T &item : items)
            array.push_back(item.toWire());
        // A pair that begins with a string becomes an object member, so listOf("folders", tree)
        // gives an object with the one key "folders".
        return {{key, array}};
    }

    static inline ScriptedServer *server = nullptr;
    // Built anew for each test, after SetUpTestSuite() has set server, whose origin is read here.
    // The store starts with tokens, so no sign-in is needed.
    std::shared_ptr<LiveBackend> backend = std::make_shared<LiveBackend>(
        VornEnvironment{server->origin(), QUrl(QStringLiteral("https://web.example.com"))},
        URLSessionTransport::longTurn(5, 30), nullptr, std::make_shared<MemoryCredentialStore>(VornTokens{"a", "r", 1}));
    std::shared_ptr<DocsService> docs = backend->docs();
    std::shared_ptr<FoldersService> folders = backend->folders();
    std::shared_ptr<PresentationsService> decks = backend->presentations();
    // Fresh for each test, but changes add up within one: later checks see the documents, folders
    // and decks as earlier calls left them.
    DocsWorld world;
};

} // namespace

TEST_F(MemoryParityTest, FoldersAndDecksReadBackEqual)
{
    const QList<Folder> tree = run(world.folders.list());
    expectSame("/api/docs/folders", tree, listOf("folders", tree), [&] { return folders->list(); });
    const QList<Folder> suggested = run(world.folders.suggested(true));
    expectSame("/api/docs/folders/suggested", suggested, listOf("folders", suggested),
               [&] { return folders->suggested(true); });
    const QList<FolderCrumb> crumbs = run(world.folders.crumbs(FS::plans));
    // The service returns the bare list, while the reply is a FolderCrumbs record around it, so
    // the list is wrapped before it is written.
    expectSame("/api/docs/folders/f-vorny-plans/crumbs", crumbs, FolderCrumbs{std::nullopt, crumbs}.toWire(),
               [&] { return folders->crumbs(FS::plans); });
    const Folder made = run(world.folders.create("Made", QString(FS::clients)));
    // The reply to a create is the whole folder list plus the id of the new one, and the live
    // service has to pick its result out by that id. The list must therefore be read after the
    // create, or the new folder would not be in it.
    nlohmann::ordered_json created = listOf("folders", run(world.folders.list()));
    created["id"] = made.id.toStdString();
    expectSame("/api/docs/folders", made, created, [&] { return folders->create("Made", QString(FS::clients)); });

    const PresentationPage page = run(world.decks.list(QString("1"), std::nullopt, std::nullopt, 1));
    expectSame("/api/presentations", page, page.toWire(), [&] { return decks->list(QString("1"), std::nullopt, std::nullopt, 1); });
    // Creating a deck uses the same path as listing decks, but the reply is a single deck in place
    // of a page.
    const PresentationDetail deck = run(world.decks.create("Q4 Plan", std::nullopt, std::nullopt));
    expectSame("/api/presentations", deck, deck.toWire(), [&] { return decks->create("Q4 Plan", std::nullopt, std::nullopt); });
    // Changes the deck in world before it is marked below, so the two checks on "pitch" run in
    // this order against one deck.
    const PresentationDetail saved = run(world.decks.save("pitch", QString("Pitch 2"), std::nullopt));
    expectSame("/api/presentations/pitch", saved, saved.toWire(), [&] { return decks->save("pitch", QString("Pitch 2"), std::nullopt); });
    const PresentationImportant marked = run(world.decks.setImportant("pitch", false));
    expectSame("/api/presentations/pitch/important", marked, marked.toWire(), [&] { return decks->setImportant("pitch", false); });
}

TEST_F(MemoryParityTest, DocsReadBackEqual)
{
    world.later(60);
    // This save and the append further down both change doc-q3 before versions 1 and 3 are
    // compared. Removing either would change the history that the version checks read.
    run(world.docs.save("doc-q3", std::nullopt, QString("# Q3 Report\n\n::hero[id=hero]\n# Up\n::\n")));
    const DocPage page = run(world.docs.list(QString("1"), std::nullopt, 2));
    expectSame("/api/docs", page, page.toWire(), [&] { return docs->list(QString("1"), std::nullopt, 2); });
    // Looked up by q3-report and not by an id of the doc- form; the path carries the same text.
    const DocDetail doc = run(world.docs.get("q3-report"));
    expectSame("/api/docs/q3-report", doc, doc.toWire(), [&] { return docs->get("q3-report"); });
    const DocDetail made = run(world.docs.create("New Doc", "x", QString(FS::clients), std::nullopt));
    expectSame("/api/docs", made, made.toWire(), [&] { return docs->create("New Doc", "x", QString(FS::clients), std::nullopt); });
    const DocDetail appended = run(world.docs.append("doc-q3", "more"));
    expectSame("/api/docs/doc-q3/append", appended, appended.toWire(), [&] { return docs->append("doc-q3", "more"); });
    const DocHome home = run(world.docs.home(true, std::nullopt));
    expectSame("/api/docs/home", home, home.toWire(), [&] { return docs->home(true, std::nullopt); });
    // The search goes out on the plain /api/docs path; its text is not part of the scripted route.
    DocSearchQuery query;
    query.q = "report";
    const DocSearchPage found = run(world.docs.search(query));
    expectSame("/api/docs", found, found.toWire(), [&] { return docs->search(query); });
    const QList<WorkspaceDocs> all = run(world.docs.listAllWorkspaces(3));
    // Same path once more, but the rows now sit under "workspaces", so the reply cannot be read as
    // an ordinary page of documents.
    expectSame("/api/docs", all, listOf("workspaces", all), [&] { return docs->listAllWorkspaces(3); });
    const DocImportant important = run(world.docs.setImportant("doc-menu", true));
    expectSame("/api/docs/doc-menu/important", important, important.toWire(), [&] { return docs->setImportant("doc-menu", true); });

    const QList<DocHistoryEntry> history = run(world.docs.history("doc-q3"));
    // The history comes back under the key "versions" although the path ends in history. The
    // versions call just below has its own path and its own record.
    expectSame("/api/docs/doc-q3/history", history, listOf("versions", history), [&] { return docs->history("doc-q3"); });
    const DocVersions versions = run(world.docs.versions("doc-q3"));
    expectSame("/api/docs/doc-q3/versions", versions, versions.toWire(), [&] { return docs->versions("doc-q3"); });
    const DocVersionSnapshot snapshot = run(world.docs.version("doc-q3", 1));
    expectSame("/api/docs/doc-q3/versions/1", snapshot, snapshot.toWire(), [&] { return docs->version("doc-q3", 1); });
    // The two version numbers are arguments of the call and do not appear in the scripted path,
    // unlike the single version above.
    const DocDiff diff = run(world.docs.diff("doc-q3", 1, 3));
    expectSame("/api/docs/doc-q3/diff", diff, diff.toWire(), [&] { return docs->diff("doc-q3", 1, 3); });
    // Really restores version 1 in world, so the block checks below read and edit the restored
    // document, which must contain a block with the id hero.
    const DocRestore restored = run(world.docs.restoreVersion("doc-q3", 1));
    expectSame("/api/docs/doc-q3/versions/1/restore", restored, restored.toWire(), [&] { return docs->restoreVersion("doc-q3", 1); });

    const DocBlocks blocks = run(world.docs.readBlocks("doc-q3"));
    expectSame("/api/docs/doc-q3/blocks", blocks, blocks.toWire(), [&] { return docs->readBlocks("doc-q3"); });
    // Built once and given to both services, so that the two answers belong to the same edit.
    const DocBlockEdit edit = DocBlockEdit::setAttr("title", "New words", std::nullopt);
    const DocBlockEdited edited = run(world.docs.editBlock("doc-q3", "hero", edit));
    expectSame("/api/docs/doc-q3/blocks/edit", edited, edited.toWire(), [&] { return docs->editBlock("doc-q3", "hero", edit); });

    const DocShare share = run(world.docs.share("doc-q3", "public"));
    expectSame("/api/docs/doc-q3/share", share, share.toWire(), [&] { return docs->share("doc-q3", "public"); });
    const DocShareTargets targets = run(world.docs.shareTargets("doc-q3"));
    expectSame("/api/docs/doc-q3/share-targets", targets, targets.toWire(), [&] { return docs->shareTargets("doc-q3"); });
    const DocCopy copy = run(world.docs.copy("doc-q3", "ws-personal"));
    expectSame("/api/docs/doc-q3/copy", copy, copy.toWire(), [&] { return docs->copy("doc-q3", "ws-personal"); });
    // The import checks send tiny inputs, because what is compared is the result record and not
    // the quality of a conversion.
    const DocImportResult page2 = run(world.docs.importHTML("<h1>Page</h1>", std::nullopt, std::nullopt));
    expectSame("/api/docs/import/html", page2, page2.toWire(), [&] { return docs->importHTML("<h1>Page</h1>", std::nullopt, std::nullopt); });
    const DocImportResult file = run(world.docs.importPDF("%PDF-1", "a.pdf", std::nullopt, std::nullopt));
    expectSame("/api/docs/import/pdf", file, file.toWire(), [&] { return docs->importPDF("%PDF-1", "a.pdf", std::nullopt, std::nullopt); });
}

TEST_F(MemoryParityTest, RefusalsReadBackEqual)
{
    // Does for refusals what expectSame() does for answers: the error from memory is sent as a
    // reply, and the live service must turn it back into an equal error.
    const auto refusedLive = [&](const QString &route, const VornError &fromMemory, auto call) {
        // Only a rejection is sent on as a status with a text, so another kind of error stops
        // here. The assertion leaves this lambda alone, and the remaining refusals are still
        // checked.
        ASSERT_EQ(fromMemory.kind(), VornError::Kind::rejected);
        // A refusal with status 404 and text not_found goes out as status 404 with a body whose
        // "error" is "not_found".
        const nlohmann::ordered_json body{{"error", fromMemory.text().toStdString()}};
        scriptRoutes(*server, {{route, {fromMemory.status(), QByteArray::fromStdString(body.dump())}}});
        EXPECT_EQ(errorOf(call()), fromMemory) << route.toStdString();
    };
    refusedLive("/api/docs/nothing", errorOf(world.docs.get("nothing")), [&] { return docs->get("nothing"); });
    refusedLive("/api/docs/doc-q3/versions/9", errorOf(world.docs.version("doc-q3", 9)), [&] { return docs->version("doc-q3", 9); });
    // Deleting and moving a folder share one path, so the route is scripted again with the refusal
    // that belongs to the next call.
    refusedLive("/api/docs/folders/f-vorny", errorOf(world.folders.delete_(FS::vorny)), [&] { return folders->delete_(FS::vorny); });
    refusedLive("/api/docs/folders/f-vorny", errorOf(world.folders.move(FS::vorny, QString(FS::plans))),
                [&] { return folders->move(FS::vorny, QString(FS::plans)); });
    refusedLive("/api/presentations/nothing", errorOf(world.decks.get("nothing")), [&] { return decks->get("nothing"); });
}
