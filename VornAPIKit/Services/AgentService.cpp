#include "VornAPIKit/Services/AgentService.h"

#include "VornAPIKit/Services/Refusals.h"
#include "VornAPIKit/Models/TaskRecords.h"

namespace VornAPIKit {

AsyncStream<AgentStreamEvent> UnavailableAgentService::run(AgentRequestBody)
{
    auto [stream, continuation] = AsyncStream<AgentStreamEvent>::make();
    continuation.fail(std::make_exception_ptr(notFound()));
    return stream;
}

} // namespace VornAPIKit
