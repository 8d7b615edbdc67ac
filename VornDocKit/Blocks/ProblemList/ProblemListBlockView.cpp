/*
 * Connects the parsed problem-list block to its widget through two registered functions, one that
 * creates the view and one that gives an existing view a new source. The view itself only holds
 * the list widget and passes the source on.
 */
#include "VornDocKit/Blocks/ProblemList/ProblemListBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"
#include "VorndocRender/generated/NativeRecords.h"

#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

ProblemListBlockView::ProblemListBlockView(std::optional<QString> source, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    problems_ = new VornProblemList({std::move(source)}, this);
    layout->addWidget(problems_);
    // The size hint is the greatest height, so spare room in the document does not stretch the
    // block.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void ProblemListBlockView::registerIn(BlockRegistry& registry)
{
    // Both functions dereference get_if unchecked and the second casts without a test, so they
    // rely on being called for this block case and with a view made by the first.
    registry.add(NativeBlock::Case::problemList,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      return new ProblemListBlockView(parsed.get_if<block::ProblemList>()->source, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      static_cast<ProblemListBlockView*>(view)->setSource(parsed.get_if<block::ProblemList>()->source);
                  }});
}

} // namespace VornDocKit
