#pragma once
// The `::before-after` block as a document draws it: the red and green cards of its `before:` and
// `after:` lines with the transition between them, laid out by the column's size class.
#include "VornDocKit/Blocks/BeforeAfter/VornBeforeAfter.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class BeforeAfterBlockView : public VornBeforeAfter {
    Q_OBJECT
public:
    explicit BeforeAfterBlockView(const VorndocRender::block::BeforeAfter& block, QWidget* parent = nullptr);

    // Field for field, in order; nothing trimmed or dropped.
    static QList<VornBeforeAfterItem> items(const std::vector<VorndocRender::NativeBeforeAfterItem>& items);
    static Props propsOf(const VorndocRender::block::BeforeAfter& block);
    void setInputs(const VorndocRender::block::BeforeAfter& block) { setProps(propsOf(block)); }

    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
