// Sign-in over HTTP against the scripted loopback server: every operation's request, which ones
// carry the stored token, the one refresh of a signed request, and what stays in the client.
#include "CapturedMessages.h"
#include "SessionSequences.h"
#include "LiveTestSupport.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Live/LiveAuthService.h"
#include "VornAPIKit/Live/LiveBackend.h"
#include "VornAPIKit/Models/AccountRecords.h"
#include "VornAPIKit/Models/AppRecords.h"
#include "VornAPIKit/Memory/DemoSecrets.h"
#include "VornAPIKit/Models/WireRecord.h"
#include "VornAPIKit/Session/VornSession.h"

#include <QSettings>

#include <QNetworkCookieJar>

#include <gtest/gtest.h>

#include <functional>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// Lets a test choose what a save reports without changing what the store holds. The live backend
// and the test share one instance, so a reported failure can be told apart from lost tokens.
class SaveFailingStore final : public MemoryCredentialStore {
public:
    using MemoryCredentialStore::MemoryCredentialStore;
    // While empty, saves report success. A number set here goes into every later failure report
    // until the test resets it.
    std::optional<int32_t> failWith;
    CredentialSaveResult saveReporting(const VornTokens &tokens) override
    {
        // The pair is stored before the report is chosen, so load() returns the new tokens even
        // when the result says failed.
        save(tokens);
        return failWith ? CredentialSaveResult::failed(*failWith) : CredentialSaveResult::saved();
    }
};

// Read by the client as VornTokens{"a1", "r1", 5}. The session test also searches the captured
// messages for both token strings, so changing them here means changing them there.
const char *const signInTokens = R"({"access_token": "a1", "refresh_token": "r1", "expires_at": 5})";
// The pair the store starts with. Signed requests are expected to carry "old-access" and the
// refresh body "old-refresh", while the server's refresh hands out "new-access", so a header shows
// which pair was used.
const VornTokens storedPair{"old-access", "old-refresh", 1};

// The expected bodies are built from these same objects with wireBytes, so the table checks that
// the service sends the record's own encoding, not what that encoding looks like.
const PasskeyAssertionPayload liveAssertion{"cred-1", "auth-data", "sig", "user-1", "client-data"};
const PasskeyAttestationPayload liveAttestation{"cred-2", "attest", "client-data"};

// One server serves the whole suite, while GoogleTest builds a new fixture, and so a new store,
// backend and service, for each test. What the server was told earlier carries over, so a test
// scripts it before counting requests.
class LiveAuthTest : public ::testing::Test {
protected:
    // Runs before any fixture object is built, which matters because the backend's initialiser
    // already reads server->origin().
    static void SetUpTestSuite() { server = new ScriptedServer; }
    static void TearDownTestSuite()
    {
        // The pointer is static and outlives the suite, so it is set to null after the delete.
        delete server;
        server = nullptr;
    }
    // A fatal failure in SetUp makes GoogleTest skip the test body, so one clear message replaces
    // a string of failed requests.
    void SetUp() override { ASSERT_TRUE(server->isRunning()) << "the scripted server did not start"; }

    // Every path answers as scripted; the rest of the server's paths answer as they always do.
    void script(const std::map<QString, ScriptedAnswer> &answers)
    {
        // Tests that call server->reset directly bypass this helper, so those that involve a
        // refresh spell out refresh_delay themselves.
        scriptRoutes(*server, answers, {{QStringLiteral("refresh_delay"), 0}});
    }

    // Kept under its concrete type so tests can set failWith. Members are initialised in the order
    // declared: the store must come before the backend that takes it, and the backend before the
    // service drawn from it.
    std::shared_ptr<SaveFailingStore> store = std::make_shared<SaveFailingStore>(storedPair);
    std::shared_ptr<LiveBackend> backend = std::make_shared<LiveBackend>(
        VornEnvironment{server->origin(), QUrl(QStringLiteral("https://web.example.com"))},
        URLSessionTransport::longTurn(5, 30), nullptr, store);
    std::shared_ptr<AuthService> auth = backend->auth();

    // Declared after the backend whose initialiser uses it, which is fine because a static member
    // does not take part in the per-object initialisation order.
    static inline ScriptedServer *server = nullptr;
};

// One row of the request table: a call, the request it must produce and the answer it gets. The
// call returns a task without a value, so operations with different results fit in one list.
struct AuthOperation {
    const char *name;
    std::function<QCoro::Task<>(AuthService &)> call;
    QString method;
    QString path; // as sent, query included
    // Without a value, the request must have no body and no Content-Type header either.
    std::optional<QByteArray> body; // exactly as sent
    // True expects "Bearer old-access". False expects no Authorization header at all, even though
    // the store holds a pair at that moment.
    bool isSigned;
    // Sent with status 200. It must be something the operation accepts, or the row fails before
    // its request is looked at.
    QByteArray answer;
};

// T has to be written out at each use, because it cannot be deduced from a lambda that still has
// to be converted to std::function.
template<typename T>
std::function<QCoro::Task<>(AuthService &)> dropping(std::function<QCoro::Task<T>(AuthService &)> call)
{
    // This is a plain lambda that returns a task, not a coroutine, so its captured copy of the
    // call is not needed once the task has been returned.
    return [call](AuthService &auth) { return awaitedFor<T>(call(auth)); };
}

// Several rows differ just in an edge of their input. Registering with " \n Mara G \t" sends the
// trimmed "Mara G", and a blank name leaves display_name out, but the password " pw " and the
// workspace name " New " go out untouched. A null passkey name counts as no name, while " " is
// sent as given. In paths and queries a slash and a space are escaped, so "ws/1 a" becomes
// "ws%2F1%20a".
QList<AuthOperation> authOperations()
{
    // Rows such as renameWorkspace and acceptConsent get a 200 without a body and must still
    // succeed. totpEnrollVerify goes further and accepts the unrelated "[1, 2]", so its answer is
    // not read as a record.
    const QByteArray empty;
    // Bodies are compared byte for byte, so the order of keys in these literals matters as much as
    // their values.
    return {
        {"login", dropping<LoginOutcome>([](AuthService &a) { return a.login("mara@example.com", "kelp"); }), "POST",
         "/api/auth/login-simple", R"({"email":"mara@example.com","password":"kelp"})", false, signInTokens},
        {"register", dropping<VornTokens>([](AuthService &a) { return a.register_("m@x.io", "pw", "mara", " \n Mara G \t"); }),
         "POST", "/api/auth/register-simple",
         R"({"email":"m@x.io","password":"pw","username":"mara","accept_terms":true,"surface":"macos","display_name":"Mara G"})",
         false, signInTokens},
        {"register without a name", dropping<VornTokens>([](AuthService &a) { return a.register_("m@x.io", " pw ", "mara", "  "); }),
         "POST", "/api/auth/register-simple",
         R"({"email":"m@x.io","password":" pw ","username":"mara","accept_terms":true,"surface":"macos"})", false,
         signInTokens},
        {"verifyTOTP", dropping<VornTokens>([](AuthService &a) { return a.verifyTOTP("mfa-1", "012345"); }), "POST",
         "/api/auth/totp/verify", R"({"mfa_token":"mfa-1","code":"012345"})", false, signInTokens},
        {"requestPasswordReset", [](AuthService &a) { return a.requestPasswordReset("m@x.io"); }, "POST",
         "/api/auth/reset-request", R"({"email":"m@x.io"})", false, "{}"},
        {"usernameAvailable", dropping<UsernameAvailability>([](AuthService &a) { return a.usernameAvailable("mara g/1"); }),
         "GET", "/api/auth/username-available?username=mara%20g%2F1", std::nullopt, false, R"({"available": true})"},
        {"me", dropping<UserProfile>([](AuthService &a) { return a.me(); }), "GET", "/api/me", std::nullopt, true,
         R"({"user_id": "u1", "email": "m@x.io", "plan": "pro"})"},
        {"workspaces", dropping<QList<Workspace>>([](AuthService &a) { return a.workspaces(); }), "GET",
         "/api/me/workspaces", std::nullopt, true, R"({"workspaces": []})"},
        {"switchWorkspace", dropping<SwitchedWorkspace>([](AuthService &a) { return a.switchWorkspace("ws 2"); }), "POST",
         "/api/me/workspace", R"({"id":"ws 2"})", true, R"({"id": "ws 2", "name": "Two"})"},
        {"renameWorkspace", [](AuthService &a) { return a.renameWorkspace("ws/1 a", " New "); }, "PATCH",
         "/api/workspaces/ws%2F1%20a", R"({"name":" New "})", true, empty},
        {"refresh", dropping<VornTokens>([](AuthService &a) { return a.refresh(); }), "POST", "/api/auth/refresh",
         R"({"refresh_token":"old-refresh"})", false, empty},
        {"passkeyLoginStart", dropping<PasskeyLoginChallenge>([](AuthService &a) { return a.passkeyLoginStart(); }), "POST",
         "/api/auth/passkey/login/start", std::nullopt, false, R"({"publicKey": {"challenge": "abc"}})"},
        {"passkeyLoginFinish", dropping<VornTokens>([](AuthService &a) { return a.passkeyLoginFinish(liveAssertion); }), "POST",
         "/api/auth/passkey/login/finish", wireBytes(liveAssertion), false, signInTokens},
        {"passkeyRegisterStart",
         dropping<PasskeyRegistrationChallenge>([](AuthService &a) { return a.passkeyRegisterStart(); }), "POST",
         "/api/auth/passkey/register/start", std::nullopt, true, R"({"challenge": "c", "rp": {"id": "harbex.test"}, "user": {"id": "u", "name": "n"}})"},
        {"passkeyRegisterFinish", [](AuthService &a) { return a.passkeyRegisterFinish(liveAttestation, QString()); }, "POST",
         "/api/auth/passkey/register/finish", wireBytes(PasskeyRegisterFinishBody(liveAttestation, std::nullopt)), true,
         empty},
        {"passkeyRegisterFinish named", [](AuthService &a) { return a.passkeyRegisterFinish(liveAttestation, QString(" ")); },
         "POST", "/api/auth/passkey/register/finish", wireBytes(PasskeyRegisterFinishBody(liveAttestation, QString(" "))),
         true, R"({"ok": true})"},
        {"totpEnrollStart", dropping<TOTPEnrollment>([](AuthService &a) { return a.totpEnrollStart(); }), "POST",
         "/api/auth/totp/enroll/start", std::nullopt, true, R"({"secret_base32": "ABC", "otpauth_url": "otpauth://totp/x"})"},
        {"totpEnrollVerify", [](AuthService &a) { return a.totpEnrollVerify("123456"); }, "POST",
         "/api/auth/totp/enroll/verify", R"({"code":"123456"})", true, "[1, 2]"},
        {"consentStatus", dropping<ConsentStatus>([](AuthService &a) { return a.consentStatus(); }), "GET",
         "/api/account/consent", std::nullopt, true, R"({"needs_reconsent": false})"},
        {"acceptConsent", [](AuthService &a) { return a.acceptConsent(); }, "POST", "/api/account/consent/accept",
         std::nullopt, true, empty},
        {"declineConsent", [](AuthService &a) { return a.declineConsent(); }, "POST", "/api/account/consent/decline",
         std::nullopt, true, "{}"},
    };
}

// Routes are scripted without their query: "/api/auth/username-available?username=mara%20g%2F1"
// gives "/api/auth/username-available". A path without a question mark comes back whole, and
// escapes stay as they are.
QString routeOfPath(const QString &path) { return path.section(u'?', 0, 0); }

} // namespace

// Runs the table through one service, one operation at a time, so each pass has to undo what the
// previous one left in the store and in the server's log.
TEST_F(LiveAuthTest, EveryOperationSendsItsRequestWithTheTokenOnlyWhenSigned)
{
    for (const AuthOperation &op : authOperations()) {
        SCOPED_TRACE(op.name);
        // A sign-in row replaces the stored pair with a1 and r1. Without this line the next signed
        // row would send "Bearer a1" and fail.
        store->save(storedPair);
        // Scripting also starts the request log afresh, which the count of one below depends on.
        script({{routeOfPath(op.path), {200, op.answer}}});
        run(op.call(*auth));
        const JSONValue::Array requests = server->requests();
        // Must be an ASSERT, since front() on an empty array is undefined. A count of one also
        // rules out a retry or a refresh behind the operation.
        ASSERT_EQ(requests.size(), 1u);
        const JSONValue &request = requests.front();
        EXPECT_EQ(*request[QStringLiteral("method")]->stringValue(), op.method);
        EXPECT_EQ(*request[QStringLiteral("path")]->stringValue(), op.path);
        // The log holds bodies in base64. A missing body and an empty one look the same here, and
        // the Content-Type check that follows tells them apart.
        EXPECT_EQ(fromBase64(*request[QStringLiteral("body")]), op.body.value_or(QByteArray()));
        EXPECT_EQ(loggedHeader(request, "Content-Type").has_value(), op.body.has_value());
        EXPECT_EQ(loggedHeader(request, "Accept"), "application/json");
        // The explicit optional gives both branches of the conditional a common type, which a
        // string literal and std::nullopt do not have.
        EXPECT_EQ(loggedHeader(request, "Authorization"),
                  op.isSigned ? std::optional<QString>("Bearer old-access") : std::nullopt);
    }
}

TEST_F(LiveAuthTest, SignInRequestsAreNeverRetriedAndSignedOnesRefreshOnce)
{
    // Refused sign-ins: no token sent, no refresh tried, one request each.
    const std::tuple<QByteArray, VornError> refusals[] = {
        {R"({"error": "invalid_credentials"})", VornError::rejected(401, "invalid_credentials")},
        {R"({"error": "token_expired"})", VornError::unauthorized()},
        {"", VornError::unauthorized()},
    };
    // A 401 with the code invalid_credentials keeps its status and code. With token_expired, or
    // with no body, it becomes the plain unauthorized error. Both sign-in steps must read the
    // three answers alike.
    for (const auto &[body, error] : refusals) {
        SCOPED_TRACE(body.toStdString());
        script({{"/api/auth/login-simple", {401, body}}, {"/api/auth/totp/verify", {401, body}}});
        EXPECT_EQ(errorOf(auth->login("m@x.io", "pw")), error);
        EXPECT_EQ(errorOf(auth->verifyTOTP("m", "1")),
                  error == VornError::rejected(401, "invalid_credentials") ? error : VornError::unauthorized());
        // One request for login and one for verifyTOTP. A retry of either would raise the count.
        EXPECT_EQ(server->requests().size(), 2u);
        EXPECT_EQ(*(*server->log()[QStringLiteral("refresh_count")]).intValue(), 0);
        // A refused sign-in must not cost the user a session that is already stored.
        EXPECT_EQ(store->load(), storedPair);
    }

    // A signed request refused as an expired session costs one refresh and is sent again with
    // the new token.
    server->reset(JSONValue::object({{"refresh_delay", 0},
                                     {"routes", JSONValue::object({{"/api/me", JSONValue::object({{"bearer", "new-access"},
                                                                                                  {"body", R"({"user_id": "u", "email": "e", "plan": "p"})"}})}})}}));
    EXPECT_EQ(run(auth->me()).userId, "u");
    const JSONValue::Array requests = server->requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(*requests[1][QStringLiteral("path")]->stringValue(), "/api/auth/refresh");
    EXPECT_EQ(loggedHeader(requests[2], "Authorization"), "Bearer new-access");
    // The refreshed pair is written back to the store, so later requests start with the new token.
    EXPECT_EQ(store->load()->accessToken, "new-access");

    // A refresh the platform refuses ends the signed request as unauthorized.
    store->save(storedPair);
    // The old pair had to be saved again because the previous scenario left the new one behind.
    // The refresh itself now answers 401, and the route wants a bearer that no token here matches,
    // so the call cannot recover.
    server->reset(JSONValue::object({{"refresh_delay", 0}, {"refresh_mode", R"(401:{"error": "invalid_refresh_token"})"},
                                     {"routes", JSONValue::object({{"/api/me", JSONValue::object({{"bearer", "never"}})}})}}));
    EXPECT_EQ(errorOf(auth->me()), VornError::unauthorized());
    // A refused refresh also removes the stored pair, so the client no longer claims to have a
    // session.
    EXPECT_FALSE(auth->hasStoredSession());
}

TEST_F(LiveAuthTest, AnswersThatDoNotReadFailAndEmptyAnswersAreAccepted)
{
    // The field "sent" may be absent or null, but a string in its place is an error, and so is an
    // array instead of an object. Unlike acceptConsent, this call does not take an empty body.
    const std::pair<QByteArray, bool> resets[] = {{"{}", true}, {R"({"sent": true})", true}, {R"({"sent": null})", true},
                                                  {"", false}, {R"({"sent": "yes"})", false}, {"[]", false}};
    for (const auto &[body, accepted] : resets) {
        script({{"/api/auth/reset-request", {200, body}}});
        if (accepted)
            EXPECT_NO_THROW(run(auth->requestPasswordReset("m@x.io"))) << body.toStdString();
        else
            EXPECT_EQ(errorOf(auth->requestPasswordReset("m@x.io")).kind(), VornError::Kind::decoding) << body.toStdString();
    }
    // The numeric user_id stands where a string belongs, so a 200 still fails as a decoding error.
    // The 402 keeps its plain text as the detail of paymentRequired.
    script({{"/api/me", {200, R"({"user_id": 4})"}}, {"/api/me/workspaces", {402, "upgrade"}}});
    EXPECT_EQ(errorOf(auth->me()).kind(), VornError::Kind::decoding);
    EXPECT_EQ(errorOf(auth->workspaces()), VornError::paymentRequired("upgrade"));
    // A JSON error code yields a rejected error carrying that code; a 500 with no body leaves
    // nothing but the status.
    script({{"/api/me/workspace", {409, R"({"error": "not_a_member_here"})"}}, {"/api/account/consent/accept", {500, ""}}});
    EXPECT_EQ(errorOf(auth->switchWorkspace("w")), VornError::rejected(409, "not_a_member_here"));
    EXPECT_EQ(errorOf(auth->acceptConsent()), VornError::http(500));
}

TEST_F(LiveAuthTest, TokensAreKeptAndAFailingStoreShowsOnlyInTheSaveLog)
{
    // The fixture fills the store, so it has to be emptied to reach the signed-out state.
    store->clear();
    EXPECT_FALSE(auth->hasStoredSession());
    script({});
    // With no refresh token there is nothing to send: the call fails inside the client, and the
    // server sees no request.
    EXPECT_EQ(errorOf(auth->refresh()), VornError::unauthorized());
    EXPECT_TRUE(server->requests().empty());

    // A second step or a claim saves nothing and leaves the log as it was.
    script({{"/api/auth/login-simple", {200, R"({"mfa_required": true, "mfa_token": "m1"})"}}});
    EXPECT_TRUE(run(auth->login("m@x.io", "pw")).mfaRequired());
    // The save report is still empty because neither the failed refresh nor the unfinished sign-in
    // attempted a save.
    EXPECT_FALSE(auth->lastCredentialSave());
    EXPECT_FALSE(auth->storedTokens());

    // From here saves report failure -50. The login must still hand back its tokens without an
    // error, and the failure appears in lastCredentialSave alone.
    store->failWith = -50;
    script({{"/api/auth/login-simple", {200, signInTokens}}});
    EXPECT_EQ(*run(auth->login("m@x.io", "pw")).tokens(), (VornTokens{"a1", "r1", 5}));
    EXPECT_EQ(auth->lastCredentialSave(), CredentialSaveResult::failed(-50));
    EXPECT_EQ(auth->lastCredentialSave(), CredentialSaveResult::failed(-50)); // reading does not clear it
    store->failWith.reset();
    // Adopting tokens goes through the same reporting save, so its success replaces the earlier
    // -50.
    auth->adoptTokens({"a2", "r2", 6});
    EXPECT_EQ(auth->storedTokens(), (VornTokens{"a2", "r2", 6}));
    EXPECT_EQ(auth->lastCredentialSave(), CredentialSaveResult::saved());

    // With no route scripted, the server's built-in refresh answers, which is where the new pair
    // and its expiry of 2000000000 come from.
    script({});
    EXPECT_EQ(run(auth->refresh()), (VornTokens{"new-access", "new-refresh", 2000000000}));
    EXPECT_EQ(auth->storedTokens(), (VornTokens{"new-access", "new-refresh", 2000000000}));
}

TEST_F(LiveAuthTest, SignOutForgetsTheTokensTheSaveAndEveryCookie)
{
    // The rest of the test is about cookies, so a service without a jar stops it here.
    ASSERT_NE(auth->authCookieJar(), nullptr);
    JSONValue::Object cookieRoute{{"body", R"({"user_id": "u", "email": "e", "plan": "p"})"},
                                  {"headers", JSONValue::object({{"Set-Cookie", "sid=s3cr3t; Path=/; HttpOnly"}})}};
    // Uses reset directly because this route needs a response header as well as a body.
    server->reset(JSONValue::object({{"routes", JSONValue::object({{"/api/me", cookieRoute}})}}));
    // Two calls are needed: the first receives the cookie, and the second sends it back.
    run(auth->me());
    run(auth->me());
    // Leaves a save report behind, so that signing out has one to forget.
    auth->adoptTokens({"a", "r", 1});
    // The absence checked at the end means something only if the cookie was really being sent
    // before.
    ASSERT_EQ(loggedHeader(server->requests().back(), "Cookie"), "sid=s3cr3t");

    auth->signOut();
    EXPECT_FALSE(auth->hasStoredSession());
    EXPECT_FALSE(auth->lastCredentialSave());
    script({{"/api/auth/reset-request", {200, "{}"}}});
    // A password reset needs no token, so it can still be sent after signing out and shows which
    // cookies remain.
    run(auth->requestPasswordReset("m@x.io"));
    EXPECT_EQ(loggedHeader(server->requests().back(), "Cookie"), std::nullopt);
}

TEST_F(LiveAuthTest, StylesReadTheRegistry)
{
    script({{"/api/styles", {200, R"({"styles": []})"}}});
    // An empty list of styles must equal a default-built registry.
    EXPECT_EQ(run(backend->styles()->list()), StyleRegistry{});
    const JSONValue::Array requests = server->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(*requests.front()[QStringLiteral("method")]->stringValue(), "GET");
    EXPECT_EQ(*requests.front()[QStringLiteral("path")]->stringValue(), "/api/styles");
    EXPECT_EQ(loggedHeader(requests.front(), "Authorization"), "Bearer old-access");
}

// The same session as over the in-memory backend, over HTTP: the published values come in the
// same order, and no request carries the in-memory backend's enrolment secret or demo password.
TEST_F(LiveAuthTest, ASessionOverHTTPPublishesAsOverTheInMemoryBackend)
{
    // The %1 is filled with a workspace id for each step, so the profile the server returns agrees
    // with the workspace the session should be in.
    const QByteArray profileAt = R"({"user_id": "u1", "email": "mara@harbex.test", "plan": "pro", "team_id": "%1"})";
    const QByteArray workspaces = R"({"workspaces": [{"id": "ws-harbex", "name": "Harbex", "role": "ADMIN"},
                                                    {"id": "ws-personal", "name": "Personal", "is_personal": true}]})";
    // The fixture's stored pair would let restore() find a session, and this test has to begin
    // signed out.
    store->clear();
    CapturedMessages messages;
    VornSession session(backend);
    QStringList published;
    // Attached before restore(), so that the first publication is recorded too.
    recordPublications(session, published);

    script({});
    run(session.restore());
    EXPECT_EQ(session.state(), SessionState::signedOut());
    EXPECT_TRUE(server->requests().empty());

    script({{"/api/auth/login-simple", {401, R"({"error": "invalid_credentials"})"}}});
    run(session.signIn("mara@harbex.test", "wrong"));
    EXPECT_EQ(session.lastError(), VornError::rejected(401, "invalid_credentials"));

    // The next sign-in succeeds while its save reports -50. The session must go on and raise a
    // warning instead of an error.
    store->failWith = -50;
    script({{"/api/auth/login-simple", {200, signInTokens}},
            {"/api/me", {200, QString::fromUtf8(profileAt).arg("ws-harbex").toUtf8()}},
            {"/api/me/workspaces", {200, workspaces}}});
    run(session.signIn("mara@harbex.test", "kelp"));
    EXPECT_EQ(session.workspaceId(), "ws-harbex");
    ASSERT_TRUE(session.credentialWarning());
    // The number set in failWith has to reach the text shown to the user: -50 becomes "(status
    // -50)".
    EXPECT_TRUE(session.credentialWarning()->endsWith("(status -50)"));
    store->failWith.reset();

    // The profile now names ws-personal, matching the switch. The warning from sign-in must
    // survive it, even though the store has stopped reporting failures.
    script({{"/api/me/workspace", {200, R"({"id": "ws-personal", "name": "Personal"})"}},
            {"/api/me", {200, QString::fromUtf8(profileAt).arg("ws-personal").toUtf8()}},
            {"/api/me/workspaces", {200, workspaces}}});
    run(session.switchWorkspace("ws-personal"));
    EXPECT_EQ(session.workspaceId(), "ws-personal");
    EXPECT_TRUE(session.credentialWarning()->endsWith("(status -50)"));

    script({{"/api/me/workspace", {404, R"({"error": "not_found"})"}}});
    run(session.switchWorkspace("ws-nowhere"));
    EXPECT_EQ(session.lastError(), VornError::rejected(404, "not_found"));
    // Called without run(), because it returns no task; the store is already empty on the next
    // line.
    session.signOutNow();
    EXPECT_FALSE(auth->hasStoredSession());
    // Compares the whole list in order, so an extra, missing or reordered publication fails.
    EXPECT_EQ(published, signInSwitchAndSignOut);

    const DemoSecrets demo;
    // Besides the demo values, the search covers a1 and r1, the tokens this session received from
    // the server.
    for (const QString &line : messages.take())
        for (const QString &secret : {demo.enrollmentSecret, demo.password, demo.code, QString("a1"), QString("r1")})
            EXPECT_FALSE(line.contains(secret)) << line.toStdString();
}

// A host that runs the in-memory backend with an enrolment secret of its own still never sends
// it: the live backend knows no such secret.
TEST_F(LiveAuthTest, NoRequestCarriesTheInMemoryEnrolmentSecret)
{
    const QString secret = QStringLiteral("MZOG6QWPJM0IQYKO");
    {
        // The inner scope destroys the QSettings object, which writes the value out before the
        // service is used.
        QSettings settings;
        settings.setValue(DemoSecrets::enrollmentSecretKey, secret);
    }
    script({{"/api/auth/totp/enroll/start", {200, R"({"secret_base32": "SERVERSIDE", "otpauth_url": "otpauth://totp/x"})"}},
            {"/api/auth/totp/enroll/verify", {200, ""}}});
    // The secret shown to the user must be the one from the server's answer, not the one in the
    // settings.
    EXPECT_EQ(run(auth->totpEnrollStart()).secretBase32, "SERVERSIDE");
    run(auth->totpEnrollVerify("123456"));
    {
        // Settings outlast the process, so the value is removed here to keep it from reaching
        // other tests or later runs.
        QSettings settings;
        settings.remove(DemoSecrets::enrollmentSecretKey);
    }
    for (const JSONValue &request : server->requests()) {
        // Body, path and headers are joined so that one search covers the request. The body is
        // decoded first, since the secret would not be recognisable in base64.
        const QByteArray whole = fromBase64(*request[QStringLiteral("body")]) +
                                 request[QStringLiteral("path")]->stringValue()->toUtf8() +
                                 QByteArray::fromStdString(request[QStringLiteral("headers")]->toNlohmann().dump());
        EXPECT_FALSE(whole.contains(secret.toUtf8()));
        EXPECT_FALSE(whole.contains(DemoSecrets{}.enrollmentSecret.toUtf8()));
    }
}
