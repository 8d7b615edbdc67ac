/*
 * Holds one VornFootnote in a widget without margins, and registers a pair of functions for the
 * footnote case: one builds the view, the other passes a re-parsed id and body to a view already
 * built.
 */
#include "VornDocKit/Blocks/Footnote/FootnoteBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"

#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

FootnoteBlockView::FootnoteBlockView(std::optional<QString> id, QString content, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    footnote_ = new VornFootnote({std::move(id), std::move(content)}, this);
    layout->addWidget(footnote_);
}

void FootnoteBlockView::registerIn(BlockRegistry& registry)
{
    // Both functions count on a footnote block, using what get_if returns as it is. The update
    // also counts on a view made by the first function, which its static_cast requires.
    registry.add(NativeBlock::Case::footnote,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      const auto* note = parsed.get_if<block::Footnote>();
                      return new FootnoteBlockView(note->id, note->content, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      const auto* note = parsed.get_if<block::Footnote>();
                      static_cast<FootnoteBlockView*>(view)->setInputs(note->id, note->content);
                  }});
}

} // namespace VornDocKit
