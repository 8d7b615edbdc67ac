/*
 * Registers how a parsed nav-tree block creates its view and later updates it, with both paths
 * using one conversion to props.
 */
#include "VornDocKit/Blocks/NavTree/NavTreeBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

void NavTreeBlockView::registerIn(BlockRegistry& registry)
{
    // Captured by copy in both callbacks, because they outlive this function.
    const auto propsOf = [](const NativeBlock& parsed) {
        const auto* tree = parsed.get_if<block::NavTree>();
        // Passes on an action's raw text; an absent action stays absent, so the tree can tell it
        // from one written blank.
        const auto raw = [](const std::optional<VorndocRender::NativeAction>& action) {
            return action ? std::optional(action->raw) : std::nullopt;
        };
        return VornNavTree::Props{tree->source, raw(tree->onSelect), raw(tree->onRename), raw(tree->onDelete)};
    };
    registry.add(NativeBlock::Case::navTree,
                 {[propsOf](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      return new NavTreeBlockView(propsOf(parsed), parent);
                  },
                  [propsOf](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      static_cast<NavTreeBlockView*>(view)->setProps(propsOf(parsed));
                  }});
}

} // namespace VornDocKit
