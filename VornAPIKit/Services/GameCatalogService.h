#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

struct GameRelease;

// The catalogue of downloadable game releases.
class GameCatalogService {
public:
    virtual ~GameCatalogService() = default;

    virtual QCoro::Task<QList<GameRelease>> games() = 0;
    virtual QCoro::Task<QList<GameRelease>> releases(QString slug) = 0;
};

// Refuses every operation with status 404.
class UnavailableGameCatalogService final : public GameCatalogService {
public:
    QCoro::Task<QList<GameRelease>> games() override;
    QCoro::Task<QList<GameRelease>> releases(QString slug) override;
};

} // namespace VornAPIKit
