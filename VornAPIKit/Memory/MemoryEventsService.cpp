/*
 * Opens an event subscription on the shared state once the credentials check has passed, and
 * otherwise returns a stream that has already failed.
 */
#include "VornAPIKit/Memory/MemoryEventsService.h"

#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Memory/MemoryGate.h"
#include "VornAPIKit/Memory/MemoryState.h"

namespace VornAPIKit {

EventsItems MemoryEventsService::events(QString workspace, Since since, std::optional<QString> device,
                                        std::optional<QString> platform)
{
    try {
        MemoryGate{credentials}.require();
    } catch (...) {
        // The operation itself never throws: the refusal is the stream's end.
        auto [stream, continuation] = EventsItems::make();
        continuation.fail(std::current_exception());
        return stream;
    }
    // An empty callback is not called and counts as no cursor, the same as one that returns
    // nothing.
    const std::optional<int64_t> cursor = since ? since() : std::nullopt;
    return state->subscribeEvents(workspace, cursor, std::move(device), std::move(platform));
}

} // namespace VornAPIKit
