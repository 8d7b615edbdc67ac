/*
 * Connects parsed badge blocks to the badge widget. The registry gets two functions for the badge
 * case: one builds a view from a parsed block, the other feeds a later parse into a view that
 * already exists.
 */
#include "VornDocKit/Blocks/Badge/BadgeBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

BadgeBlockView::BadgeBlockView(QString value, std::optional<QString> color, QWidget* parent)
    : VornBadge({std::move(value), std::move(color)}, parent)
{
    // A document's column offers its whole width: the pill keeps its own size at the leading edge.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void BadgeBlockView::registerIn(BlockRegistry& registry)
{
    registry.add(NativeBlock::Case::badge,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      const auto* badge = parsed.get_if<block::Badge>();
                      return new BadgeBlockView(badge->value, badge->color, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      const auto* badge = parsed.get_if<block::Badge>();
                      // The cast relies on the view having come from the first function, and
                      // setProps ignores inputs equal to the current ones.
                      static_cast<BadgeBlockView*>(view)->setInputs(badge->value, badge->color);
                  }});
}

} // namespace VornDocKit
