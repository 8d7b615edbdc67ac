#pragma once
// The `::divider` block as a document draws it: the parsed label handed to the divider unchanged; trimming
// and case are the divider's own decisions.
#include "VornDocKit/Blocks/Divider/VornDivider.h"

namespace VornDocKit {

class BlockRegistry;

class DividerBlockView : public QWidget {
    Q_OBJECT
public:
    explicit DividerBlockView(std::optional<QString> label, QWidget* parent = nullptr);

    void setInputs(std::optional<QString> label) { divider_->setLabel(std::move(label)); }
    VornDivider* divider() const { return divider_; }

    static void registerIn(BlockRegistry& registry);

private:
    VornDivider* divider_;
};

} // namespace VornDocKit
