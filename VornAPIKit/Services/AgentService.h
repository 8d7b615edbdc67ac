#pragma once

#include "VornAPIKit/Core/AsyncStream.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace VornAPIKit {

struct AgentRequestBody;
struct AgentStreamEvent;

// The platform's agent chat: one turn in, its answer out as events. The call cannot fail; whatever
// goes wrong arrives as events, and closing the stream stops the turn's work.
class AgentService {
public:
    virtual ~AgentService() = default;

    virtual AsyncStream<AgentStreamEvent> run(AgentRequestBody body) = 0;
};

// Refuses every turn with one rejection of status 404; the body is not read.
class UnavailableAgentService final : public AgentService {
public:
    AsyncStream<AgentStreamEvent> run(AgentRequestBody body) override;
};

class HTTPTransport;

// What a turn's stream asks for, and a transport for clients that hold turns open for long.
namespace AgentTransport {

inline const QString acceptHeader = QStringLiteral("text/event-stream");

// A fresh connection pool whose requests wait `requestTimeout` seconds for data and whose answers
// may take `resourceTimeout` seconds in all.
std::shared_ptr<HTTPTransport> longTurn(double requestTimeout, double resourceTimeout);

} // namespace AgentTransport

} // namespace VornAPIKit
