/*
 * Supplies the agent service that turns each request down, and hands the making of a long-turn
 * transport on to `URLSessionTransport`.
 */
#include "VornAPIKit/Services/AgentService.h"

#include "VornAPIKit/Core/URLSessionTransport.h"
#include "VornAPIKit/Models/TaskRecords.h"

namespace VornAPIKit {

AsyncStream<AgentStreamEvent> UnavailableAgentService::run(AgentRequestBody)
{
    auto [stream, continuation] = AsyncStream<AgentStreamEvent>::make();
    // Both the event and the end are put in before a consumer holds the stream.
    continuation.yield(AgentStreamEvent::rejected(AgentRejection::Http{404}));
    continuation.finish();
    return stream;
}

std::shared_ptr<HTTPTransport> AgentTransport::longTurn(double requestTimeout, double resourceTimeout)
{
    return URLSessionTransport::longTurn(requestTimeout, resourceTimeout);
}

} // namespace VornAPIKit
