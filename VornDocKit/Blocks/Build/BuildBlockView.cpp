/*
 * Converts a parsed build block into the card's Props and registers that conversion with the view
 * class, so the registry can draw build blocks through it.
 */
#include "VornDocKit/Blocks/Build/BuildBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"
#include "VornDocKit/Blocks/LedgerProperties.h"


namespace VornDocKit {

namespace block = VorndocRender::block;

BuildBlockView::BuildBlockView(VornBuildConfig::Props props, QWidget* parent)
    : VornBuildConfig(std::move(props), parent)
{
}

VornDocLedgerProperty BuildBlockView::property(const VorndocRender::NativeStyleProperty& property) { return ledgerProperty(property); }

QList<VornDocLedgerProperty> BuildBlockView::properties(const std::vector<VorndocRender::NativeStyleProperty>& properties)
{
    return ledgerProperties(properties);
}

VornBuildConfig::Props BuildBlockView::props(const block::Build& payload)
{
    // The values fill Props by position. Base, runtime and edition share one type there, so a
    // swapped pair would still compile and show under the wrong name.
    return {payload.base, payload.runtime, payload.edition, properties(payload.properties)};
}

void BuildBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<block::Build, BuildBlockView>(registry, &BuildBlockView::props);
}

} // namespace VornDocKit
