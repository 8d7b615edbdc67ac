/*
 * Reads, previews, accepts and declines an app handoff, each addressed by its token. Most methods
 * return the client's task directly; decline is a coroutine because it has to take the offer out
 * of its envelope.
 */
#include "VornAPIKit/Live/LiveHandoffsService.h"

#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Live/LiveAppsService.h"
#include "VornAPIKit/Live/ResourcePath.h"
#include "VornAPIKit/Models/AppRecords.h"

namespace VornAPIKit {

namespace {

// A token "t1" with the suffix "/accept" gives "/api/handoffs/t1/accept"; without a suffix it is
// the offer itself.
QString handoffPath(const QString &token, const QString &suffix = {})
{
    return resourcePath(QStringLiteral("/api/handoffs/"), token, suffix);
}

} // namespace

QCoro::Task<HandoffPreview> LiveHandoffsService::byToken(QString token)
{
    return client->send<HandoffPreview>(QStringLiteral("GET"), handoffPath(token), {}, std::nullopt, true, false);
}

QCoro::Task<TransferReport> LiveHandoffsService::preview(QString token, QString to, std::optional<QString> newName)
{
    // Takes the same to and newName as accept, but as query pairs, since this is a GET; accept
    // puts them in a JSON body.
    return client->get<TransferReport>(handoffPath(token, QStringLiteral("/preview")), LiveAppsService::transferQuery(to, newName));
}

QCoro::Task<TransferReport> LiveHandoffsService::accept(QString token, QString to, std::optional<QString> newName)
{
    return client->send<TransferReport>(QStringLiteral("POST"), handoffPath(token, QStringLiteral("/accept")), {},
                                        JSONValue(LiveAppsService::transferBody(to, newName)));
}

QCoro::Task<HandoffOffer> LiveHandoffsService::decline(QString token)
{
    auto client = this->client;
    const HandoffOfferEnvelope envelope = co_await client->send<HandoffOfferEnvelope>(
        QStringLiteral("POST"), handoffPath(token, QStringLiteral("/decline")), {}, std::nullopt);
    co_return envelope.offer;
}

} // namespace VornAPIKit
