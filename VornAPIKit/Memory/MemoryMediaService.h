#pragma once

#include "VornAPIKit/Services/MediaService.h"

#include <memory>

namespace VornAPIKit {

class CredentialStore;
class MemoryState;

// The media library of the in-memory platform: stored files, then the seed's library images and
// documents, each with its permission override. Ranking and slicing happen on this side.
class MemoryMediaService final : public MediaService {
public:
    MemoryMediaService(std::shared_ptr<MemoryState> state, std::shared_ptr<CredentialStore> credentials)
        : state(std::move(state)), credentials(std::move(credentials))
    {
    }

    using MediaService::list;
    using MediaService::search;
    QCoro::Task<QList<MediaItem>> list(MediaFamily family, MediaScope scope) override;
    // The limit is held to 1–500 and the offset to 0–the row count.
    QCoro::Task<MediaPage> page(MediaFamily family, MediaScope scope, int limit, int offset) override;
    QCoro::Task<QList<MediaItem>> search(QString query, MediaFamily family, MediaScope scope) override;

    // One page of rows by the clamping rules above.
    static MediaPage slice(const QList<MediaItem> &rows, int limit, int offset);

    std::shared_ptr<MemoryState> state;
    std::shared_ptr<CredentialStore> credentials;
};

} // namespace VornAPIKit
