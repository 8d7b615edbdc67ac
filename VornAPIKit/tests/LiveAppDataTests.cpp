// An app owner's rows over HTTP against the scripted loopback server.
#include "LiveTestSupport.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Live/LiveAppDataService.h"
#include "VornAPIKit/Live/LiveBackend.h"

#include <gtest/gtest.h>

#include <functional>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// One scripted server serves the whole suite, while each test gets its own backend and
// credentials. The backend's initialiser reads the server's origin while the fixture is
// constructed, which works because SetUpTestSuite has run by then.
class LiveAppDataTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new ScriptedServer; }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(server->isRunning()) << "the scripted server did not start"; }

    static inline ScriptedServer *server = nullptr;
    // The stored access token "a" is the one the tests expect back as "Bearer a".
    std::shared_ptr<LiveBackend> backend = std::make_shared<LiveBackend>(
        VornEnvironment{server->origin(), QUrl(QStringLiteral("https://web.example.com"))},
        URLSessionTransport::longTurn(5, 30), nullptr, std::make_shared<MemoryCredentialStore>(VornTokens{"a", "r", 1}));
    // Must stay declared after backend, since members are initialised in the order of declaration.
    std::shared_ptr<AppDataService> rows = backend->appData();
};

// One row of the request table: the call to make, the route and answer to script for it, and the
// line the server should have logged. With no body the line still ends in the space after the
// path.
struct RowCall {
    std::function<QCoro::Task<>(AppDataService &)> run;
    QString route;
    QByteArray answer;
    QString sent; // "METHOD path body"
};

// Turns calls with different result types into one function type, so that they fit in one table. T
// is named by the caller because it is the awaited result; F is deduced from the lambda.
template<typename T, typename F>
std::function<QCoro::Task<>(AppDataService &)> rowCall(F call)
{
    return [call](AppDataService &s) { return awaitedFor<T>(call(s)); };
}

JSONValue parsed(const char *text)
{
    return JSONValue::parse(QByteArray(text));
}

} // namespace

TEST_F(LiveAppDataTest, EveryOperationSendsItsRequest)
{
    const RowCall calls[] = {
        {rowCall<AppDataPage>([](AppDataService &s) { return s.query("a 3", "Report"); }), "/api/apps/a%203/data/Report",
         R"({"rows": []})", "GET /api/apps/a%203/data/Report "},
        {rowCall<AppDataPage>([](AppDataService &s) {
             // The blank filter is left out of the query, the sort is trimmed to -date, and the
             // space in the cursor is sent as %20.
             return s.query("a-3", "Report", AppDataQuery{QString(" \t "), QString(" -date "), 20, QString("c 1")});
         }),
         "/api/apps/a-3/data/Report", R"({"rows": []})", "GET /api/apps/a-3/data/Report?sort=-date&limit=20&cursor=c%201 "},
        {rowCall<JSONValue>([](AppDataService &s) { return s.get("a 3", "Report", "r/1"); }), "/api/apps/a%203/data/Report/r%2F1",
         R"({"id": "r/1"})", "GET /api/apps/a%203/data/Report/r%2F1 "},
        {rowCall<JSONValue>([](AppDataService &s) { return s.get("a-3", QString::fromUtf16(u"Caf\u00e9"), "r-1"); }),
         // The letter is left alone by the path's encoding; the URL layer sends its UTF-8 bytes escaped.
         "/api/apps/a-3/data/Caf%C3%A9/r-1", "{}", "GET /api/apps/a-3/data/Caf%C3%A9/r-1 "},
        {rowCall<JSONValue>([](AppDataService &s) { return s.create("a-3", "Report", parsed(R"({"spot": "Blacks"})")); }),
         "/api/apps/a-3/data/Report", R"({"id": "report-101"})", R"(POST /api/apps/a-3/data/Report {"spot":"Blacks"})"},
        {rowCall<JSONValue>([](AppDataService &s) { return s.update("a-3", "Report", "r-1", parsed(R"({"notes": "Flat."})")); }),
         "/api/apps/a-3/data/Report/r-1", R"({"id": "r-1"})", R"(PATCH /api/apps/a-3/data/Report/r-1 {"notes":"Flat."})"},
        {rowCall<void>([](AppDataService &s) { return s.delete_("a-3", "Report", "r-1"); }), "/api/apps/a-3/data/Report/r-1", "",
         "DELETE /api/apps/a-3/data/Report/r-1 "},
        {rowCall<int64_t>([](AppDataService &s) { return s.deleteAll("a-3", "Report"); }), "/api/apps/a-3/data/Report",
         R"({"deleted": 2})", "DELETE /api/apps/a-3/data/Report "},
        {rowCall<AppAggregateRows>([](AppDataService &s) {
             // The = inside the filter's value goes out as %3D, so it cannot be taken for the one
             // between name and value. The aggregate's name is a path segment and is escaped as
             // one.
             return s.aggregate("a-3", "Report", "spot name", AppDataQuery{QString("wind=offshore"), {}, {}, {}});
         }),
         "/api/apps/a-3/data/Report/spot%20name", R"({"rows": [{"count": 1}]})",
         "GET /api/apps/a-3/data/Report/spot%20name?filter=wind%3Doffshore "},
    };
    for (const RowCall &call : calls) {
        SCOPED_TRACE(call.sent.toStdString());
        // Scripting also starts a new request log, which the comparison with exactly one line
        // below relies on.
        scriptRoutes(*server, {{call.route, {200, call.answer}}});
        run(call.run(*rows));
        EXPECT_EQ(sentLines(*server), QStringList{call.sent});
        for (const JSONValue &request : server->requests())
            EXPECT_EQ(loggedHeader(request, "Authorization"), "Bearer a");
    }
}

TEST_F(LiveAppDataTest, CountsStatusesAndLocalRefusals)
{
    // A space and a slash inside an id are escaped, so the id stays one segment, while the last
    // argument is appended as it stands with its slash.
    EXPECT_EQ(LiveAppDataService::path(QString::fromUtf16(u"a 3/\u00e9"), QString::fromUtf16(u"Caf\u00e9"), "/x"),
              QString::fromUtf16(u"/api/apps/a%203%2F\u00e9/data/Caf\u00e9/x"));
    // An empty app id is not refused here; it leaves an empty segment between two slashes.
    EXPECT_EQ(LiveAppDataService::path("", "Report"), "/api/apps//data/Report");
    // The count is read leniently: fractions are cut toward zero (7.9 gives 7, -2.5 gives -2),
    // true counts as 1, text and null as 0, and a number too large for int64 becomes INT64_MAX.
    const std::pair<const char *, int64_t> counts[] = {
        {R"({"deleted": 7})", 7}, {R"({"deleted": 7.9})", 7}, {R"({"deleted": -2.5})", -2}, {R"({"deleted": true})", 1},
        {R"({"deleted": false})", 0}, {R"({"deleted": "7"})", 0}, {R"({"deleted": null})", 0}, {R"({"deleted": 1e300})", INT64_MAX},
    };
    for (const auto &[answer, count] : counts) {
        scriptRoutes(*server, {{"/api/apps/a-3/data/Report", {200, answer}}});
        EXPECT_EQ(run(rows->deleteAll("a-3", "Report")), count) << answer;
    }
    // deleteAll needs a count from the body, so an empty 204 is a decoding error. delete_ has no
    // result to read and accepts the same answer.
    scriptRoutes(*server, {{"/api/apps/a-3/data/Report", {204, ""}}});
    EXPECT_EQ(errorOf(rows->deleteAll("a-3", "Report")).kind(), VornError::Kind::decoding);
    scriptRoutes(*server, {{"/api/apps/a-3/data/Report/r-1", {204, ""}}});
    run(rows->delete_("a-3", "Report", "r-1"));

    // An error code in the body makes a rejection that carries it. A body that is not JSON, or an
    // empty code, leaves just the HTTP status.
    const std::pair<ScriptedAnswer, VornError> statuses[] = {
        {{409, R"({"error": "version_conflict"})"}, VornError::rejected(409, "version_conflict")},
        {{500, "<html>oops</html>"}, VornError::http(500)},
        {{404, R"({"error": ""})"}, VornError::http(404)},
    };
    for (const auto &[answer, error] : statuses) {
        scriptRoutes(*server, {{"/api/apps/a-3/data/Report/r-1", answer}});
        EXPECT_EQ(errorOf(rows->get("a-3", "Report", "r-1")), error);
    }

    // Limits of 0 and 201 and a sort with a space inside are refused before a request is made.
    // Blanks around a sort are trimmed instead, as the request table shows.
    for (const AppDataQuery &bad : {AppDataQuery{{}, {}, 0, {}}, AppDataQuery{{}, {}, 201, {}}, AppDataQuery{{}, QString("a b"), {}, {}}}) {
        // Clears the log, so the empty check below speaks for this query alone.
        scriptRoutes(*server, {});
        EXPECT_EQ(errorOf(rows->query("a-3", "Report", bad)).kind(), VornError::Kind::rejected);
        EXPECT_TRUE(server->requests().empty());
    }
}
