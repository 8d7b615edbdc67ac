/*
 * Drives VornHTTPClient against a scripted server and checks both sides of the exchange: the value
 * or error the caller gets, and the requests the server logged. The fixture's tests build a client
 * over an in-memory token store, run its coroutines to the end with run or errorOf, then read the
 * log and the store. A test that needs other server behaviour resets it with a script before
 * sending anything. Session refresh comes first, then errors, headers, redirects, downloads and
 * multipart bodies; the last test calls Multipart directly, without a server.
 */
#include "TestSupport.h"

#include "VornAPIKit/Core/NotificationCenter.h"
#include "VornAPIKit/Core/VornHTTPClient.h"

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// Holds what the client tests share: one server per suite, and a fresh token store and expiry
// counter per test, since gtest builds a new fixture object for each. Tests look into the store
// directly to see what the client saved or cleared.
class ClientTest : public ::testing::Test {
protected:
    // gtest also runs this pair for the derived parameterised suite, so each suite creates and
    // deletes its own server through the same static pointer. Clearing the pointer on the way out
    // keeps a deleted server from being reached.
    static void SetUpTestSuite() { server = new ScriptedServer; }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to use a
        // server that is not running.
        ASSERT_TRUE(server->isRunning()) << "the scripted server did not start";
        // The tests compare exact request counts, so whatever an earlier test left in the log must
        // be gone first.
        server->reset();
        // The callback captures this fixture, and the notification centre outlives it; TearDown
        // must therefore remove the observer before the fixture is destroyed.
        expiredObserver = NotificationCenter::defaultCenter().observe(VornHTTPClient::sessionExpiredNotification,
                                                                      [this] { ++expiredPosts; });
    }
    void TearDown() override { NotificationCenter::defaultCenter().removeObserver(expiredObserver); }

    std::shared_ptr<VornHTTPClient> makeClient(std::optional<QString> channel = std::nullopt)
    {
        // The client shares the store with the fixture, so a test can replace or clear the tokens
        // after the client exists.
        return VornHTTPClient::create(VornEnvironment{server->origin(), QUrl(QStringLiteral("https://web.example.com"))},
                                      URLSessionTransport::longTurn(5, 30), nullptr, store, channel);
    }
    // Query pairs for /api/answer, telling the server which status and body to reply with.
    static QueryPairs answer(int status, const char *body) { return {{"status", QString::number(status)}, {"body", body}}; }
    // Both dereferences rely on the log holding refresh_count as an integer.
    int refreshCount() { return int(*(*server->log()[QStringLiteral("refresh_count")]).intValue()); }
    JSONValue::Array requestsTo(const QString &path)
    {
        JSONValue::Array matching;
        for (const JSONValue &request : server->requests()) {
            // Matches by prefix and keeps the logged order, so "/api/" also gathers the refresh
            // calls under /api/auth. Entries must have a text path, as it is dereferenced
            // unchecked.
            if (request[QStringLiteral("path")]->stringValue()->startsWith(path))
                matching.push_back(request);
        }
        return matching;
    }

    static inline ScriptedServer *server = nullptr;
    // The expiry of 1 does not make the client refresh beforehand: the first try still goes out
    // with old-access, and it is the server's refusal that starts a refresh.
    std::shared_ptr<MemoryCredentialStore> store = std::make_shared<MemoryCredentialStore>(VornTokens{"old-access", "old-refresh", 1});
    int expiredObserver = 0;
    int expiredPosts = 0;
};

// Starts ten requests before awaiting any of them. Awaiting inside the first loop would run them
// one after another, and there would be no simultaneous failures to share a refresh. The client is
// taken by value so that the coroutine frame keeps it alive across suspensions.
QCoro::Task<std::vector<JSONValue>> tenAtOnce(std::shared_ptr<VornHTTPClient> client)
{
    std::vector<QCoro::Task<JSONValue>> tasks;
    for (int i = 0; i < 10; ++i)
        tasks.push_back(client->get<JSONValue>(QStringLiteral("/api/protected"), {{"n", QString::number(i)}}));
    std::vector<JSONValue> results;
    for (auto &task : tasks)
        results.push_back(co_await task);
    co_return results;
}

TEST_F(ClientTest, TenConcurrentSessionFailuresShareOneRefresh)
{
    auto client = makeClient();
    const auto results = run(tenAtOnce(client));
    ASSERT_EQ(results.size(), 10u);
    for (const auto &result : results)
        EXPECT_EQ(result, JSONValue::object({{QStringLiteral("ok"), true}}));
    // All ten first tries are refused, yet the refresh token is spent once; the other callers wait
    // for that same result.
    EXPECT_EQ(refreshCount(), 1);
    EXPECT_EQ(store->load(), (VornTokens{"new-access", "new-refresh", 2000000000}));
    EXPECT_EQ(client->credentialSaveLog().last(), CredentialSaveResult::saved());

    const auto requests = requestsTo(QStringLiteral("/api/protected"));
    // Ten refused tries plus ten repeats make 20 requests. The loop below adds each comparison as
    // 0 or 1, so exactly ten of them must carry the new token.
    ASSERT_EQ(requests.size(), 20u);
    int retried = 0;
    for (const auto &request : requests)
        retried += loggedHeader(request, QStringLiteral("Authorization")) == QStringLiteral("Bearer new-access");
    EXPECT_EQ(retried, 10);
    const auto refresh = requestsTo(QStringLiteral("/api/auth/refresh"));
    ASSERT_EQ(refresh.size(), 1u);
    // The refresh identifies itself by the refresh token in its body alone; the refused access
    // token is not sent along.
    EXPECT_FALSE(loggedHeader(refresh[0], QStringLiteral("Authorization")));
    EXPECT_EQ(JSONValue::parse(fromBase64(*refresh[0][QStringLiteral("body")])),
              JSONValue::object({{QStringLiteral("refresh_token"), "old-refresh"}}));
    EXPECT_EQ(expiredPosts, 0);
}

// One way the refresh endpoint may behave, given as a status and body joined by a colon or as the
// word drop, and whether the client must then forget the sign-in.
struct RefreshCase {
    const char *name;
    const char *mode;
    bool sessionEnds;
};

class RefreshOutcomeTest : public ClientTest, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(RefreshOutcomeTest, OnlyARefusedRefreshTokenEndsTheSession)
{
    // Replaces the plain script from SetUp, so it has to run before the first request.
    server->reset(JSONValue::object({{QStringLiteral("refresh_mode"), JSONValue(QString::fromLatin1(GetParam().mode))},
                                     {QStringLiteral("refresh_delay"), JSONValue(0)}}));
    auto client = makeClient();
    EXPECT_EQ(errorOf(client->get<JSONValue>(QStringLiteral("/api/protected"))), VornError::unauthorized());
    // A connection that drops before the answer does not make the refresh reach the server twice.
    EXPECT_EQ(refreshCount(), 1);
    if (GetParam().sessionEnds) {
        // An ended session shows in two places: the store is emptied and the notification is
        // posted exactly once.
        EXPECT_FALSE(store->load());
        EXPECT_EQ(expiredPosts, 1);
    } else {
        // A network failure, a server error or an unreadable answer keeps the sign-in.
        EXPECT_EQ(store->load(), (VornTokens{"old-access", "old-refresh", 1}));
        EXPECT_EQ(expiredPosts, 0);
    }
    // No third request: the first try and nothing more (no token came).
    EXPECT_EQ(requestsTo(QStringLiteral("/api/protected")).size(), 1u);
}

// The last case answers 200 but without a refresh token, so it counts as unreadable rather than as
// a refusal. The lambda puts the case name into the test name, where gtest accepts only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Modes, RefreshOutcomeTest,
    ::testing::Values(RefreshCase{"refused401", "401:{}", true},
                      RefreshCase{"invalidRefreshToken400", R"(400:{"error":"invalid_refresh_token"})", true},
                      RefreshCase{"unknownUser404", R"(404:{"error":"unknown_user"})", true},
                      RefreshCase{"serverError500", "500:oops", false},
                      RefreshCase{"connectionDropped", "drop", false},
                      RefreshCase{"answerWithoutRefreshToken", R"(200:{"access_token":"x","expires_at":1})", false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ClientTest, NoStoredTokensMeansNoRefresh)
{
    store->clear();
    auto client = makeClient();
    // Without a refresh token there is nothing to exchange, so the result is empty and no request
    // is made.
    EXPECT_EQ(run(client->refreshedAccessToken()), std::nullopt);
    EXPECT_EQ(errorOf(client->get<JSONValue>(QStringLiteral("/api/protected"))), VornError::unauthorized());
    const auto requests = requestsTo(QStringLiteral("/api/"));
    // The prefix would also match the refresh path, so a single entry proves that only the
    // protected request went out.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(loggedHeader(requests[0], QStringLiteral("Authorization")));
    EXPECT_EQ(expiredPosts, 0);
}

TEST_F(ClientTest, ARefreshDoneMeanwhileIsUsedWithoutAnother)
{
    // The first try carried a token that another request has already replaced.
    auto client = makeClient();
    // Saved after the client was made: the client has to consult the store again rather than rely
    // on the tokens it was created with.
    store->save(VornTokens{"new-access", "new-refresh", 5});
    EXPECT_EQ(run(client->exchangeAnyStatus(QStringLiteral("GET"), QStringLiteral("/api/protected"), {}, std::nullopt, true, true)).status, 200);
    EXPECT_EQ(refreshCount(), 0);
}

TEST_F(ClientTest, TheRepairIsTriedOnceAndEveryRefreshIsANewOne)
{
    // The refreshed token is refused as well: the caller gets unauthorized after two tries.
    server->reset(JSONValue::object({{QStringLiteral("accept"), "never"}, {QStringLiteral("refresh_delay"), 0}}));
    auto client = makeClient(QStringLiteral("studio"));
    EXPECT_EQ(errorOf(client->get<JSONValue>(QStringLiteral("/api/protected"))), VornError::unauthorized());
    EXPECT_EQ(requestsTo(QStringLiteral("/api/protected")).size(), 2u);
    EXPECT_EQ(refreshCount(), 1);

    // A refresh that starts after the last one ended is a new request, never a cached answer.
    EXPECT_EQ(run(client->refreshedAccessToken()), QStringLiteral("new-access"));
    // One refresh came from the failed request and one from the direct call, which makes two.
    EXPECT_EQ(refreshCount(), 2);
    const auto refreshes = requestsTo(QStringLiteral("/api/auth/refresh"));
    ASSERT_EQ(refreshes.size(), 2u);
    EXPECT_EQ(loggedHeader(refreshes[0], QStringLiteral("X-Vorn-Channel")), QStringLiteral("studio"));
    EXPECT_FALSE(loggedHeader(refreshes[0], QStringLiteral("Authorization")));
}

TEST_F(ClientTest, AnyStatusExchangeReturnsTheFirstAnswerWhenNoTokenCanBeHad)
{
    server->reset(JSONValue::object({{QStringLiteral("refresh_mode"), "500:oops"}, {QStringLiteral("refresh_delay"), 0}}));
    auto client = makeClient();
    // This call returns refusals as responses instead of throwing. When the refresh fails with
    // 500, the caller sees the original 401, not the refresh's own status.
    const HTTPResponse response =
        run(client->exchangeAnyStatus(QStringLiteral("GET"), QStringLiteral("/api/protected"), {}, std::nullopt, true, true));
    EXPECT_EQ(response.status, 401);
    EXPECT_EQ(refreshCount(), 1);
    EXPECT_FALSE(client->lastDoor());
}

TEST_F(ClientTest, RefusalsBecomeErrorsAndDoorsAreCaptured)
{
    auto client = makeClient();
    std::vector<VornDoor> seen;
    // Two listeners are registered to show that a later one does not replace an earlier one: a
    // single door must leave two entries in seen.
    client->onDoor([&](const VornDoor &door) { seen.push_back(door); });
    client->onDoor([&](const VornDoor &door) { seen.push_back(door); });

    // The 403 gives the caller an error and also describes a door: the error text sets its kind,
    // and "doc" maps to the docs permissions.
    EXPECT_EQ(errorOf(client->get<JSONValue>(QStringLiteral("/api/answer"),
                                             answer(403, R"({"error":"ask_for_access","kind":"doc","id":"d1"})"))),
              VornError::rejected(403, QStringLiteral("ask_for_access")));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(client->lastDoor()->kind, VornDoor::Kind::askForAccess);
    EXPECT_EQ(client->lastDoor()->permissionsKind(), PermissionsKind::docs);

    EXPECT_EQ(errorOf(client->get<JSONValue>(QStringLiteral("/api/answer"), answer(404, R"({"error":"not_found"})"))),
              VornError::rejected(404, QStringLiteral("not_found")));
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_TRUE(client->lastDoor()) << "a refusal without a door leaves the last one";

    EXPECT_EQ(errorOf(client->get<JSONValue>(QStringLiteral("/api/answer"), answer(401, R"({"error":"invalid_credentials"})"))),
              VornError::rejected(401, QStringLiteral("invalid_credentials")));
    // The 401 here names invalid_credentials, so it passes through as a rejection and must not use
    // up the refresh token.
    EXPECT_EQ(refreshCount(), 0) << "a refusal of the request itself is no session failure";

    // Status 402 has an error kind of its own, and a body that is not JSON is kept as its text.
    EXPECT_EQ(errorOf(client->get<JSONValue>(QStringLiteral("/api/answer"), answer(402, "pay up"))),
              VornError::paymentRequired(QStringLiteral("pay up")));
    EXPECT_EQ(errorOf(client->get<JSONValue>(QStringLiteral("/api/answer"), answer(200, "not json"))).kind(),
              VornError::Kind::decoding);
    // Taking the door hands it over and clears it, so the second call finds none.
    EXPECT_TRUE(client->takeLastDoor());
    EXPECT_FALSE(client->takeLastDoor());
}

TEST_F(ClientTest, HeadersOfEachKindOfRequest)
{
    auto client = makeClient(QStringLiteral("studio"));
    run(client->sendEmpty(QStringLiteral("POST"), QStringLiteral("/echo"), {}, JSONValue::object({{QStringLiteral("a"), 1}})));
    run(client->send<EmptyResponse>(QStringLiteral("DELETE"), QStringLiteral("/echo"), {}, std::nullopt, false));
    // The lower-case name checks that header names are matched without regard to case. The
    // client's own token must win over this value, and the unauthenticated call must drop it.
    HTTPHeaders callerHeaders{{QStringLiteral("authorization"), QStringLiteral("Bearer forged")}};
    run(client->exchangeAnyStatus(QStringLiteral("GET"), QStringLiteral("/echo"), callerHeaders, std::nullopt, true, true));
    run(client->performUnauthenticated(HTTPRequest{QStringLiteral("GET"), QUrl(server->origin().toString() + QStringLiteral("/echo")),
                                                   callerHeaders, {}, {}}));
    // Each call above finished before the next began, so the log indexes follow the order of the
    // calls.
    const auto requests = requestsTo(QStringLiteral("/echo"));
    ASSERT_EQ(requests.size(), 4u);

    EXPECT_EQ(loggedHeader(requests[0], QStringLiteral("X-Vorn-Channel")), QStringLiteral("studio"));
    EXPECT_EQ(loggedHeader(requests[0], QStringLiteral("Authorization")), QStringLiteral("Bearer old-access"));
    EXPECT_EQ(loggedHeader(requests[0], QStringLiteral("Content-Type")), QStringLiteral("application/json"));
    EXPECT_EQ(fromBase64(*requests[0][QStringLiteral("body")]), R"({"a":1})");

    EXPECT_FALSE(loggedHeader(requests[1], QStringLiteral("Authorization"))) << "unauthenticated";
    EXPECT_FALSE(loggedHeader(requests[1], QStringLiteral("Content-Type"))) << "no body";

    EXPECT_EQ(loggedHeader(requests[2], QStringLiteral("Authorization")), QStringLiteral("Bearer old-access"));
    // The fourth request bypasses the client's usual headers: no token, no channel, and the
    // caller's Authorization is removed as well.
    EXPECT_FALSE(loggedHeader(requests[3], QStringLiteral("Authorization")));
    EXPECT_FALSE(loggedHeader(requests[3], QStringLiteral("X-Vorn-Channel")));
}

TEST_F(ClientTest, ACrossOriginRedirectReachesTheOtherPortWithoutTheToken)
{
    auto client = makeClient();
    // Another port makes another origin, even on the same host, so the token has to be dropped
    // when the redirect is followed.
    const QString target = server->otherOrigin().toString() + QStringLiteral("/echo");
    const JSONValue echo = run(client->get<JSONValue>(QStringLiteral("/redirect"), {{"to", target}}));
    EXPECT_FALSE(loggedHeader(echo, QStringLiteral("Authorization")));
    const auto requests = server->requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(loggedHeader(requests[0], QStringLiteral("Authorization")), QStringLiteral("Bearer old-access"));
    // The port shows that the redirect really was followed; otherwise the missing header would
    // prove nothing.
    EXPECT_EQ(requests[1][QStringLiteral("port")]->intValue(), server->otherOrigin().port());
    EXPECT_FALSE(loggedHeader(requests[1], QStringLiteral("Authorization")));
}

TEST_F(ClientTest, NoCredentialIsSentOverPlainHttpToAnotherMachine)
{
    auto client = VornHTTPClient::create(VornEnvironment{QUrl(QStringLiteral("http://api.example.com")), QUrl()},
                                         URLSessionTransport::longTurn(5, 30), nullptr, store);
    // The whole error is compared, message included, so rewording it in the client means changing
    // it here too. The exact match also tells this refusal apart from a failed connection.
    const VornError refused = VornError::transport(QStringLiteral("the sign-in is only sent over a secure connection"));
    EXPECT_EQ(errorOf(client->get<JSONValue>(QStringLiteral("/api/x"))), refused);
    // The refresh token in a body, and a cookie laid by the caller, are credentials as well.
    EXPECT_EQ(errorOf(client->refreshTokens(QStringLiteral("old-refresh"))), refused);
    // The cookie's lower-case name must be recognised too.
    EXPECT_EQ(errorOf(client->exchangeAnyStatus(QStringLiteral("GET"), QStringLiteral("/api/x"),
                                                {{QStringLiteral("cookie"), QStringLiteral("session=1")}}, std::nullopt, false, false)),
              refused);
    // Being refused locally says nothing about the tokens, so they stay stored.
    EXPECT_EQ(store->load(), (VornTokens{"old-access", "old-refresh", 1}));
}

TEST_F(ClientTest, ARefreshRedirectedToAnotherOriginNeverCarriesTheRefreshToken)
{
    server->reset(JSONValue::object({{QStringLiteral("refresh_mode"), "redirect"},
                                     {QStringLiteral("refresh_delay"), 0},
                                     {QStringLiteral("redirect_to"), server->otherOrigin().toString() + QStringLiteral("/api/auth/refresh")}}));
    auto client = makeClient();
    EXPECT_EQ(errorOf(client->get<JSONValue>(QStringLiteral("/api/protected"))), VornError::unauthorized());
    // Looks at the whole log rather than the refresh path alone, so a followed redirect would show
    // under any path on the other port.
    for (const JSONValue &request : server->requests())
        EXPECT_NE(request[QStringLiteral("port")]->intValue(), server->otherOrigin().port());
    EXPECT_EQ(refreshCount(), 1);
    // Not a refusal of the refresh token: the sign-in stays.
    EXPECT_EQ(store->load(), (VornTokens{"old-access", "old-refresh", 1}));
}

TEST_F(ClientTest, AnAnswerNestedTooDeeplyIsADecodingError)
{
    auto client = makeClient();
    // 16,000 levels in 32 kB: converting it recursively would overflow the stack.
    const VornError error = errorOf(client->get<JSONValue>(QStringLiteral("/deep"), {{"depth", "16000"}}));
    EXPECT_EQ(error.kind(), VornError::Kind::decoding) << error.what();
    // An answer 100 levels deep still decodes, so the limit must not be tightened to refuse
    // moderate nesting.
    const JSONValue fine = run(client->get<JSONValue>(QStringLiteral("/deep"), {{"depth", "100"}}));
    EXPECT_EQ(fine.kind(), JSONValue::Kind::array);
}

TEST_F(ClientTest, DownloadKeepsTheNamedFileAndType)
{
    auto client = makeClient();
    // The length is passed because the data starts with a zero byte, which would otherwise end the
    // literal at once. It also travels as base64, since the query is text.
    const QByteArray bytes("\x00\x01\xff%PDF", 7);
    const RawDownload file = run(client->download(
        QStringLiteral("/download"),
        {{"data", QString::fromLatin1(bytes.toBase64())}, {"disposition", "attachment; FILENAME=\"..\\\\x/report.pdf\""}, {"type", "application/pdf"}}));
    EXPECT_EQ(file.data, bytes);
    // Only the part after the last slash or backslash is kept, so ..\\x/report.pdf becomes
    // report.pdf and the header cannot choose a folder. The parameter name is found in any letter
    // case.
    EXPECT_EQ(file.filename, QStringLiteral("report.pdf"));
    EXPECT_EQ(file.contentType, QStringLiteral("application/pdf"));
}

TEST_F(ClientTest, MultipartBodiesReadBackExactlyWithPythonsEmailPackage)
{
    auto client = makeClient();
    // Holds all 256 byte values and then text that looks like a boundary line, so the body must
    // neither be re-encoded nor be split at such text.
    QByteArray data;
    for (int i = 0; i < 256; ++i)
        data += char(i);
    data += "\r\n--not-a-boundary\r\n\r\n";
    // The literal is split before "e" because a hex escape takes as many hex digits as follow, and
    // e is one of them.
    const QueryPairs fields{{"title", QString::fromUtf8("Gr\xc3\xbc\xc3\x9f" "e")}, {"note", "two\r\nlines"}, {"empty", ""}};
    const JSONValue answer = run(client->upload<JSONValue>(
        QStringLiteral("/upload"), {}, fields, MultipartFile{"file", "take 1.wav", "audio/wav", data}));
    ASSERT_EQ(answer[QStringLiteral("multipart")], JSONValue(true));
    EXPECT_TRUE(answer[QStringLiteral("boundary")]->stringValue()->startsWith(QStringLiteral("vornapikit-")));
    const auto parts = *answer[QStringLiteral("parts")]->arrayValue();
    // Three fields, including the empty one, and then the file: fields keep their order and the
    // file comes last, at index 3.
    ASSERT_EQ(parts.size(), 4u);
    for (size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(parts[i][QStringLiteral("name")], JSONValue(fields[i].first));
        EXPECT_EQ(QString::fromUtf8(fromBase64(*parts[i][QStringLiteral("data")])), fields[i].second);
    }
    EXPECT_EQ(parts[3][QStringLiteral("name")], JSONValue("file"));
    EXPECT_EQ(parts[3][QStringLiteral("filename")], JSONValue("take 1.wav"));
    EXPECT_EQ(parts[3][QStringLiteral("content_type")], JSONValue("audio/wav"));
    EXPECT_EQ(fromBase64(*parts[3][QStringLiteral("data")]), data);
}

// A raw line break in a field name, file name or content type would end its header line and begin
// another. All three are tried here, and the parsed headers are then counted.
TEST_F(ClientTest, NamesInAMultipartBodyCannotAddHeaders)
{
    auto client = makeClient();
    JSONValue answer;
    // FAIL returns from the test, so the parts are not read from an answer that never arrived, and
    // the error's own text is reported.
    try {
        answer = run(client->upload<JSONValue>(
        QStringLiteral("/upload"), {}, {{"a\"\r\nX-Injected: 1\r\n", "v"}},
        MultipartFile{"f", "evil\r\nContent-Type: text/html\r\n\r\n.txt", "text/plain\r\nX-Injected: 2", "bytes"}));
    } catch (const std::exception &e) { FAIL() << e.what(); }
    const auto parts = *answer[QStringLiteral("parts")]->arrayValue();
    ASSERT_EQ(parts.size(), 2u);
    for (const auto &part : parts) {
        const auto headers = part[QStringLiteral("headers")]->arrayValue().value_or(JSONValue::Array{});
        // A field has one header, its disposition; the file adds a content type and so has two. A
        // missing header list counts as zero and fails here instead of being dereferenced.
        EXPECT_EQ(headers.size(), part == parts[0] ? 1u : 2u);
        for (const auto &header : headers)
            EXPECT_NE((*header.arrayValue())[0], JSONValue("X-Injected"));
    }
    EXPECT_EQ(fromBase64(*parts[0][QStringLiteral("data")]), "v");
    EXPECT_EQ(fromBase64(*parts[1][QStringLiteral("data")]), "bytes");
}

TEST_F(ClientTest, BackslashesInMultipartNamesKeepTheirQuotesClosed)
{
    auto client = makeClient();
    const JSONValue answer = run(client->upload<JSONValue>(QStringLiteral("/upload"), {}, {{"back\\slash\\", "v"}},
                                                           MultipartFile{"f", "C:\\takes\\", "audio/wav", "bytes"}));
    const auto parts = *answer[QStringLiteral("parts")]->arrayValue();
    ASSERT_EQ(parts.size(), 2u);
    // Escaped as quotes are, a trailing backslash cannot swallow the closing quote.
    EXPECT_EQ(parts[0][QStringLiteral("name")], JSONValue("back%5Cslash%5C"));
    EXPECT_EQ(parts[1][QStringLiteral("name")], JSONValue("f"));
    EXPECT_EQ(parts[1][QStringLiteral("filename")], JSONValue("C:%5Ctakes%5C"));
    EXPECT_EQ(fromBase64(*parts[1][QStringLiteral("data")]), "bytes");
}

TEST(Multipart, BodyLayoutAndFileNames)
{
    // Fixes the layout byte for byte: a blank line parts headers from data, a line break follows
    // the data, and the closing boundary ends in two dashes.
    EXPECT_EQ(Multipart::body(QStringLiteral("B"), {}, MultipartFile{"f", "a.txt", "text/plain", "x"}),
              "--B\r\nContent-Disposition: form-data; name=\"f\"; filename=\"a.txt\"\r\nContent-Type: text/plain\r\n\r\nx\r\n--B--\r\n");
    EXPECT_NE(Multipart::makeBoundary(), Multipart::makeBoundary());
    // The prefix "vornapikit-" takes 11 characters, and 36 more follow it.
    EXPECT_EQ(Multipart::makeBoundary().size(), 11 + 36);

    // Headers paired with the file name expected from them. The filename* form is passed over, so
    // a plain filename beside it is used. Quotes are removed only as a pair, which is why the
    // unclosed open.pdf keeps its first one, and an empty name counts as none.
    const std::vector<std::pair<std::optional<QString>, std::optional<QString>>> cases{
        {std::nullopt, std::nullopt},
        {"attachment; filename=\"a b.pdf\"", "a b.pdf"},
        {"attachment; FileName=Report.PDF", "Report.PDF"},
        {"attachment; filename*=UTF-8''x.pdf", std::nullopt},
        {"attachment; filename*=UTF-8''x.pdf; filename=\"y.pdf\"", "y.pdf"},
        {"attachment; filename=\"\"", std::nullopt},
        {"attachment; filename=\"open.pdf", "\"open.pdf"},
        {"attachment; filename=\"dir/sub\\\\leaf.txt\"", "leaf.txt"},
        {"attachment; filename=\"a;b.txt\"", "\"a"},
    };
    for (const auto &[header, expected] : cases)
        EXPECT_EQ(Multipart::filename(header), expected) << header.value_or(QStringLiteral("(none)")).toStdString();
}

} // namespace
