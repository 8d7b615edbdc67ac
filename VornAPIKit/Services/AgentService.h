#pragma once

#include "VornAPIKit/Core/AsyncStream.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

struct AgentRequestBody;
struct AgentStreamEvent;

// The platform's agent chat.
class AgentService {
public:
    virtual ~AgentService() = default;

    virtual AsyncStream<AgentStreamEvent> run(AgentRequestBody body) = 0;
};

// Refuses every operation with status 404.
class UnavailableAgentService final : public AgentService {
public:
    AsyncStream<AgentStreamEvent> run(AgentRequestBody body) override;
};

} // namespace VornAPIKit
