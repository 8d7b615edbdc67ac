/*
 * Fills in the shorter calls of two data interfaces and gives each interface an implementation
 * that refuses. A shorter call adds the argument that was left out and awaits the full virtual
 * call, so the class behind the interface does the work. The refusing classes drop their arguments
 * and answer through `refuse` with the `notFound` error. The exception in the refusing service is
 * `site`, which hands out a session that refuses in its turn.
 */
#include "VornAPIKit/Services/AppDataService.h"

#include "VornAPIKit/Services/Refusals.h"

namespace VornAPIKit {

QCoro::Task<AppUser> AppSiteSession::registerUser(QString email, QString password)
{
    // Three arguments select the virtual overload, so this does not call itself; the empty
    // optional means no share.
    co_return co_await registerUser(std::move(email), std::move(password), std::nullopt);
}

QCoro::Task<AppDataPage> AppSiteSession::query(QString model)
{
    co_return co_await query(std::move(model), AppDataQuery{});
}

QCoro::Task<AppAggregateRows> AppSiteSession::aggregate(QString model, QString shape)
{
    co_return co_await aggregate(std::move(model), std::move(shape), AppDataQuery{});
}

QCoro::Task<JSONValue> AppSiteSession::compute(QString expr)
{
    // Passes an empty object, not a null value, so the expression gets no numbers for any names in
    // it.
    co_return co_await compute(std::move(expr), JSONValue(JSONValue::Object{}));
}

QCoro::Task<AppUser> UnavailableAppSiteSession::registerUser(QString, QString, std::optional<QString>)
{
    // The result type is spelled out because the error alone does not tell it; no coroutine is
    // started here.
    return refuse<AppUser>(notFound());
}

QCoro::Task<AppUser> UnavailableAppSiteSession::signIn(QString, QString) { return refuse<AppUser>(notFound()); }

QCoro::Task<AppUser> UnavailableAppSiteSession::verify(QString) { return refuse<AppUser>(notFound()); }

// A refusal, not `false`, which would be an ordinary answer.
QCoro::Task<bool> UnavailableAppSiteSession::resendCode() { return refuse<bool>(notFound()); }

QCoro::Task<AppAuthMe> UnavailableAppSiteSession::me() { return refuse<AppAuthMe>(notFound()); }

// `Task<>` stands for a task of `void`, hence `refuse<void>`.
QCoro::Task<> UnavailableAppSiteSession::signOut() { return refuse<void>(notFound()); }

QCoro::Task<AppDataPage> UnavailableAppSiteSession::query(QString, AppDataQuery) { return refuse<AppDataPage>(notFound()); }

QCoro::Task<JSONValue> UnavailableAppSiteSession::get(QString, QString) { return refuse<JSONValue>(notFound()); }

QCoro::Task<JSONValue> UnavailableAppSiteSession::create(QString, JSONValue) { return refuse<JSONValue>(notFound()); }

QCoro::Task<JSONValue> UnavailableAppSiteSession::update(QString, QString, JSONValue)
{
    return refuse<JSONValue>(notFound());
}

QCoro::Task<JSONValue> UnavailableAppSiteSession::upsert(QString, JSONValue) { return refuse<JSONValue>(notFound()); }

QCoro::Task<> UnavailableAppSiteSession::delete_(QString, QString) { return refuse<void>(notFound()); }

// Refused instead of answering 0, which would read as a delete that found no rows.
QCoro::Task<int64_t> UnavailableAppSiteSession::deleteAll(QString) { return refuse<int64_t>(notFound()); }

QCoro::Task<AppAggregateRows> UnavailableAppSiteSession::aggregate(QString, QString, AppDataQuery)
{
    return refuse<AppAggregateRows>(notFound());
}

QCoro::Task<JSONValue> UnavailableAppSiteSession::compute(QString, JSONValue) { return refuse<JSONValue>(notFound()); }

QCoro::Task<AppDataPage> AppDataService::query(QString app, QString model)
{
    co_return co_await query(std::move(app), std::move(model), AppDataQuery{});
}

QCoro::Task<AppAggregateRows> AppDataService::aggregate(QString app, QString model, QString shape)
{
    co_return co_await aggregate(std::move(app), std::move(model), std::move(shape), AppDataQuery{});
}

QCoro::Task<AppDataPage> UnavailableAppDataService::query(QString, QString, AppDataQuery)
{
    return refuse<AppDataPage>(notFound());
}

QCoro::Task<JSONValue> UnavailableAppDataService::get(QString, QString, QString) { return refuse<JSONValue>(notFound()); }

QCoro::Task<JSONValue> UnavailableAppDataService::create(QString, QString, JSONValue)
{
    return refuse<JSONValue>(notFound());
}

QCoro::Task<JSONValue> UnavailableAppDataService::update(QString, QString, QString, JSONValue)
{
    return refuse<JSONValue>(notFound());
}

QCoro::Task<> UnavailableAppDataService::delete_(QString, QString, QString) { return refuse<void>(notFound()); }

QCoro::Task<int64_t> UnavailableAppDataService::deleteAll(QString, QString) { return refuse<int64_t>(notFound()); }

QCoro::Task<AppAggregateRows> UnavailableAppDataService::aggregate(QString, QString, QString, AppDataQuery)
{
    return refuse<AppAggregateRows>(notFound());
}

std::shared_ptr<AppSiteSession> UnavailableAppDataService::site(QUrl origin)
{
    // Makes a new session on each call and moves the origin into it; two calls with one origin
    // share nothing.
    return std::make_shared<UnavailableAppSiteSession>(std::move(origin));
}

} // namespace VornAPIKit
