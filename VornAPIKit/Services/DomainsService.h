#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

struct VornDomain;
struct VornDomainDetail;
struct VornDomainStatus;

// Custom domains of sites and apps.
class DomainsService {
public:
    virtual ~DomainsService() = default;

    virtual QCoro::Task<QList<VornDomain>> list() = 0;
    virtual QCoro::Task<QList<VornDomain>> connect(QString domain, std::optional<QString> appId) = 0;
    virtual QCoro::Task<VornDomainStatus> get(QString id) = 0;
    virtual QCoro::Task<VornDomainStatus> verify(QString id) = 0;
    virtual QCoro::Task<> delete_(QString id) = 0;
    virtual QCoro::Task<VornDomainDetail> detail(QString id);
    virtual QCoro::Task<VornDomainDetail> check(QString id);
    virtual QCoro::Task<VornDomainDetail> retryCert(QString id);
    virtual QCoro::Task<VornDomainDetail> bind(QString id, std::optional<QString> appId);
    virtual QCoro::Task<> remove(QString id);

    // Shorter forms: they fill fixed values and call the full operation through the interface.
    QCoro::Task<QList<VornDomain>> connect(QString domain);
};

// Refuses with status 404; the detail operations and remove keep their defaults (remove goes through delete).
class UnavailableDomainsService final : public DomainsService {
public:
    using DomainsService::connect;
    QCoro::Task<QList<VornDomain>> list() override;
    QCoro::Task<QList<VornDomain>> connect(QString domain, std::optional<QString> appId) override;
    QCoro::Task<VornDomainStatus> get(QString id) override;
    QCoro::Task<VornDomainStatus> verify(QString id) override;
    QCoro::Task<> delete_(QString id) override;
};

} // namespace VornAPIKit
