#pragma once
// The `::gate` block as a document draws it: the six parsed fields handed to the card unchanged. It adds
// no callback and no environment value; the card reads the document theme itself.
#include "VornDocKit/Blocks/Gate/VornGate.h"

namespace VornDocKit {

class BlockRegistry;

class GateBlockView : public QWidget {
    Q_OBJECT
public:
    GateBlockView(VornGate::Props props, QWidget* parent = nullptr);

    void setInputs(VornGate::Props props) { gate_->setProps(std::move(props)); }
    VornGate* gate() const { return gate_; }

    // Draws `gate` blocks of `registry` with this view.
    static void registerIn(BlockRegistry& registry);

private:
    VornGate* gate_;
};

} // namespace VornDocKit
