/*
 * Keeps decoded images in a QCache under their fully encoded address. One mutex is held for each
 * lookup, insertion, clear and count, since even a lookup changes the cache's order of recent use.
 */
#include "VornDocKit/Images/BoundedImageCache.h"

#include <algorithm>

namespace VornDocKit {

// With 64 MiB and 200 pictures the share is 67108864 / 200 = 335544 bytes: 200 entries at that
// charge fit, and one more evicts the least recently used.
BoundedImageCache::BoundedImageCache(qint64 totalCostLimit, int countLimit)
    : cache_(totalCostLimit), share_(std::max<qint64>(1, totalCostLimit / std::max(1, countLimit)))
{
}

qint64 BoundedImageCache::cost(const QImage& image)
{
    return std::max<qint64>(1, qint64(image.bytesPerLine()) * image.height());
}

std::optional<QImage> BoundedImageCache::get(const QUrl& url) const
{
    const QMutexLocker lock(&mutex_);
    // Copied while the lock is held, because another thread's insertion may delete the cached
    // object.
    if (const QImage* image = cache_.object(url.toString(QUrl::FullyEncoded))) return *image;
    return std::nullopt;
}

void BoundedImageCache::set(const QImage& image, const QUrl& url)
{
    const QMutexLocker lock(&mutex_);
    cache_.insert(url.toString(QUrl::FullyEncoded), new QImage(image), std::max(cost(image), share_));
}

void BoundedImageCache::removeAll()
{
    const QMutexLocker lock(&mutex_);
    cache_.clear();
}

int BoundedImageCache::count() const
{
    const QMutexLocker lock(&mutex_);
    return int(cache_.count());
}

namespace VornRemoteImageCache {
BoundedImageCache& shared()
{
    static BoundedImageCache cache(64LL << 20, 200);
    return cache;
}
}  // namespace VornRemoteImageCache

namespace ThumbnailCache {
BoundedImageCache& shared()
{
    static BoundedImageCache cache(16LL << 20, 120);
    return cache;
}
}  // namespace ThumbnailCache

}  // namespace VornDocKit
