/*
 * Binds parsed figure blocks to VornFigure widgets. registerIn gives the registry two functions
 * for the figure case: one makes a view from the block's source, caption and alt, the other passes
 * new values to an existing view through setInputs. That keeps the same VornFigure and leaves it
 * to setProps to decide whether anything is rebuilt.
 */
#include "VornDocKit/Blocks/Figure/FigureBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"

#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

FigureBlockView::FigureBlockView(QString src, std::optional<QString> caption, std::optional<QString> alt, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    figure_ = new VornFigure({std::move(src), std::move(caption), std::move(alt)}, this);
    layout->addWidget(figure_);
    // A cell taller than the block leaves the room below it.
    layout->addStretch(1);
}

void FigureBlockView::setInputs(QString src, std::optional<QString> caption, std::optional<QString> alt)
{
    figure_->setProps({std::move(src), std::move(caption), std::move(alt)});
}

void FigureBlockView::registerIn(BlockRegistry& registry)
{
    registry.add(NativeBlock::Case::figure,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      const auto* figure = parsed.get_if<block::Figure>();
                      return new FigureBlockView(figure->src, figure->caption, figure->alt, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      const auto* figure = parsed.get_if<block::Figure>();
                      // The cast is unchecked: the view must be one made by the first function of
                      // this entry, and the block must hold a figure.
                      static_cast<FigureBlockView*>(view)->setInputs(figure->src, figure->caption, figure->alt);
                  }});
}

} // namespace VornDocKit
