/*
 * Sends an app user's account, row, aggregate and compute requests to a published site and decodes
 * the answers. Requests without a secret pass through call, while those with a password or code
 * pass through account, which sets the client's secret flag. Paths to rows are built by model,
 * with rowTail encoding what follows the model name. The shared state is one client, built in the
 * constructor over the given transport, whose cookies carry a sign-in on to the later requests.
 */
#include "VornAPIKit/Live/LiveAppSiteSession.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Live/LiveAppDataService.h"
#include "VornAPIKit/Live/ResourcePath.h"

namespace VornAPIKit {

namespace {

// model appends its tail unencoded, so the id is encoded here as one segment: "a/b" gives "/a%2Fb"
// and not two segments.
QString rowTail(const QString &id) { return u'/' + resourcePath({}, id, {}); }

} // namespace

// origin is copied into both members; moving it into origin_, which is initialized first, would
// leave the client's environment with an emptied URL.
LiveAppSiteSession::LiveAppSiteSession(QUrl origin, std::shared_ptr<HTTPTransport> transport)
    : origin_(origin),
      client_(VornHTTPClient::create(VornEnvironment{origin, VornEnvironment::production().webOrigin}, transport, nullptr,
                                     std::make_shared<MemoryCredentialStore>()))
{
}

QString LiveAppSiteSession::model(const QString &model, const QString &tail)
{
    return resourcePath(QString::fromLatin1("/_api/"), model, tail);
}

template<typename T>
QCoro::Task<T> LiveAppSiteSession::call(QString method, QString path, QueryPairs query, std::optional<JSONValue> body)
{
    // This reference lives in the coroutine frame, so the client survives a session destroyed
    // while the answer is pending.
    auto client = client_;
    // The first false leaves out the stored token, the second marks the body as holding no secret;
    // a body with a password belongs in account.
    co_return co_await client->send<T>(std::move(method), std::move(path), std::move(query), std::move(body), false, false);
}

// The account calls carry a password or a code: the client refuses to send such a body anywhere
// but to https or loopback.
QCoro::Task<AppUser> LiveAppSiteSession::account(QString path, JSONValue body)
{
    auto client = client_;
    const AppUserEnvelope envelope = co_await client->sendWire<AppUserEnvelope>(
        QString::fromLatin1("POST"), std::move(path), {}, nlohmann::ordered_json(body.toNlohmann()), false, true);
    co_return envelope.user;
}

QCoro::Task<AppUser> LiveAppSiteSession::registerUser(QString email, QString password, std::optional<QString> share)
{
    JSONValue body = AppUserRules::registerBody(email, password, share);
    co_return co_await account(QString::fromLatin1("/_api/_auth/register"), std::move(body));
}

QCoro::Task<AppUser> LiveAppSiteSession::signIn(QString email, QString password)
{
    JSONValue body = AppUserRules::loginBody(email, password);
    co_return co_await account(QString::fromLatin1("/_api/_auth/login"), std::move(body));
}

QCoro::Task<AppUser> LiveAppSiteSession::verify(QString code)
{
    JSONValue body = AppUserRules::verifyBody(code);
    co_return co_await account(QString::fromLatin1("/_api/_auth/verify"), std::move(body));
}

// Posts to the same path as verify, told apart by the body {"resend": true} in place of a code. An
// answer without "sent" counts as false.
QCoro::Task<bool> LiveAppSiteSession::resendCode()
{
    JSONValue resend = JSONValue::object({{QString::fromLatin1("resend"), true}});
    const AppSentBody sent = co_await call<AppSentBody>(QString::fromLatin1("POST"), QString::fromLatin1("/_api/_auth/verify"),
                                                        {}, std::move(resend));
    co_return sent.sent.value_or(false);
}

QCoro::Task<AppAuthMe> LiveAppSiteSession::me()
{
    co_return co_await call<AppAuthMe>(QString::fromLatin1("GET"), QString::fromLatin1("/_api/_auth/me"));
}

// Only sends the request. No member changes here, since the sign-in lives in the transport's
// cookies.
QCoro::Task<> LiveAppSiteSession::signOut()
{
    co_await call<EmptyResponse>(QString::fromLatin1("POST"), QString::fromLatin1("/_api/_auth/logout"));
}

QCoro::Task<AppDataPage> LiveAppSiteSession::query(QString name, AppDataQuery query)
{
    QueryPairs items = query.pairs();
    co_return co_await call<AppDataPage>(QString::fromLatin1("GET"), model(name), std::move(items));
}

QCoro::Task<JSONValue> LiveAppSiteSession::get(QString name, QString id)
{
    co_return co_await call<JSONValue>(QString::fromLatin1("GET"), model(name, rowTail(id)));
}

QCoro::Task<JSONValue> LiveAppSiteSession::create(QString name, JSONValue row)
{
    co_return co_await call<JSONValue>(QString::fromLatin1("POST"), model(name), {}, std::move(row));
}

QCoro::Task<JSONValue> LiveAppSiteSession::update(QString name, QString id, JSONValue patch)
{
    co_return co_await call<JSONValue>(QString::fromLatin1("PATCH"), model(name, rowTail(id)), {}, std::move(patch));
}

// PATCH on the model path without a row segment, which is what separates this request from update.
QCoro::Task<JSONValue> LiveAppSiteSession::upsert(QString name, JSONValue patch)
{
    co_return co_await call<JSONValue>(QString::fromLatin1("PATCH"), model(name), {}, std::move(patch));
}

QCoro::Task<> LiveAppSiteSession::delete_(QString name, QString id)
{
    co_await call<EmptyResponse>(QString::fromLatin1("DELETE"), model(name, rowTail(id)));
}

// Without a row segment the DELETE addresses the model as a whole. The count follows deletedCount:
// an answer of true gives 1, 7.9 gives 7, a text gives 0.
QCoro::Task<int64_t> LiveAppSiteSession::deleteAll(QString name)
{
    const AppDeletedBody body = co_await call<AppDeletedBody>(QString::fromLatin1("DELETE"), model(name));
    co_return LiveAppDataService::deletedCount(body.deleted);
}

// The shape takes the path position a row id has in get and is encoded the same way.
QCoro::Task<AppAggregateRows> LiveAppSiteSession::aggregate(QString name, QString shape, AppDataQuery query)
{
    QueryPairs items = query.pairs();
    co_return co_await call<AppAggregateRows>(QString::fromLatin1("GET"), model(name, rowTail(shape)), std::move(items));
}

QCoro::Task<JSONValue> LiveAppSiteSession::compute(QString expr, JSONValue fields)
{
    JSONValue body = JSONValue::object({{QString::fromLatin1("expr"), expr}, {QString::fromLatin1("fields"), std::move(fields)}});
    const AppComputeValue value =
        co_await call<AppComputeValue>(QString::fromLatin1("POST"), QString::fromLatin1("/_api/_compute"), {}, std::move(body));
    co_return value.value;
}

} // namespace VornAPIKit
