#pragma once

#include "VornAPIKit/Services/EventsService.h"

#include <memory>

namespace VornAPIKit {

class MemoryState;

// The in-memory event stream. It asks for no sign-in: the service holds no credential store.
class MemoryEventsService : public EventsService {
public:
    explicit MemoryEventsService(std::shared_ptr<MemoryState> state) : state(std::move(state)) {}

    // `since` is asked once, now; workspace, device and platform filter nothing.
    EventsItems events(QString workspace, Since since, std::optional<QString> device,
                       std::optional<QString> platform) override;

    std::shared_ptr<MemoryState> state;
};

} // namespace VornAPIKit
