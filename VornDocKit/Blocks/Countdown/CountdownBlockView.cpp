/*
 * Wraps one countdown card and adds the instant that the markup does not carry. The registry gets
 * two callbacks: the first builds a view for a parsed block, and the second passes a later parse
 * to a view that exists, through setInputs().
 */
#include "VornDocKit/Blocks/Countdown/CountdownBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"
#include "VornDocKit/Renderer/VornDocClock.h"

#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

CountdownBlockView::CountdownBlockView(std::optional<QString> date, std::optional<QString> label, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    // Without margins the wrapper adds no space around the card.
    layout->setContentsMargins(0, 0, 0, 0);
    countdown_ = new VornCountdown({std::move(date), std::move(label), VornDocClock::current()->now()}, this);
    layout->addWidget(countdown_);
}

void CountdownBlockView::setInputs(std::optional<QString> date, std::optional<QString> label)
{
    // The instant is part of the props, so the same date and label still refresh the card once the
    // clock has moved on.
    countdown_->setProps({std::move(date), std::move(label), VornDocClock::current()->now()});
}

void CountdownBlockView::registerIn(BlockRegistry& registry)
{
    registry.add(NativeBlock::Case::countdown,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      const auto* countdown = parsed.get_if<block::Countdown>();
                      return new CountdownBlockView(countdown->date, countdown->label, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      const auto* countdown = parsed.get_if<block::Countdown>();
                      // The cast is unchecked and relies on the view being one that the first
                      // callback made.
                      static_cast<CountdownBlockView*>(view)->setInputs(countdown->date, countdown->label);
                  }});
}

} // namespace VornDocKit
