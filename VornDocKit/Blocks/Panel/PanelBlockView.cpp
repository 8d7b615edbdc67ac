/*
 * Keeps a panel card in step with a parsed block and its environment. Construction and later
 * updates share setInputs, which decides the gate, syncs the children into the card's own layout,
 * swaps the host surface and last hands over the props. The gate's verdict hides nothing here: it
 * only travels to the children and into the props.
 */
#include "VornDocKit/Blocks/Panel/PanelBlockView.h"

#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

// The base comes up first with placeholder props and no children, so its layout already exists
// when list_ takes it.
PanelBlockView::PanelBlockView(const block::Panel& panel, const VornDocEnvironment& environment, const BlockRegistry& registry, QWidget* parent)
    : VornPanel({panel.position, false, std::nullopt, QString()}, {}, parent), list_(childrenLayout(), BlockChildList::Level::raised, 0, registry)
{
    setInputs(panel, environment);
}

void PanelBlockView::setInputs(const block::Panel& panel, const VornDocEnvironment& environment)
{
    decision_ = decide(panel.gate, environment.sizeClass);
    VornDocEnvironment inside = environment;
    inside.depth = environment.depth + 1;
    inside.classGate = decision_;
    list_.sync(panel.children, inside);
    // A new surface only when the host lends another one: the kept one keeps its own state.
    if (!(environment.host.panelBody == body_)) {
        // Kept for the comparison at the next update; an unset factory passes null, which removes
        // the old surface.
        body_ = environment.host.panelBody;
        setHostBody(body_ ? body_.make(this) : nullptr);
    }
    setProps({panel.position, panel.resizable,
              panel.height ? std::optional<double>(double(*panel.height)) : std::nullopt, decision_.descriptor()});
}

void PanelBlockView::registerIn(BlockRegistry& registry)
{
    // get_if is dereferenced unchecked, so both callbacks count on a panel block, and the second
    // on a view the first one made.
    registry.add(NativeBlock::Case::panel,
                 {[&registry](const NativeBlock& parsed, const VornDocEnvironment& environment, QWidget* parent) -> QWidget* {
                      return new PanelBlockView(*parsed.get_if<block::Panel>(), environment, registry, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment& environment) {
                      static_cast<PanelBlockView*>(view)->setInputs(*parsed.get_if<block::Panel>(), environment);
                  }});
}

} // namespace VornDocKit
