#pragma once
// The `::tab-content` block as a document draws it, and the same capped column without a header for a
// host's tab assembly. Both decide the column and the gate at the size class in force and publish the
// verdict to what they hold.
#include "VornDocKit/Blocks/TabContent/VornTabContent.h"
#include "VornDocKit/Renderer/BlockChildList.h"

namespace VornDocKit {

class TabContentBlockView : public VornTabContent {
    Q_OBJECT
public:
    TabContentBlockView(const VorndocRender::block::TabContent& pane, const VornDocEnvironment& environment,
                        const BlockRegistry& registry = BlockRegistry::shared(), QWidget* parent = nullptr);

    void setInputs(const VorndocRender::block::TabContent& pane, const VornDocEnvironment& environment);
    const VornDocGateDecision& decision() const { return decision_; }

    static void registerIn(BlockRegistry& registry);

private:
    BlockChildList list_;
    VornDocGateDecision decision_;
};

// Any content in a pane's column, without a header: the cap and centring of `width` and `align` at the
// size class of `environment`, and the gate's verdict set on the content's environment.
class VornDocContentColumnView : public VornTabContent {
    Q_OBJECT
public:
    VornDocContentColumnView(const std::optional<VorndocRender::NativePerClassU32>& width,
                             const std::optional<QString>& align, const VorndocRender::NativeClassGate& gate,
                             const std::function<QWidget*(QWidget*)>& content, const VornDocEnvironment& environment,
                             QWidget* parent = nullptr);

    const VornDocGateDecision& decision() const { return decision_; }

private:
    VornDocGateDecision decision_;
};

} // namespace VornDocKit
