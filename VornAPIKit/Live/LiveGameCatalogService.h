#pragma once

#include "VornAPIKit/Services/GameCatalogService.h"

#include <memory>

namespace VornAPIKit {

class VornHTTPClient;

// The game release catalogue over HTTP: every game's newest release, and one game's history.
class LiveGameCatalogService final : public GameCatalogService {
public:
    explicit LiveGameCatalogService(std::shared_ptr<VornHTTPClient> client) : client(std::move(client)) {}

    QCoro::Task<QList<GameRelease>> games() override;
    // The slug stays inside one path segment, whatever it holds.
    QCoro::Task<QList<GameRelease>> releases(QString slug) override;

    std::shared_ptr<VornHTTPClient> client;
};

} // namespace VornAPIKit
