/*
 * Wraps the code editor well in a layout without margins, so it fills the block, and registers the
 * view together with the function that turns a parsed payload into props.
 */
#include "VornDocKit/Blocks/CodeEditor/CodeEditorBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

#include <QVBoxLayout>

namespace VornDocKit {

CodeEditorBlockView::CodeEditorBlockView(VornCodeEditor::Props props, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    editor_ = new VornCodeEditor(std::move(props), this);
    layout->addWidget(editor_);
}

void CodeEditorBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<VorndocRender::block::CodeEditor, CodeEditorBlockView>(registry, &CodeEditorBlockView::props);
}

} // namespace VornDocKit
