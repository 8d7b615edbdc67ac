/*
 * Turns a metric record into tile properties and registers that conversion.
 */
#include "VornDocKit/Blocks/Metric/MetricBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

namespace VornDocKit {

VornMetric::Props MetricBlockView::props(const VorndocRender::block::Metric& metric)
{
    // Positional: the last four targets are all optional strings, so a swapped pair would still
    // compile.
    return {metric.label, metric.value, metric.trend, metric.unit, metric.min, metric.max};
}

void MetricBlockView::registerIn(BlockRegistry& registry)
{
    registerPropsAdapter<VorndocRender::block::Metric, MetricBlockView>(registry, &MetricBlockView::props);
}

} // namespace VornDocKit
