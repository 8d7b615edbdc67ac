/*
 * Builds the default media search on top of the listing, adds the short forms and refuses
 * everything in the unavailable implementation.
 */
#include "VornAPIKit/Services/MediaService.h"

#include "VornAPIKit/Services/Refusals.h"
#include "VornAPIKit/Models/FileRecords.h"

namespace VornAPIKit {

// Fetches the listing for the family and scope first, then matches locally, so a failed listing
// fails the search. The query is taken by value and so stays alive across the wait.
QCoro::Task<QList<MediaItem>> MediaService::search(QString query, MediaFamily family, MediaScope scope)
{
    auto listing = list(family, scope);
    const QList<MediaItem> items = co_await listing;
    co_return MediaItem::search(items, query);
}

QCoro::Task<QList<MediaItem>> MediaService::list() { return list(MediaFamily::all, MediaScope::workspace); }

QCoro::Task<QList<MediaItem>> MediaService::search(QString query)
{
    return search(std::move(query), MediaFamily::all, MediaScope::workspace);
}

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
