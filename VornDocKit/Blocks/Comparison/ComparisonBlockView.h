#pragma once
// The `::comparison` block as a document draws it: the matrix of its pipe table, the highlighted column
// picked by name. A re-parse that keeps the block keeps the view and the width it measured.
#include "VornDocKit/Blocks/Comparison/VornComparison.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class ComparisonBlockView : public VornComparison {
    Q_OBJECT
public:
    explicit ComparisonBlockView(const VorndocRender::block::Comparison& comparison, QWidget* parent = nullptr);

    static Props propsOf(const VorndocRender::block::Comparison& comparison);
    void setInputs(const VorndocRender::block::Comparison& comparison);

    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
