/*
 * Connects callers that know tools by wire name to ZorloStudioTool, which describes them, and
 * ZorloStudioTools, which carries them out. refusal() and approval() return nothing for an unknown
 * name; execute() is where such a name gets its answer.
 */
#include "OxbaneStudio/Model/Zorlo/ZorloStudioToolPort.h"
#include "OxbaneStudio/Model/Zorlo/ZorloToolSteps.h"

using VornAPIKit::JSONValue;

namespace OxbaneStudio {

QStringList ZorloStudioToolPort::names() const { return ZorloStudioTool::names(); }

std::vector<VornClientToolDef> ZorloStudioToolPort::clientToolDefs() const { return ZorloStudioTool::clientToolDefs(); }

std::vector<JSONValue> ZorloStudioToolPort::schemas() const { return ZorloStudioTool::schemas(); }

std::optional<QString> ZorloStudioToolPort::refusal(const QString &tool, const Arguments &arguments) const
{
    const std::optional<ZorloStudioTool> found = ZorloStudioTool::fromRawValue(tool);
    return found ? ZorloStudioTools::refusal(*found, arguments) : std::nullopt;
}

std::optional<QString> ZorloStudioToolPort::approval(const QString &tool, const Arguments &arguments) const
{
    const std::optional<ZorloStudioTool> found = ZorloStudioTool::fromRawValue(tool);
    // Only the reason is passed on; the rest of the answer is dropped here.
    return found ? ZorloStudioTools::approval(*found, arguments).reason : std::nullopt;
}

QString ZorloStudioToolPort::stepTitle(const VornDeviceToolCall &call) const { return ZorloStudioTools::stepTitle(call); }

std::optional<QString> ZorloStudioToolPort::detail(const VornDeviceToolCall &call) const { return ZorloStudioTools::detail(call); }

QCoro::Task<VornDeviceToolResult> ZorloStudioToolPort::execute(QString tool, Arguments arguments)
{
    const ZorloStudioTools tools = tools_; // the port may be replaced while the call runs
    const std::optional<ZorloStudioTool> found = ZorloStudioTool::fromRawValue(tool);
    // Ends before anything runs, with a failed result that lists the real names so the model can
    // choose again.
    if (!found)
        co_return VornDeviceToolResult::failure("There is no tool named '" + ZorloSteps::echoed(tool) + "'. The tools: " + ZorloStudioTool::names().join(QStringLiteral(", ")) + ".");
    // The copy and the task both live in this coroutine's frame, so they last until the awaited
    // work is done.
    auto running = tools.execute(*found, std::move(arguments));
    co_return co_await running;
}

} // namespace OxbaneStudio
