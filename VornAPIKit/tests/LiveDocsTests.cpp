// Documents over HTTP against the scripted loopback server.
#include "LiveTestSupport.h"
#include "WireChecks.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Core/Multipart.h"
#include "VornAPIKit/Live/LiveBackend.h"
#include "VornAPIKit/Live/LiveDocsService.h"
#include "VornAPIKit/Models/DocRecords.h"

#include <gtest/gtest.h>

#include <functional>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// The smallest document the calls returning DocDetail are served here. Its id is the unescaped one
// that the odd constant also holds.
const char *const docAnswer = R"({"id": "d/1 a", "title": "Plan"})";

// One server is shared by all tests of the suite, while the backend and service are new for each
// test. Routes and logs can therefore carry over, and each test has to script or reset before it
// looks at the log.
class LiveDocsTest : public ::testing::Test {
protected:
    // Runs before the first fixture object is built, which matters because the member initialisers
    // below already read the server's origin.
    static void SetUpTestSuite() { server = new ScriptedServer; }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    // A fatal failure in SetUp makes GoogleTest skip the test body, so a server that did not start
    // gives this message and not a string of failed calls.
    void SetUp() override { ASSERT_TRUE(server->isRunning()) << "the scripted server did not start"; }

    // Sets a single route. Headers are optional and matter only to the download test, which reads
    // a file name from them.
    void script(const QString &route, int status, const QByteArray &body, const JSONValue::Object &headers = {})
    {
        scriptRoutes(*server, {{route, {status, body, headers}}});
    }
    QStringList sent() { return sentLines(*server); }

    // Static because the suite-level functions that create and delete it have no fixture object.
    static inline ScriptedServer *server = nullptr;
    // The store starts out with the access token "a", which is why the request checks below expect
    // "Bearer a". Being in memory, it is new for each test.
    std::shared_ptr<LiveBackend> backend = std::make_shared<LiveBackend>(
        VornEnvironment{server->origin(), QUrl(QStringLiteral("https://web.example.com"))},
        URLSessionTransport::longTurn(5, 30), nullptr, std::make_shared<MemoryCredentialStore>(VornTokens{"a", "r", 1}));
    // Must stay below backend, which has to be initialised before it is asked for its service.
    std::shared_ptr<DocsService> docs = backend->docs();
};

// One table row, run like the calls of the devices test: script the route, run, compare the log.
struct DocCall {
    std::function<QCoro::Task<>(DocsService &)> run;
    // Holds the path without a query: the list calls are scripted at "/api/docs" while sent shows
    // "/api/docs?limit=1".
    QString route; // as the server sees the path
    QByteArray answer;
    QString sent;  // "METHOD path body"
};

// T must be given explicitly and is void for operations without a result, such as archive and
// trash.
template<typename T, typename F>
std::function<QCoro::Task<>(DocsService &)> docCall(F call)
{
    // Copies the lambda, since the table keeps this function after the argument is gone.
    return [call](DocsService &d) { return awaitedFor<T>(call(d)); };
}

// An id with a slash and a blank shows whether every path escapes it as one segment; unescaped,
// the slash would split it in two. Being at namespace scope, it can be used in lambdas without a
// capture.
const QString odd = QStringLiteral("d/1 a");
const QString oddPath = QStringLiteral("/api/docs/d%2F1%20a");

} // namespace

TEST_F(LiveDocsTest, EveryOperationSendsItsRequest)
{
    // Sets each filter to an edge value. The limit of 500 is cut to 50, the empty docType is left
    // out, and the order does not appear in the address. A createdBy of one blank is kept as %20,
    // and flags set to false are sent as false, since an unset flag means something else.
    DocListQuery query;
    query.limit = 500;
    query.cursor = "c";
    query.docType = "";
    query.folderID = DocListQuery::unfiled;
    query.sort = DocListSort::agentReads;
    query.order = DocListOrder::newest;
    query.important = false;
    query.createdBy = " ";
    query.filed = true;
    query.kind = DocKind::sheet;
    query.archived = false;
    // The text is trimmed to "plan", the month window becomes 30d, and the limit of 0 is raised to
    // 1.
    DocSearchQuery search{" \n plan ", DocKind::note, QString("f 1"), DocModifiedWindow::month, true, 0};
    // Limits are held between 1 and 50, so 0 and -3 both send 1. Absent and empty differ by
    // operation: save leaves out an absent title but sends an empty one, create drops an empty
    // folder, and moveToFolder sends null for no folder and "" as it is. Calls without a result
    // accept any body, shown by an empty one, an object and a list.
    const DocCall calls[] = {
        {docCall<DocPage>([](DocsService &d) { return d.list(std::nullopt, QString(""), 0); }), "/api/docs",
         R"({"docs": []})", "GET /api/docs?limit=1 "},
        {docCall<DocPage>([](DocsService &d) { return d.list(QString("c 2"), QString("sheet"), 500); }), "/api/docs",
         R"({"docs": []})", "GET /api/docs?limit=50&cursor=c%202&doc_type=sheet "},
        {docCall<DocDetail>([](DocsService &d) { return d.get(odd); }), oddPath, docAnswer, "GET " + oddPath + " "},
        {docCall<DocDetail>([](DocsService &d) { return d.create("Plan", ""); }), "/api/docs", docAnswer,
         R"(POST /api/docs {"title":"Plan","content":""})"},
        {docCall<DocDetail>([](DocsService &d) { return d.save(odd, QString(""), std::nullopt); }), oddPath, docAnswer,
         "PUT " + oddPath + R"( {"title":""})"},
        {docCall<DocDetail>([](DocsService &d) { return d.save(odd, std::nullopt, std::nullopt); }), oddPath, docAnswer,
         "PUT " + oddPath + " {}"},
        {docCall<void>([](DocsService &d) { return d.archive(odd); }), oddPath + "/archive", "", "POST " + oddPath + "/archive "},
        {docCall<void>([](DocsService &d) { return d.trash(odd); }), oddPath + "/trash", R"({"x": 1})", "POST " + oddPath + "/trash "},
        {docCall<void>([](DocsService &d) { return d.untrash(odd); }), oddPath + "/untrash", "[]", "POST " + oddPath + "/untrash "},
        {docCall<RawDownload>([](DocsService &d) { return d.download(odd); }), oddPath + "/download", "bytes",
         "GET " + oddPath + "/download "},
        {docCall<QList<WorkspaceDocs>>([](DocsService &d) { return d.listAllWorkspaces(-3); }), "/api/docs",
         R"({"workspaces": []})", "GET /api/docs?scope=all&limit=1 "},
        {docCall<QList<DocHistoryEntry>>([](DocsService &d) { return d.history(odd); }), oddPath + "/history",
         R"({"versions": []})", "GET " + oddPath + "/history "},
        {docCall<DocDiff>([](DocsService &d) { return d.diff(odd, 2, 5); }), oddPath + "/diff", "{}",
         "GET " + oddPath + "/diff?from=2&to=5 "},
        {docCall<DocShare>([](DocsService &d) { return d.share(odd, "public"); }), oddPath + "/share", "{}",
         "POST " + oddPath + R"(/share {"scope":"public"})"},
        {docCall<DocShareTargets>([](DocsService &d) { return d.shareTargets(odd); }), oddPath + "/share-targets",
         R"({"doc": {"slug": "s", "title": "T"}, "targets": []})", "GET " + oddPath + "/share-targets "},
        {docCall<RawDownload>([](DocsService &d) { return d.exportPDF(odd); }), oddPath + "/export", "%PDF",
         "GET " + oddPath + "/export "},
        {docCall<void>([](DocsService &d) { return d.move(odd, "ws 2"); }), oddPath + "/move", "",
         "POST " + oddPath + R"(/move {"team_id":"ws 2"})"},
        {docCall<DocCopy>([](DocsService &d) { return d.copy(odd, "ws-2"); }), oddPath + "/copy", "{}",
         "POST " + oddPath + R"(/copy {"team_id":"ws-2"})"},
        {docCall<DocVersions>([](DocsService &d) { return d.versions(odd); }), oddPath + "/versions",
         R"({"doc_id": "d", "current": 1, "versions": []})", "GET " + oddPath + "/versions "},
        {docCall<DocVersionSnapshot>([](DocsService &d) { return d.version(odd, 3); }), oddPath + "/versions/3",
         R"({"doc_id": "d", "version_no": 3, "content": ""})", "GET " + oddPath + "/versions/3 "},
        {docCall<DocRestore>([](DocsService &d) { return d.restoreVersion(odd, 3); }), oddPath + "/versions/3/restore",
         R"({"doc_id": "d", "restored_version": 3, "version": 9})", "POST " + oddPath + "/versions/3/restore {}"},
        {docCall<DocPage>([query](DocsService &d) { return d.list(query); }), "/api/docs", R"({"docs": []})",
         "GET /api/docs?limit=50&cursor=c&folder_id=unfiled&sort=agent_reads&important=false&created_by=%20&filed=true&kind=sheet&archived=false "},
        {docCall<DocDetail>([](DocsService &d) { return d.create("T", "c", QString(""), QString("note")); }), "/api/docs",
         docAnswer, R"(POST /api/docs {"title":"T","content":"c","doc_type":"note"})"},
        {docCall<DocDetail>([](DocsService &d) { return d.create("T", "c", QString("f"), std::nullopt); }), "/api/docs",
         docAnswer, R"(POST /api/docs {"title":"T","content":"c","folder_id":"f"})"},
        {docCall<DocDetail>([](DocsService &d) { return d.moveToFolder(odd, std::nullopt); }), oddPath, docAnswer,
         "PUT " + oddPath + R"( {"folder_id":null})"},
        {docCall<DocDetail>([](DocsService &d) { return d.moveToFolder(odd, QString("")); }), oddPath, docAnswer,
         "PUT " + oddPath + R"( {"folder_id":""})"},
        {docCall<DocImportant>([](DocsService &d) { return d.setImportant(odd, true); }), oddPath + "/important", "{}",
         "POST " + oddPath + R"(/important {"important":true})"},
        {docCall<DocHome>([](DocsService &d) { return d.home(true, DocKind::deck); }), "/api/docs/home", "{}",
         "GET /api/docs/home?include_hidden=true&kind=deck "},
        {docCall<DocHome>([](DocsService &d) { return d.home(false, std::nullopt); }), "/api/docs/home", "{}",
         "GET /api/docs/home "},
        {docCall<DocSearchPage>([search](DocsService &d) { return d.search(search); }), "/api/docs", "{}",
         "GET /api/docs?q=plan&kind=note&folder_id=f%201&modified=30d&starred=true&limit=1 "},
        {docCall<DocBlocks>([](DocsService &d) { return d.readBlocks(odd); }), oddPath + "/blocks", "{}",
         "GET " + oddPath + "/blocks "},
        {docCall<DocBlockEdited>([](DocsService &d) {
             // The empty replacement must still be sent, as it deletes the found text. Chaining
             // expecting(4) adds expected_version to the same body.
             return d.editBlock(odd, "b 1", DocBlockEdit::replaceText("old", "", QString("/")).expecting(4));
         }),
         oddPath + "/blocks/edit", "{}",
         "POST " + oddPath + R"(/blocks/edit {"id":"b 1","op":"replace_text","route":"/","find":"old","replace":"","expected_version":4})"},
        {docCall<DocDetail>([](DocsService &d) { return d.append(odd, " "); }), oddPath + "/append", docAnswer,
         "POST " + oddPath + R"(/append {"content":" "})"},
        {docCall<DocImportResult>([](DocsService &d) { return d.importHTML("<p>x</p>", QString("T"), QString("")); }),
         "/api/docs/import/html", R"({"doc_id": "d", "title": "T"})",
         R"(POST /api/docs/import/html {"html":"<p>x</p>","title":"T"})"},
    };
    // Each row replaces the route of the one before, so the table's order carries no meaning and
    // rows can be added anywhere.
    for (const DocCall &call : calls) {
        SCOPED_TRACE(call.sent.toStdString());
        script(call.route, 200, call.answer);
        run(call.run(*docs));
        // The whole log must be this one line, so a stray or repeated request fails the row too.
        EXPECT_EQ(sent(), QStringList{call.sent});
        for (const JSONValue &request : server->requests())
            EXPECT_EQ(loggedHeader(request, "Authorization"), "Bearer a");
    }
}

// Bad arguments are turned down in the client, with the same error type that a 400 answer from the
// server would give.
TEST_F(LiveDocsTest, RefusalsSendNothing)
{
    // The factory always fills in a text, so it is removed afterwards to get a text edit that has
    // none.
    DocBlockEdit noText = DocBlockEdit::setText("", std::nullopt);
    noText.text.reset();
    // Each entry is a function, so no call starts while the table is built and the reset in the
    // loop can come first. Scopes must match exactly: both a capital letter and a trailing blank
    // are refused. A search text of white space alone counts as empty, but append refuses only ""
    // and, as the table above shows, accepts a single blank.
    const std::pair<std::function<QCoro::Task<>()>, VornError> refusals[] = {
        {[&] { return awaitedFor(docs->share("d", "Public")); }, VornError::rejected(400, "invalid_scope")},
        {[&] { return awaitedFor(docs->share("d", "public ")); }, VornError::rejected(400, "invalid_scope")},
        {[&] { return awaitedFor(docs->search(DocSearchQuery{" \n\t ", {}, {}, {}, false, 20})); },
         VornError::rejected(400, "q_required")},
        {[&] { return awaitedFor(docs->editBlock("d", "b", noText)); }, VornError::rejected(400, "invalid_block_edit")},
        {[&] { return awaitedFor(docs->editBlock("d", "b", DocBlockEdit::moveBefore("\n", std::nullopt))); },
         VornError::rejected(400, "invalid_block_edit")},
        {[&] { return awaitedFor(docs->append("d", "")); }, VornError::rejected(400, "content_required")},
    };
    for (const auto &[call, error] : refusals) {
        // Clears what earlier rows or tests left on the shared server; without it the check for an
        // empty log could fail for their requests.
        server->reset();
        EXPECT_EQ(errorOf(call()), error);
        EXPECT_TRUE(server->requests().empty());
    }
}

// Covers both directions of file transfer: the name and bytes of a download, then the form parts
// of an upload as an independent parser reads them.
TEST_F(LiveDocsTest, DownloadsKeepTheirBytesAndImportsTheirParts)
{
    // No CR in the bytes: Python's email parser turns line ends into its own; the raw body is
    // checked for the exact bytes as well.
    const QByteArray bytes("%PDF-1.7\n\x00\xff binary\x01", 20);
    // The name contains a blank, so it is quoted in the header and must come back without the
    // quotes.
    JSONValue::Object headers{{"Content-Disposition", R"(attachment; filename="Plan v2.pdf")"}};
    script(oddPath + "/download", 200, "plain bytes", headers);
    const RawDownload download = run(docs->download(odd));
    EXPECT_EQ(download.data, "plain bytes");
    EXPECT_EQ(download.filename, "Plan v2.pdf");
    // Scripted without headers, so the file name has no value; it is neither empty nor made up
    // from the id.
    script(oddPath + "/export", 200, "x");
    EXPECT_EQ(run(docs->exportPDF(odd)).filename, std::nullopt);

    script("/api/docs/import/pdf", 200, R"({"doc_id": "d", "title": "T", "images_stored": 0, "images_failed": 0})");
    EXPECT_EQ(run(docs->importPDF(bytes, "Plan v2.pdf", QString("Plan"), QString("f/1"))),
              (DocImportResult{"d", std::nullopt, "T", 0, 0}));
    const JSONValue::Array requests = server->requests();
    // Fatal, because front() on an empty array is undefined.
    ASSERT_EQ(requests.size(), 1u);
    const QString type = *loggedHeader(requests.front(), "Content-Type");
    // Only the start of the boundary is fixed, so the rest is left unchecked.
    EXPECT_TRUE(type.startsWith("multipart/form-data; boundary=vornapikit-")) << type.toStdString();
    EXPECT_EQ(loggedHeader(requests.front(), "Accept"), "application/json");
    // The log holds the body as base64, which lets binary content pass through it; it is decoded
    // before the search.
    EXPECT_TRUE(fromBase64(*requests.front()[QStringLiteral("body")]).contains(bytes));
    // The parser expects a whole message, so the content type, which names the boundary, goes in
    // front, and the blank line ends the headers.
    const QByteArray message = "Content-Type: " + type.toUtf8() + "\r\n\r\n" + fromBase64(*requests.front()[QStringLiteral("body")]);
    // Prints one line per part: field name, file name, content type and payload. The payload is
    // written as base64 so that line breaks and zero bytes in it cannot disturb the split into
    // lines below.
    const QByteArray parts = runPython(QStringLiteral(
        "import sys, base64\n"
        "from email import policy\n"
        "from email.parser import BytesParser\n"
        "m = BytesParser(policy=policy.default).parse(sys.stdin.buffer)\n"
        "for p in m.iter_parts():\n"
        "    print(p.get_param('name', header='content-disposition'), p.get_filename(), p.get_content_type(),\n"
        "          base64.b64encode(p.get_payload(decode=True)).decode())\n"), message);
    // The order of the parts is checked as well: title, folder_id, then the file. "None" is how
    // Python prints the missing file name of a plain field.
    EXPECT_EQ(QString::fromUtf8(parts).split('\n', Qt::SkipEmptyParts).join(u'|').toStdString(),
              (QStringList{"title None text/plain " + QString::fromLatin1(QByteArray("Plan").toBase64()),
                           "folder_id None text/plain " + QString::fromLatin1(QByteArray("f/1").toBase64()),
                           "file Plan v2.pdf application/pdf " + QString::fromLatin1(bytes.toBase64())})
                  .join(u'|')
                  .toStdString());

    // An empty title is treated like an absent one: its part is left out and not sent empty. The
    // answer also lacks the image counts and must still decode.
    script("/api/docs/import/pdf", 200, R"({"doc_id": "d", "title": "T"})");
    run(docs->importPDF("x", "a.pdf", QString(""), std::nullopt));
    EXPECT_FALSE(fromBase64(*server->requests().front()[QStringLiteral("body")]).contains("name=\"title\""));
}

// Whatever the body holds, the caller has to get an ordinary error of the decoding kind, not a
// crash or a partial page.
TEST_F(LiveDocsTest, HostileAnswersEndInADecodingError)
{
    // Valid JSON, but nested 10000 levels deep, which could exhaust the stack of a parser that
    // recurses without a limit.
    const QByteArray deep = QByteArray(10000, '[') + QByteArray(10000, ']');
    // 10 << 20 is 10485760 bytes, so this is 10 MiB of text that is not JSON.
    const QByteArray junk(10 << 20, 'j');
    // The first document is well formed and the second has a number as its title, so one bad
    // record must fail the whole page.
    const QByteArray wrongDeep = R"({"docs": [{"id": "a", "title": "A"}, {"id": "b", "title": 7}]})";
    // The last body is well-formed JSON without docs; the missing list is an error and is not read
    // as an empty page.
    for (const QByteArray &body : {deep, junk, wrongDeep, QByteArray(R"({"total": 1})")}) {
        script("/api/docs", 200, body);
        // Only the first 40 bytes go into the message, since a body can be megabytes long.
        EXPECT_EQ(errorOf(docs->list()).kind(), VornError::Kind::decoding) << body.left(40).toStdString();
    }
    // The number arrives as the string "1" and must not be converted, even inside a nested list.
    script(oddPath + "/versions", 200, R"({"doc_id": "d", "current": 1, "versions": [{"version_no": "1"}]})");
    EXPECT_EQ(errorOf(docs->versions(odd)).kind(), VornError::Kind::decoding);
}
