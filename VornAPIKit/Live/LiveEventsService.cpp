#include "VornAPIKit/Live/LiveEventsService.h"

#include "VornAPIKit/Core/LiveFeeds.h"

namespace VornAPIKit {

QueryPairs LiveEventsService::query(const QString &workspace, const std::optional<int64_t> &since,
                                    const std::optional<QString> &device, const std::optional<QString> &platform)
{
    QueryPairs pairs{{QStringLiteral("workspace"), workspace}};
    if (since)
        pairs.emplace_back(QStringLiteral("since"), QString::number(*since));
    if (device)
        pairs.emplace_back(QStringLiteral("device"), *device);
    if (platform)
        pairs.emplace_back(QStringLiteral("platform"), *platform);
    return pairs;
}

EventsItems LiveEventsService::events(QString workspace, Since since, std::optional<QString> device,
                                      std::optional<QString> platform)
{
    // Asked again at every attempt, so a reconnection resumes after the last frame routed.
    LiveFeeds::Query pairs = [workspace, since, device, platform] {
        return query(workspace, since ? since() : std::nullopt, device, platform);
    };
    return LiveFeeds::stream<EventsFrame>(client, transport, streamPath, std::move(pairs), coldFailureLimit,
                                          EventsFrame::unavailable(), &EventsFrame::decode);
}

} // namespace VornAPIKit
