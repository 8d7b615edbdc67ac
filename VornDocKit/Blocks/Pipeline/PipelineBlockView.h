#pragma once
// The `::pipeline` block as a document draws it: the parsed steps handed to the row as they came, labels
// and captions unchanged; it wires no action. It is the row itself, so a flow without steps leaves no gap.
#include "VornDocKit/Blocks/Pipeline/VornPipeline.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class PipelineBlockView : public VornPipeline {
    Q_OBJECT
public:
    explicit PipelineBlockView(Props props, QWidget* parent = nullptr) : VornPipeline(std::move(props), parent) {}

    static QList<VornPipelineStep> steps(const std::vector<VorndocRender::NativePipelineStep>& steps);
    static Props propsFrom(const VorndocRender::block::Pipeline& payload) { return {steps(payload.steps)}; }

    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
