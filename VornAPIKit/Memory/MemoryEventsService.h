#pragma once

#include "VornAPIKit/Services/EventsService.h"

#include <memory>

namespace VornAPIKit {

class CredentialStore;
class MemoryState;

// The in-memory event stream. Its frames carry message texts and notification rows, so, like
// every other in-memory operation, it is open only to a caller with stored tokens.
class MemoryEventsService : public EventsService {
public:
    MemoryEventsService(std::shared_ptr<MemoryState> state, std::shared_ptr<CredentialStore> credentials)
        : state(std::move(state)), credentials(std::move(credentials))
    {
    }

    // `since` is asked once, now; workspace, device and platform filter nothing. Without stored
    // tokens the stream ends at once with `unauthorized`: no hello, no replay, no subscription,
    // and the state keeps what the previous subscriber asked with.
    EventsItems events(QString workspace, Since since, std::optional<QString> device,
                       std::optional<QString> platform) override;

    std::shared_ptr<MemoryState> state;
    std::shared_ptr<CredentialStore> credentials;
};

} // namespace VornAPIKit
