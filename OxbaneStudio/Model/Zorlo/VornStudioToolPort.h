#pragma once

#include "OxbaneStudio/Model/Zorlo/VornAgentRequest.h"
#include "OxbaneStudio/Model/Zorlo/VornDeviceToolResult.h"

#include "VornAPIKit/Core/JSONValue.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace OxbaneStudio {

// What the chat store asks of the studio's tools: the catalogue, the call policy and the run of
// one call. The tool dispatcher answers it for the real studio; tests script their own.
class VornStudioToolPort {
public:
    using Arguments = VornAPIKit::JSONValue::Object;
    virtual ~VornStudioToolPort() = default;

    // Every tool's wire name, in catalogue order.
    virtual QStringList names() const = 0;
    // The tools as the platform's client tool definitions.
    virtual std::vector<VornClientToolDef> clientToolDefs() const = 0;
    // The tools as chat-completions function definitions, for device turns.
    virtual std::vector<VornAPIKit::JSONValue> schemas() const = 0;
    // A sentence for the model when the arguments cannot run; nothing when they can.
    virtual std::optional<QString> refusal(const QString &tool, const Arguments &arguments) const = 0;
    // Why the user must be asked first; nothing for tools that just run.
    virtual std::optional<QString> approval(const QString &tool, const Arguments &arguments) const = 0;
    // The step's heading, and the argument an approval card shows.
    virtual QString stepTitle(const VornDeviceToolCall &call) const = 0;
    virtual std::optional<QString> detail(const VornDeviceToolCall &call) const = 0;
    // Runs the call; never throws: a failure is a result that is not ok.
    virtual QCoro::Task<VornDeviceToolResult> execute(QString tool, Arguments arguments) = 0;
};

} // namespace OxbaneStudio
