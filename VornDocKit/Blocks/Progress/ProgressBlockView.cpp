/*
 * Maps a parsed progress record onto the widget's props and hands that mapping to the block
 * registry.
 */
#include "VornDocKit/Blocks/Progress/ProgressBlockView.h"

#include "VornDocKit/Blocks/Board/VornDocMacEncodings.h"
#include "VornDocKit/Blocks/KitAdapter.h"

namespace VornDocKit {

QList<VornProgressStep> ProgressBlockView::steps(const std::vector<VorndocRender::NativeProgressStep>& native)
{
    QList<VornProgressStep> steps;
    steps.reserve(static_cast<qsizetype>(native.size()));
    for (const auto& step : native) steps << VornProgressStep{step.label, VornProgressStatuses::from(step.status)};
    return steps;
}

VornProgress::Props ProgressBlockView::props(const VorndocRender::block::Progress& progress)
{
    // The braces fill Props in its declared order. The source is used twice, once unchanged and
    // once decoded into durations, so the style still gets the raw word.
    return {progress.source, steps(progress.steps), progress.value, progress.max, VornDocMacStepper::decode(progress.source)};
}

void ProgressBlockView::registerIn(BlockRegistry& registry)
{
    registerPropsAdapter<VorndocRender::block::Progress, ProgressBlockView>(registry, &ProgressBlockView::props);
}

} // namespace VornDocKit
