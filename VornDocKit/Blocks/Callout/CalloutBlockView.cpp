/*
 * Wraps one callout panel in a widget without margins and connects it to the block registry. The
 * registry holds two callbacks, one that creates the view and one that feeds a changed block to an
 * existing view, so an edit can keep the widget. Both routes read the type word through kindFor().
 */
#include "VornDocKit/Blocks/Callout/CalloutBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"

#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

CalloutBlockView::CalloutBlockView(QString calloutType, std::optional<QString> title, QString content, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    callout_ = new VornCallout({kindFor(calloutType), std::move(title), std::move(content)}, this);
    layout->addWidget(callout_);
}

void CalloutBlockView::setInputs(QString calloutType, std::optional<QString> title, QString content)
{
    // The panel stays the same object, so a pointer taken from callout() remains valid across
    // updates.
    callout_->setProps({kindFor(calloutType), std::move(title), std::move(content)});
}

void CalloutBlockView::registerIn(BlockRegistry& registry)
{
    registry.add(NativeBlock::Case::callout,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      // Used without a null test, here and in the update below: both callbacks
                      // rely on being called for callout blocks only.
                      const auto* callout = parsed.get_if<block::Callout>();
                      return new CalloutBlockView(callout->calloutType, callout->title, callout->content, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      const auto* callout = parsed.get_if<block::Callout>();
                      // The cast is unchecked and relies on the view being one that the create
                      // callback above returned.
                      static_cast<CalloutBlockView*>(view)->setInputs(callout->calloutType, callout->title,
                                                                      callout->content);
                  }});
}

} // namespace VornDocKit
