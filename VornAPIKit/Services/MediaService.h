#pragma once

#include "VornAPIKit/Models/ServiceEnums.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

struct MediaItem;
struct MediaPage;

// The workspace's media library.
class MediaService {
public:
    virtual ~MediaService() = default;

    virtual QCoro::Task<QList<MediaItem>> list(MediaFamily family, MediaScope scope) = 0;
    virtual QCoro::Task<MediaPage> page(MediaFamily family, MediaScope scope, int limit, int offset) = 0;
    // By default the listing ranked on this side: title and filename hits first, then analysis hits.
    virtual QCoro::Task<QList<MediaItem>> search(QString query, MediaFamily family, MediaScope scope);

    // Shorter forms: every family, the whole workspace.
    QCoro::Task<QList<MediaItem>> list();
    QCoro::Task<QList<MediaItem>> search(QString query);
};

// Refuses every operation with status 404.
class UnavailableMediaService final : public MediaService {
public:
    using MediaService::list;
    using MediaService::search;
    QCoro::Task<QList<MediaItem>> list(MediaFamily family, MediaScope scope) override;
    QCoro::Task<MediaPage> page(MediaFamily family, MediaScope scope, int limit, int offset) override;
    QCoro::Task<QList<MediaItem>> search(QString query, MediaFamily family, MediaScope scope) override;
};

} // namespace VornAPIKit
