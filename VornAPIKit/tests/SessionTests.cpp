/*
 * Runs a VornSession against a scripted authentication service and checks the state it reaches,
 * the service calls it makes and the order in which it announces its values. A test sets an answer
 * on the fake, runs a session coroutine to its end with run(), then compares the fake's call log,
 * and often the published log, with an expected list. Fixture and backend share one fake, so
 * answers can change between two steps of a test. Both logs grow until cleared, so a test that
 * checks just its later steps has to clear them first.
 */
#include "ServiceFakes.h"
#include "SessionSequences.h"
#include "TestSupport.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Core/NotificationCenter.h"
#include "VornAPIKit/Services/AuthService.h"
#include "VornAPIKit/Services/VornBackend.h"
#include "VornAPIKit/Session/VornSession.h"

#include <QCoreApplication>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// The instant the fixture's clock reports. Expiry times are built as offsets from it, so the
// boundary cases do not depend on when the tests run.
const QDateTime now = QDateTime(QDate(2026, 12, 18), QTime(12, 0), QTimeZone::utc());

// The default team is the id of the first entry of twoWorkspaces, so a normal sign-in has a
// current workspace. Passing std::nullopt is not the same as leaving the argument out: it gives a
// profile without a team.
UserProfile profile(std::optional<QString> teamId = QStringLiteral("ws-1"))
{
    UserProfile p{"u1", "mara@example.com", "pro"};
    p.teamId = std::move(teamId);
    return p;
}

const QList<Workspace> twoWorkspaces{{"ws-1", "Harbex", {}, "ADMIN", {}, false}, {"ws-2", "Personal", {}, "", {}, true}};

// An authentication service whose answers the test scripts; every call is written down.
class ScriptedAuth final : public AuthService {
public:
    // Calls in order, with arguments for verifyTOTP and switchWorkspace alone. The plain queries
    // hasStoredSession, storedTokens and lastCredentialSave add no entry, so a restore that finds
    // nothing stored leaves the list empty.
    QStringList calls;
    bool stored = true;
    std::optional<VornTokens> tokens;
    // The answers run inside the coroutine, so one that throws reaches the session at its
    // co_await, like a failed request. A closure that does nothing but throw needs its return type
    // spelled out, as it would otherwise be deduced as void and not fit the std::function.
    std::function<LoginOutcome()> loginAnswer = [] { return LoginOutcome{VornTokens{"a", "r", 0}}; };
    std::function<UserProfile()> meAnswer = [] { return profile(); };
    std::function<QList<Workspace>()> workspacesAnswer = [] { return twoWorkspaces; };
    // Shared by register_, verifyTOTP and refresh: a failure scripted here hits all three until it
    // is replaced.
    std::function<VornTokens()> tokensAnswer = [] { return VornTokens{"a", "r", 0}; };
    std::optional<CredentialSaveResult> save;

    QCoro::Task<LoginOutcome> login(QString, QString) override
    {
        calls << "login";
        co_return loginAnswer();
    }
    QCoro::Task<VornTokens> register_(QString, QString, QString, QString) override
    {
        calls << "register";
        co_return tokensAnswer();
    }
    QCoro::Task<VornTokens> verifyTOTP(QString token, QString code) override
    {
        calls << "verifyTOTP " + token + " " + code;
        co_return tokensAnswer();
    }
    QCoro::Task<UserProfile> me() override
    {
        calls << "me";
        co_return meAnswer();
    }
    QCoro::Task<QList<Workspace>> workspaces() override
    {
        calls << "workspaces";
        co_return workspacesAnswer();
    }
    // Thrown after the call is logged, so a failed switch still shows in calls. It stays set for
    // later switches until it is reset.
    std::optional<VornError> switchFailure;
    QCoro::Task<SwitchedWorkspace> switchWorkspace(QString id) override
    {
        calls << "switchWorkspace " + id;
        if (switchFailure)
            throw *switchFailure;
        // Switching does not touch the profile: me() goes on giving whatever meAnswer returns,
        // whichever id was asked for.
        co_return SwitchedWorkspace{id, "x"};
    }
    void signOut() override { calls << "signOut"; }
    bool hasStoredSession() const override { return stored; }
    std::optional<VornTokens> storedTokens() const override { return tokens; }
    QCoro::Task<VornTokens> refresh() override
    {
        calls << "refresh";
        co_return tokensAnswer();
    }
    std::optional<CredentialSaveResult> lastCredentialSave() const override { return save; }

    // Not used by the session.
    QCoro::Task<> requestPasswordReset(QString) override { throw VornError::http(404); }
    // Without co_await or co_return these bodies are ordinary functions, so the exception leaves
    // at the call itself and not when the task is awaited.
    QCoro::Task<UsernameAvailability> usernameAvailable(QString) override { throw VornError::http(404); }
    QCoro::Task<> renameWorkspace(QString, QString) override { throw VornError::http(404); }
    void adoptTokens(VornTokens) override {}
    QCoro::Task<PasskeyLoginChallenge> passkeyLoginStart() override { throw VornError::http(404); }
    QCoro::Task<VornTokens> passkeyLoginFinish(PasskeyAssertionPayload) override { throw VornError::http(404); }
    QCoro::Task<PasskeyRegistrationChallenge> passkeyRegisterStart() override { throw VornError::http(404); }
    QCoro::Task<> passkeyRegisterFinish(PasskeyAttestationPayload, std::optional<QString>) override
    {
        throw VornError::http(404);
    }
    QCoro::Task<TOTPEnrollment> totpEnrollStart() override { throw VornError::http(404); }
    QCoro::Task<> totpEnrollVerify(QString) override { throw VornError::http(404); }
    QCoro::Task<ConsentStatus> consentStatus() override { throw VornError::http(404); }
    QCoro::Task<> acceptConsent() override { throw VornError::http(404); }
    QCoro::Task<> declineConsent() override { throw VornError::http(404); }
};

// A bundle whose only service the session uses is the scripted one.
class AuthOnlyBackend final : public VornBackend {
public:
    explicit AuthOnlyBackend(std::shared_ptr<AuthService> auth, std::shared_ptr<WorkspacesService> workspaces = nullptr)
        : auth_(std::move(auth)), workspaces_(std::move(workspaces))
    {
    }
    std::shared_ptr<AuthService> auth() const override { return auth_; }
    std::shared_ptr<WorkspacesService> workspaces() const override
    {
        // Without a service of its own the bundle gives the base class's answer. The test that
        // creates a workspace without a service depends on this path.
        return workspaces_ ? workspaces_ : VornBackend::workspaces();
    }
    std::shared_ptr<DocsService> docs() const override { return nullptr; }
    std::shared_ptr<TasksService> tasks() const override { return nullptr; }
    std::shared_ptr<AppsService> apps() const override { return nullptr; }
    std::shared_ptr<FilesService> files() const override { return nullptr; }
    std::shared_ptr<MessagesService> messages() const override { return nullptr; }
    std::shared_ptr<MembersService> members() const override { return nullptr; }
    std::shared_ptr<NotificationsService> notifications() const override { return nullptr; }
    std::shared_ptr<EventsService> events() const override { return nullptr; }
    std::shared_ptr<SearchService> search() const override { return nullptr; }
    std::shared_ptr<DevicesService> devices() const override { return nullptr; }
    std::shared_ptr<AgentService> agent() const override { return nullptr; }
    std::shared_ptr<BillingService> billing() const override { return nullptr; }
    QUrl webOrigin() const override { return QUrl("https://example.test"); }

private:
    std::shared_ptr<AuthService> auth_;
    std::shared_ptr<WorkspacesService> workspaces_;
};

// Collects states until count is reached or the stream ends. The loop has no other exit, so count
// must not be larger than what the stream will deliver. The stream is a by-value parameter and so
// lives in the coroutine's frame while it is suspended.
QCoro::Task<QList<SessionState>> take(AsyncStream<SessionState> stream, int count)
{
    QList<SessionState> states;
    while (states.size() < count) {
        auto next = co_await stream.next();
        if (!next)
            break;
        states.append(*next);
    }
    co_return states;
}

// Lets work queued for the main thread run before the next check. The second pass gives a turn to
// work that was queued while the first one ran.
void processLater()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

class SessionTest : public ::testing::Test {
protected:
    std::shared_ptr<ScriptedAuth> auth = std::make_shared<ScriptedAuth>();
    // Must stay declared after auth: members are initialised in declaration order, and
    // makeSession() hands auth to the backend.
    std::unique_ptr<VornSession> session = makeSession();
    QStringList published;

    // Builds a new session on the same fake, so scripted answers and logged calls carry over when
    // a test replaces its session. Connections made by record() do not, as they belong to the
    // session of that moment.
    std::unique_ptr<VornSession> makeSession()
    {
        auto made = std::make_unique<VornSession>(std::make_shared<AuthOnlyBackend>(auth));
        made->setClock([] { return now; });
        return made;
    }
    // Signs in without a login call and empties the call log, so that a test's expected list
    // begins with its own steps. The ASSERT returns from this helper alone; the test itself would
    // run on after a failure here. To keep these publications out of the published log, call
    // record() afterwards.
    void signedIn()
    {
        run(session->completeExternalSignIn());
        ASSERT_TRUE(session->state().isSignedIn());
        auth->calls.clear();
    }
    // Connects to the session held right now. A second call on the same session would log each
    // signal twice.
    void record() { recordPublications(*session, published); }
};

} // namespace

TEST_F(SessionTest, ANewSessionIsRestoringAndEveryStreamBeginsWithTheStateOfItsMoment)
{
    EXPECT_EQ(session->state(), SessionState::restoring());
    EXPECT_FALSE(session->isBusy());
    EXPECT_TRUE(auth->calls.isEmpty());
    // Opened while restoring and read twice: the first take gets the state of that moment, the
    // later one the state restore() published in between. The copies given to take() therefore
    // continue where the last one stopped.
    const auto first = session->states();
    EXPECT_EQ(run(take(first, 1)), QList<SessionState>{SessionState::restoring()});

    auth->stored = false;
    run(session->restore());
    EXPECT_EQ(session->state(), SessionState::signedOut());
    EXPECT_TRUE(auth->calls.isEmpty());
    EXPECT_EQ(run(take(first, 1)), QList<SessionState>{SessionState::signedOut()});
    // A stream opened after the change starts with signedOut and does not replay restoring.
    EXPECT_EQ(run(take(session->states(), 1)), QList<SessionState>{SessionState::signedOut()});
}

TEST_F(SessionTest, RestoreRefreshesTokensWithinTwoMinutesOfExpiry)
{
    // The limit is inclusive: tokens that expire at now + 120 s are refreshed, at now + 121 s they
    // are used as they are. Zero and negative values are tokens that have already run out.
    const struct {
        int64_t secondsLeft;
        bool refreshes;
    } cases[] = {{120, true}, {121, false}, {-5, true}, {0, true}, {3600, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.secondsLeft);
        auth->calls.clear();
        auth->tokens = VornTokens{"a", "r", now.toSecsSinceEpoch() + c.secondsLeft};
        run(session->restore());
        // The refresh has to come before me, so that the profile is requested with the new tokens.
        EXPECT_EQ(auth->calls, (c.refreshes ? QStringList{"refresh", "me", "workspaces"} : QStringList{"me", "workspaces"}));
        EXPECT_EQ(session->state(), SessionState::signedIn(profile()));
    }
    // A stored sign-in without tokens loads at once.
    auth->calls.clear();
    auth->tokens.reset();
    run(session->restore());
    EXPECT_EQ(auth->calls, (QStringList{"me", "workspaces"}));
}

TEST_F(SessionTest, ARefusedRefreshSignsOutWithoutAskingForTheProfile)
{
    // A refresh counts as refused on status 401 whatever the code, on the two named codes with
    // 400, and on unauthorized(). Other failures, such as 403 or being offline, say nothing final
    // about the sign-in, so the restore goes on to the profile.
    const struct {
        VornError failure;
        bool refused;
    } cases[] = {
        {VornError::rejected(401, "whatever"), true},
        {VornError::rejected(400, "invalid_refresh_token"), true},
        {VornError::rejected(400, "unknown_user"), true},
        {VornError::unauthorized(), true},
        {VornError::rejected(403, "forbidden"), false},
        {VornError::offline(), false},
    };
    // Zero seconds left, so each case is bound to try the refresh.
    auth->tokens = VornTokens{"a", "r", now.toSecsSinceEpoch()};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.failure.errorDescription().toStdString());
        // A fresh session per case, since the case before may have left an error and a signed-out
        // state behind.
        session = makeSession();
        auth->calls.clear();
        auth->tokensAnswer = [failure = c.failure]() -> VornTokens { throw failure; };
        run(session->restore());
        if (c.refused) {
            EXPECT_EQ(auth->calls, (QStringList{"refresh", "signOut"}));
            // The session reports unauthorized() in place of the service's own error:
            // rejected(400, "unknown_user") does not show up here.
            EXPECT_EQ(session->lastError(), VornError::unauthorized());
            EXPECT_EQ(session->state(), SessionState::signedOut());
        } else {
            EXPECT_EQ(auth->calls, (QStringList{"refresh", "me", "workspaces"}));
            EXPECT_TRUE(session->state().isSignedIn());
            // A refresh failure that did not stop the restore is dropped, because the load after
            // it succeeded.
            EXPECT_EQ(session->lastError(), std::nullopt);
        }
    }
}

TEST_F(SessionTest, RestoreSignsOutTheServiceOnlyWhenTheProfileIsRefusedAsUnauthorized)
{
    auth->meAnswer = []() -> UserProfile { throw VornError::unauthorized(); };
    run(session->restore());
    // The workspaces are not requested once the profile is refused, and signOut makes the service
    // give up its stored sign-in.
    EXPECT_EQ(auth->calls, (QStringList{"me", "signOut"}));
    EXPECT_EQ(session->state(), SessionState::signedOut());

    // reload: an offline profile signs the session out but leaves the stored sign-in and the list.
    auth->meAnswer = [] { return profile(); };
    signedIn();
    auth->meAnswer = []() -> UserProfile { throw VornError::offline(); };
    run(session->reload());
    // No signOut in the log, unlike the unauthorized case above: the session's state changes, but
    // the service is left alone.
    EXPECT_EQ(auth->calls, QStringList{"me"});
    EXPECT_EQ(session->state(), SessionState::signedOut());
    EXPECT_EQ(session->lastError(), VornError::offline());
    EXPECT_EQ(session->workspaces(), twoWorkspaces);
}

TEST_F(SessionTest, ASignInThatNeedsAClaim)
{
    auth->loginAnswer = [] { return LoginOutcome{LoginOutcome::MustClaim{"/claim/x", "u9"}}; };
    record();
    run(session->signIn("mara@example.com", "secret"));
    EXPECT_EQ(session->state(), SessionState::mustClaim("/claim/x"));
    EXPECT_EQ(session->state().claimRedirect(), "/claim/x");
    // Set although login() returned normally: the session turns this outcome into an error itself.
    // In the published order the state comes before the error here, the reverse of a successful
    // sign-in.
    EXPECT_EQ(session->lastError(), VornError::rejected(200, "must_claim"));
    EXPECT_EQ(published, (QStringList{"busy", "state", "lastError", "idle"}));

    session->cancelMFA(); // not in that state: nothing
    EXPECT_EQ(session->state(), SessionState::mustClaim("/claim/x"));
    // Clears state and error locally; the call log below still holds just the login.
    session->cancelClaim();
    EXPECT_EQ(session->state(), SessionState::signedOut());
    EXPECT_EQ(session->lastError(), std::nullopt);
    EXPECT_EQ(auth->calls, QStringList{"login"});
}

TEST_F(SessionTest, AOneTimeCodeRefusedCanBeEnteredAgain)
{
    session->setClock([] { return now; });
    run(session->verifyTOTP("123456")); // not asked for: nothing at all
    EXPECT_TRUE(auth->calls.isEmpty());

    auth->loginAnswer = [] { return LoginOutcome{LoginOutcome::MFARequired{"m-1"}}; };
    run(session->signIn("mara@example.com", "secret"));
    EXPECT_EQ(session->state(), SessionState::mfaRequired("m-1"));
    EXPECT_EQ(session->lastError(), std::nullopt);

    // A refused code must not lose the pending challenge. The session keeps "m-1" in its state,
    // and the next attempt sends it again.
    auth->tokensAnswer = []() -> VornTokens { throw VornError::rejected(401, "invalid_code"); };
    run(session->verifyTOTP("000123"));
    EXPECT_EQ(session->state(), SessionState::mfaRequired("m-1"));
    EXPECT_EQ(session->lastError(), VornError::rejected(401, "invalid_code"));
    EXPECT_FALSE(session->isBusy());
    session->cancelClaim(); // not in that state: nothing
    EXPECT_EQ(session->state(), SessionState::mfaRequired("m-1"));

    auth->tokensAnswer = [] { return VornTokens{"a", "r", 0}; };
    run(session->verifyTOTP("000124"));
    // Both attempts carry the same token, and the profile is loaded after the accepted one alone.
    // The codes are passed on as text, so leading zeros survive.
    EXPECT_EQ(auth->calls, (QStringList{"login", "verifyTOTP m-1 000123", "verifyTOTP m-1 000124", "me", "workspaces"}));
    EXPECT_TRUE(session->state().isSignedIn());

    published.clear();
    record();
    // Once signed in there is no challenge to answer, so the call returns before it even publishes
    // busy.
    run(session->verifyTOTP("1"));
    EXPECT_TRUE(published.isEmpty());
}

TEST_F(SessionTest, ASuccessfulSignInPublishesInTheOrderOfItsSteps)
{
    record();
    run(session->signIn("mara@example.com", "secret"));
    // The state follows the list, error and warning that go with it, so a listener woken by the
    // state signal can read those already renewed. Idle comes last and closes the step.
    EXPECT_EQ(published, (QStringList{"busy", "workspaces", "lastError", "credentialWarning", "state", "idle"}));
    EXPECT_EQ(session->workspaceId(), "ws-1");
    EXPECT_EQ(session->workspace(), twoWorkspaces[0]);

    // A failing service call before the load leaves the state as it was.
    published.clear();
    // This login fails before any loading starts, so the earlier sign-in survives and just the
    // error is published between busy and idle.
    auth->loginAnswer = []() -> LoginOutcome { throw VornError::rejected(401, "invalid_credentials"); };
    run(session->signIn("mara@example.com", "wrong"));
    EXPECT_TRUE(session->state().isSignedIn());
    EXPECT_EQ(published, (QStringList{"busy", "lastError", "idle"}));
    EXPECT_EQ(session->lastError(), VornError::rejected(401, "invalid_credentials"));
}

TEST_F(SessionTest, AFailingWorkspaceListKeepsThePreviousOneAndStillSignsIn)
{
    signedIn();
    auth->workspacesAnswer = []() -> QList<Workspace> { throw VornError::http(500); };
    record();
    run(session->switchWorkspace("ws-2"));
    EXPECT_EQ(auth->calls, (QStringList{"switchWorkspace ws-2", "me", "workspaces"}));
    EXPECT_EQ(session->workspaces(), twoWorkspaces);
    EXPECT_EQ(session->lastError(), std::nullopt);
    // The list is announced even though its request failed and its content is unchanged, and the
    // failure does not reach lastError.
    EXPECT_EQ(published, (QStringList{"busy", "workspaces", "lastError", "credentialWarning", "state", "idle"}));

    published.clear();
    // Reloading the list alone differs from a full load: on failure it publishes nothing at all.
    run(session->reloadWorkspaces());
    EXPECT_TRUE(published.isEmpty());
}

TEST_F(SessionTest, ExpiryCountsOnlyWhileSignedInOrRestoring)
{
    const SessionState untouched[] = {SessionState::mfaRequired("m"), SessionState::mustClaim("/claim"),
                                      SessionState::signedOut()};
    for (const SessionState &state : untouched) {
        // Each state is reached on a new session. Waiting for a code or a claim needs a scripted
        // login; signed out is reached by signOutNow().
        session = makeSession();
        if (state.mfa())
            auth->loginAnswer = [] { return LoginOutcome{LoginOutcome::MFARequired{"m"}}; };
        else if (state.claimRedirect())
            auth->loginAnswer = [] { return LoginOutcome{LoginOutcome::MustClaim{"/claim", {}}}; };
        if (state.isSignedIn() || state.mfa() || state.claimRedirect())
            run(session->signIn("e", "p"));
        else
            session->signOutNow();
        // Drops the calls that led to the state, so that the empty log below speaks of expire()
        // alone.
        auth->calls.clear();
        session->expire();
        EXPECT_EQ(session->state(), state);
        EXPECT_TRUE(auth->calls.isEmpty());
    }

    // Restoring, and signed in through the notification, which may come from any thread.
    session = makeSession();
    // A new session is still restoring, which expire() does act on.
    session->expire();
    EXPECT_EQ(session->state(), SessionState::signedOut());
    EXPECT_EQ(session->lastError(), VornError::unauthorized());

    auth->loginAnswer = [] { return LoginOutcome{VornTokens{"a", "r", 0}}; };
    signedIn();
    // Posted from a second thread and joined before the check, so the notification has surely gone
    // out when the state is still found signed in. The session defers its reaction to the main
    // thread's event loop.
    std::thread poster([] { NotificationCenter::defaultCenter().post(VornSession::sessionExpiredNotification); });
    poster.join();
    EXPECT_TRUE(session->state().isSignedIn()); // runs on the main thread afterwards
    processLater();
    EXPECT_EQ(session->state(), SessionState::signedOut());
    EXPECT_EQ(session->lastError(), VornError::unauthorized());
    EXPECT_TRUE(session->workspaces().isEmpty());
    EXPECT_EQ(auth->calls, QStringList{"signOut"});
}

TEST_F(SessionTest, AReloadedProfileRefusedAsUnauthorizedExpiresTheSession)
{
    signedIn();
    auth->meAnswer = []() -> UserProfile { throw VornError::unauthorized(); };
    // Has the same effect as an expiry, with the service signed out as well. Compare reload(),
    // where an offline profile leaves the service alone.
    run(session->reloadProfile());
    EXPECT_EQ(session->state(), SessionState::signedOut());
    EXPECT_EQ(auth->calls, (QStringList{"me", "signOut"}));
    auth->calls.clear();
    run(session->reloadProfile()); // signed out: nothing
    EXPECT_TRUE(auth->calls.isEmpty());
}

TEST_F(SessionTest, EqualStatesArePublishedAgainToEveryStream)
{
    signedIn();
    const auto stream = session->states();
    run(session->reload());
    run(session->reload());
    const SessionState in = SessionState::signedIn(profile());
    // One state from opening the stream and one from each of the two reloads. If equal states were
    // merged, the third next() would have nothing to deliver.
    EXPECT_EQ(run(take(stream, 3)), (QList<SessionState>{in, in, in}));
}

TEST_F(SessionTest, TheCurrentWorkspaceIsTheFirstWithTheProfilesTeam)
{
    // Two entries share the id of the profile's team, so the lookup has to settle on one: list
    // order decides.
    auth->workspacesAnswer = [] {
        return QList<Workspace>{{"ws-1", "First", {}, "", {}, false}, {"ws-1", "Second", {}, "", {}, false}};
    };
    signedIn();
    EXPECT_EQ(session->workspace()->name, "First");
    // Without a team there is no current workspace, even though the list still holds two entries.
    auth->meAnswer = [] { return profile(std::nullopt); };
    run(session->reloadProfile());
    EXPECT_EQ(session->workspaceId(), std::nullopt);
    EXPECT_EQ(session->workspace(), std::nullopt);
}

TEST_F(SessionTest, AFailedSaveOfTheSignInWarnsUntilASaveSucceeds)
{
    auth->save = CredentialSaveResult::failed(-50);
    run(session->signIn("e", "p"));
    EXPECT_EQ(session->credentialWarning(),
              QString::fromUtf8("Couldn't save your session to the keyring — you'll be asked to sign in again. (status -50)"));
    auth->save = CredentialSaveResult::saved();
    // The warning follows the last save the service reports at the time of a load, so a reload is
    // enough to clear it.
    run(session->reload());
    EXPECT_EQ(session->credentialWarning(), std::nullopt);
    auth->save = CredentialSaveResult::failed(7);
    run(session->register_("e", "p", "u", "d"));
    EXPECT_TRUE(session->credentialWarning()->endsWith("(status 7)"));
    // Signing out drops the warning although the fake still reports the failed save.
    session->signOutNow();
    EXPECT_EQ(session->credentialWarning(), std::nullopt);
}

TEST_F(SessionTest, AStreamWhoseConsumerStopsLeavesAndOpenStreamsOutliveTheSession)
{
    auto kept = session->states();
    {
        // Destroyed at the closing brace without close(). The count is checked after the event
        // loop has run, as leaving may be handled later than the stream's end.
        auto dropped = session->states();
        EXPECT_EQ(session->openStreams(), 2);
    }
    processLater();
    EXPECT_EQ(session->openStreams(), 1);
    kept.close();
    processLater();
    EXPECT_EQ(session->openStreams(), 0);

    // Destroyed with streams open: the streams stay usable and end nothing; their consumers may
    // stop afterwards without reaching the session.
    auto outliving = session->states();
    auto another = session->states();
    // Both streams are still open here. One is read and closed by hand afterwards, the other is
    // left to its destructor, so both ways of stopping happen without a session.
    session.reset();
    EXPECT_EQ(run(take(outliving, 1)), QList<SessionState>{SessionState::restoring()});
    outliving.close();
    processLater();
}

TEST_F(SessionTest, CreatingAWorkspaceSwitchesToIt)
{
    auto service = std::make_shared<RecordingWorkspacesService>();
    // Built by hand because makeSession() gives the backend no workspaces service. This session
    // does not get the fixed clock, which the expiry cases of restore need.
    session = std::make_unique<VornSession>(std::make_shared<AuthOnlyBackend>(auth, service));
    signedIn();
    record();
    const auto created = run(session->createWorkspace("Studio", "#fff"));
    EXPECT_EQ(created, WorkspaceDetail{});
    EXPECT_EQ(service->log.calls.size(), 1);
    EXPECT_TRUE(service->log.last().startsWith("create(")) << service->log.last().toStdString();
    // The fake service returns a default WorkspaceDetail, so the id handed to the switch is empty
    // and the entry ends in a blank.
    EXPECT_EQ(auth->calls, (QStringList{"switchWorkspace ", "me", "workspaces"}));
    // Creating and switching share a single busy and idle pair; listeners do not see the session
    // go idle between the two.
    EXPECT_EQ(published, (QStringList{"busy", "workspaces", "lastError", "credentialWarning", "state", "idle"}));

    // Created, but the switch failed: none, with the switch's error; the state stays.
    published.clear();
    auth->switchFailure = VornError::rejected(404, "not_found");
    // The result is empty although the create call itself went through: callers get the workspace
    // back when the switch has worked too.
    EXPECT_EQ(run(session->createWorkspace("Studio", std::nullopt)), std::nullopt);
    EXPECT_EQ(session->lastError(), VornError::rejected(404, "not_found"));
    EXPECT_TRUE(session->state().isSignedIn());
    EXPECT_EQ(published, (QStringList{"busy", "lastError", "idle"}));
}

TEST_F(SessionTest, CreatingAWorkspaceWithoutAWorkspaceServiceFails)
{
    signedIn();
    EXPECT_EQ(run(session->createWorkspace("Studio", std::nullopt)), std::nullopt);
    // The error comes from the missing service, before any switch is tried, hence the empty call
    // log and the untouched sign-in.
    EXPECT_EQ(session->lastError(), VornError::http(404));
    EXPECT_TRUE(session->state().isSignedIn());
    EXPECT_TRUE(auth->calls.isEmpty());
    EXPECT_FALSE(session->isBusy());
}
