#pragma once

#include "VornAPIKit/Services/AgentService.h"

#include <memory>

namespace VornAPIKit {

class HTTPTransport;
class VornHTTPClient;

// The agent turn over HTTP: the body posted to the platform as one streamed request of its own,
// with the stored bearer and no other header of the client's, and the answer relayed as decoded.
// Only a refresh after a 401 goes through the client, whose one refresh gate every turn shares.
class LiveAgentService final : public AgentService {
public:
    static inline const QString path = QStringLiteral("/api/chat/dyra/agent");

    LiveAgentService(std::shared_ptr<VornHTTPClient> client, std::shared_ptr<HTTPTransport> transport);

    AsyncStream<AgentStreamEvent> run(AgentRequestBody body) override;

private:
    std::shared_ptr<VornHTTPClient> client_;
    std::shared_ptr<HTTPTransport> transport_;
};

} // namespace VornAPIKit
