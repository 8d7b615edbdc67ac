#pragma once

#include "OxbaneStudio/Model/Zorlo/VornStudioToolPort.h"
#include "OxbaneStudio/Model/Zorlo/ZorloStudioTools.h"

namespace OxbaneStudio {

// The chat store's port onto the studio's tools: the catalogue, the call policy and the
// dispatcher over one studio surface.
class ZorloStudioToolPort : public VornStudioToolPort {
public:
    explicit ZorloStudioToolPort(ZorloStudioTools tools) : tools_(std::move(tools)) {}

    QStringList names() const override;
    std::vector<VornClientToolDef> clientToolDefs() const override;
    std::vector<VornAPIKit::JSONValue> schemas() const override;
    std::optional<QString> refusal(const QString &tool, const Arguments &arguments) const override;
    std::optional<QString> approval(const QString &tool, const Arguments &arguments) const override;
    QString stepTitle(const VornDeviceToolCall &call) const override;
    std::optional<QString> detail(const VornDeviceToolCall &call) const override;
    QCoro::Task<VornDeviceToolResult> execute(QString tool, Arguments arguments) override;

private:
    ZorloStudioTools tools_;
};

} // namespace OxbaneStudio
