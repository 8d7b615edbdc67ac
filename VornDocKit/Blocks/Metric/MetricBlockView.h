#pragma once
// The `::metric` block as a document draws it: the six payload fields handed to the tile unchanged, in
// payload order (the attributes `min` and `max` as the gauge's floor and ceiling).
#include "VornDocKit/Blocks/Metric/VornMetric.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class MetricBlockView : public VornMetric {
    Q_OBJECT
public:
    MetricBlockView(Props props, QWidget* parent = nullptr) : VornMetric(std::move(props), parent) {}

    static Props props(const VorndocRender::block::Metric& metric);
    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
