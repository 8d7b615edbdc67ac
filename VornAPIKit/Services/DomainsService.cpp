/*
 * Holds the default behaviour of domain services and a service that refuses with not-found. The
 * defaults for detail, check, retryCert and bind already give that same error, so the refusing
 * service inherits them and overrides only the pure operations.
 */
#include "VornAPIKit/Services/DomainsService.h"

#include "VornAPIKit/Services/Refusals.h"
#include "VornAPIKit/Models/AppRecords.h"

namespace VornAPIKit {

QCoro::Task<VornDomainDetail> DomainsService::detail(QString)
{
    return refuse<VornDomainDetail>(notFound());
}

QCoro::Task<VornDomainDetail> DomainsService::check(QString)
{
    return refuse<VornDomainDetail>(notFound());
}

QCoro::Task<VornDomainDetail> DomainsService::retryCert(QString)
{
    return refuse<VornDomainDetail>(notFound());
}

QCoro::Task<VornDomainDetail> DomainsService::bind(QString, std::optional<QString>)
{
    return refuse<VornDomainDetail>(notFound());
}

// Goes through the virtual delete_, so a service that writes delete_ gets a working remove with
// it. A delete_ that calls remove needs its own override of remove, or the two call each other
// without end.
QCoro::Task<> DomainsService::remove(QString id) { return delete_(std::move(id)); }

QCoro::Task<QList<VornDomain>> DomainsService::connect(QString domain) { return connect(std::move(domain), std::nullopt); }

QCoro::Task<QList<VornDomain>> UnavailableDomainsService::list()
{
    return refuse<QList<VornDomain>>(notFound());
}

QCoro::Task<QList<VornDomain>> UnavailableDomainsService::connect(QString, std::optional<QString>)
{
    return refuse<QList<VornDomain>>(notFound());
}

QCoro::Task<VornDomainStatus> UnavailableDomainsService::get(QString)
{
    return refuse<VornDomainStatus>(notFound());
}

QCoro::Task<VornDomainStatus> UnavailableDomainsService::verify(QString)
{
    return refuse<VornDomainStatus>(notFound());
}

QCoro::Task<> UnavailableDomainsService::delete_(QString)
{
    return refuse<void>(notFound());
}

} // namespace VornAPIKit
