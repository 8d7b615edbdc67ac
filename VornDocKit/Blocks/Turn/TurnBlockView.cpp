/*
 * Hosts a VornTurn for a parsed turn block and registers the functions that create and update it,
 * both of which map the block through propsFor.
 */
#include "VornDocKit/Blocks/Turn/TurnBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"

#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

TurnBlockView::TurnBlockView(const block::Turn& turn, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    turn_ = new VornTurn(propsFor(turn), this);
    layout->addWidget(turn_);
    // Maximum makes the hinted height a ceiling, so the view takes no spare height in a column.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void TurnBlockView::setTurn(const block::Turn& turn) { turn_->setProps(propsFor(turn)); }

VornTurn::Props TurnBlockView::propsFor(const block::Turn& turn) { return {turn.participant, turn.time, turn.role, turn.model, turn.content}; }

void TurnBlockView::registerIn(BlockRegistry& registry)
{
    registry.add(NativeBlock::Case::turn,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      // The result is dereferenced unchecked, which relies on registration under
                      // the turn case.
                      return new TurnBlockView(*parsed.get_if<block::Turn>(), parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      // The cast requires a view made by the function above.
                      static_cast<TurnBlockView*>(view)->setTurn(*parsed.get_if<block::Turn>());
                  }});
}

} // namespace VornDocKit
