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

const QList<MediaItem> &files()
{
    static const QList<MediaItem> items = [] {
        MediaItem table;
        table.id = QStringLiteral("file-lib-1");
        table.kind = MediaItem::kindFile;
        table.family = MediaItem::familyFile;
        table.title = QStringLiteral("tide-table.pdf");
        table.originalFilename = table.title;
        table.contentType = QStringLiteral("application/pdf");
        table.sizeBytes = 88204;
        table.createdAt = QStringLiteral("2026-10-10T08:00:00Z");
        table.createdBy = DemoPeople::userId;
        table.publicPath = QStringLiteral("/files/file-lib-1/file");
        table.analysis = MediaAnalysis{{QStringLiteral("tides"), QStringLiteral("harbor"), QStringLiteral("schedule")},
                                       QStringLiteral("A weekly tide table for the harbor, high and low water by day."),
                                       QStringLiteral("High water 06:12 and 18:40; low water 00:05 and 12:28."),
                                       QStringLiteral("2026-10-10T08:01:00Z")};
        table.docId = QStringLiteral("doc-tide-table");
        return QList<MediaItem>{table};
    }();
    return items;
}

} // namespace VornAPIKit::MemoryMediaSeed
