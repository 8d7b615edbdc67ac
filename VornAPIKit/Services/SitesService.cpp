/*
 * Fails listing, publishing and unpublishing alike with a 404 that surfaces when the returned task
 * is awaited; nothing is published or withdrawn on the way.
 */
#include "VornAPIKit/Services/SitesService.h"

#include "VornAPIKit/Services/Refusals.h"
#include "VornAPIKit/Models/AppRecords.h"

namespace VornAPIKit {

QCoro::Task<QList<VornSite>> UnavailableSitesService::list()
{
    return refuse<QList<VornSite>>(notFound());
}

QCoro::Task<SiteUrls> UnavailableSitesService::publish(QString)
{
    return refuse<SiteUrls>(notFound());
}

QCoro::Task<SitePublishState> UnavailableSitesService::unpublish(QString)
{
    return refuse<SitePublishState>(notFound());
}

} // namespace VornAPIKit
