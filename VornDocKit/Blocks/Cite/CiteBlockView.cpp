/*
 * Connects parsed cite blocks to VornCite: registerIn() gives the registry one function that
 * creates a view and one that updates it in place.
 */
#include "VornDocKit/Blocks/Cite/CiteBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

CiteBlockView::CiteBlockView(QString key, QString formatted, QWidget* parent)
    : VornCite({std::move(key), std::move(formatted), VornCiteVariant::definition}, parent)
{
}

void CiteBlockView::registerIn(BlockRegistry& registry)
{
    // Both functions use the pointer from get_if directly, so they must receive a cite block, and
    // the second a view made by the first.
    registry.add(NativeBlock::Case::cite,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      const auto* cite = parsed.get_if<block::Cite>();
                      return new CiteBlockView(cite->key, cite->formatted, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      const auto* cite = parsed.get_if<block::Cite>();
                      static_cast<CiteBlockView*>(view)->setInputs(cite->key, cite->formatted);
                  }});
}

} // namespace VornDocKit
