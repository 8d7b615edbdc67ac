#include "VornAPIKit/Memory/MemoryEventsService.h"

#include "VornAPIKit/Memory/MemoryState.h"

namespace VornAPIKit {

EventsItems MemoryEventsService::events(QString workspace, Since since, std::optional<QString> device,
                                        std::optional<QString> platform)
{
    const std::optional<int64_t> cursor = since ? since() : std::nullopt;
    return state->subscribeEvents(workspace, cursor, std::move(device), std::move(platform));
}

} // namespace VornAPIKit
