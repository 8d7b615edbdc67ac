/*
 * Tests the reconnecting event stream with scripted answers, then live feeds and one-shot streams
 * against a loopback server. In the first half StreamFixture joins a transport that replays
 * answers with a sleeper that records waits and returns at once, so long back-off schedules run
 * without time passing, except where a test passes in a real wait. In the second half
 * LiveStreamTest shares one server process between its tests. A test that reads from the server
 * first hands it a script through reset, then connects, and afterwards checks the items received
 * and the requests or counters the server kept.
 */
#include "LiveTestSupport.h"

#include "VornAPIKit/Core/EventsMultiplexer.h"
#include "VornAPIKit/Core/SSEStream.h"
#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Live/LiveEventsService.h"

#include <algorithm>
#include <atomic>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// A stream transport whose answers the test scripts, one per connection (the last one repeating).
// An answer is a status and the lines of its body; `open` keeps the body from ending.
struct Answer {
    int status = 200;
    QStringList lines;
    bool fails = false; // the connection fails instead of answering
    bool open = false;
};

// The list of requests doubles as the connection counter that picks the next answer. Plain
// requests through perform throw, so a test that sends one by mistake sees a failure instead of a
// made-up response.
class ScriptedStreamTransport : public HTTPTransport {
public:
    std::vector<Answer> answers;
    std::vector<HTTPRequest> requests;
    std::function<void()> onConnect;
    std::vector<AsyncStream<QByteArray>::Continuation> openBodies;

    QCoro::Task<HTTPResponse> perform(HTTPRequest, CancellationToken) override { throw VornError::unreachable(); }
    QCoro::Task<HTTPStreamResponse> stream(HTTPRequest request, CancellationToken) override
    {
        // The index is the number of earlier connections, held at the last answer: with two
        // answers, connections 0, 1, 2 and 3 get answers 0, 1, 1 and 1. At least one answer must
        // be scripted, since at() throws on an empty list.
        const Answer answer = answers.at(std::min(requests.size(), answers.size() - 1));
        // Recorded before the hook and before a failure, so failed connections count too and the
        // hook can see the request it was called for.
        requests.push_back(std::move(request));
        // Runs before the answer is given, which lets a test change shared state between the
        // sending of a request and the arrival of its refusal.
        if (onConnect)
            onConnect();
        if (answer.fails)
            throw VornError::unreachable();
        auto [lines, feed] = AsyncStream<QByteArray>::make();
        for (const QString &line : answer.lines)
            feed.yield(line.toUtf8());
        // The feed is stored unfinished, so after the last line the reader keeps waiting.
        // Finishing it would look like a closed connection and start a reconnect.
        if (answer.open)
            openBodies.push_back(feed);
        else
            feed.finish();
        co_return HTTPStreamResponse{answer.status, lines};
    }
};

// Throws when the token is already cancelled and otherwise completes without suspending, so a
// cancelled run ends at its wait instead of going on to another connection.
QCoro::Task<> noWait(CancellationToken cancel)
{
    cancel.throwIfCancelled();
    co_return;
}

// Records every wait and returns at once; after `stopAfter` waits it ends the run.
struct RecordingSleeper {
    std::vector<double> waits;
    // Also a bound on runs that have no end of their own: without it a stream that keeps failing
    // would loop for good, as these waits take no time.
    size_t stopAfter = 100;

    // The returned function points back at this object, which must therefore stay in place and
    // outlive the stream that uses it.
    Sleeper sleeper()
    {
        return [this](double seconds, CancellationToken cancel) {
            // The wait is recorded before the limit is checked, so the one that ends the run is
            // counted: with stopAfter 7 the list holds seven waits. Cancelling goes through the
            // token passed in by the run.
            waits.push_back(seconds);
            if (waits.size() >= stopAfter)
                cancel.cancel();
            return noWait(cancel);
        };
    }
};

// The functions given to the stream capture this fixture by pointer, so it must not be moved or
// destroyed while a stream made from it is running.
struct StreamFixture {
    std::shared_ptr<ScriptedStreamTransport> transport = std::make_shared<ScriptedStreamTransport>();
    RecordingSleeper sleeper;
    // A refresh does not change this value. After a wait the next attempt starts with "old" again,
    // which is what makes separate attempts visible in the list of bearers.
    std::optional<QString> stored = QStringLiteral("old");
    std::optional<QString> refreshed = QStringLiteral("fresh");
    int refreshes = 0;

    // An empty wait selects the recording sleeper. The limit counts failures before anything was
    // delivered, and giveUp is the item sent when that limit is reached.
    std::shared_ptr<SSEStream<QString>> make(std::optional<int> limit, std::optional<QString> giveUp, Sleeper wait = {})
    {
        SSEStreamFields fields;
        fields.transport = transport;
        fields.makeRequest = [](std::optional<QString> token) {
            HTTPRequest request{QStringLiteral("GET"), QUrl(QStringLiteral("https://api.example.com/feed")), {}, {}, {}};
            if (token)
                request.headers[QStringLiteral("Authorization")] = QStringLiteral("Bearer ") + *token;
            return request;
        };
        fields.accessToken = [this] { return stored; };
        fields.refreshAccessToken = [this] {
            ++refreshes;
            // The token is passed as a parameter, not captured: parameters are copied into the
            // coroutine's frame, while captures live in the temporary lambda, which is gone once
            // this statement ends.
            return []( std::optional<QString> token) -> QCoro::Task<std::optional<QString>> { co_return token; }(refreshed);
        };
        fields.sleeper = wait ? wait : sleeper.sleeper();
        fields.coldFailureLimit = limit;
        return SSEStream<QString>::create(std::move(fields), std::move(giveUp),
                                          [](const SSEFrame &frame) -> std::optional<QString> {
                                              // Returning nothing drops the frame without ending
                                              // the stream, which gives tests a way to script a
                                              // frame that is received but not delivered.
                                              if (frame.data == "skip")
                                                  return std::nullopt;
                                              return frame.text();
                                          });
    }

    // One entry per request in sending order, with "-" for a request that carries no bearer token.
    QStringList bearers() const
    {
        QStringList out;
        for (const HTTPRequest &request : transport->requests)
            out << request.bearer().value_or(QStringLiteral("-"));
        return out;
    }
};

QStringList itemsOf(const std::vector<SSEEvent<QString>> &events)
{
    QStringList out;
    for (const auto &event : events)
        out << (event.isResumed() ? QStringLiteral("<resumed>") : *event.value());
    return out;
}

const Answer refused{503, {}};
// The status is not used here, because the transport throws before it builds a response.
const Answer unreachable{0, {}, true};
// An event on the wire ends with an empty line, so each item becomes two lines. With no items the
// result is a 200 whose body ends at once.
Answer frames(QStringList data, bool open = false)
{
    Answer answer;
    for (const QString &item : data)
        answer.lines << QStringLiteral("data: ") + item << QString();
    answer.open = open;
    return answer;
}

// The delay is two to the power of the attempt, cut to the range from 1 to 30 seconds: attempt 4
// gives 16, attempt 5 would give 32 and is cut to 30. Negative attempts count as 0, and 100 must
// not overflow.
TEST(SSEStream, ReconnectDelayDoublesFromOneUpToThirty)
{
    const std::vector<std::pair<int, double>> cases{{-3, 1}, {0, 1}, {1, 2}, {4, 16}, {5, 30}, {100, 30}};
    for (const auto &[attempt, delay] : cases)
        EXPECT_EQ(SSEStream<QString>::reconnectDelay(attempt), delay) << attempt;
}

// Runs that never deliver: when they give up, with which waits, after how many connections.
TEST(SSEStream, ColdFailuresGiveUpOnlyWithALimitAndAGiveUpItem)
{
    struct Case {
        const char *name;
        std::optional<int> limit;
        std::optional<QString> giveUp;
        Answer answer;
        std::vector<double> waits;
        QStringList items;
        size_t connections;
    };
    // What a run that never gives up records until the sleeper stops it at the seventh wait. Each
    // wait follows one connection, hence seven connections as well.
    const std::vector<double> endless{1, 2, 4, 8, 16, 30, 30};
    // With limit 3 the run fails, waits 1, fails, waits 2, fails and gives up without a further
    // wait: three connections, two waits. Limit 0 behaves like 1, since one connection is made in
    // either case. The empty answers open twice, and the second opening brings "<resumed>"
    // although nothing was ever delivered.
    const std::vector<Case> cases{
        {"limit3", 3, "gone", refused, {1, 2}, {"gone"}, 3},
        {"limit3Unreachable", 3, "gone", unreachable, {1, 2}, {"gone"}, 3},
        {"limit1", 1, "gone", refused, {}, {"gone"}, 1},
        {"limit0", 0, "gone", refused, {}, {"gone"}, 1},
        {"noGiveUpItem", 3, std::nullopt, refused, endless, {}, 7},
        {"noLimit", std::nullopt, "gone", refused, endless, {}, 7},
        {"emptyAnswersAreColdToo", 2, "gone", frames({}), {1}, {"<resumed>", "gone"}, 2},
    };
    for (const Case &c : cases) {
        StreamFixture fixture;
        fixture.sleeper.stopAfter = endless.size();
        fixture.transport->answers = {c.answer};
        const auto items = take(fixture.make(c.limit, c.giveUp)->events());
        EXPECT_EQ(itemsOf(items), c.items) << c.name;
        EXPECT_EQ(fixture.sleeper.waits, c.waits) << c.name;
        EXPECT_EQ(fixture.transport->requests.size(), c.connections) << c.name;
    }
}

// The limit of 3 matters only until an item has been delivered. The first two connections are
// cold, the third delivers, and the six failures after it bring no "gone". The opening of the
// third also restarts the back-off, so the next wait is 1 again.
TEST(SSEStream, ResumesAfterEveryOpenAnswerAndNeverGivesUpOnceItDelivered)
{
    StreamFixture fixture;
    fixture.sleeper.stopAfter = 9;
    // An empty open answer (cold), a failure, an answer with items, then failures only.
    fixture.transport->answers = {frames({}), refused, frames({"a", "skip", "b"}), refused};
    const auto items = take(fixture.make(3, QStringLiteral("gone"))->events());
    EXPECT_EQ(itemsOf(items), (QStringList{"<resumed>", "a", "b"}));
    // 1 after the empty answer, 2 after the failure, 1 after the open answer, then the back-off.
    EXPECT_EQ(fixture.sleeper.waits, (std::vector<double>{1, 2, 1, 2, 4, 8, 16, 30, 30}));
}

// A refresh and its retry belong to the same attempt, so no wait lies between "old" and "fresh". A
// second 401 ends the attempt: the run waits 1 second and starts over with the stored token. If
// the refresh yields no token, the attempt ends after its single request.
TEST(SSEStream, The401RefreshesOncePerAttempt)
{
    struct Case {
        const char *name;
        std::vector<Answer> answers;
        std::optional<QString> refreshed;
        QStringList bearers;
        QStringList items;
        std::vector<double> waits;
    };
    const Answer unauthorised{401, {}};
    const std::vector<Case> cases{
        {"refreshedTokenIsSent", {unauthorised, frames({"a"}, true)}, "fresh", {"old", "fresh"}, {"a"}, {}},
        {"refusedAgainIsAFailure", {unauthorised, unauthorised, unauthorised, frames({"a"}, true)}, "fresh",
         {"old", "fresh", "old", "fresh"}, {"a"}, {1}},
        {"noTokenIsAFailure", {unauthorised, frames({"a"}, true)}, std::nullopt, {"old", "old"}, {"a"}, {1}},
    };
    for (const Case &c : cases) {
        StreamFixture fixture;
        fixture.transport->answers = c.answers;
        fixture.refreshed = c.refreshed;
        // One item is requested because the last answer stays open and the stream would not end.
        // That item is "a", with no "<resumed>" before it even after a failure, as no earlier
        // answer had opened.
        const auto items = take(fixture.make(3, QStringLiteral("gone"))->events(), 1);
        EXPECT_EQ(itemsOf(items), c.items) << c.name;
        EXPECT_EQ(fixture.bearers(), c.bearers) << c.name;
        EXPECT_EQ(fixture.sleeper.waits, c.waits) << c.name;
    }
}

TEST(SSEStream, AConsumerThatStopsEndsTheRunWithoutAnotherRequest)
{
    StreamFixture fixture;
    fixture.transport->answers = {refused};
    // The real wait replaces the recorder, because the point is to interrupt a wait that is in
    // progress.
    auto events = fixture.make(std::nullopt, std::nullopt, sleepFor)->events();
    // Closing during the first real wait (one second): the wait ends early and nothing more is sent.
    EXPECT_TRUE(waitUntil([&] { return !fixture.transport->requests.empty(); }));
    events.close();
    // Watching for 1500 ms outlasts the one-second wait, so a run that had carried on would show
    // its second request in that time.
    EXPECT_FALSE(waitUntil([&] { return fixture.transport->requests.size() > 1; }, 1500));
}

// Live feeds and one-shot streams against the loopback server.
class LiveStreamTest : public ::testing::Test {
protected:
    // One process serves the whole suite, so scripts and logs carry over between tests until reset
    // replaces them.
    static void SetUpTestSuite() { server = new ScriptedServer("live_server.py"); }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(server->isRunning()) << "the live server did not start"; }

    // Each call builds a new client on the same store, so tokens a test saves are the ones its
    // clients read. A transport given here serves streams only; ordinary requests use the
    // long-turn one.
    std::shared_ptr<VornHTTPClient> makeClient(std::shared_ptr<HTTPTransport> streamTransport = nullptr)
    {
        return VornHTTPClient::create(VornEnvironment{server->origin(), QUrl(QStringLiteral("https://web.example.com"))},
                                      URLSessionTransport::longTurn(10, 60), std::move(streamTransport), store);
    }
    LiveEventsService service() { return LiveEventsService(makeClient(), URLSessionTransport::liveStream()); }
    // The log also holds ordinary API calls, so it is filtered by path; the order of arrival is
    // kept.
    JSONValue::Array streamRequests()
    {
        JSONValue::Array out;
        for (const JSONValue &request : server->requests())
            if (request[QStringLiteral("path")]->stringValue()->startsWith(LiveEventsService::streamPath))
                out.push_back(request);
        return out;
    }
    // The server logs a query as a list of [name, value] pairs. The first match counts, and
    // nothing comes back when the name is absent, which tells "not sent" from "sent empty".
    static std::optional<QString> queryValue(const JSONValue &request, const QString &name)
    {
        const JSONValue::Array pairs = request[QStringLiteral("query")]->arrayValue().value_or(JSONValue::Array{});
        for (const JSONValue &pair : pairs) {
            const JSONValue::Array entry = pair.arrayValue().value_or(JSONValue::Array{});
            if (entry.size() == 2 && entry[0].stringValue() == name)
                return entry[1].stringValue();
        }
        return std::nullopt;
    }

    static inline ScriptedServer *server = nullptr;
    std::shared_ptr<MemoryCredentialStore> store =
        std::make_shared<MemoryCredentialStore>(VornTokens{"new-access", "refresh", 2000000000});
};

JSONValue connections(JSONValue::Array list) { return JSONValue::object({{"connections", JSONValue(std::move(list))}}); }
JSONValue plan(std::initializer_list<std::pair<const QString, JSONValue>> members) { return JSONValue::object(members); }

// The check for unavailable has to come before the last branch, because that frame has no sequence
// number to dereference.
QStringList describe(const std::vector<Timed<EventsItem>> &items)
{
    QStringList out;
    for (const auto &item : items) {
        if (item.value.isResumed())
            out << QStringLiteral("resumed");
        else if (item.value.value()->isUnavailable())
            out << QStringLiteral("unavailable");
        else
            out << QString::number(*item.value.value()->seq());
    }
    return out;
}

TEST_F(LiveStreamTest, ResumesOneSecondAfterTheServerClosesFromTheLastCursorAndStoppingClosesTheSocket)
{
    server->reset(connections({plan({{"frames", 3}, {"first", 1}}), plan({{"frames", 2}, {"first", 4}, {"hold", true}})}));
    std::atomic<int64_t> cursor{0};
    // The service asks for the cursor when it connects, and the multiplexer's callback writes it
    // as frames arrive. Zero means nothing seen yet, so the first request carries no "since";
    // after frames 1 to 3 the second one carries "since=3".
    auto events = service().events(QStringLiteral("w 1"), [&]() -> std::optional<int64_t> {
        const int64_t value = cursor.load();
        return value ? std::optional<int64_t>(value) : std::nullopt;
    }, QStringLiteral("dev"), std::nullopt);
    auto multiplexer = EventsMultiplexer::create(events, [&](int64_t value) { cursor = value; });
    const auto items = run(takeTimed(multiplexer->subscribe(), 6));
    EXPECT_EQ(describe(items), (QStringList{"1", "2", "3", "resumed", "4", "5"}));
    ASSERT_EQ(items.size(), 6u);
    // The 50 ms below one second allow for timer and measuring tolerance.
    EXPECT_GE(items[3].ms - items[2].ms, 950) << "the reconnection waits one second";
    EXPECT_EQ(multiplexer->currentCursor(), 5);

    // One connection from the start, then one from the last cursor. On a loaded machine the network
    // stack may send a GET again when its connection drops before any answer; such a resend is the
    // same request, so what is checked is the requests' kinds, in order.
    const auto requests = streamRequests();
    ASSERT_GE(requests.size(), 2u);
    const auto resumed = std::find_if(requests.begin(), requests.end(), [](const JSONValue &request) {
        return queryValue(request, "since").has_value();
    });
    // The first request with a cursor must not be the first of all, which proves that an earlier
    // one went out without it.
    ASSERT_NE(resumed, requests.begin());
    ASSERT_NE(resumed, requests.end());
    for (auto request = requests.begin(); request != requests.end(); ++request) {
        EXPECT_EQ(queryValue(*request, "workspace"), QStringLiteral("w 1"));
        EXPECT_EQ(queryValue(*request, "since"), request < resumed ? std::nullopt : std::optional(QStringLiteral("3")));
    }
    EXPECT_EQ(queryValue(*resumed, "device"), QStringLiteral("dev"));
    EXPECT_EQ(loggedHeader(*resumed, "Authorization"), QStringLiteral("Bearer new-access"));
    EXPECT_EQ(loggedHeader(*resumed, "Accept"), QStringLiteral("text/event-stream"));

    multiplexer.reset(); // letting go stops it, connection included
    EXPECT_TRUE(waitUntil([&] { return !(*serverState(*server)[QStringLiteral("closed")]).arrayValue()->empty(); }));
}

TEST_F(LiveStreamTest, ThreeRefusedConnectionsGiveUnavailableAndTheEndAfterWaitsOfOneAndTwoSeconds)
{
    // (A connection dropped before any answer would be counted twice: the network stack resends a GET once.)
    server->reset(connections({plan({{"status", 503}})}));
    // No count is given, so this returns only when the stream ends by itself. A single plan
    // answers all three connections, as the last one repeats.
    const auto items = run(takeTimed(service().events(QStringLiteral("w"), {}, std::nullopt, std::nullopt)));
    EXPECT_EQ(describe(items), QStringList{"unavailable"});
    ASSERT_EQ(items.size(), 1u);
    // Waits of 1 and 2 seconds make 3 seconds, less 50 ms of tolerance.
    EXPECT_GE(items[0].ms, 2950);
    EXPECT_EQ((*serverState(*server)[QStringLiteral("connections")]).intValue(), 3);
}

// QCoro tasks start running when they are created, so the first loop puts all requests under way
// before any is awaited. Awaiting inside that loop would send them one by one and there would be
// no burst. Returns how many were answered with "ok".
QCoro::Task<int> protectedBurst(std::shared_ptr<VornHTTPClient> client, int count)
{
    std::vector<QCoro::Task<JSONValue>> tasks;
    for (int i = 0; i < count; ++i)
        tasks.push_back(client->get<JSONValue>(QStringLiteral("/api/protected")));
    int ok = 0;
    for (auto &task : tasks)
        ok += (co_await task)[QStringLiteral("ok")] == JSONValue(true);
    co_return ok;
}

TEST_F(LiveStreamTest, A401AmidABurstOfRestRefusalsCostsOneRefreshInAll)
{
    // Replaces the fixture's token with one the server refuses, so the stream and the six calls
    // all start out with "old-access".
    store->save(VornTokens{"old-access", "refresh", 2000000000});
    server->reset(JSONValue::object({{"connections", JSONValue::array({plan({{"require", "new-access"}, {"frames", 1}, {"hold", true}})})},
                                     {"refresh_after_stream_401", true}}));
    auto client = makeClient();
    LiveEventsService live(client, URLSessionTransport::liveStream());
    auto events = live.events(QStringLiteral("w"), {}, std::nullopt, std::nullopt);
    auto burst = protectedBurst(client, 6);
    const auto items = take(events, 1);
    EXPECT_EQ(run(std::move(burst)), 6);
    EXPECT_EQ(describe({{items.at(0), 0}}), QStringList{"1"});
    // Seven requests began with the old token and all succeeded in the end, yet a single refresh
    // was made between them.
    EXPECT_EQ((*serverState(*server)[QStringLiteral("refresh_count")]).intValue(), 1);
}

TEST_F(LiveStreamTest, JunkFramesAreSkipped)
{
    // In order: data that is no JSON, an unknown event name, a change without a sequence number, a
    // change whose id is invalid UTF-8, and a frame with a megabyte of "x". The valid change with
    // number 3 comes last, so receiving it first shows that all five were dropped.
    const QByteArray junk = QByteArray("data: not json\n\n"
                                       "event: mystery\ndata: {\"seq\":1}\n\n"
                                       "event: change\ndata: {\"kind\":\"doc.updated\",\"entity\":\"doc\",\"id\":\"d\"}\n\n"
                                       "event: change\ndata: {\"seq\":2,\"kind\":\"doc.updated\",\"entity\":\"doc\",\"id\":\"\xff\xfe\"}\n\n"
                                       "event: change\ndata: ") +
                            QByteArray(1 << 20, 'x') +
                            QByteArray("\n\nevent: change\ndata: {\"seq\":3,\"kind\":\"doc.updated\",\"entity\":\"doc\",\"id\":\"d\"}\n\n");
    // Sent as base64 because the script is JSON, whose text cannot carry the raw bytes FF and FE.
    server->reset(connections({plan({{"body64", QString::fromLatin1(junk.toBase64())}, {"hold", true}})}));
    const auto items = take(service().events(QStringLiteral("w"), {}, std::nullopt, std::nullopt), 1);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].value()->seq(), 3);
    // A single request means that the junk was skipped within one connection and did not cause a
    // reconnect.
    EXPECT_EQ(streamRequests().size(), 1u);
}

TEST_F(LiveStreamTest, OneShotFramesCarryTheStoredTokenAndEndWithTheAnswer)
{
    server->reset(connections({plan({{"body", "event: a\ndata: 1\n\ndata: 2\n\ndata: cut"}})}));
    auto client = makeClient(URLSessionTransport::liveStream());
    // The lower-case name checks that the caller's authorization is replaced whatever its
    // spelling. Accept is replaced as well, while X-Extra passes through.
    HTTPHeaders headers{{"authorization", "Bearer caller"}, {"Accept", "text/plain"}, {"X-Extra", "1"}};
    const auto frames = take(client->sseFrames(LiveEventsService::streamPath, QStringLiteral("GET"), headers, std::nullopt));
    // A frame without an event name is called "message". The trailing "data: cut" has no empty
    // line after it, so it never becomes a frame.
    EXPECT_EQ(frames, (std::vector<SSEFrame>{{"a", "1"}, {"message", "2"}}));
    const auto request = streamRequests().at(0);
    EXPECT_EQ(loggedHeader(request, "Authorization"), QStringLiteral("Bearer new-access"));
    EXPECT_EQ(loggedHeader(request, "Accept"), QStringLiteral("text/event-stream"));
    EXPECT_EQ(loggedHeader(request, "X-Extra"), QStringLiteral("1"));

    server->reset(connections({plan({{"status", 500}})}));
    // An error status ends a one-shot stream without items, and no exception reaches the reader.
    EXPECT_TRUE(take(client->sseFrames(LiveEventsService::streamPath, QStringLiteral("GET"), {}, std::nullopt)).empty());
}

TEST_F(LiveStreamTest, OneShotRetriesA401WithATokenStoredMeanwhileWithoutRefreshing)
{
    auto transport = std::make_shared<ScriptedStreamTransport>();
    transport->answers = {{401, {}}, frames({"x"})};
    store->save(VornTokens{"old-access", "refresh", 2000000000});
    // The token is stored after the first request has left with "old-access" and before its 401
    // arrives, as if another caller had signed in again meanwhile. The retry must pick up
    // "other-access" from the store.
    transport->onConnect = [&] { store->save(VornTokens{"other-access", "refresh", 2000000000}); };
    auto client = makeClient(transport);
    const auto frames = take(client->sseFrames(QStringLiteral("/feed"), QStringLiteral("GET"), {}, std::nullopt));
    EXPECT_EQ(frames.size(), 1u);
    ASSERT_EQ(transport->requests.size(), 2u);
    EXPECT_EQ(transport->requests[1].bearer(), QStringLiteral("other-access"));
    server->reset();
    EXPECT_EQ((*serverState(*server)[QStringLiteral("refresh_count")]).intValue(), 0);
}

} // namespace
