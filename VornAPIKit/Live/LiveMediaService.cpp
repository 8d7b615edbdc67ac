/*
 * Lists and searches the media library. Full listings and searches share one paging loop, follow,
 * which asks for page after page and joins the items; page makes a single request with the
 * caller's own limit and offset.
 */
#include "VornAPIKit/Live/LiveMediaService.h"

#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Models/FileRecords.h"

namespace VornAPIKit {

namespace {

const QString mediaPath = QStringLiteral("/api/media");

QueryPairs mediaQuery(MediaFamily family, MediaScope scope, int limit, int offset)
{
    QueryPairs query{{QStringLiteral("family"), rawValue(family)},
                     {QStringLiteral("scope"), rawValue(scope)},
                     {QStringLiteral("limit"), QString::number(limit)}};
    if (offset > 0)
        query.emplace_back(QStringLiteral("offset"), QString::number(offset));
    return query;
}

// An error on a later page leaves the coroutine, so items gathered before it are lost to the
// caller rather than returned as a partial list.
QCoro::Task<QList<MediaItem>> follow(std::shared_ptr<VornHTTPClient> client, MediaFamily family, MediaScope scope,
                                     std::optional<QString> text)
{
    QList<MediaItem> items;
    int offset = 0;
    // With a page size of 500 the first request has no offset; a next offset of 500 then makes the
    // second request start there. Reaching the request limit returns what was gathered, with no
    // error.
    for (int requests = 0;;) {
        QueryPairs query = mediaQuery(family, scope, MediaPaging::pageSize, offset);
        if (text)
            query.emplace_back(QStringLiteral("q"), *text);
        auto asking = client->get<MediaPage>(mediaPath, std::move(query));
        MediaPage page = co_await asking;
        items.append(std::move(page.media));
        if (!page.nextOffset)
            break;
        // A server that never moves forward, or never ends, stops here rather than looping.
        if (++requests >= MediaPaging::maxPages || *page.nextOffset <= offset)
            break;
        offset = *page.nextOffset;
    }
    co_return items;
}

} // namespace

QCoro::Task<QList<MediaItem>> LiveMediaService::list(MediaFamily family, MediaScope scope)
{
    return follow(client, family, scope, std::nullopt);
}

QCoro::Task<MediaPage> LiveMediaService::page(MediaFamily family, MediaScope scope, int limit, int offset)
{
    return client->get<MediaPage>(mediaPath, mediaQuery(family, scope, limit, offset));
}

QCoro::Task<QList<MediaItem>> LiveMediaService::search(QString query, MediaFamily family, MediaScope scope)
{
    // Blank text becomes nullopt, which makes the search the same request as a plain listing.
    const QString text = query.trimmed();
    return follow(client, family, scope, text.isEmpty() ? std::nullopt : std::optional<QString>(text));
}

} // namespace VornAPIKit
