// Folders and decks over HTTP against the scripted loopback server.
#include "LiveTestSupport.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Live/LiveBackend.h"
#include "VornAPIKit/Live/LiveFoldersService.h"
#include "VornAPIKit/Models/DocRecords.h"

#include <gtest/gtest.h>

#include <functional>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// Serves as the answer for reading, creating and saving a deck. Its id contains a space, which
// matches the encoded p%201 in the routes.
const char *const deckAnswer = R"({"id": "p 1", "title": "Pitch"})";
const char *const foldersAnswer = R"({"folders": [{"id": "f-9", "name": "Listed", "depth": 2, "icon": "star"}]})";

// One server serves the whole suite, while the backend and its in-memory credentials are made
// afresh for each test. Tests therefore share the server's log and routes, and each has to script
// its own answers before it calls.
class LiveFoldersTest : public ::testing::Test {
protected:
    // Runs before the first fixture is built. The backend member reads the server's origin while
    // the fixture is being constructed, so the server has to exist by then.
    static void SetUpTestSuite() { server = new ScriptedServer; }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    // A fatal failure in SetUp keeps the test body from running, so a server that did not start
    // gives this one message and not a row of failed requests.
    void SetUp() override { ASSERT_TRUE(server->isRunning()) << "the scripted server did not start"; }

    void script(const std::map<QString, ScriptedAnswer> &answers) { scriptRoutes(*server, answers); }
    // Lines have the form "METHOD path body". A request without a body still ends in the space
    // after the path, which is why the expected GET and DELETE lines below end in a space.
    QStringList sent() { return sentLines(*server); }

    static inline ScriptedServer *server = nullptr;
    // The stored access token is "a", which is where the "Bearer a" checked on the requests comes
    // from.
    std::shared_ptr<LiveBackend> backend = std::make_shared<LiveBackend>(
        VornEnvironment{server->origin(), QUrl(QStringLiteral("https://web.example.com"))},
        URLSessionTransport::longTurn(5, 30), nullptr, std::make_shared<MemoryCredentialStore>(VornTokens{"a", "r", 1}));
    std::shared_ptr<FoldersService> folders = backend->folders();
    std::shared_ptr<PresentationsService> decks = backend->presentations();
};

// One row of the table: the call to make, the one route that answers it, the body of that answer
// with status 200, and the requests expected in order.
struct FolderCall {
    std::function<QCoro::Task<>(FoldersService &, PresentationsService &)> run;
    QString route;
    QByteArray answer;
    QStringList sent; // "METHOD path body"
};

// Turns a call with result T into a task without a result, so calls of different types fit in one
// table. T has to be written out because no parameter mentions it and it cannot be deduced. The
// callable is copied into the wrapper, but the two services are held by reference and must live
// until the task is done.
template<typename T, typename F>
std::function<QCoro::Task<>(FoldersService &, PresentationsService &)> folderCall(F call)
{
    return [call](FoldersService &f, PresentationsService &p) { return awaitedFor<T>(call(f, p)); };
}

using FolderSvc = FoldersService;
using DeckSvc = PresentationsService;

} // namespace

TEST_F(LiveFoldersTest, EveryOperationSendsItsRequest)
{
    // The slash and the space must both be encoded, giving f%2F1%20a. An unencoded slash would
    // split the id into two path segments and miss the scripted route.
    const QString dirty = QStringLiteral("f/1 a");
    // Creating a folder makes two requests, a POST and then a GET of the list, on the same route,
    // so one answer has to serve both with "id" and "folders". Names are trimmed, and an empty
    // parent or icon is left out. Moving to no parent sends an explicit null. For decks the page
    // limit is brought into 1 to 50: 500 becomes 50 and 0 becomes 1. A blank search or an empty
    // cursor is dropped.
    const FolderCall calls[] = {
        {folderCall<QList<Folder>>([](FolderSvc &f, DeckSvc &) { return f.list(); }), "/api/docs/folders", foldersAnswer,
         {"GET /api/docs/folders "}},
        {folderCall<Folder>([](FolderSvc &f, DeckSvc &) { return f.create(" \n Clients \t", QString("p/1"), QString("star")); }),
         "/api/docs/folders", R"({"id": "f-9", "folders": []})",
         {R"(POST /api/docs/folders {"name":"Clients","parent_id":"p/1","icon":"star"})", "GET /api/docs/folders "}},
        {folderCall<Folder>([](FolderSvc &f, DeckSvc &) { return f.create("Clients", QString(""), QString("")); }), "/api/docs/folders",
         R"({"id": "f-9", "folders": []})", {R"(POST /api/docs/folders {"name":"Clients"})", "GET /api/docs/folders "}},
        {folderCall<void>([dirty](FolderSvc &f, DeckSvc &) { return f.rename(dirty, " Work "); }), "/api/docs/folders/f%2F1%20a", "",
         {R"(PATCH /api/docs/folders/f%2F1%20a {"name":"Work"})"}},
        {folderCall<void>([dirty](FolderSvc &f, DeckSvc &) { return f.move(dirty, QString("p")); }), "/api/docs/folders/f%2F1%20a",
         R"({"any": [1]})", {R"(PATCH /api/docs/folders/f%2F1%20a {"parent_id":"p"})"}},
        {folderCall<void>([dirty](FolderSvc &f, DeckSvc &) { return f.move(dirty, std::nullopt); }), "/api/docs/folders/f%2F1%20a", "",
         {R"(PATCH /api/docs/folders/f%2F1%20a {"parent_id":null})"}},
        {folderCall<void>([dirty](FolderSvc &f, DeckSvc &) { return f.delete_(dirty); }), "/api/docs/folders/f%2F1%20a", "{}",
         {"DELETE /api/docs/folders/f%2F1%20a "}},
        {folderCall<QList<FolderCrumb>>([dirty](FolderSvc &f, DeckSvc &) { return f.crumbs(dirty); }), "/api/docs/folders/f%2F1%20a/crumbs",
         R"({"crumbs": [{"id": "r", "name": "Root"}]})", {"GET /api/docs/folders/f%2F1%20a/crumbs "}},
        {folderCall<QList<Folder>>([](FolderSvc &f, DeckSvc &) { return f.suggested(false); }), "/api/docs/folders/suggested",
         foldersAnswer, {"GET /api/docs/folders/suggested "}},
        {folderCall<QList<Folder>>([](FolderSvc &f, DeckSvc &) { return f.suggested(true); }), "/api/docs/folders/suggested",
         foldersAnswer, {"GET /api/docs/folders/suggested?include_agent=true "}},
        {folderCall<PresentationPage>([](FolderSvc &, DeckSvc &p) { return p.list(QString("c 1"), QString("f/1"), QString("  q  "), 500); }),
         "/api/presentations", "{}", {"GET /api/presentations?limit=50&cursor=c%201&folder_id=f%2F1&q=q "}},
        {folderCall<PresentationPage>([](FolderSvc &, DeckSvc &p) { return p.list(QString(""), std::nullopt, QString("   "), 0); }),
         "/api/presentations", "{}", {"GET /api/presentations?limit=1 "}},
        {folderCall<PresentationPage>([](FolderSvc &, DeckSvc &p) { return p.list(); }), "/api/presentations", "{}",
         {"GET /api/presentations?limit=50 "}},
        {folderCall<PresentationDetail>([](FolderSvc &, DeckSvc &p) { return p.get("p 1"); }), "/api/presentations/p%201", deckAnswer,
         {"GET /api/presentations/p%201 "}},
        {folderCall<PresentationDetail>([](FolderSvc &, DeckSvc &p) { return p.create(" Pitch ", QString(""), QString("f")); }),
         "/api/presentations", deckAnswer, {R"(POST /api/presentations {"title":"Pitch","content":"","folder_id":"f"})"}},
        {folderCall<PresentationDetail>([](FolderSvc &, DeckSvc &p) { return p.create("Pitch", std::nullopt, QString("")); }),
         "/api/presentations", deckAnswer, {R"(POST /api/presentations {"title":"Pitch"})"}},
        {folderCall<PresentationDetail>([](FolderSvc &, DeckSvc &p) {
             // The nested optional keeps three meanings apart: a filled outer with an empty inner
             // value sends folder_id null, an empty outer value leaves the key out as in the next
             // case, and a filled inner value would name a folder. The title is trimmed, but the
             // content keeps its spaces.
             return p.save("p 1", QString(" T "), std::optional<std::optional<QString>>(std::in_place, std::nullopt), QString(" c "));
         }),
         "/api/presentations/p%201", deckAnswer, {R"(PUT /api/presentations/p%201 {"title":"T","content":" c ","folder_id":null})"}},
        {folderCall<PresentationDetail>([](FolderSvc &, DeckSvc &p) { return p.save("p 1", std::nullopt, {}, std::nullopt); }),
         "/api/presentations/p%201", deckAnswer, {"PUT /api/presentations/p%201 {}"}},
        {folderCall<PresentationDetail>([](FolderSvc &, DeckSvc &p) { return p.moveToFolder("p 1", QString("f 2")); }),
         "/api/presentations/p%201", deckAnswer, {R"(PUT /api/presentations/p%201 {"folder_id":"f 2"})"}},
        {folderCall<PresentationImportant>([](FolderSvc &, DeckSvc &p) { return p.setImportant("p 1", false); }),
         "/api/presentations/p%201/important", "{}", {R"(POST /api/presentations/p%201/important {"important":false})"}},
    };
    for (const FolderCall &call : calls) {
        // Failures in the loop name the expected requests, since the rows have no label of their
        // own.
        SCOPED_TRACE(call.sent.join(" | ").toStdString());
        // Only the row's own route is scripted, and doing it per row also gives the row a fresh
        // log to compare.
        script({{call.route, {200, call.answer}}});
        run(call.run(*folders, *decks));
        EXPECT_EQ(sent(), call.sent);
        // The token is checked on all requests of a call, including the list read that follows a
        // creation.
        for (const JSONValue &request : server->requests())
            EXPECT_EQ(loggedHeader(request, "Authorization"), "Bearer a");
    }
}

TEST_F(LiveFoldersTest, RefusalsSendNothing)
{
    // One character outside the basic plane, stored by QString as two UTF-16 units. Repeated 200
    // times it has a size of 400, so a limit of 200 applied to size() would refuse it.
    const QString emoji = QString::fromUtf16(u"\U0001F4C1");
    // The rows hold functions that build the task, so nothing starts before the loop calls them.
    // Most values lie one past a limit: 201 characters for a name or title, 262145 for content.
    // The blank title paired with overlong content expects invalid_title, which fixes the order of
    // the two checks. Moving a folder into itself is refused with 409, again without asking the
    // server.
    const std::pair<std::function<QCoro::Task<>()>, VornError> refusals[] = {
        {[&] { return folderCall<Folder>([](FolderSvc &f, DeckSvc &) { return f.create(" \n\t "); })(*folders, *decks); },
         VornError::rejected(400, "invalid_name")},
        {[&] { return folderCall<Folder>([](FolderSvc &f, DeckSvc &) { return f.create(QString(201, u'n')); })(*folders, *decks); },
         VornError::rejected(400, "invalid_name")},
        {[&] { return folders->rename("f", QString(201, u'n')); }, VornError::rejected(400, "invalid_name")},
        {[&] { return folders->move("f/1", QString("f/1")); }, VornError::rejected(409, "folder_cycle")},
        {[&] { return folderCall<PresentationDetail>([](FolderSvc &, DeckSvc &p) { return p.create("   ", QString(262145, u'c'), std::nullopt); })(*folders, *decks); },
         VornError::rejected(400, "invalid_title")},
        {[&] { return folderCall<PresentationDetail>([](FolderSvc &, DeckSvc &p) { return p.create(QString(201, u't'), std::nullopt, std::nullopt); })(*folders, *decks); },
         VornError::rejected(400, "invalid_title")},
        {[&] { return folderCall<PresentationDetail>([](FolderSvc &, DeckSvc &p) { return p.create("T", QString(262145, u'c'), std::nullopt); })(*folders, *decks); },
         VornError::rejected(400, "content_too_long")},
        {[&] { return folderCall<PresentationDetail>([](FolderSvc &, DeckSvc &p) { return p.save("p", std::nullopt, {}, QString(262145, u'c')); })(*folders, *decks); },
         VornError::rejected(400, "content_too_long")},
    };
    for (const auto &[call, error] : refusals) {
        // No routes are needed, because the calls must fail before anything is sent. Scripting an
        // empty set still clears the log for the check below.
        script({});
        EXPECT_EQ(errorOf(call()), error);
        EXPECT_TRUE(server->requests().empty());
    }
    // The limits count characters: 200 emoji and 262,144 characters pass.
    script({{"/api/docs/folders", {200, R"({"id": "f-1"})"}}, {"/api/presentations", {200, deckAnswer}}});
    // The answer has no "folders", so the name returned is the one asked for. That lets this line
    // compare all 200 characters.
    EXPECT_EQ(run(folders->create(emoji.repeated(200))).name, emoji.repeated(200));
    EXPECT_EQ(run(decks->create(QString(200, u't'), QString(262144, u'c'), std::nullopt)).id, "p 1");
}

TEST_F(LiveFoldersTest, ACreatedFolderIsTheListedOneOrTheOneAskedFor)
{
    // This one body answers both the POST and the list read. The entry with the matching id wins
    // over the requested name, so the caller gets what the server stored.
    script({{"/api/docs/folders", {200, R"({"id": "f-9", "folders": [{"id": "f-9", "name": "Listed", "depth": 2}]})"}}});
    EXPECT_EQ(run(folders->create("Asked")).name, "Listed");

    // The list read fails (the answer has no "folders"): the folder as asked for.
    script({{"/api/docs/folders", {200, R"({"id": "f-9"})"}}});
    // The fallback is built from the request: the trimmed name and the given parent, with depth 1
    // because there is a parent. Without one, as in the next check, the depth is 0. A failed list
    // read must not turn a successful creation into an error.
    EXPECT_EQ(run(folders->create(" Asked ", QString("p"))),
              Folder::make("f-9", "Asked", QString("p"), 1, 0, QString("folder"), false, 0, std::nullopt,
                           std::nullopt, std::nullopt, 0));
    EXPECT_EQ(run(folders->create("Top")).depth, 0);
    // Here the creation itself fails, and its error reaches the caller unchanged. The fallback
    // covers only the list read.
    script({{"/api/docs/folders", {500, ""}}});
    EXPECT_EQ(errorOf(folders->create("Asked")), VornError::http(500));
    // Without an id in the answer there is nothing to look up or to build a folder from, so this
    // is a decoding error even with status 200.
    script({{"/api/docs/folders", {200, R"({"name": "no id"})"}}});
    EXPECT_EQ(errorOf(folders->create("Asked")).kind(), VornError::Kind::decoding);

    // Deleting needs a JSON body in the answer, unlike rename and move, which accept an empty one.
    // Any fields in the object are ignored, as the next check shows.
    script({{"/api/docs/folders/f", {200, ""}}});
    EXPECT_EQ(errorOf(folders->delete_("f")).kind(), VornError::Kind::decoding);
    script({{"/api/docs/folders/f", {200, R"({"deleted": true})"}}});
    EXPECT_NO_THROW(run(folders->delete_("f")));
}
