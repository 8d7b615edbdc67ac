#pragma once

#include "VornAPIKit/Core/AsyncStream.h"
#include "VornAPIKit/Core/SSEEvent.h"
#include "VornAPIKit/Models/EventsFrame.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace VornAPIKit {

using EventsItem = SSEEvent<EventsFrame>;
using EventsItems = AsyncStream<EventsItem>;

// The realtime event stream of a workspace.
class EventsService {
public:
    // The sequence number to resume after, or none; asked at every connection, from any thread.
    using Since = std::function<std::optional<int64_t>()>;

    virtual ~EventsService() = default;
    // Answers at once and never fails: errors stay inside the stream.
    virtual EventsItems events(QString workspace, Since since, std::optional<QString> device,
                               std::optional<QString> platform) = 0;
};

} // namespace VornAPIKit
