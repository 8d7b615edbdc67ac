#pragma once

#include "VornAPIKit/Models/AgentFrames.h"
#include "VornAPIKit/Services/AgentService.h"

#include <memory>

namespace VornAPIKit {

class CredentialStore;
class MemoryState;

// The agent turn inside the in-memory platform: the seeded refusal, else the seeded script, else
// an echo of the user's last message a word at a time. Every accepted turn is kept in the state's
// agent runs; a turn without a conversation first gets one from the state's counter.
class MemoryAgentService final : public AgentService {
public:
    MemoryAgentService(std::shared_ptr<MemoryState> state, std::shared_ptr<CredentialStore> credentials);

    AsyncStream<AgentStreamEvent> run(AgentRequestBody body) override;

    // The echo answer's frames for a body: "Vorny: " and the user's last message as deltas of one
    // word each, then done with the message's characters over four and the words counted.
    static QList<AgentWireFrame> echo(const AgentRequestBody &body);

private:
    std::shared_ptr<MemoryState> state_;
    std::shared_ptr<CredentialStore> credentials_;
};

} // namespace VornAPIKit
