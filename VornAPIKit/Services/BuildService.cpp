#include "VornAPIKit/Services/BuildService.h"

#include "VornAPIKit/Services/Refusals.h"
#include "VornAPIKit/Models/AppRecords.h"

namespace VornAPIKit {

QCoro::Task<QList<BuildJob>> UnavailableBuildService::jobs()
{
    return refuse<QList<BuildJob>>(notFound());
}

} // namespace VornAPIKit
