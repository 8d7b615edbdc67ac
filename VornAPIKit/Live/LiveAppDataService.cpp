#include "VornAPIKit/Live/LiveAppDataService.h"

#include "VornAPIKit/Config/VornEnvironment.h"
#include "VornAPIKit/Core/URLSessionTransport.h"
#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Live/LiveAppSiteSession.h"
#include "VornAPIKit/Live/ResourcePath.h"

#include <cmath>
#include <limits>

namespace VornAPIKit {

QString LiveAppDataService::path(const QString &app, const QString &model, const QString &tail)
{
    return resourcePath(resourcePath(QStringLiteral("/api/apps/"), app, QStringLiteral("/data/")), model, tail);
}

int64_t LiveAppDataService::deletedCount(const JSONValue &deleted)
{
    if (const std::optional<bool> flag = deleted.boolValue())
        return *flag ? 1 : 0;
    if (const std::optional<double> number = deleted.doubleValue()) {
        const double whole = std::trunc(*number);
        // Past the 64-bit range the count holds at its end rather than overflow.
        if (!std::isfinite(whole))
            return 0;
        if (whole >= 9223372036854775807.0)
            return std::numeric_limits<int64_t>::max();
        if (whole <= -9223372036854775808.0)
            return std::numeric_limits<int64_t>::min();
        return int64_t(whole);
    }
    return 0;
}

QCoro::Task<AppDataPage> LiveAppDataService::query(QString app, QString model, AppDataQuery query)
{
    QueryPairs items = query.pairs();
    co_return co_await client->get<AppDataPage>(path(app, model), std::move(items));
}

QCoro::Task<JSONValue> LiveAppDataService::get(QString app, QString model, QString id)
{
    co_return co_await client->get<JSONValue>(path(app, model, u'/' + resourcePath({}, id, {})));
}

QCoro::Task<JSONValue> LiveAppDataService::create(QString app, QString model, JSONValue row)
{
    co_return co_await client->send<JSONValue>(QStringLiteral("POST"), path(app, model), {}, std::move(row));
}

QCoro::Task<JSONValue> LiveAppDataService::update(QString app, QString model, QString id, JSONValue patch)
{
    co_return co_await client->send<JSONValue>(QStringLiteral("PATCH"), path(app, model, u'/' + resourcePath({}, id, {})),
                                               {}, std::move(patch));
}

QCoro::Task<> LiveAppDataService::delete_(QString app, QString model, QString id)
{
    co_await client->sendEmpty(QStringLiteral("DELETE"), path(app, model, u'/' + resourcePath({}, id, {})), {},
                               std::nullopt);
}

QCoro::Task<int64_t> LiveAppDataService::deleteAll(QString app, QString model)
{
    const AppDeletedBody body = co_await client->send<AppDeletedBody>(QStringLiteral("DELETE"), path(app, model), {},
                                                                      std::nullopt);
    co_return deletedCount(body.deleted);
}

QCoro::Task<AppAggregateRows> LiveAppDataService::aggregate(QString app, QString model, QString shape, AppDataQuery query)
{
    QueryPairs items = query.pairs();
    co_return co_await client->get<AppAggregateRows>(path(app, model, u'/' + resourcePath({}, shape, {})), std::move(items));
}

std::shared_ptr<AppSiteSession> LiveAppDataService::site(QUrl origin)
{
    return std::make_shared<LiveAppSiteSession>(std::move(origin),
                                                siteTransport ? siteTransport : URLSessionTransport::siteSessions());
}

} // namespace VornAPIKit
