#pragma once
// The `::split-pane` block as a document draws it: both planes' children keyed by content and drawn at
// the pane's own depth, the right plane cut into head, transcript and footer, the arm a host chose. A
// document's pane never shows the back pill; hosts that build the view take its route activation here.
#include "VornDocKit/Blocks/SplitPane/VornSplitPane.h"
#include "VornDocKit/Renderer/BlockDispatcher.h"

namespace VornDocKit {

class SplitPaneBlockView : public VornSplitPane {
    Q_OBJECT
public:
    SplitPaneBlockView(const VorndocRender::block::SplitPane& pane, const VornDocEnvironment& environment,
                       const BlockRegistry& registry = BlockRegistry::shared(), QWidget* parent = nullptr);

    void setInputs(const VorndocRender::block::SplitPane& pane, const VornDocEnvironment& environment);

    struct RightPaneParts {
        std::vector<VorndocRender::NativeBlock> head;
        std::vector<VorndocRender::NativeBlock> transcript;
        std::vector<VorndocRender::NativeBlock> footer;
    };
    static RightPaneParts rightPaneParts(const std::vector<VorndocRender::NativeBlock>& right);
    // Keyed children at the depth `environment` holds: the pane is no nesting level.
    static std::vector<VornOverlayChild> drawn(const std::vector<VorndocRender::NativeBlock>& blocks,
                                               const VornDocEnvironment& environment,
                                               const BlockRegistry& registry = BlockRegistry::shared());
    static VornSplitRightPlane rightPlane(const std::vector<VorndocRender::NativeBlock>& right,
                                          const VornDocEnvironment& environment,
                                          const BlockRegistry& registry = BlockRegistry::shared());
    // For a route, an action that asks the host to go there (VornDocNavigator); none for any other word.
    static HostCallback<> backActivation(const VornSplitPaneStyle& style);
    static double railWidthFromRatio(const QString& ratio) { return VornSplitPaneStyle::railWidthFromRatio(ratio); }
    static bool showsBackControlAt(double paneWidth) { return VornSplitPaneStyle::showsBackControlAt(paneWidth); }

    static void registerIn(BlockRegistry& registry);

private:
    const BlockRegistry& registry_;
};

} // namespace VornDocKit
