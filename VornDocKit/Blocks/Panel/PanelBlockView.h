#pragma once
// The `::panel` block as a document draws it: the gate decided at the size class in force and published
// to the children, the children one level deeper, and the host's panel surface when one is lent.
#include "VornDocKit/Blocks/Panel/VornPanel.h"
#include "VornDocKit/Renderer/BlockChildList.h"

namespace VornDocKit {

class PanelBlockView : public VornPanel {
    Q_OBJECT
public:
    PanelBlockView(const VorndocRender::block::Panel& panel, const VornDocEnvironment& environment,
                   const BlockRegistry& registry = BlockRegistry::shared(), QWidget* parent = nullptr);

    void setInputs(const VorndocRender::block::Panel& panel, const VornDocEnvironment& environment);
    const VornDocGateDecision& decision() const { return decision_; }

    static void registerIn(BlockRegistry& registry);

private:
    BlockChildList list_;
    VornDocGateDecision decision_;
    HostViewFactory body_;
};

} // namespace VornDocKit
