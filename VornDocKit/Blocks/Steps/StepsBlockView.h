#pragma once
// The `::steps` block as a document draws it: each parsed item one step, title, time and body copied
// unchanged; nothing trimmed, dropped or merged.
#include "VornDocKit/Blocks/Steps/VornSteps.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class StepsBlockView : public VornSteps {
    Q_OBJECT
public:
    explicit StepsBlockView(Props props, QWidget* parent = nullptr) : VornSteps(std::move(props), parent) {}

    static QList<VornStep> steps(const std::vector<VorndocRender::NativeStepItem>& items);
    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
