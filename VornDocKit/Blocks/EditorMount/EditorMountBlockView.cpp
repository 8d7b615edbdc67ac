/*
 * Puts a single editor card in a layout without margins, so the block adds no space of its own,
 * and registers the view for the editor payload with props as the converter.
 */
#include "VornDocKit/Blocks/EditorMount/EditorMountBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

#include <QVBoxLayout>

namespace VornDocKit {

EditorMountBlockView::EditorMountBlockView(VornEditorMount::Props props, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    card_ = new VornEditorMount(std::move(props), this);
    layout->addWidget(card_);
}

void EditorMountBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<VorndocRender::block::Editor, EditorMountBlockView>(registry, &EditorMountBlockView::props);
}

} // namespace VornDocKit
