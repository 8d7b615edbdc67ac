/*
 * Serves the rows of app backends from the shared platform state in two ways: the owner's service
 * passes the credential gate and acts with member rights, while a site session acts as the end
 * user it has signed in, or as nobody. Both reach the same store inside a state turn, so the
 * access rule, the change and its time stamp belong to one step under the platform's lock. The
 * session keeps its signed-in user behind a small lock of its own, and copies that user out before
 * it enters the state. Password hashes are made and checked outside a turn.
 */
#include "VornAPIKit/Memory/MemoryAppDataService.h"

#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Memory/MemoryAppData.h"
#include "VornAPIKit/Memory/MemoryGate.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Memory/PasswordDigest.h"
#include "VornAPIKit/Models/AppCompute.h"

namespace VornAPIKit {

namespace {

// The owner's rights: the signed-in profile, a member of the app's workspace.
MemoryAppCaller ownerOf(MemoryState::Turn &turn)
{
    // Needs the turn because the profile lives in the state: read in the same step as the rows,
    // the user id can't change between the two.
    return {turn.profile().userId, true};
}

// The app a site origin names: the first label of its host.
QString appOfOrigin(const QUrl &origin)
{
    // Empty labels are skipped, so a stray leading dot does no harm: a host with the labels
    // "beach", "sites" and "test" gives "beach" with or without one.
    for (const QString &label : origin.host().split(u'.'))
        if (!label.isEmpty())
            return label;
    // An origin with no host ends here, and the empty name is then looked up like any other app.
    return {};
}

} // namespace

MemoryAppDataService::MemoryAppDataService(std::shared_ptr<MemoryState> state, std::shared_ptr<CredentialStore> credentials)
    : state(std::move(state)), credentials(std::move(credentials))
{
}

// The gate comes first, so a refused caller never takes the platform's lock. The lambda can
// capture by reference because the parameters live in the coroutine's frame and transact has run
// it by the time it answers.
QCoro::Task<AppDataPage> MemoryAppDataService::query(QString app, QString model, AppDataQuery query)
{
    MemoryGate{credentials}.require();
    co_return state->transact([&](MemoryState::Turn &turn) {
        // The access rule narrows the rows before filter, sort and limit apply, so rows the caller
        // may not read take up no places on the page.
        return MemoryAppDataStore::page(turn.fields.appData.visible(app, model, ownerOf(turn)), query);
    });
}

QCoro::Task<JSONValue> MemoryAppDataService::get(QString app, QString model, QString id)
{
    MemoryGate{credentials}.require();
    co_return state->transact([&](MemoryState::Turn &turn) { return turn.fields.appData.rowById(app, model, id, ownerOf(turn)); });
}

QCoro::Task<JSONValue> MemoryAppDataService::create(QString app, QString model, JSONValue row)
{
    MemoryGate{credentials}.require();
    co_return state->transact([&](MemoryState::Turn &turn) {
        return turn.fields.appData.create(app, model, row, ownerOf(turn), turn.appDataStamp());
    });
}

QCoro::Task<JSONValue> MemoryAppDataService::update(QString app, QString model, QString id, JSONValue patch)
{
    MemoryGate{credentials}.require();
    co_return state->transact([&](MemoryState::Turn &turn) {
        return turn.fields.appData.update(app, model, id, patch, ownerOf(turn), turn.appDataStamp());
    });
}

QCoro::Task<> MemoryAppDataService::delete_(QString app, QString model, QString id)
{
    MemoryGate{credentials}.require();
    // There is no result to hand back: finishing normally is the sign of success, and a refusal
    // leaves as an exception.
    state->transact([&](MemoryState::Turn &turn) { turn.fields.appData.delete_(app, model, id, ownerOf(turn)); });
    co_return;
}

QCoro::Task<int64_t> MemoryAppDataService::deleteAll(QString app, QString model)
{
    MemoryGate{credentials}.require();
    co_return state->transact([&](MemoryState::Turn &turn) { return turn.fields.appData.deleteAll(app, model, ownerOf(turn)); });
}

QCoro::Task<AppAggregateRows> MemoryAppDataService::aggregate(QString app, QString model, QString shape, AppDataQuery query)
{
    MemoryGate{credentials}.require();
    co_return state->transact([&](MemoryState::Turn &turn) {
        return turn.fields.appData.aggregate(app, model, shape, query, ownerOf(turn));
    });
}

std::shared_ptr<AppSiteSession> MemoryAppDataService::site(QUrl origin)
{
    // The session gets the state but not the credentials, so its calls pass no gate. It shares
    // ownership of the state, sees the same rows as this service and can outlive it.
    return std::make_shared<MemoryAppSiteSession>(state, std::move(origin));
}

// Members initialise in the order of their declaration, app_ before origin_, so the host is read
// before the origin is moved from. Swapping the two fields in the class would break that.
MemoryAppSiteSession::MemoryAppSiteSession(std::shared_ptr<MemoryState> state, QUrl origin)
    : state_(std::move(state)), app_(appOfOrigin(origin)), origin_(std::move(origin))
{
}

std::optional<AppUser> MemoryAppSiteSession::user() const
{
    const std::lock_guard guard(lock_);
    return current_;
}

MemoryAppCaller MemoryAppSiteSession::caller() const
{
    // user() takes lock_ itself, and a std::mutex can't be locked twice by one thread, so the lock
    // must not be held here.
    const std::optional<AppUser> signedIn = user();
    return {signedIn ? std::optional<QString>(signedIn->id) : std::nullopt, false};
}

void MemoryAppSiteSession::setCurrent(std::optional<AppUser> user)
{
    const std::lock_guard guard(lock_);
    current_ = std::move(user);
}

QCoro::Task<AppUser> MemoryAppSiteSession::registerUser(QString email, QString password, std::optional<QString> share)
{
    const JSONValue body = AppUserRules::registerBody(email, password, share);
    // The address is read back from the body, so the store gets it in the form the rules gave it.
    const QString address = (*body[QStringLiteral("email")]).stringValue().value_or(QString());
    const int rounds = state_->transact([](MemoryState::Turn &turn) { return turn.fields.appData.passwordRounds; });
    // The hash takes tens of milliseconds: made before the platform's lock is taken.
    const QString verifier = PasswordDigest::make(password, rounds);
    // The store tests for a taken address again in this second turn, so of two registrations that
    // hash at the same time only one gets the address.
    const AppUser user = state_->transact([&](MemoryState::Turn &turn) {
        return turn.fields.appData.appRegister(app_, address, verifier, turn.appDataStamp());
    });
    // Reached only when the store accepted the user: a refused registration leaves whoever was
    // signed in before.
    setCurrent(user);
    co_return user;
}

QCoro::Task<AppUser> MemoryAppSiteSession::signIn(QString email, QString password)
{
    const JSONValue body = AppUserRules::loginBody(email, password);
    const QString address = (*body[QStringLiteral("email")]).stringValue().value_or(QString());
    // The candidates are copied out, so the slow password check below runs without the platform's
    // lock.
    const QList<MemoryAppPerson> people =
        state_->transact([&](MemoryState::Turn &turn) { return turn.fields.appData.appPeople(app_, address); });
    for (const MemoryAppPerson &person : people)
        if (PasswordDigest::verifies(password, person.verifier)) {
            setCurrent(person.user);
            co_return person.user;
        }
    // An unknown address and a wrong password end in the same answer, and the session's current
    // user stays as it was.
    throw VornError::rejected(401, QStringLiteral("invalid_credentials"));
}

QCoro::Task<AppUser> MemoryAppSiteSession::verify(QString code)
{
    const JSONValue body = AppUserRules::verifyBody(code);
    const std::optional<AppUser> signedIn = user();
    if (!signedIn)
        throw VornError::rejected(401, QStringLiteral("sign_in_required"));
    const QString given = (*body[QStringLiteral("code")]).stringValue().value_or(QString());
    const AppUser verified =
        state_->transact([&](MemoryState::Turn &turn) { return turn.fields.appData.appVerify(app_, signedIn->id, given); });
    // current_ is a copy, so the changed user must replace it, or me() would go on answering with
    // the one from before.
    setCurrent(verified);
    co_return verified;
}

QCoro::Task<bool> MemoryAppSiteSession::resendCode()
{
    if (!user())
        throw VornError::rejected(401, QStringLiteral("sign_in_required"));
    co_return true; // the simulation sends nothing
}

QCoro::Task<AppAuthMe> MemoryAppSiteSession::me()
{
    // Answers from the session's copy without asking the state.
    const std::optional<AppUser> signedIn = user();
    if (!signedIn)
        throw VornError::unauthorized();
    co_return AppAuthMe{signedIn, false, std::nullopt};
}

QCoro::Task<> MemoryAppSiteSession::signOut()
{
    setCurrent(std::nullopt);
    co_return;
}

QCoro::Task<AppDataPage> MemoryAppSiteSession::query(QString model, AppDataQuery query)
{
    // Taken before the turn, so lock_ is never held inside the platform's lock, and a sign-out
    // meanwhile doesn't change who this query runs as. With nobody signed in the call still goes
    // ahead without an owner, and the store's rule decides.
    const MemoryAppCaller who = caller();
    co_return state_->transact(
        [&](MemoryState::Turn &turn) { return MemoryAppDataStore::page(turn.fields.appData.visible(app_, model, who), query); });
}

QCoro::Task<JSONValue> MemoryAppSiteSession::get(QString model, QString id)
{
    const MemoryAppCaller who = caller();
    co_return state_->transact([&](MemoryState::Turn &turn) { return turn.fields.appData.rowById(app_, model, id, who); });
}

QCoro::Task<JSONValue> MemoryAppSiteSession::create(QString model, JSONValue row)
{
    const MemoryAppCaller who = caller();
    co_return state_->transact(
        [&](MemoryState::Turn &turn) { return turn.fields.appData.create(app_, model, row, who, turn.appDataStamp()); });
}

QCoro::Task<JSONValue> MemoryAppSiteSession::update(QString model, QString id, JSONValue patch)
{
    const MemoryAppCaller who = caller();
    co_return state_->transact(
        [&](MemoryState::Turn &turn) { return turn.fields.appData.update(app_, model, id, patch, who, turn.appDataStamp()); });
}

QCoro::Task<JSONValue> MemoryAppSiteSession::upsert(QString model, JSONValue patch)
{
    const MemoryAppCaller who = caller();
    // The search for the caller's newest row and the write share one turn, so two upserts at once
    // can't both find nothing and create a row each.
    co_return state_->transact(
        [&](MemoryState::Turn &turn) { return turn.fields.appData.upsert(app_, model, patch, who, turn.appDataStamp()); });
}

QCoro::Task<> MemoryAppSiteSession::delete_(QString model, QString id)
{
    const MemoryAppCaller who = caller();
    state_->transact([&](MemoryState::Turn &turn) { turn.fields.appData.delete_(app_, model, id, who); });
    co_return;
}

QCoro::Task<int64_t> MemoryAppSiteSession::deleteAll(QString model)
{
    const MemoryAppCaller who = caller();
    co_return state_->transact([&](MemoryState::Turn &turn) { return turn.fields.appData.deleteAll(app_, model, who); });
}

QCoro::Task<AppAggregateRows> MemoryAppSiteSession::aggregate(QString model, QString shape, AppDataQuery query)
{
    const MemoryAppCaller who = caller();
    co_return state_->transact(
        [&](MemoryState::Turn &turn) { return turn.fields.appData.aggregate(app_, model, shape, query, who); });
}

QCoro::Task<JSONValue> MemoryAppSiteSession::compute(QString expr, JSONValue fields)
{
    // Works on its arguments alone: no state, no lock and no signed-in user are needed.
    co_return AppCompute::evaluate(expr, fields);
}

} // namespace VornAPIKit
