/*
 * Connects the parsed notes block to the aside: one callback builds the view from the block's
 * content, the other pushes new content into a view already built.
 */
#include "VornDocKit/Blocks/Notes/NotesBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"

#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;

NotesBlockView::NotesBlockView(QString content, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    notes_ = new VornNotes({std::move(content)}, this);
    layout->addWidget(notes_);
}

void NotesBlockView::registerIn(BlockRegistry& registry)
{
    registry.add(NativeBlock::Case::notes,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      return new NotesBlockView(parsed.get_if<VorndocRender::block::Notes>()->content, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      // The cast and the unchecked get_if rely on the registry pairing this
                      // callback with views made above and with blocks of the notes case.
                      static_cast<NotesBlockView*>(view)->setContent(parsed.get_if<VorndocRender::block::Notes>()->content);
                  }});
}

} // namespace VornDocKit
