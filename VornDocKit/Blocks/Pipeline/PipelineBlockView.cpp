/*
 * Copies native step records into the kit's own steps, label and description in their given order,
 * and registers an adapter that makes the view's props from the parsed block through propsFrom.
 */
#include "VornDocKit/Blocks/Pipeline/PipelineBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

namespace VornDocKit {

QList<VornPipelineStep> PipelineBlockView::steps(const std::vector<VorndocRender::NativePipelineStep>& steps)
{
    QList<VornPipelineStep> mapped;
    mapped.reserve(qsizetype(steps.size()));
    for (const auto& step : steps) mapped.append({step.label, step.description});
    return mapped;
}

void PipelineBlockView::registerIn(BlockRegistry& registry)
{
    registerPropsAdapter<VorndocRender::block::Pipeline, PipelineBlockView>(registry, &PipelineBlockView::propsFrom);
}

} // namespace VornDocKit
