#pragma once

#include "VornAPIKit/Config/VornEnvironment.h"
#include "VornAPIKit/Services/EventsService.h"

#include <memory>

namespace VornAPIKit {

class HTTPTransport;
class VornHTTPClient;

// The workspace's live event stream over HTTP: "/api/events/stream" as an authorised,
// reconnecting feed that gives up with `unavailable` after three failures before any frame came.
class LiveEventsService : public EventsService {
public:
    static inline const QString streamPath = QStringLiteral("/api/events/stream");
    static constexpr int coldFailureLimit = 3;

    LiveEventsService(std::shared_ptr<VornHTTPClient> client, std::shared_ptr<HTTPTransport> transport)
        : client(std::move(client)), transport(std::move(transport))
    {
    }

    EventsItems events(QString workspace, Since since, std::optional<QString> device,
                       std::optional<QString> platform) override;

    // The query of one connection: workspace, then since, device and platform when given.
    static QueryPairs query(const QString &workspace, const std::optional<int64_t> &since,
                            const std::optional<QString> &device, const std::optional<QString> &platform);

    std::shared_ptr<VornHTTPClient> client;
    std::shared_ptr<HTTPTransport> transport;
};

} // namespace VornAPIKit
