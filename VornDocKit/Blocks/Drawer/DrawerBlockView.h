#pragma once
// The `::drawer` block as a document draws it: the width of the size class in force, the children keyed
// and drawn one level deeper, and the gate's verdict published to them (the drawer draws and opens at
// every size class).
#include "VornDocKit/Blocks/Drawer/VornDrawer.h"
#include "VornDocKit/Renderer/BlockDispatcher.h"

namespace VornDocKit {

class DrawerBlockView : public VornDrawer {
    Q_OBJECT
public:
    DrawerBlockView(const VorndocRender::block::Drawer& drawer, const VornDocEnvironment& environment,
                    const BlockRegistry& registry = BlockRegistry::shared(), QWidget* parent = nullptr);

    void setInputs(const VorndocRender::block::Drawer& drawer, const VornDocEnvironment& environment);
    const VornDocGateDecision& decision() const { return decision_; }

    static void registerIn(BlockRegistry& registry);

private:
    const BlockRegistry& registry_;
    VornDocGateDecision decision_;
};

} // namespace VornDocKit
