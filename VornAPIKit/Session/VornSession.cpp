/*
 * Drives the sign-in state: operations call the authentication service, then publish state,
 * workspaces, last error and busy flag through setters that store first and signal afterwards.
 * Most sign-in paths end in load(), which reads the user and the workspace list and publishes the
 * signed-in state last. The session may be destroyed while a coroutine waits, so the coroutines
 * hold a QPointer and test it after an await before touching members. Work arriving from other
 * threads, such as expiry and the end of a stream, is queued to the main thread.
 */
#include "VornAPIKit/Session/VornSession.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Core/NotificationCenter.h"
#include "VornAPIKit/Services/AuthService.h"
#include "VornAPIKit/Services/VornBackend.h"
#include "VornAPIKit/Services/WorkspacesService.h"

#include <QCoreApplication>
#include <QPointer>

namespace VornAPIKit {

namespace {

// A refresh the platform refused: the stored sign-in is no good any more.
bool isRefusedRefresh(const std::exception_ptr &failure)
{
    // An exception_ptr can be inspected only by rethrowing it, so the classification happens in
    // the handlers.
    try {
        std::rethrow_exception(failure);
    } catch (const VornError &error) {
        if (error.kind() == VornError::Kind::unauthorized)
            return true;
        // A rejection counts by its status or by its text: status 400 with "invalid_refresh_token"
        // is a refusal, status 500 with another text is not. Failures that are not a VornError
        // never count, so they don't cost the user the stored sign-in.
        return error.kind() == VornError::Kind::rejected
               && (error.status() == 401 || error.text() == u"invalid_refresh_token" || error.text() == u"unknown_user");
    } catch (...) {
        return false;
    }
}

// A step whose answer the session does not need (the load after it reads the user again). The task
// is taken by value: it lives in this frame while awaited.
template<typename T>
QCoro::Task<> withoutAnswer(QCoro::Task<T> task)
{
    // Drops the value but lets an exception through, which is how stepThenLoad learns that the
    // step failed.
    co_await task;
}

// Runs a callable on the main thread's event loop later, if the session still exists then.
void laterOnMainThread(QPointer<VornSession> session, std::function<void(VornSession &)> work)
{
    QCoreApplication *application = QCoreApplication::instance();
    // Without an application object there is no event loop to run the work, so it is dropped.
    if (!application)
        return;
    // The application is the context object, so the call lands on its thread whichever thread
    // posts it. Queued delivery also keeps the work from running inside the caller, even on the
    // main thread.
    QMetaObject::invokeMethod(
        application,
        [session, work = std::move(work)] {
            if (session)
                work(*session);
        },
        Qt::QueuedConnection);
}

} // namespace

VornSession::VornSession(std::shared_ptr<VornBackend> backend, QObject *parent)
    : QObject(parent), backend_(std::move(backend)), clock_([] { return QDateTime::currentDateTimeUtc(); })
{
    // The notification may be posted on any thread; expiry runs on the main thread afterwards and
    // only while the session lives.
    QPointer<VornSession> self(this);
    expiryObserver_ = NotificationCenter::defaultCenter().observe(
        sessionExpiredNotification, [self] { laterOnMainThread(self, [](VornSession &session) { session.expire(); }); });
}

VornSession::~VornSession()
{
    if (expiryObserver_)
        NotificationCenter::defaultCenter().removeObserver(*expiryObserver_);
}

QString VornSession::credentialWarningText(int32_t status)
{
    return QStringLiteral("Couldn't save your session to the keyring \u2014 you'll be asked to sign in again. (status %1)")
        .arg(status);
}

std::optional<QString> VornSession::workspaceId() const
{
    const auto profile = state_.profile();
    // Empty in two cases: nobody is signed in, or the profile names no team.
    return profile ? profile->teamId : std::nullopt;
}

std::optional<Workspace> VornSession::workspace() const
{
    const auto id = workspaceId();
    if (!id)
        return std::nullopt;
    for (const Workspace &entry : workspaces_) {
        if (entry.id == *id)
            return entry;
    }
    return std::nullopt;
}

// --- Publishing ---

void VornSession::set(SessionState state)
{
    // Stored before the signal, so a slot that reads state() sees the new value. A consumer that
    // stops during the loop below doesn't disturb it, because its entry is erased later through
    // the event loop.
    state_ = std::move(state);
    emit stateChanged();
    for (const auto &[id, continuation] : observers_)
        continuation.yield(state_);
}

void VornSession::setWorkspaces(QList<Workspace> workspaces)
{
    workspaces_ = std::move(workspaces);
    emit workspacesChanged();
}

void VornSession::setLastError(std::optional<VornError> error)
{
    lastError_ = std::move(error);
    emit lastErrorChanged();
}

void VornSession::setCredentialWarning(std::optional<QString> warning)
{
    credentialWarning_ = std::move(warning);
    emit credentialWarningChanged();
}

void VornSession::setBusy(bool busy)
{
    isBusy_ = busy;
    emit isBusyChanged();
}

void VornSession::fail(std::exception_ptr error)
{
    setLastError(VornError::from(std::move(error)));
}

AsyncStream<SessionState> VornSession::states()
{
    auto [stream, continuation] = AsyncStream<SessionState>::make();
    const QUuid id = QUuid::createUuid();
    // Yielded before the stream is registered, so the current state is its first element and later
    // ones come from set().
    continuation.yield(state_);
    QPointer<VornSession> self(this);
    // The consumer may stop on any thread; its entry leaves on the main thread.
    continuation.onTermination(
        [self, id] { laterOnMainThread(self, [id](VornSession &session) { session.observers_.erase(id); }); });
    // The termination handler queues its erase, so even a stream that ends at once is removed
    // after this insertion and leaves no stale entry.
    observers_.emplace(id, std::move(continuation));
    return stream;
}

// --- Loading the signed-in user ---

QCoro::Task<> VornSession::load(bool clearOnUnauthorized)
{
    QPointer<VornSession> self(this);
    // This shared pointer keeps the service alive across the awaits, even if the session and its
    // backend go away meanwhile.
    const std::shared_ptr<AuthService> auth = backend_->auth();
    std::optional<UserProfile> profile;
    std::exception_ptr failure;
    try {
        profile = co_await auth->me();
    } catch (...) {
        // Carried out of the handler so that success and failure share the one test for a live
        // session below.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        const VornError error = VornError::from(failure);
        // Set before the state, so a stateChanged slot already finds the reason. Any failure here
        // publishes SignedOut, but the service is told to sign out only for an unauthorized answer
        // during a restore; after a network failure load() leaves the stored tokens alone.
        setLastError(error);
        if (error.kind() == VornError::Kind::unauthorized && clearOnUnauthorized)
            auth->signOut();
        set(SessionState::signedOut());
        co_return;
    }

    // A list that fails to load keeps the one shown, announced again.
    std::optional<QList<Workspace>> list;
    try {
        list = co_await auth->workspaces();
    } catch (...) {
    }
    if (!self)
        co_return;
    // The list, the cleared error and the keyring warning go out before the signed-in state, so a
    // slot reacting to that state finds them up to date.
    setWorkspaces(list ? std::move(*list) : workspaces_);
    setLastError(std::nullopt);
    noteCredentialSave();
    set(SessionState::signedIn(std::move(*profile)));
}

void VornSession::noteCredentialSave()
{
    const auto save = backend_->auth()->lastCredentialSave();
    // A save without a failure status, or no save at all, clears a warning left from earlier.
    if (save && save->failureStatus())
        setCredentialWarning(credentialWarningText(*save->failureStatus()));
    else
        setCredentialWarning(std::nullopt);
}

QCoro::Task<> VornSession::restore()
{
    QPointer<VornSession> self(this);
    const std::shared_ptr<AuthService> auth = backend_->auth();
    if (!auth->hasStoredSession()) {
        set(SessionState::signedOut());
        co_return;
    }
    const auto tokens = auth->storedTokens();
    // With the window of 120 seconds, tokens with 60 seconds left are refreshed first, while
    // tokens with ten minutes left go straight to load().
    if (tokens && tokens->isNearExpiry(refreshWindowSeconds, clock_())) {
        std::exception_ptr failure;
        try {
            co_await auth->refresh(); // the service keeps what it gets
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;
        // Only a refusal ends the restore. After another failure, such as a lost connection, the
        // old tokens may still be valid for a moment, so load() gets its try.
        if (failure && isRefusedRefresh(failure)) {
            auth->signOut();
            setLastError(VornError::unauthorized());
            set(SessionState::signedOut());
            co_return;
        }
    }
    co_await load(true);
}

// --- Operations the user starts ---

QCoro::Task<> VornSession::signIn(QString email, QString password)
{
    QPointer<VornSession> self(this);
    const std::shared_ptr<AuthService> auth = backend_->auth();
    setBusy(true);
    try {
        const LoginOutcome outcome = co_await auth->login(std::move(email), std::move(password));
        if (!self)
            co_return;
        if (outcome.tokens()) {
            co_await load(false);
        } else if (const auto *mfa = outcome.mfaRequired()) {
            set(SessionState::mfaRequired(mfa->mfaToken));
        } else if (const auto *claim = outcome.mustClaim()) {
            set(SessionState::mustClaim(claim->redirect));
            // Thrown to reach the handler below, which records it as the last error. The MustClaim
            // state set just before stays in place, so the user gets both the redirect and the
            // reason.
            throw VornError::rejected(200, QStringLiteral("must_claim"));
        }
    } catch (...) {
        if (!self)
            co_return;
        fail(std::current_exception());
    }
    // Tested again because the session may have gone during load(), which returns normally in that
    // case.
    if (self)
        setBusy(false);
}

QCoro::Task<> VornSession::stepThenLoad(std::function<QCoro::Task<>()> step)
{
    QPointer<VornSession> self(this);
    setBusy(true);
    try {
        // An empty function means there is no step, as in completeExternalSignIn(), and the load
        // runs alone.
        if (step) {
            // The step's task is held in a local: GCC 12 destroys some temporaries of a co_await
            // expression twice.
            QCoro::Task<> running = step();
            co_await running;
            if (!self)
                co_return;
        }
        // load() records failures of the service itself and doesn't rethrow them, so the handler
        // below is chiefly for the step.
        co_await load(false);
    } catch (...) {
        if (!self)
            co_return;
        fail(std::current_exception());
    }
    if (self)
        setBusy(false);
}

QCoro::Task<> VornSession::verifyTOTP(QString code)
{
    const auto *mfa = state_.mfa();
    if (!mfa)
        co_return;
    // The token is copied because mfa points into state_, which the load after the step replaces.
    // The closure is mutable since it moves the code out, so it can run only once.
    std::function<QCoro::Task<>()> step = [auth = backend_->auth(), token = mfa->mfaToken, code = std::move(code)]() mutable {
        return withoutAnswer(auth->verifyTOTP(token, std::move(code)));
    };
    QCoro::Task<> steps = stepThenLoad(std::move(step));
    co_await steps;
}

QCoro::Task<> VornSession::register_(QString email, QString password, QString username, QString displayName)
{
    // Not a coroutine itself: it returns the task of stepThenLoad(), whose frame owns the closure
    // and the moved strings while the step runs.
    return stepThenLoad([auth = backend_->auth(), email = std::move(email), password = std::move(password),
                         username = std::move(username), displayName = std::move(displayName)]() mutable {
        return withoutAnswer(auth->register_(std::move(email), std::move(password), std::move(username), std::move(displayName)));
    });
}

QCoro::Task<> VornSession::completeExternalSignIn()
{
    return stepThenLoad(nullptr);
}

QCoro::Task<> VornSession::switchWorkspace(QString id)
{
    return stepThenLoad([auth = backend_->auth(), id = std::move(id)]() mutable {
        return withoutAnswer(auth->switchWorkspace(std::move(id)));
    });
}

QCoro::Task<std::optional<WorkspaceDetail>> VornSession::createWorkspace(QString name, std::optional<QString> color)
{
    QPointer<VornSession> self(this);
    const std::shared_ptr<AuthService> auth = backend_->auth();
    const std::shared_ptr<WorkspacesService> workspaces = backend_->workspaces();
    std::optional<WorkspaceDetail> created;
    setBusy(true);
    try {
        WorkspaceDetail detail = co_await workspaces->create(std::move(name), std::move(color));
        if (!self)
            co_return std::nullopt;
        co_await auth->switchWorkspace(detail.id);
        if (!self)
            co_return std::nullopt;
        co_await load(false);
        // Set only after the switch has succeeded. If the switch throws, the caller gets none
        // although the workspace already exists by then.
        created = std::move(detail);
    } catch (...) {
        if (!self)
            co_return std::nullopt;
        fail(std::current_exception());
    }
    if (self)
        setBusy(false);
    co_return created;
}

void VornSession::cancelClaim()
{
    // Without this test a late cancel would publish SignedOut over a user who has since signed in.
    // cancelMFA() guards itself the same way.
    if (!state_.claimRedirect())
        return;
    setLastError(std::nullopt);
    set(SessionState::signedOut());
}

void VornSession::cancelMFA()
{
    if (!state_.mfa())
        return;
    setLastError(std::nullopt);
    set(SessionState::signedOut());
}

QCoro::Task<> VornSession::signOut()
{
    signOutNow();
    co_return;
}

void VornSession::signOutNow()
{
    // The service signs out first, so slots woken by the signals below already find it signed out.
    backend_->auth()->signOut();
    setWorkspaces({});
    setLastError(std::nullopt);
    setCredentialWarning(std::nullopt);
    set(SessionState::signedOut());
}

void VornSession::expire()
{
    // Expiry matters only while signed in or restoring. A second notification finds SignedOut and
    // does nothing, and a pending MFA or claim step isn't interrupted.
    if (!state_.isSignedIn() && !state_.isRestoring())
        return;
    backend_->auth()->signOut();
    setWorkspaces({});
    // Unlike signOutNow(), this leaves an error behind, so the user can be told why the session
    // ended.
    setLastError(VornError::unauthorized());
    setCredentialWarning(std::nullopt);
    set(SessionState::signedOut());
}

// --- Reloads ---

QCoro::Task<> VornSession::reload()
{
    co_await load(false);
}

QCoro::Task<> VornSession::reloadProfile()
{
    if (!state_.isSignedIn())
        co_return;
    QPointer<VornSession> self(this);
    const std::shared_ptr<AuthService> auth = backend_->auth();
    std::optional<UserProfile> profile;
    std::exception_ptr failure;
    try {
        profile = co_await auth->me();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        const VornError error = VornError::from(failure);
        setLastError(error);
        // Only an unauthorized answer ends the session here. After any other failure the user
        // stays signed in with the old profile, whereas load() would publish SignedOut.
        if (error.kind() == VornError::Kind::unauthorized)
            expire();
        co_return;
    }
    setLastError(std::nullopt);
    set(SessionState::signedIn(std::move(*profile)));
}

QCoro::Task<> VornSession::reloadWorkspaces()
{
    if (!state_.isSignedIn())
        co_return;
    QPointer<VornSession> self(this);
    const std::shared_ptr<AuthService> auth = backend_->auth();
    // A failed reload is silent: the list shown stays, and neither the last error nor the state
    // changes.
    try {
        QList<Workspace> list = co_await auth->workspaces();
        if (self)
            setWorkspaces(std::move(list));
    } catch (...) {
    }
}

} // namespace VornAPIKit
