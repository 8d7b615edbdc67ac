/*
 * Turns the parser's bibliography block into the props of VornBibliography, both when a view is
 * first made and when a later parse updates it, and registers those two steps for the block's
 * case.
 */
#include "VornDocKit/Blocks/Bibliography/BibliographyBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

BibliographyBlockView::BibliographyBlockView(QString heading, const std::vector<VorndocRender::NativeReferenceEntry>& entries,
                                             QWidget* parent)
    : VornBibliography({std::move(heading), BibliographyBlockView::entries(entries)}, parent)
{
}

// Keeps the parser's order and any duplicates. It is static, so the constructor can call it before
// the base exists; the class name in those calls is needed because the parameter entries hides the
// function.
QList<VornReferenceEntry> BibliographyBlockView::entries(const std::vector<VorndocRender::NativeReferenceEntry>& native)
{
    QList<VornReferenceEntry> mapped;
    mapped.reserve(static_cast<qsizetype>(native.size()));
    for (const auto& entry : native) mapped.append({entry.key, entry.formatted});
    return mapped;
}

// Equal props return early in setProps, and otherwise the unchanged leading lines are kept.
void BibliographyBlockView::setInputs(QString heading, const std::vector<VorndocRender::NativeReferenceEntry>& entries)
{
    setProps({std::move(heading), BibliographyBlockView::entries(entries)});
}

void BibliographyBlockView::registerIn(BlockRegistry& registry)
{
    registry.add(NativeBlock::Case::bibliography,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      const auto* list = parsed.get_if<block::Bibliography>();
                      return new BibliographyBlockView(list->heading, list->entries, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      const auto* list = parsed.get_if<block::Bibliography>();
                      // The cast relies on the view having been made by the first function
                      // registered here.
                      static_cast<BibliographyBlockView*>(view)->setInputs(list->heading, list->entries);
                  }});
}

} // namespace VornDocKit
