#include "VornAPIKit/Memory/MemoryMediaService.h"

#include "VornAPIKit/Memory/MemoryFileStore.h"
#include "VornAPIKit/Memory/MemoryGate.h"
#include "VornAPIKit/Models/FileRecords.h"

#include <algorithm>

namespace VornAPIKit {

namespace {

QList<MediaItem> rowsOf(MemoryMediaService &service, MediaFamily family, MediaScope scope)
{
    MemoryGate{service.credentials}.require();
    return withFileStore(*service.state, [&](MemoryFileStore &store) { return store.mediaRows(family, scope); });
}

} // namespace

MediaPage MemoryMediaService::slice(const QList<MediaItem> &rows, int limit, int offset)
{
    const qsizetype count = rows.size();
    const qsizetype take = std::clamp(limit, 1, MediaPaging::pageSize);
    const qsizetype from = std::clamp<qsizetype>(offset, 0, count);
    const qsizetype to = std::min(from + take, count);
    MediaPage page{rows.mid(from, to - from), std::nullopt};
    if (from + take < count)
        page.nextOffset = int(from + take);
    return page;
}

QCoro::Task<QList<MediaItem>> MemoryMediaService::list(MediaFamily family, MediaScope scope)
{
    co_return rowsOf(*this, family, scope);
}

QCoro::Task<MediaPage> MemoryMediaService::page(MediaFamily family, MediaScope scope, int limit, int offset)
{
    co_return slice(rowsOf(*this, family, scope), limit, offset);
}

QCoro::Task<QList<MediaItem>> MemoryMediaService::search(QString query, MediaFamily family, MediaScope scope)
{
    co_return MediaItem::search(rowsOf(*this, family, scope), query);
}

} // namespace VornAPIKit
