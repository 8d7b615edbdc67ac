#pragma once

#include "VornAPIKit/Models/VornNotification.h"
#include "VornAPIKit/Services/SearchService.h"

#include <QSet>

#include <memory>

namespace VornAPIKit {

class CredentialStore;
class MemoryState;

// One search box over the in-memory platform's docs, tasks, apps, conversations and devices,
// answered for a signed-in user. There is no ranking: hits come kind by kind in that order, and
// within a kind in the order the state keeps them. A file kind may be asked for; the in-memory
// platform has nothing to search for it.
class MemorySearchService final : public SearchService {
public:
    static constexpr int defaultLimit = 50;

    MemorySearchService(std::shared_ptr<MemoryState> state, std::shared_ptr<CredentialStore> credentials)
        : state(std::move(state)), credentials(std::move(credentials))
    {
    }

    // Docs and tasks when no types are given, every kind for "all", else the comma-separated type
    // words exactly ("docs", "tasks", "apps", "messages", "files", "devices"); any other piece,
    // an empty one included, is refused with 400 "invalid_types".
    static QSet<SearchHit::Kind> kinds(const std::optional<QString> &types);

    // A negative limit answers nothing, as a limit of zero does.
    QCoro::Task<QList<SearchHit>> search(QString query, std::optional<QString> types, std::optional<int> limit) override;

    std::shared_ptr<MemoryState> state;
    std::shared_ptr<CredentialStore> credentials;
};

} // namespace VornAPIKit
