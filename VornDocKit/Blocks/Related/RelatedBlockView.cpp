/*
 * Adapts a parsed related block to the VornRelated card. The first registered function builds the
 * view and the second feeds a parsed block to an existing one; both paths map the records through
 * items() and give the card the same static callback, which passes a chosen target on to the kit's
 * link activation.
 */
#include "VornDocKit/Blocks/Related/RelatedBlockView.h"

#include "VornDocKit/Primitives/VornDocHrefActivation.h"
#include "VornDocKit/Renderer/BlockDispatcher.h"

#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

RelatedBlockView::RelatedBlockView(const std::vector<VorndocRender::NativeRelatedItem>& items, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    related_ = new VornRelated({this->items(items), &RelatedBlockView::activate}, this);
    layout->addWidget(related_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void RelatedBlockView::setItems(const std::vector<VorndocRender::NativeRelatedItem>& items)
{
    // The card compares the new list with its current one, so an unchanged list keeps its lines.
    related_->setProps({this->items(items), &RelatedBlockView::activate});
}

// Filled by position: the order title, href, relation has to match the fields of VornRelatedItem.
VornRelatedItem RelatedBlockView::item(const VorndocRender::NativeRelatedItem& item) { return {item.title, item.href, item.relation}; }

QList<VornRelatedItem> RelatedBlockView::items(const std::vector<VorndocRender::NativeRelatedItem>& items)
{
    QList<VornRelatedItem> mapped;
    mapped.reserve(qsizetype(items.size()));
    for (const auto& each : items) mapped << item(each);
    return mapped;
}

void RelatedBlockView::activate(const QString& href) { VornDocHrefActivation::activate(href.trimmed()); }

void RelatedBlockView::registerIn(BlockRegistry& registry)
{
    // Both functions dereference get_if untested, which holds only for a block of the related case
    // they are registered under; the cast likewise needs a view made by the first function.
    registry.add(NativeBlock::Case::related,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      return new RelatedBlockView(parsed.get_if<block::Related>()->items, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      static_cast<RelatedBlockView*>(view)->setItems(parsed.get_if<block::Related>()->items);
                  }});
}

} // namespace VornDocKit
