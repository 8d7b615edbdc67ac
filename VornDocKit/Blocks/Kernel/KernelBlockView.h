#pragma once
// The `::kernel` block as a document draws it: the parsed language, environment, runtime, packages,
// sandbox and further settings handed to the card unchanged.
#include "VornDocKit/Blocks/Kernel/VornKernel.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class KernelBlockView : public VornKernel {
    Q_OBJECT
public:
    explicit KernelBlockView(VornKernel::Props props, QWidget* parent = nullptr);

    static VornDocLedgerProperty property(const VorndocRender::NativeStyleProperty& property);
    static QList<VornDocLedgerProperty> properties(const std::vector<VorndocRender::NativeStyleProperty>& properties);
    static VornKernel::Props props(const VorndocRender::block::Kernel& payload);

    void setInputs(VornKernel::Props props) { setProps(std::move(props)); }
    // The block view is its card: one widget per block.
    VornKernel* card() { return this; }

    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
