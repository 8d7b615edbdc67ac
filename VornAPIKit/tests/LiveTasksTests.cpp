// The task board over HTTP against the scripted server: each operation's request and how its
// answer is read.
#include "LiveTestSupport.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Live/LiveBackend.h"
#include "VornAPIKit/Models/TaskRecords.h"
#include "VornAPIKit/Services/TasksService.h"

#include <gtest/gtest.h>

#include <functional>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// GoogleTest builds a new fixture for each test, so every test starts again from these tokens
// while the suite shares one server. A token refreshed in one test does not carry over to the
// next.
class LiveTasksTest : public ScriptedServerTest {
protected:
    // The access token differs from liveBackend's default "a", and the loop below expects exactly
    // "Bearer stored". The server exists before a fixture is built, so its origin can be read
    // here.
    std::shared_ptr<LiveBackend> backend = liveBackend(VornTokens{"stored", "r", 1});
    std::shared_ptr<TasksService> tasks = backend->tasks();
};

// The identifier holds a space and a slash so that paths must escape both: "t 1/x" has to travel
// as t%201%2Fx, a single segment.
const char *taskAnswer = R"({"task_id": "t 1/x", "name": "Ship"})";
const char *runAnswer = R"({"id": "run/2", "status": "waiting"})";
const char *doorAnswer = R"({"id": "d/1", "run_id": "run/2", "task_id": "t 1/x", "kind": "release", "app_id": "a", "sha": "abc",
                              "summary": "s", "command": "c", "state": "confirmed"})";

} // namespace

TEST_F(LiveTasksTest, EveryOperationSendsItsRequest)
{
    // The raw JSON pieces are joined into one object, so the confirm row reads a door whose state
    // is "confirmed".
    const QByteArray confirmation = QByteArray(R"({"door": )") + doorAnswer + R"(, "run": )" + runAnswer + R"(, "resumed": false})";
    // A page of 0 is sent as 1, a page size of 500 as 50 and one of -3 as 1, while a page that was
    // not given stays out of the query. Empty optional texts are dropped by list and create, but
    // create sends its name even when empty. An update with nothing given sends {}, whereas
    // clearReminder and unassign send an empty text for their field.
    const struct {
        const char *label;
        // Percent escapes are kept and the query is left off: the list rows script /api/tasks and
        // still expect ?page=1&page_size=50 in the request.
        QString route;
        // Empty where the operation has nothing to read; the loop then answers 204 instead of 200.
        QByteArray answer;
        // The lambdas check the answer themselves where it matters, so the loop only has to look
        // at the request.
        std::function<void(TasksService &)> call;
        // Compared as text, so the order of JSON keys counts, and a request without a body ends in
        // a space, as in "GET /api/tasks ".
        QString sent;
    } cases[] = {
        {"list, nothing asked", "/api/tasks", R"({"tasks": []})", [](auto &t) { EXPECT_EQ(run(t.list()).tasks.size(), 0); },
         "GET /api/tasks "},
        {"list, every item in order", "/api/tasks", R"({"tasks": [], "total": 0})",
         [](auto &t) { run(t.list(QString("u 1"), QString("build"), QString("mine&all"), 3, 20)); },
         "GET /api/tasks?assignee=u%201&status=build&view=mine%26all&page=3&page_size=20 "},
        {"list, page and size clamped", "/api/tasks", R"({"tasks": []})",
         [](auto &t) { run(t.list(std::nullopt, std::nullopt, std::nullopt, 0, 500)); }, "GET /api/tasks?page=1&page_size=50 "},
        {"list, size raised, no page", "/api/tasks", R"({"tasks": []})",
         [](auto &t) { run(t.list(std::nullopt, std::nullopt, std::nullopt, std::nullopt, -3)); }, "GET /api/tasks?page_size=1 "},
        {"list, empty assignee left out", "/api/tasks", R"({"tasks": []})",
         [](auto &t) { run(t.list(QString(""), QString("build"), QString(""))); }, "GET /api/tasks?status=build "},
        {"get, one segment", "/api/tasks/t%201%2Fx", taskAnswer, [](auto &t) { EXPECT_EQ(run(t.get("t 1/x")).name, "Ship"); },
         "GET /api/tasks/t%201%2Fx "},
        {"get, plain identifier", "/api/tasks/t-1_a.b~c", taskAnswer, [](auto &t) { run(t.get("t-1_a.b~c")); },
         "GET /api/tasks/t-1_a.b~c "},
        {"create, empty texts left out", "/api/tasks", R"({"task_id": "t-9"})",
         [](auto &t) { EXPECT_EQ(run(t.create("Fix", QString(""), std::nullopt, QString("bug"), std::nullopt)), "t-9"); },
         R"(POST /api/tasks {"name":"Fix","task_type":"bug"})"},
        {"create, everything verbatim", "/api/tasks", R"({"task_id": "t-9"})",
         [](auto &t) { run(t.create("", QString(" d "), QString("high"), QString("reminder"), QString("soon"))); },
         R"(POST /api/tasks {"description":" d ","name":"","priority":"high","remind_at":"soon","task_type":"reminder"})"},
        {"set status", "/api/tasks/t%201%2Fx/status", "", [](auto &t) { run(t.setStatus("t 1/x", "Build ")); },
         R"(PUT /api/tasks/t%201%2Fx/status {"status":"Build "})"},
        {"set priority", "/api/tasks/t%201%2Fx/priority", "", [](auto &t) { run(t.setPriority("t 1/x", "high")); },
         R"(PUT /api/tasks/t%201%2Fx/priority {"priority":"high"})"},
        {"assign", "/api/tasks/t%201%2Fx/assign", "{}", [](auto &t) { run(t.assign("t 1/x", "vorny")); },
         R"(POST /api/tasks/t%201%2Fx/assign {"assignee":"vorny"})"},
        {"comment", "/api/tasks/t%201%2Fx/comment", "", [](auto &t) { run(t.comment("t 1/x", "Looks\ngood")); },
         R"(POST /api/tasks/t%201%2Fx/comment {"body":"Looks\ngood"})"},
        {"comments", "/api/tasks/t%201%2Fx/comments", R"({"comments": [{"id": "c", "author_name": "A", "content": "x"}]})",
         [](auto &t) { EXPECT_EQ(run(t.comments("t 1/x")).size(), 1); }, "GET /api/tasks/t%201%2Fx/comments "},
        {"runs, bare list", "/api/tasks/t%201%2Fx/runs", QByteArray("[") + runAnswer + "]",
         [](auto &t) { EXPECT_EQ(run(t.runs("t 1/x")).front().id, "run/2"); }, "GET /api/tasks/t%201%2Fx/runs "},
        {"runs, object form", "/api/tasks/t%201%2Fx/runs", QByteArray(R"({"runs": [)") + runAnswer + "]}",
         [](auto &t) { EXPECT_EQ(run(t.runs("t 1/x")).size(), 1); }, "GET /api/tasks/t%201%2Fx/runs "},
        {"confirm a door", "/api/tasks/t%201%2Fx/runs/run%2F2/doors/d%2F1/confirm", confirmation,
         [](auto &t) { EXPECT_TRUE(run(t.confirmDoor("t 1/x", "run/2", "d/1")).door.isConfirmed()); },
         "POST /api/tasks/t%201%2Fx/runs/run%2F2/doors/d%2F1/confirm {}"},
        {"update nothing", "/api/tasks/t%201%2Fx", taskAnswer, [](auto &t) { run(t.update("t 1/x", std::nullopt, std::nullopt)); },
         "PUT /api/tasks/t%201%2Fx {}"},
        {"clear the reminder", "/api/tasks/t%201%2Fx", taskAnswer, [](auto &t) { run(t.clearReminder("t 1/x")); },
         R"(PUT /api/tasks/t%201%2Fx {"remind_at":""})"},
        {"unassign", "/api/tasks/t%201%2Fx", taskAnswer, [](auto &t) { run(t.unassign("t 1/x")); },
         R"(PUT /api/tasks/t%201%2Fx {"assignee":""})"},
        {"update both", "/api/tasks/t%201%2Fx", taskAnswer,
         [](auto &t) { run(t.update("t 1/x", QString("u-2"), QString("2026-09-12T19:20:00Z"))); },
         R"(PUT /api/tasks/t%201%2Fx {"assignee":"u-2","remind_at":"2026-09-12T19:20:00Z"})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // Scripting also clears the server's log, so the requests read below belong to this row
        // alone.
        scriptRoutes(*server, {{c.route, {c.answer.isEmpty() ? 204 : 200, c.answer}}});
        c.call(*tasks);
        const JSONValue::Array sent = server->requests();
        EXPECT_EQ(sentLines(*server), QStringList{c.sent});
        // The lines below index sent[0]. ASSERT leaves the whole test, so the remaining rows do
        // not run after a wrong number of requests.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(loggedHeader(sent[0], "Accept"), "application/json");
        EXPECT_EQ(loggedHeader(sent[0], "Authorization"), "Bearer stored");
        // The text {} counts as a body: updating nothing must still say application/json, while a
        // GET must carry no Content-Type at all.
        const bool hasBody = !fromBase64(*sent[0]["body"]).isEmpty();
        EXPECT_EQ(loggedHeader(sent[0], "Content-Type"), hasBody ? std::optional<QString>("application/json") : std::nullopt);
    }
}

TEST_F(LiveTasksTest, AnswersAreReadAsTheirRecordsAndRefusalsPassThrough)
{
    const struct {
        const char *label;
        ScriptedAnswer answer;
        std::function<VornError(TasksService &)> call;
        // In the decoding rows the text is a filler, as the loop compares only the kind there.
        VornError error;
    } cases[] = {
        {"an empty 200 is no task", {200, ""}, [](auto &t) { return errorOf(t.get("t-1")); }, VornError::decoding("")},
        {"comments as a bare list", {200, "[]"}, [](auto &t) { return errorOf(t.comments("t-1")); }, VornError::decoding("")},
        {"a task without task_id", {200, R"({"id": "t-1", "name": "n"})"}, [](auto &t) { return errorOf(t.get("t-1")); },
         VornError::decoding("")},
        {"not found", {404, R"({"error": "not_found"})"}, [](auto &t) { return errorOf(t.setStatus("t-1", "done")); },
         VornError::rejected(404, "not_found")},
        {"a 500 without a body", {500, ""}, [](auto &t) { return errorOf(t.runs("t-1")); }, VornError::http(500)},
        {"payment", {402, R"({"error": "no_credits"})"}, [](auto &t) { return errorOf(t.create("n", {}, {}, {}, {})); },
         VornError::paymentRequired(R"({"error": "no_credits"})")},
    };
    for (const auto &c : cases) {
        // A row does not name its route, so its answer is put under every path the rows call:
        // create uses /api/tasks, get uses /api/tasks/t-1, and the others add their own ending.
        scriptRoutes(*server, {{"/api/tasks", c.answer}, {"/api/tasks/t-1", c.answer}, {"/api/tasks/t-1/status", c.answer},
                               {"/api/tasks/t-1/comments", c.answer}, {"/api/tasks/t-1/runs", c.answer}});
        const VornError error = c.call(*tasks);
        EXPECT_EQ(error.kind(), c.error.kind()) << c.label << ": " << error.errorDescription().toStdString();
        // The other kinds must match whole: a 404 keeps its code not_found, a 500 without a body
        // keeps just the status, and a 402 keeps the raw JSON body.
        if (c.error.kind() != VornError::Kind::decoding)
            EXPECT_EQ(error, c.error) << c.label;
    }
}

// The backend starts with "stored", which the route refuses, so the expected flow is PUT, refresh,
// then the same PUT with the new token.
TEST_F(LiveTasksTest, An401IsRefreshedOnce)
{
    // The route takes only the refreshed token: the first try is refused, the retry passes.
    server->reset(JSONValue::Object{{"routes", JSONValue::Object{{"/api/tasks/t-1/status", JSONValue::Object{{"status", 204},
                                                                                                          {"body", ""},
                                                                                                          {"bearer", "new-access"}}}}},
                                    {"refresh_delay", 0}});
    run(tasks->setStatus("t-1", "done"));
    const QStringList sent = sentLines(*server);
    // The refresh body is not pinned: section(u' ', 2) copies everything after the second space
    // from the line actually sent, so only its method and path are tested. value(1) gives an empty
    // string when there is no second line, so a missing refresh fails the comparison instead of
    // reading out of range.
    EXPECT_EQ(sent, (QStringList{R"(PUT /api/tasks/t-1/status {"status":"done"})", "POST /api/auth/refresh " + sent.value(1).section(u' ', 2),
                                 R"(PUT /api/tasks/t-1/status {"status":"done"})"}));
    EXPECT_EQ(*(*server->log()["refresh_count"]).intValue(), 1);
}
