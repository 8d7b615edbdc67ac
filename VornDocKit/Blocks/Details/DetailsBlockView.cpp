/*
 * Connects a parsed details block to the disclosure widget: one registered callback builds a view
 * from the block, and the other pushes a re-parsed block into that same view.
 */
#include "VornDocKit/Blocks/Details/DetailsBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"

#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

DetailsBlockView::DetailsBlockView(std::optional<QString> title, bool isInitiallyExpanded, QString content, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    details_ = new VornDetails({std::move(title), std::move(content), isInitiallyExpanded}, this);
    layout->addWidget(details_);
}

void DetailsBlockView::setInputs(std::optional<QString> title, bool isInitiallyExpanded, QString content)
{
    // The child widget is updated, not replaced, which is what lets the reader's open state
    // outlive a changed title or body.
    details_->setProps({std::move(title), std::move(content), isInitiallyExpanded});
}

void DetailsBlockView::registerIn(BlockRegistry& registry)
{
    // Both callbacks count on the registered case: get_if has to find a Details, and the view
    // given to the second has to be one the first created, as static_cast checks nothing.
    registry.add(NativeBlock::Case::details,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      const auto* details = parsed.get_if<block::Details>();
                      return new DetailsBlockView(details->title, details->open, details->content, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      const auto* details = parsed.get_if<block::Details>();
                      static_cast<DetailsBlockView*>(view)->setInputs(details->title, details->open, details->content);
                  }});
}

} // namespace VornDocKit
