#pragma once
// Decoded bitmaps by address, bounded by their bytes and by their count, safe from any thread. The
// remote pictures and the thumbnails keep one each, so that neither pushes the other's out.
#include <QCache>
#include <QImage>
#include <QMutex>
#include <QUrl>

#include <optional>

namespace VornDocKit {

class BoundedImageCache {
public:
    BoundedImageCache(qint64 totalCostLimit, int countLimit);

    std::optional<QImage> get(const QUrl& url) const;
    void set(const QImage& image, const QUrl& url);
    void removeAll();
    int count() const;
    // Bytes per row times rows, at least 1.
    static qint64 cost(const QImage& image);

private:
    mutable QMutex mutex_;
    // Each entry is charged at least an equal share of the byte limit, so the cache never holds more than
    // its count limit either: QCache bounds one total only.
    mutable QCache<QString, QImage> cache_;
    qint64 share_;
};

// 64 MiB and 200 pictures: the remote pictures, at up to 4096 pixels a side.
namespace VornRemoteImageCache {
BoundedImageCache& shared();
}
// 16 MiB and 120 pictures: the thumbnails, at the pixels they are drawn with.
namespace ThumbnailCache {
BoundedImageCache& shared();
}

}  // namespace VornDocKit
