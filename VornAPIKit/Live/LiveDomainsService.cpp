#include "VornAPIKit/Live/LiveDomainsService.h"

#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Live/ResourcePath.h"
#include "VornAPIKit/Models/AppRecords.h"

namespace VornAPIKit {

namespace {

QString sitePath(const QString &id, const QString &suffix)
{
    return resourcePath(QStringLiteral("/api/sites/"), id, suffix);
}

// The body of a verification, check or certificate retry: an empty object, never an empty body.
JSONValue emptyObject() { return JSONValue(JSONValue::Object{}); }

} // namespace

QString LiveDomainsService::path(const QString &id, const QString &suffix)
{
    return resourcePath(QStringLiteral("/api/domains/"), id, suffix);
}

QCoro::Task<QList<VornDomain>> LiveDomainsService::list()
{
    auto client = this->client;
    const DomainsEnvelope envelope = co_await client->get<DomainsEnvelope>(QStringLiteral("/api/domains"));
    co_return envelope.domains;
}

QCoro::Task<QList<VornDomain>> LiveDomainsService::connect(QString domain, std::optional<QString> appId)
{
    auto client = this->client;
    const QString name = VornDomain::normalize(domain);
    if (!VornDomain::isValid(name))
        throw VornError::rejected(400, QStringLiteral("invalid_domain"));
    JSONValue::Object body{{QStringLiteral("domain"), name}};
    if (appId)
        body.emplace(QStringLiteral("app_id"), *appId);
    const DomainsEnvelope envelope =
        co_await client->send<DomainsEnvelope>(QStringLiteral("POST"), QStringLiteral("/api/domains"), {}, JSONValue(body));
    co_return envelope.domains;
}

QCoro::Task<VornDomainStatus> LiveDomainsService::get(QString id) { return client->get<VornDomainStatus>(path(id)); }

QCoro::Task<VornDomainStatus> LiveDomainsService::verify(QString id)
{
    return client->send<VornDomainStatus>(QStringLiteral("POST"), path(id, QStringLiteral("/verify")), {}, emptyObject());
}

QCoro::Task<> LiveDomainsService::delete_(QString id)
{
    auto client = this->client;
    co_await client->send<EmptyResponse>(QStringLiteral("DELETE"), path(id), {}, std::nullopt);
}

QCoro::Task<VornDomainDetail> LiveDomainsService::detail(QString id) { return client->get<VornDomainDetail>(path(id)); }

QCoro::Task<VornDomainDetail> LiveDomainsService::check(QString id)
{
    return client->send<VornDomainDetail>(QStringLiteral("POST"), path(id, QStringLiteral("/check")), {}, emptyObject());
}

QCoro::Task<VornDomainDetail> LiveDomainsService::retryCert(QString id)
{
    return client->send<VornDomainDetail>(QStringLiteral("POST"), path(id, QStringLiteral("/cert/retry")), {}, emptyObject());
}

QCoro::Task<VornDomainDetail> LiveDomainsService::bind(QString id, std::optional<QString> appId)
{
    const JSONValue app = appId ? JSONValue(*appId) : JSONValue(nullptr);
    return client->send<VornDomainDetail>(QStringLiteral("POST"), path(id, QStringLiteral("/bind")), {},
                                          JSONValue::object({{QStringLiteral("app_id"), app}}));
}

QCoro::Task<> LiveDomainsService::remove(QString id) { return delete_(std::move(id)); }

QCoro::Task<QList<VornSite>> LiveSitesService::list()
{
    auto client = this->client;
    const SitesEnvelope envelope = co_await client->get<SitesEnvelope>(QStringLiteral("/api/sites"));
    co_return envelope.sites;
}

QCoro::Task<SiteUrls> LiveSitesService::publish(QString id)
{
    return client->send<SiteUrls>(QStringLiteral("POST"), sitePath(id, QStringLiteral("/publish")), {}, std::nullopt);
}

QCoro::Task<SitePublishState> LiveSitesService::unpublish(QString id)
{
    return client->send<SitePublishState>(QStringLiteral("POST"), sitePath(id, QStringLiteral("/unpublish")), {}, std::nullopt);
}

} // namespace VornAPIKit
