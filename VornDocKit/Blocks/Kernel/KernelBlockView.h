#pragma once
// The `::kernel` block as a document draws it: the parsed language, environment, runtime, packages,
// sandbox and further settings handed to the card unchanged.
#include "VornDocKit/Blocks/Kernel/VornKernel.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class KernelBlockView : public QWidget {
    Q_OBJECT
public:
    explicit KernelBlockView(VornKernel::Props props, QWidget* parent = nullptr);

    static VornDocLedgerProperty property(const VorndocRender::NativeStyleProperty& property);
    static QList<VornDocLedgerProperty> properties(const std::vector<VorndocRender::NativeStyleProperty>& properties);
    static VornKernel::Props props(const VorndocRender::block::Kernel& payload);

    void setInputs(VornKernel::Props props) { card_->setProps(std::move(props)); }
    VornKernel* card() const { return card_; }

    static void registerIn(BlockRegistry& registry);

private:
    VornKernel* card_;
};

} // namespace VornDocKit
