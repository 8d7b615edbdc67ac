#include "VornAPIKit/Services/AppDataService.h"

#include "VornAPIKit/Services/Refusals.h"
#include "VornAPIKit/Models/AppBackendRecords.h"

namespace VornAPIKit {

QCoro::Task<AppModelPage> UnavailableAppDataService::query(QString, QString, AppDataQuery)
{
    return refuse<AppModelPage>(notFound());
}

QCoro::Task<JSONValue> UnavailableAppDataService::get(QString, QString, QString)
{
    return refuse<JSONValue>(notFound());
}

QCoro::Task<JSONValue> UnavailableAppDataService::create(QString, QString, JSONValue)
{
    return refuse<JSONValue>(notFound());
}

QCoro::Task<JSONValue> UnavailableAppDataService::update(QString, QString, QString, JSONValue)
{
    return refuse<JSONValue>(notFound());
}

QCoro::Task<> UnavailableAppDataService::delete_(QString, QString, QString)
{
    return refuse<void>(notFound());
}

QCoro::Task<int> UnavailableAppDataService::deleteAll(QString, QString)
{
    return refuse<int>(notFound());
}

QCoro::Task<JSONValue> UnavailableAppDataService::aggregate(QString, QString, QString, AppDataQuery)
{
    return refuse<JSONValue>(notFound());
}

std::shared_ptr<AppSiteSession> UnavailableAppDataService::site(QUrl origin)
{
    return std::make_shared<UnavailableAppSiteSession>(std::move(origin));
}

} // namespace VornAPIKit
