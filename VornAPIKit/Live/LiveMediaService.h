#pragma once

#include "VornAPIKit/Services/MediaService.h"

#include <memory>

namespace VornAPIKit {

class VornHTTPClient;

// The media library over HTTP ("/api/media"). A listing follows the pages 500 items at a time and
// makes at most 40 requests, stopping early on a next offset that does not move forward.
class LiveMediaService final : public MediaService {
public:
    explicit LiveMediaService(std::shared_ptr<VornHTTPClient> client) : client(std::move(client)) {}

    using MediaService::list;
    using MediaService::search;
    QCoro::Task<QList<MediaItem>> list(MediaFamily family, MediaScope scope) override;
    // The limit goes as it is; the offset only when above 0.
    QCoro::Task<MediaPage> page(MediaFamily family, MediaScope scope, int limit, int offset) override;
    // The server searches: the trimmed text goes as "q" (none when blank).
    QCoro::Task<QList<MediaItem>> search(QString query, MediaFamily family, MediaScope scope) override;

    std::shared_ptr<VornHTTPClient> client;
};

} // namespace VornAPIKit
