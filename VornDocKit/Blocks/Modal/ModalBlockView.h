#pragma once
// The `::modal` block as a document draws it, the content keys every overlay kind gives its children,
// and the sheet for hosts that present a modal's blocks themselves.
#include "VornDocKit/Blocks/Modal/VornModal.h"
#include "VornDocKit/Renderer/BlockDispatcher.h"

#include <utility>

namespace VornDocKit {

class ModalBlockView : public VornModal {
    Q_OBJECT
public:
    ModalBlockView(const VorndocRender::block::Modal& modal, const VornDocEnvironment& environment,
                   const BlockRegistry& registry = BlockRegistry::shared(), QWidget* parent = nullptr);

    void setInputs(const VorndocRender::block::Modal& modal, const VornDocEnvironment& environment);

    // One key per child, in order: its structural hash in decimal, "#", and how many identical siblings
    // precede it. A key never depends on where the block stands.
    static std::vector<std::pair<QString, VorndocRender::NativeBlock>> keyedChildren(
        const std::vector<VorndocRender::NativeBlock>& children);
    // The children as keyed overlay children drawn by the dispatcher, one level deeper than `depth`, in
    // `environment` otherwise.
    static std::vector<VornOverlayChild> drawn(const std::vector<VorndocRender::NativeBlock>& children, int depth,
                                               const VornDocEnvironment& environment,
                                               const BlockRegistry& registry = BlockRegistry::shared());
    // The same at the depth `environment` holds (the drawer and the app shell draw their children so).
    static std::vector<VornOverlayChild> drawn(const std::vector<VorndocRender::NativeBlock>& children,
                                               const VornDocEnvironment& environment,
                                               const BlockRegistry& registry = BlockRegistry::shared())
    {
        return drawn(children, environment.depth, environment, registry);
    }

    static void registerIn(BlockRegistry& registry);

private:
    const BlockRegistry& registry_;
};

// The sheet of a modal's parsed blocks, for a host that presents it itself.
class VornDocModalSheet : public VornModalSheet {
    Q_OBJECT
public:
    VornDocModalSheet(QString title, const std::vector<VorndocRender::NativeBlock>& children, std::function<void()> onClose,
                      const VornDocEnvironment& environment, QWidget* parent = nullptr);
};

} // namespace VornDocKit
