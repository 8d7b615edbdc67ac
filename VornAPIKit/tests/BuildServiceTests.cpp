/*
 * Tests build jobs from single rows up to the services that fetch them. Rows come from job() or
 * from JSON, DeployPair::pick chooses a backend and a web job among them, and the pair sums up
 * their phases. LiveBuildService is run with an address and key against a scripted server that its
 * fixture's tests share, so answer() has to set the reply before a request is sent. The in-memory
 * and unavailable services are checked last, with the same pair logic and errors.
 */
#include "VornAPIKit/Services/BuildService.h"

#include "VornAPIKit/Core/URLSessionTransport.h"

#include "CapturedMessages.h"
#include "TestSupport.h"
#include "WireChecks.h"

#include <QDebug>

#include <gtest/gtest.h>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

BuildJob job(const QString &id, const QString &status, const std::optional<QString> &group, const QString &createdAt = {})
{
    BuildJob row;
    row.id = id;
    row.status = status;
    row.concurrencyGroup = group;
    row.createdAt = createdAt;
    return row;
}

// Dereferences without a check, so call it with text that BuildJob::date can read.
QDateTime at(const char *text)
{
    return *BuildJob::date(QString::fromLatin1(text));
}

} // namespace

TEST(BuildJobs, ReadingPhasesAndGroups)
{
    // An id is enough for a row. The absent status gives the unknown phase, which has no progress
    // and is not terminal, so such a job does not count as finished.
    const BuildJob bare = decodeText<BuildJob>(R"({"id": "j"})");
    EXPECT_EQ(bare.phase(), BuildJob::Phase::unknown);
    EXPECT_FALSE(bare.progress() || bare.isTerminal() || bare.created());
    EXPECT_TRUE(failsToDecode<BuildJob>(R"({"status": "done"})"));
    EXPECT_TRUE(failsToDecode<BuildJob>(R"({"id": "j", "kind": 3})"));
    // One bad row fails the list as a whole; it is not skipped.
    EXPECT_TRUE(failsToDecode<BuildJobsEnvelope>(R"({"jobs": [{"id": "a"}, {"status": "x"}]})"));
    EXPECT_TRUE(failsToDecode<BuildJobsEnvelope>("{}"));

    // Status words match with case, so "Done" is unknown. Failed and cancelled are terminal yet
    // have no progress, which sets them apart from done at 1.0.
    struct Phase {
        const char *status;
        BuildJob::Phase phase;
        std::optional<double> progress;
        bool terminal;
    } phases[] = {
        {"pending", BuildJob::Phase::pending, 0.0, false}, {"building", BuildJob::Phase::building, 0.5, false},
        {"done", BuildJob::Phase::done, 1.0, true},        {"failed", BuildJob::Phase::failed, {}, true},
        {"cancelled", BuildJob::Phase::cancelled, {}, true}, {"Done", BuildJob::Phase::unknown, {}, false},
        {"", BuildJob::Phase::unknown, {}, false},
    };
    for (const Phase &p : phases) {
        const BuildJob row = job("j", p.status, {});
        EXPECT_EQ(row.phase(), p.phase) << p.status;
        EXPECT_EQ(row.progress(), p.progress) << p.status;
        EXPECT_EQ(row.isTerminal(), p.terminal) << p.status;
    }

    // The split is at the last colon: "a:b:c" gives "a:b" and "c". That lets the prefix hold
    // colons itself, as an https address does. Without a colon there is neither part, and "ab:"
    // has a prefix but no app.
    struct Group {
        std::optional<QString> group;
        std::optional<QString> prefix, app;
    } groups[] = {{"a:b:c", "a:b", "c"}, {"abc", {}, {}}, {"ab:", "ab", {}}, {":ab", "", "ab"}, {{}, {}, {}}};
    for (const Group &g : groups) {
        const BuildJob row = job("j", "done", g.group);
        EXPECT_EQ(row.groupPrefix(), g.prefix) << g.group.value_or("-").toStdString();
        EXPECT_EQ(row.app(), g.app) << g.group.value_or("-").toStdString();
    }

    const BuildJob full = decodeText<BuildJob>(
        R"({"id": "j", "status": "done", "concurrency_group": "g:m:web", "created_at": "2026-01-01T00:00:00Z", "finished_at": "x"})");
    expectWrittenAs<BuildJob>({{full, {"id", "status", "concurrency_group", "created_at", "finished_at"}}});
}

TEST(BuildJobs, TimeStamps)
{
    // A zone is required, either Z or an offset; a time without one, or a bare date, gives no
    // value instead of being read as local time.
    const std::pair<const char *, bool> cases[] = {
        {"2026-09-15T22:05:37.382418Z", true}, {"2026-09-15T22:05:37Z", true}, {"2026-09-15T22:05:37+02:00", true},
        {"2026-09-15T22:05:37.5-01:30", true}, {"2026-09-15", false},          {"2026-09-15T22:05:37", false},
        {"2026-13-15T22:05:37Z", false},       {"yesterday", false},           {"", false},
    };
    for (const auto &[text, parses] : cases)
        EXPECT_EQ(BuildJob::date(QString::fromLatin1(text)).has_value(), parses) << text;
    EXPECT_EQ(at("2026-09-15T22:05:37+02:00"), at("2026-09-15T20:05:37Z"));
    // Both lie in the same second, so a reader that dropped the fraction would make them equal and
    // fail here.
    EXPECT_LT(at("2026-09-15T22:05:37.341999Z"), at("2026-09-15T22:05:37.382418Z"));
}

TEST(DeployPairs, PickTheNewestJobOfEachTarget)
{
    const DeployPair::Apps apps{"api", "web"};
    // A row belongs to the web target when its group is exactly "r:main:web", case included, so
    // "R:main:web" and "r:main2:web" are passed over.
    const auto pick = [&](const QList<BuildJob> &rows, std::optional<QDateTime> notBefore = {}) {
        return DeployPair::pick(rows, "r", "main", apps, notBefore);
    };
    struct Case {
        const char *what;
        QList<BuildJob> rows;
        // Drops rows dated before it but keeps those without a readable time. In the last such
        // case "early" at 11:00 goes, although its time would otherwise win, and "blank" and "odd"
        // tie as undated, so the greater id, "odd", is picked.
        std::optional<QDateTime> notBefore;
        std::optional<QString> webId;
    } cases[] = {
        {"only its own group and target",
         {job("1", "done", "r:main2:web"), job("2", "done", "R:main:web"), job("3", "done", "r:main:web2"), job("4", "done", "r:main:web")},
         {}, "4"},
        {"newer time wins", {job("b", "done", "r:main:web", "2026-01-02T00:00:00Z"), job("a", "done", "r:main:web", "2026-01-03T00:00:00Z")}, {}, "a"},
        {"equal times: the greater id", {job("a", "done", "r:main:web", "2026-01-02T00:00:00Z"), job("b", "done", "r:main:web", "2026-01-02T00:00:00Z")}, {}, "b"},
        {"a time beats none", {job("z", "done", "r:main:web", ""), job("a", "done", "r:main:web", "2026-01-01T00:00:00Z")}, {}, "a"},
        {"unparsable counts as the distant past", {job("a", "done", "r:main:web", "2026-01-01T00:00:00Z"), job("z", "done", "r:main:web", "soon")}, {}, "a"},
        {"not before: one second early is dropped",
         {job("early", "done", "r:main:web", "2026-01-01T11:59:59Z")}, at("2026-01-01T12:00:00Z"), {}},
        {"not before: exactly then stays",
         {job("then", "done", "r:main:web", "2026-01-01T12:00:00Z")}, at("2026-01-01T12:00:00Z"), "then"},
        {"not before: empty and unparsable times stay",
         {job("early", "done", "r:main:web", "2026-01-01T11:00:00Z"), job("blank", "done", "r:main:web", ""), job("odd", "done", "r:main:web", "x")},
         at("2026-01-01T12:00:00Z"), "odd"},
        {"no match", {job("1", "done", "r:main:api")}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const DeployPair pair = pick(c.rows, c.notBefore);
        EXPECT_EQ(pair.web ? std::optional<QString>(pair.web->id) : std::nullopt, c.webId);
    }

    // Two equal jobs: the earlier one in the list stays.
    BuildJob first = job("same", "done", "r:main:web", "2026-01-01T00:00:00Z");
    BuildJob second = first;
    // The copies differ in kind alone, which plays no part in the choice. An unset kind in the
    // result therefore means the first row won: an equal later row does not replace it.
    second.kind = "later";
    EXPECT_FALSE(pick({first, second}).web->kind);
}

TEST(DeployPairs, ProgressFailureAndDone)
{
    const BuildJob done = job("d", "done", {});
    const BuildJob building = job("b", "building", {});
    const BuildJob pending = job("p", "pending", {});
    const BuildJob failed = job("f", "failed", {});
    const BuildJob cancelled = job("c", "cancelled", {});

    EXPECT_TRUE((DeployPair{done, {}}).isDone());
    // A missing half is left out of the average instead of counting as 0, so one done job gives
    // 1.0. With two jobs, building at 0.5 and pending at 0.0 give 0.25.
    EXPECT_EQ((DeployPair{done, {}}).progress(), 1.0);
    EXPECT_EQ((DeployPair{building, pending}).progress(), 0.25);
    EXPECT_FALSE((DeployPair{building, failed}).progress());
    EXPECT_EQ((DeployPair{building, failed}).failure(), failed);
    // Cancelled counts as a failure, and when both halves failed the first member's job is the one
    // reported.
    EXPECT_EQ((DeployPair{cancelled, failed}).failure(), cancelled);
    const DeployPair empty;
    EXPECT_TRUE(empty.isEmpty());
    // An empty pair must not read as done, or a deploy whose jobs have not shown up yet would look
    // complete.
    EXPECT_FALSE(empty.isDone() || empty.progress() || empty.failure());
}

TEST(BuildOperators, ResolveOnlyToAnHttpsBase)
{
    using Env = std::map<QString, QString>;
    const auto resolve = [](const char *api, std::optional<const char *> key) {
        Env environment{{"VORN_BUILD_API", api}};
        if (key)
            environment.emplace("VORN_BUILD_OPERATOR_KEY", *key);
        return BuildOperator::resolve(environment);
    };
    struct Case {
        const char *api;
        std::optional<const char *> key;
        std::optional<BuildOperator> door;
    } cases[] = {
        {"   ", "k", {}},
        {"https://build.example", {}, {}},
        {"https://build.example", " \n ", {}},
        {"/just/a/path", "k", {}},
        {"not a url at all", "k", {}},
        // The key would go as a bearer over plain http to a host anywhere.
        {"http://build.example.com", "k", {}},
        {"ftp://build.example.com", "k", {}},
        {"http://127.0.0.1:8080", "k", BuildOperator{QUrl("http://127.0.0.1:8080"), "k"}},
        {" \thttps://build.example/api/\n", "\n key \t", BuildOperator{QUrl("https://build.example/api/"), "key"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(resolve(c.api, c.key), c.door) << c.api;
    EXPECT_FALSE(BuildOperator::resolve({{"VORN_BUILD_OPERATOR_KEY", "k"}}));
}

TEST(BuildOperators, PrintsNeverShowTheKey)
{
    const QString key = QStringLiteral("op-key-8d1f");
    const BuildOperator door{QUrl("https://build.example"), key};
    CapturedMessages messages;
    qDebug() << door;
    qWarning() << door;
    const QStringList lines = messages.take();
    ASSERT_EQ(lines.size(), 2);
    for (const QString &line : lines) {
        EXPECT_FALSE(line.contains(key)) << line.toStdString();
        EXPECT_TRUE(line.contains("https://build.example")) << line.toStdString();
    }
    // GoogleTest prints values in failure messages through its own printer, a separate path from
    // QDebug, so the key has to be kept out of that one too.
    EXPECT_FALSE(::testing::PrintToString(door).find(key.toStdString()) != std::string::npos);
}

class LiveBuildServiceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new ScriptedServer; }
    static void TearDownTestSuite() { delete server; }

    LiveBuildService service(const QString &path = {})
    {
        QUrl base = server->origin();
        base.setPath(path);
        return LiveBuildService({base, key}, std::make_shared<URLSessionTransport>());
    }
    void answer(int status, const JSONValue &body, const char *path = "/build/jobs")
    {
        // The reset also clears the request log: the joined-path test counts one request per round
        // on the shared server.
        server->reset(JSONValue::object(
            {{"routes", JSONValue::object({{path, JSONValue::object({{"status", status}, {"body", body}})}})}}));
    }

    static inline ScriptedServer *server = nullptr;
    const QString key = QStringLiteral("op-key-31c9");
};

TEST_F(LiveBuildServiceTest, AsksForTheJobsWithTheKeyAtTheJoinedPath)
{
    ASSERT_TRUE(server->isRunning());
    // The base path is kept and joined with a single slash, so "/ops" and "/ops/" both lead to
    // "/ops/build/jobs". Resolving "/build/jobs" as a relative URL would lose the "/ops".
    struct Case {
        const char *basePath;
        const char *requestPath;
    } cases[] = {{"", "/build/jobs"}, {"/", "/build/jobs"}, {"/ops", "/ops/build/jobs"}, {"/ops/", "/ops/build/jobs"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.basePath);
        answer(200, JSONValue::object({{"jobs", JSONValue::Array{JSONValue::object({{"id", "j1"}, {"status", "done"}})}}}), c.requestPath);
        // Created before the service so that messages logged during the request are caught; the
        // loop at the end searches them for the key.
        CapturedMessages messages;
        LiveBuildService live = service(c.basePath);
        const QList<BuildJob> read = run(live.jobs());
        ASSERT_EQ(read.size(), 1);
        EXPECT_EQ(read[0].id, "j1");
        const JSONValue::Array requests = server->requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0]["path"]->stringValue(), c.requestPath);
        EXPECT_EQ(requests[0]["method"]->stringValue(), "GET");
        EXPECT_EQ(loggedHeader(requests[0], "Authorization"), "Bearer " + key);
        EXPECT_EQ(loggedHeader(requests[0], "Accept"), "application/json");
        for (const QString &line : messages.take())
            EXPECT_FALSE(line.contains(key)) << line.toStdString();
    }
}

TEST_F(LiveBuildServiceTest, FailuresMapLikeThePlatformClients)
{
    // The 401 becomes unauthorized and drops the body's code. The 500 keeps its status and the
    // word "boom", while the 404, whose body is no object with an error, falls back to the bare
    // status.
    struct Case {
        int status;
        JSONValue body;
        VornError error;
    } cases[] = {
        {401, JSONValue::object({{"error", "bad_key"}}), VornError::unauthorized()},
        {500, JSONValue::object({{"error", "boom"}}), VornError::rejected(500, "boom")},
        {404, "", VornError::http(404)},
    };
    for (const Case &c : cases) {
        answer(c.status, c.body);
        LiveBuildService live = service();
        EXPECT_EQ(errorOf(live.jobs()), c.error) << c.status;
    }
    answer(200, JSONValue::object({{"items", JSONValue::Array{}}}));
    LiveBuildService live = service();
    const VornError undecodable = errorOf(live.jobs());
    EXPECT_EQ(undecodable.kind(), VornError::Kind::decoding);
    EXPECT_TRUE(undecodable.text().contains("jobs")) << undecodable.text().toStdString();

    // An empty list is a valid answer and gives an empty pair, not an error.
    answer(200, JSONValue::object({{"jobs", JSONValue::Array{}}}));
    LiveBuildService empty = service();
    EXPECT_TRUE(run(empty.deployPair("r", "main", std::nullopt)).isEmpty());
}

TEST(MemoryBuildServices, RowsFailuresAndTheSeededPair)
{
    MemoryBuildService memory(MemoryBuildService::seedPair("https://code.example/o/r.git", "main", "abc"));
    const DeployPair pair = run(memory.deployPair("https://code.example/o/r.git", "main", std::nullopt));
    ASSERT_TRUE(pair.backend && pair.web);
    EXPECT_EQ(pair.backend->id, "67913a12-1a40-44f2-a756-25443e6b4353");
    EXPECT_EQ(pair.backend->phase(), BuildJob::Phase::done);
    EXPECT_EQ(pair.web->phase(), BuildJob::Phase::building);
    // The backend is done at 1.0 and the web job is building at 0.5, which average to 0.75.
    EXPECT_EQ(pair.progress(), 0.75);
    EXPECT_TRUE(run(memory.deployPair("https://code.example/o/other.git", "main", std::nullopt)).isEmpty());
    EXPECT_TRUE(run(memory.deployPair("https://code.example/o/r.git", "dev", std::nullopt)).isEmpty());

    memory.fail(VornError::offline());
    EXPECT_EQ(errorOf(memory.jobs()), VornError::offline());
    // The failure is not used up by one call: it holds for jobs and deployPair until
    // fail(std::nullopt) clears it, and the two rows are still there afterwards.
    EXPECT_EQ(errorOf(memory.jobs()), VornError::offline());
    EXPECT_EQ(errorOf(memory.deployPair("r", "main", std::nullopt)), VornError::offline());
    memory.fail(std::nullopt);
    EXPECT_EQ(run(memory.jobs()).size(), 2);
    memory.set({});
    EXPECT_TRUE(run(memory.jobs()).isEmpty());

    UnavailableBuildService unavailable;
    // The same error as the live service gives for a bare 404, so a caller can handle both in one
    // place.
    EXPECT_EQ(errorOf(unavailable.jobs()), VornError::http(404));
}
