/*
 * Turns a parsed list block into the preview widget and gives the registry the pair of callbacks
 * that build and update it. Construction and later updates both map the block through propsFor, so
 * a reused view ends up with the same props as a newly built one.
 */
#include "VornDocKit/Blocks/List/ListBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"

#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

ListBlockView::ListBlockView(const block::List& list, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    list_ = new VornList(propsFor(list), this);
    layout->addWidget(list_);
    // The size hint is the vertical ceiling, so spare height in the document does not stretch the
    // card.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

VornList::Props ListBlockView::propsFor(const block::List& list)
{
    VornList::Props props{list.source, list.display};
    props.filters = QStringList(list.filters.begin(), list.filters.end());
    props.sortField = list.sortField;
    props.sortDescending = list.sortDescending;
    props.preload = list.preload;
    props.stream = list.stream;
    if (list.onSelect) props.onSelect = list.onSelect->raw;
    props.itemTemplate = list.itemTemplate;
    return props;
}

void ListBlockView::registerIn(BlockRegistry& registry)
{
    // Both callbacks dereference get_if unchecked, so they must only run for blocks of this case.
    registry.add(NativeBlock::Case::list,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      return new ListBlockView(*parsed.get_if<block::List>(), parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      static_cast<ListBlockView*>(view)->setList(*parsed.get_if<block::List>());
                  }});
}

} // namespace VornDocKit
