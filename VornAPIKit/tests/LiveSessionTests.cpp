// The session's stories over HTTP against the scripted loopback server, beside the same stories
// over the in-memory backend where it can tell them: restoring near expiry, refused refreshes,
// one-time codes and claims, reloads that fail, expiry from any request's refused refresh, and
// workspace creation; what each publishes, what it sends, and what it never writes down.
#include "CapturedMessages.h"
#include "LiveTestSupport.h"
#include "SessionSequences.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Live/LiveBackend.h"
#include "VornAPIKit/Memory/MemoryBackend.h"
#include "VornAPIKit/Models/WorkspaceAdminRecords.h"
#include "VornAPIKit/Services/WorkspacesService.h"
#include "VornAPIKit/Session/VornSession.h"

#include <QCoreApplication>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

const QDateTime sessionClock = QDateTime(QDate(2026, 12, 18), QTime(12, 0), QTimeZone::utc());
const QByteArray liveProfile = R"({"user_id": "u1", "email": "mara@harbex.test", "plan": "pro", "team_id": "ws-harbex"})";
const QByteArray liveWorkspaces = R"({"workspaces": [{"id": "ws-harbex", "name": "Harbex", "role": "ADMIN"},
                                                     {"id": "ws-personal", "name": "Personal", "is_personal": true}]})";
const QByteArray liveTokens = R"({"access_token": "live-access-7Qz", "refresh_token": "live-refresh-9Xk", "expires_at": 2000000000})";
// What a successful load publishes, and what an expiry does: the same four, in the same order.
const QStringList reloadedLog{"workspaces", "lastError", "credentialWarning", "state"};
const QStringList expiredLog = reloadedLog;

void drainQueuedWork()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

class LiveSessionTest : public ScriptedServerTest {
protected:
    std::shared_ptr<MemoryCredentialStore> store = std::make_shared<MemoryCredentialStore>();
    std::shared_ptr<LiveBackend> backend = std::make_shared<LiveBackend>(
        VornEnvironment{server->origin(), QUrl(QStringLiteral("https://web.example.com"))},
        URLSessionTransport::longTurn(5, 30), nullptr, store);

    std::unique_ptr<VornSession> sessionOver(std::shared_ptr<VornBackend> over, QStringList &published)
    {
        auto session = std::make_unique<VornSession>(std::move(over));
        session->setClock([] { return sessionClock; });
        recordPublications(*session, published);
        return session;
    }
    // Every other path answers as the scripted server always does; refreshes answer at once.
    void script(std::map<QString, ScriptedAnswer> answers, const QString &refreshMode = QStringLiteral("ok"))
    {
        answers.emplace(QStringLiteral("/api/me"), ScriptedAnswer{200, liveProfile, {}});
        answers.emplace(QStringLiteral("/api/me/workspaces"), ScriptedAnswer{200, liveWorkspaces, {}});
        scriptRoutes(*server, answers, {{QStringLiteral("refresh_delay"), 0}, {QStringLiteral("refresh_mode"), refreshMode}});
    }
    QStringList sentPaths()
    {
        QStringList paths;
        for (const JSONValue &request : server->requests())
            paths << *request[QStringLiteral("path")]->stringValue();
        return paths;
    }
    void signIn(VornSession &session)
    {
        script({{"/api/auth/login-simple", {200, liveTokens}}});
        run(session.signIn("mara@harbex.test", "tide-pass-3"));
        ASSERT_TRUE(session.state().isSignedIn());
    }
};

std::shared_ptr<MemoryBackend> demoMemoryBackend(std::shared_ptr<CredentialStore> store)
{
    return std::make_shared<MemoryBackend>(MemorySeed::makeDefault(DemoSecrets{}), std::move(store), QUrl("https://harbex.test"));
}

} // namespace

TEST_F(LiveSessionTest, RestoreRefreshesNearExpiryAndSignsOutWhenTheRefreshIsRefused)
{
    const QStringList reloaded{"/api/me", "/api/me/workspaces"};
    const QStringList refreshed = QStringList{"/api/auth/refresh"} + reloaded;
    const struct {
        const char *label;
        int64_t secondsLeft;
        QString refreshMode;
        QStringList sent;
        bool signsIn;
    } cases[] = {
        {"120 s left", 120, "ok", refreshed, true},
        {"121 s left", 121, "ok", reloaded, true},
        {"expired", -5, "ok", refreshed, true},
        {"refused", 0, R"(401:{"error": "token_expired"})", {"/api/auth/refresh"}, false},
        {"an unknown refresh token", 0, R"(400:{"error": "invalid_refresh_token"})", {"/api/auth/refresh"}, false},
        {"an unknown user", 0, R"(400:{"error": "unknown_user"})", {"/api/auth/refresh"}, false},
        {"forbidden", 0, R"(403:{"error": "forbidden"})", refreshed, true},
        {"offline", 0, "drop", refreshed, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const VornTokens stored{"old-access", "old-refresh", sessionClock.toSecsSinceEpoch() + c.secondsLeft};
        store->save(stored);
        script({}, c.refreshMode);
        QStringList published;
        auto session = sessionOver(backend, published);
        run(session->restore());
        EXPECT_EQ(sentPaths(), c.sent);
        if (c.signsIn) {
            EXPECT_TRUE(session->state().isSignedIn());
            EXPECT_EQ(session->lastError(), std::nullopt);
            EXPECT_EQ(published, reloadedLog);
        } else {
            EXPECT_EQ(session->state(), SessionState::signedOut());
            EXPECT_EQ(session->lastError(), VornError::unauthorized());
            EXPECT_EQ(store->load(), std::nullopt);
            EXPECT_EQ(published, (QStringList{"lastError", "state"}));
        }
    }

    // In memory, where a refresh is never refused: the same window, the same publications.
    for (const int64_t secondsLeft : {120, 121}) {
        SCOPED_TRACE(secondsLeft);
        const VornTokens stored{"old-access", "old-refresh", sessionClock.toSecsSinceEpoch() + secondsLeft};
        auto memoryStore = std::make_shared<MemoryCredentialStore>(stored);
        QStringList published;
        auto session = sessionOver(demoMemoryBackend(memoryStore), published);
        run(session->restore());
        EXPECT_EQ(memoryStore->load() != stored, secondsLeft == 120);
        EXPECT_EQ(published, reloadedLog);
    }
}

TEST_F(LiveSessionTest, ASignInThatNeedsACodeOrAClaim)
{
    QStringList published;
    auto session = sessionOver(backend, published);
    // Not asked for a code: nothing is sent or published.
    script({});
    run(session->verifyTOTP("123456"));
    EXPECT_TRUE(server->requests().empty());
    EXPECT_TRUE(published.isEmpty());

    script({{"/api/auth/login-simple", {200, R"({"mfa_required": true, "mfa_token": "m-1"})"}},
            {"/api/auth/totp/verify", {401, R"({"error": "invalid_code"})"}}});
    run(session->signIn("mara@harbex.test", "tide-pass-3"));
    EXPECT_EQ(session->state(), SessionState::mfaRequired("m-1"));
    run(session->verifyTOTP("000123"));
    EXPECT_EQ(session->state(), SessionState::mfaRequired("m-1"));
    // Over HTTP a refused code is a 401 like an ended session's: only two codes mark a plain refusal.
    EXPECT_EQ(session->lastError(), VornError::unauthorized());
    EXPECT_EQ(sentLines(*server).last(), R"(POST /api/auth/totp/verify {"mfa_token":"m-1","code":"000123"})");
    session->cancelClaim(); // not in that state
    session->cancelMFA();
    EXPECT_EQ(session->state(), SessionState::signedOut());
    EXPECT_EQ(session->lastError(), std::nullopt);

    script({{"/api/auth/login-simple", {200, R"({"must_claim": true, "redirect": "/claim/x", "user_id": "u9"})"}}});
    run(session->signIn("mara@harbex.test", "tide-pass-3"));
    EXPECT_EQ(session->state().claimRedirect(), "/claim/x");
    EXPECT_EQ(session->lastError(), VornError::rejected(200, "must_claim"));
    EXPECT_FALSE(session->isBusy());
    session->cancelMFA(); // not in that state
    session->cancelClaim();
    EXPECT_EQ(session->state(), SessionState::signedOut());
    EXPECT_EQ(published, (QStringList{"busy", "state", "idle",               // asked for a code
                                      "busy", "lastError", "idle",           // a refused code
                                      "lastError", "state",                  // cancelled
                                      "busy", "state", "lastError", "idle", // asked for a claim
                                      "lastError", "state"}));               // cancelled
    EXPECT_EQ(store->load(), std::nullopt);

    // In memory, a code not asked for is as quiet.
    auto memoryStore = std::make_shared<MemoryCredentialStore>();
    QStringList quiet;
    auto memorySession = sessionOver(demoMemoryBackend(memoryStore), quiet);
    run(memorySession->verifyTOTP("123456"));
    EXPECT_TRUE(quiet.isEmpty());
    EXPECT_EQ(memoryStore->load(), std::nullopt);
}

TEST_F(LiveSessionTest, ReloadsThatFailKeepWhatTheyShould)
{
    QStringList published;
    auto session = sessionOver(backend, published);
    signIn(*session);
    const QList<Workspace> listed = session->workspaces();
    ASSERT_EQ(listed.size(), 2);

    // A switch whose list fails still signs in, with the list it had.
    published.clear();
    script({{"/api/me/workspace", {200, R"({"id": "ws-personal", "name": "Personal"})"}},
            {"/api/me/workspaces", {500, R"({"error": "boom"})"}}});
    run(session->switchWorkspace("ws-personal"));
    EXPECT_TRUE(session->state().isSignedIn());
    EXPECT_EQ(session->workspaces(), listed);
    EXPECT_EQ(session->lastError(), std::nullopt);
    EXPECT_EQ(published, QStringList{"busy"} + reloadedLog + QStringList{"idle"});

    // Offline: signed out, yet the stored sign-in and the list stay for a later restore.
    published.clear();
    script({{"/api/me", {0, {}}}});
    run(session->reload());
    EXPECT_EQ(session->state(), SessionState::signedOut());
    EXPECT_EQ(session->lastError(), VornError::offline());
    EXPECT_EQ(session->workspaces(), listed);
    EXPECT_TRUE(store->load());
    EXPECT_EQ(published, (QStringList{"lastError", "state"}));
    script({});
    run(session->restore());
    EXPECT_TRUE(session->state().isSignedIn());
}

// A signed request refused as an expiredLog session costs one refresh; when the platform refuses
// that too, every session signed in or restoring ends, whoever sent the request.
TEST_F(LiveSessionTest, ARefusedRefreshOnAnyRequestExpiresEverySignedInOrRestoringSession)
{
    QStringList signedInLog, restoringLog, askingLog;
    auto signedIn = sessionOver(backend, signedInLog);
    signIn(*signedIn);
    auto restoring = sessionOver(backend, restoringLog);
    auto asking = sessionOver(backend, askingLog);
    script({{"/api/auth/login-simple", {200, R"({"mfa_required": true, "mfa_token": "m-2"})"}}});
    run(asking->signIn("mara@harbex.test", "tide-pass-3"));
    signedInLog.clear();
    askingLog.clear();

    script({{"/api/me/workspaces", {401, R"({"error": "token_expired"})"}}}, R"(401:{"error": "invalid_refresh_token"})");
    EXPECT_EQ(errorOf(backend->workspaces()->list()), VornError::unauthorized());
    EXPECT_EQ(sentPaths(), (QStringList{"/api/me/workspaces", "/api/auth/refresh"}));
    EXPECT_EQ(store->load(), std::nullopt);
    // The expiry comes queued on the main thread.
    EXPECT_TRUE(waitUntil([&] { return !signedIn->state().isSignedIn() && restoring->state() == SessionState::signedOut(); }));
    drainQueuedWork();
    for (VornSession *ended : {signedIn.get(), restoring.get()}) {
        EXPECT_EQ(ended->state(), SessionState::signedOut());
        EXPECT_EQ(ended->lastError(), VornError::unauthorized());
        EXPECT_TRUE(ended->workspaces().isEmpty());
    }
    EXPECT_EQ(signedInLog, expiredLog);
    EXPECT_EQ(restoringLog, expiredLog);
    EXPECT_EQ(asking->state(), SessionState::mfaRequired("m-2"));
    EXPECT_TRUE(askingLog.isEmpty());

    // The profile's own refusal expires the session too. Whichever of the two expiries comes first
    // ends it; the other finds it over, so only the refusal's own error is published besides.
    auto again = sessionOver(backend, signedInLog);
    signIn(*again);
    signedInLog.clear();
    script({{"/api/me", {401, R"({"error": "token_expired"})"}}}, R"(401:{"error": "token_expired"})");
    run(again->reloadProfile());
    drainQueuedWork();
    EXPECT_EQ(again->state(), SessionState::signedOut());
    EXPECT_EQ(again->lastError(), VornError::unauthorized());
    EXPECT_TRUE(signedInLog == QStringList{"lastError"} + expiredLog || signedInLog == expiredLog + QStringList{"lastError"})
        << signedInLog.join(u' ').toStdString();
}

TEST_F(LiveSessionTest, CreatingAWorkspaceOverHTTPAndInMemory)
{
    QStringList published;
    auto session = sessionOver(backend, published);
    signIn(*session);
    published.clear();
    script({{"/api/me/workspaces", {200, R"({"id": "ws-new", "name": "Studio"})"}},
            {"/api/me/workspace", {200, R"({"id": "ws-new", "name": "Studio"})"}},
            {"/api/me", {200, R"({"user_id": "u1", "email": "mara@harbex.test", "plan": "pro", "team_id": "ws-new"})"}}});
    // One path answers both the creation and the list.
    const std::optional<WorkspaceDetail> made = run(session->createWorkspace("Studio", QString("#112233")));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->id, "ws-new");
    EXPECT_EQ(session->workspaceId(), "ws-new");
    EXPECT_EQ(sentLines(*server), (QStringList{R"(POST /api/me/workspaces {"name":"Studio","color":"#112233"})",
                                               R"(POST /api/me/workspace {"id":"ws-new"})", "GET /api/me ",
                                               "GET /api/me/workspaces "}));
    EXPECT_EQ(published, QStringList{"busy"} + reloadedLog + QStringList{"idle"});

    // Made, but the switch to it is refused: none, with the switch's error; the state stays.
    published.clear();
    script({{"/api/me/workspaces", {200, R"({"id": "ws-new2", "name": "Studio"})"}},
            {"/api/me/workspace", {404, R"({"error": "not_found"})"}}});
    EXPECT_EQ(run(session->createWorkspace("Studio", std::nullopt)), std::nullopt);
    EXPECT_EQ(session->lastError(), VornError::rejected(404, "not_found"));
    EXPECT_EQ(session->workspaceId(), "ws-new");
    EXPECT_EQ(published, (QStringList{"busy", "lastError", "idle"}));

    // A colour the kit refuses is never sent.
    script({});
    EXPECT_EQ(run(session->createWorkspace("Studio", QString("teal"))), std::nullopt);
    EXPECT_TRUE(server->requests().empty());

    // In memory: the same publications, and the new workspace is the current one.
    auto memoryStore = std::make_shared<MemoryCredentialStore>();
    QStringList inMemory;
    auto memorySession = sessionOver(demoMemoryBackend(memoryStore), inMemory);
    run(memorySession->signIn(DemoPeople::userEmail, DemoSecrets{}.password));
    inMemory.clear();
    const std::optional<WorkspaceDetail> madeHere = run(memorySession->createWorkspace("Studio", QString("#112233")));
    ASSERT_TRUE(madeHere);
    EXPECT_EQ(memorySession->workspaceId(), madeHere->id);
    EXPECT_EQ(memorySession->workspace()->name, "Studio");
    EXPECT_EQ(inMemory, QStringList{"busy"} + reloadedLog + QStringList{"idle"});
    inMemory.clear();
    EXPECT_EQ(run(memorySession->createWorkspace(" ", std::nullopt)), std::nullopt);
    EXPECT_EQ(memorySession->lastError(), VornError::rejected(400, "invalid_name"));
    EXPECT_EQ(inMemory, (QStringList{"busy", "lastError", "idle"}));
}

// The password, the one-time code and the tokens of a whole session over HTTP reach no log line
// and no file under the test's own folders.
TEST_F(LiveSessionTest, NoLogAndNoFileHoldsTheSessionsSecrets)
{
    CapturedMessages messages;
    QStringList published;
    auto session = sessionOver(backend, published);
    script({{"/api/auth/login-simple", {200, R"({"mfa_required": true, "mfa_token": "m-3"})"}},
            {"/api/auth/totp/verify", {200, liveTokens}}});
    run(session->signIn("mara@harbex.test", "tide-pass-3"));
    run(session->verifyTOTP("864209"));
    ASSERT_TRUE(session->state().isSignedIn());
    store->save({"old-access", "old-refresh", sessionClock.toSecsSinceEpoch()});
    script({});
    run(session->restore());
    EXPECT_EQ(store->load()->accessToken, "new-access");
    session->signOutNow();

    const QStringList secrets{"tide-pass-3", "864209", "live-access-7Qz", "live-refresh-9Xk", "old-refresh", "new-refresh"};
    for (const QString &line : messages.take())
        for (const QString &secret : secrets)
            EXPECT_FALSE(line.contains(secret)) << line.toStdString();
    EXPECT_EQ(filesHolding(secrets), QStringList{});
}
