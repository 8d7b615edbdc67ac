/*
 * Answers both catalogue operations with the 404 refusal, so a caller gets an error and not an
 * empty list of releases.
 */
#include "VornAPIKit/Services/GameCatalogService.h"

#include "VornAPIKit/Services/Refusals.h"
#include "VornAPIKit/Models/AppRecords.h"

namespace VornAPIKit {

QCoro::Task<QList<GameRelease>> UnavailableGameCatalogService::games()
{
    return refuse<QList<GameRelease>>(notFound());
}

QCoro::Task<QList<GameRelease>> UnavailableGameCatalogService::releases(QString)
{
    return refuse<QList<GameRelease>>(notFound());
}

} // namespace VornAPIKit
