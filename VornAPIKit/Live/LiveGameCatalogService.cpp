/*
 * Fetches the game catalogue and one game's releases with GET requests, and hands callers the bare
 * list taken out of each answer record.
 */
#include "VornAPIKit/Live/LiveGameCatalogService.h"

#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Live/ResourcePath.h"
#include "VornAPIKit/Models/AppRecords.h"

namespace VornAPIKit {

QCoro::Task<QList<GameRelease>> LiveGameCatalogService::games()
{
    auto client = this->client;
    const GamesCatalogResponse answer = co_await client->get<GamesCatalogResponse>(QStringLiteral("/api/games"));
    co_return answer.games;
}

QCoro::Task<QList<GameRelease>> LiveGameCatalogService::releases(QString slug)
{
    auto client = this->client;
    // A slug "chess" gives "/api/games/chess/releases".
    const QString path = resourcePath(QStringLiteral("/api/games/"), slug, QStringLiteral("/releases"));
    const GameReleasesResponse answer = co_await client->get<GameReleasesResponse>(path);
    co_return answer.releases;
}

} // namespace VornAPIKit
