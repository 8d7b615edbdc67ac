/*
 * Copies parsed step items into the kit's own steps, one for one and in order, and registers an
 * adapter that builds the view's props from a parsed steps block through that copy.
 */
#include "VornDocKit/Blocks/Steps/StepsBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

namespace VornDocKit {

QList<VornStep> StepsBlockView::steps(const std::vector<VorndocRender::NativeStepItem>& items)
{
    QList<VornStep> steps;
    steps.reserve(static_cast<qsizetype>(items.size()));
    for (const auto& item : items) steps << VornStep{item.title, item.time, item.body};
    return steps;
}

void StepsBlockView::registerIn(BlockRegistry& registry)
{
    registerPropsAdapter<VorndocRender::block::Steps, StepsBlockView>(
        registry, [](const VorndocRender::block::Steps& parsed) { return Props{steps(parsed.steps)}; });
}

} // namespace VornDocKit
