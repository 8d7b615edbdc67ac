#pragma once
// The `::toc` block as a document draws it: the parser's headings to the authored depth, as plain
// text rows (a document passes no selection callback).
#include "VornDocKit/Blocks/Toc/VornToc.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class TocBlockView : public VornToc {
    Q_OBJECT
public:
    TocBlockView(std::uint32_t depth, const std::vector<VorndocRender::NativeTocEntry>& entries, QWidget* parent = nullptr);
    void setInputs(std::uint32_t depth, const std::vector<VorndocRender::NativeTocEntry>& entries);

    // One for one, in order; the level widened to a signed 64-bit number.
    static std::vector<VornTocEntry> entries(const std::vector<VorndocRender::NativeTocEntry>& entries);
    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
