/*
 * Maps a parsed kernel payload to the props of the card it derives from, and registers that
 * mapping so the registry can both build the view and update it later.
 */
#include "VornDocKit/Blocks/Kernel/KernelBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"
#include "VornDocKit/Blocks/LedgerProperties.h"


namespace VornDocKit {

namespace block = VorndocRender::block;

KernelBlockView::KernelBlockView(VornKernel::Props props, QWidget* parent)
    : VornKernel(std::move(props), parent)
{
}

VornDocLedgerProperty KernelBlockView::property(const VorndocRender::NativeStyleProperty& property) { return ledgerProperty(property); }

QList<VornDocLedgerProperty> KernelBlockView::properties(const std::vector<VorndocRender::NativeStyleProperty>& properties)
{
    return ledgerProperties(properties);
}

VornKernel::Props KernelBlockView::props(const block::Kernel& payload)
{
    // Positional initialisation: the order must follow the fields of VornKernel::Props, because
    // several neighbours share a type and a swap would still compile.
    return {payload.lang,
            payload.env,
            payload.runtime,
            QStringList(payload.packages.begin(), payload.packages.end()),
            payload.sandbox,
            properties(payload.properties)};
}

void KernelBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<block::Kernel, KernelBlockView>(registry, &KernelBlockView::props);
}

} // namespace VornDocKit
