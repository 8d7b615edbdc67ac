/*
 * Adapts the parsed deploy payload to the deploy card: registerIn hands the registry a converter,
 * props, that copies the payload's fields into VornDeploy::Props.
 */
#include "VornDocKit/Blocks/Deploy/DeployBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"
#include "VornDocKit/Blocks/LedgerProperties.h"


namespace VornDocKit {

namespace block = VorndocRender::block;

DeployBlockView::DeployBlockView(VornDeploy::Props props, QWidget* parent)
    : VornDeploy(std::move(props), parent)
{
}

VornDocLedgerProperty DeployBlockView::property(const VorndocRender::NativeStyleProperty& property) { return ledgerProperty(property); }

QList<VornDocLedgerProperty> DeployBlockView::properties(const std::vector<VorndocRender::NativeStyleProperty>& properties)
{
    return ledgerProperties(properties);
}

VornDeploy::Props DeployBlockView::props(const block::Deploy& payload)
{
    // Filled by position in the declared order of Props. Machines, memory and minMachines share
    // one type there, so swapping two of them would compile and show wrong facts.
    return {payload.env,         payload.app,      payload.machines, payload.memory, payload.autoStop,
            payload.minMachines, payload.strategy, properties(payload.properties)};
}

void DeployBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<block::Deploy, DeployBlockView>(registry, &DeployBlockView::props);
}

} // namespace VornDocKit
