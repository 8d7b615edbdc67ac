/*
 * Feeds a parsed table of contents into VornToc. The registry gets two callbacks, one that creates
 * the view and one that updates it in place, and both convert the parser's entries through
 * entries().
 */
#include "VornDocKit/Blocks/Toc/TocBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

// The qualified name is needed because the parameter `entries` hides the function.
TocBlockView::TocBlockView(std::uint32_t depth, const std::vector<VorndocRender::NativeTocEntry>& entries, QWidget* parent)
    : VornToc({TocBlockView::entries(entries), qint64(depth), {}}, parent)
{
}

void TocBlockView::setInputs(std::uint32_t depth, const std::vector<VorndocRender::NativeTocEntry>& entries)
{
    std::vector<VornTocEntry> mapped = TocBlockView::entries(entries);
    // Equal input returns early and spares a rebuild. The comparison must precede the move below.
    if (mapped == props().entries && qint64(depth) == props().depth) return;
    setProps({std::move(mapped), qint64(depth), {}});
}

std::vector<VornTocEntry> TocBlockView::entries(const std::vector<VorndocRender::NativeTocEntry>& entries)
{
    std::vector<VornTocEntry> mapped;
    mapped.reserve(entries.size());
    for (const auto& entry : entries) mapped.push_back({entry.text, entry.id, qint64(entry.level)});
    return mapped;
}

void TocBlockView::registerIn(BlockRegistry& registry)
{
    registry.add(NativeBlock::Case::toc,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      // Relies on being called for the toc case only, as the pointer is used
                      // directly.
                      const auto* toc = parsed.get_if<block::Toc>();
                      return new TocBlockView(toc->depth, toc->entries, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      const auto* toc = parsed.get_if<block::Toc>();
                      // The cast requires a view made by the callback above.
                      static_cast<TocBlockView*>(view)->setInputs(toc->depth, toc->entries);
                  }});
}

} // namespace VornDocKit
