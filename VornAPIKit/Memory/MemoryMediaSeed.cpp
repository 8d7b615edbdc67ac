#include "VornAPIKit/Memory/MemorySeed.h"
#include "VornAPIKit/Memory/MemorySeedParts.h"

namespace VornAPIKit::MemoryMediaSeed {

namespace {

MediaItem image(const QString &id, const QString &title, std::optional<QString> filename, const QString &type,
                int64_t size, const QString &createdAt, const QString &createdBy)
{
    MediaItem item;
    item.id = id;
    item.kind = QStringLiteral("image");
    item.family = QStringLiteral("image");
    item.title = title;
    item.originalFilename = std::move(filename);
    item.contentType = type;
    item.sizeBytes = size;
    item.createdAt = createdAt;
    item.createdBy = createdBy;
    item.publicPath = QStringLiteral("/images/") + id + QStringLiteral("/file");
    item.thumbPath = item.publicPath;
    return item;
}

} // namespace

const QList<MediaItem> &images()
{
    static const QList<MediaItem> items = [] {
        MediaItem wave = image(QStringLiteral("img-lib-1"), QStringLiteral("hero-wave.jpg"), QStringLiteral("hero-wave.jpg"),
                               QStringLiteral("image/jpeg"), 482113, QStringLiteral("2026-10-12T16:40:00Z"), DemoPeople::userId);
        wave.usedBy = {{QStringLiteral("site-1"), QStringLiteral("Harbex")}};
        const MediaItem team = image(QStringLiteral("img-lib-2"), QStringLiteral("Team at the beach"), std::nullopt,
                                     QStringLiteral("image/png"), 1204551, QStringLiteral("2026-10-11T09:05:00Z"),
                                     DemoPeople::secondId);
        return QList<MediaItem>{wave, team};
    }();
    return items;
}

} // namespace VornAPIKit::MemoryMediaSeed
