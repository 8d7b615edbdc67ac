#pragma once

#include "VornAPIKit/Services/DomainsService.h"
#include "VornAPIKit/Services/SitesService.h"

#include <memory>

namespace VornAPIKit {

class VornHTTPClient;

// Custom domains over HTTP, under /api/domains: the name typed is normalised and checked before it
// is connected; every other answer and refusal is the platform's.
class LiveDomainsService final : public DomainsService {
public:
    explicit LiveDomainsService(std::shared_ptr<VornHTTPClient> client) : client(std::move(client)) {}

    using DomainsService::connect;

    // "/api/domains/" + the id as one segment + the suffix as it stands.
    static QString path(const QString &id, const QString &suffix = {});

    QCoro::Task<QList<VornDomain>> list() override;
    QCoro::Task<QList<VornDomain>> connect(QString domain, std::optional<QString> appId) override;
    QCoro::Task<VornDomainStatus> get(QString id) override;
    QCoro::Task<VornDomainStatus> verify(QString id) override;
    QCoro::Task<> delete_(QString id) override;
    QCoro::Task<VornDomainDetail> detail(QString id) override;
    QCoro::Task<VornDomainDetail> check(QString id) override;
    QCoro::Task<VornDomainDetail> retryCert(QString id) override;
    // No app id detaches the domain: the body holds "app_id": null.
    QCoro::Task<VornDomainDetail> bind(QString id, std::optional<QString> appId) override;
    QCoro::Task<> remove(QString id) override;

    std::shared_ptr<VornHTTPClient> client;
};

// Publishing and unpublishing sites over HTTP, under /api/sites.
class LiveSitesService final : public SitesService {
public:
    explicit LiveSitesService(std::shared_ptr<VornHTTPClient> client) : client(std::move(client)) {}

    QCoro::Task<QList<VornSite>> list() override;
    QCoro::Task<SiteUrls> publish(QString id) override;
    QCoro::Task<SitePublishState> unpublish(QString id) override;

    std::shared_ptr<VornHTTPClient> client;
};

} // namespace VornAPIKit
