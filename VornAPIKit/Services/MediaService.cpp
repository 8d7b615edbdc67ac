#include "VornAPIKit/Services/MediaService.h"

#include "VornAPIKit/Services/Refusals.h"
#include "VornAPIKit/Models/FileRecords.h"

namespace VornAPIKit {

QCoro::Task<QList<MediaItem>> UnavailableMediaService::list(MediaFamily, MediaScope)
{
    return refuse<QList<MediaItem>>(notFound());
}

QCoro::Task<MediaPage> UnavailableMediaService::page(MediaFamily, MediaScope, int, int)
{
    return refuse<MediaPage>(notFound());
}

QCoro::Task<QList<MediaItem>> UnavailableMediaService::search(QString, MediaFamily, MediaScope)
{
    return refuse<QList<MediaItem>>(notFound());
}

} // namespace VornAPIKit
