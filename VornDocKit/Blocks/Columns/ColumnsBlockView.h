#pragma once
// The `::columns` block as a document draws it: every fragment, in source order and untrimmed, drawn by
// the kit's Markdown prose view as one card of the grid.
#include "VornDocKit/Blocks/Columns/VornColumns.h"
#include "VorndocRender/generated/NativeRecords.h"

#include <vector>

namespace VornDocKit {

class BlockRegistry;

class ColumnsBlockView : public VornColumns {
    Q_OBJECT
public:
    explicit ColumnsBlockView(std::vector<VorndocRender::NativeColumnContent> columns, QWidget* parent = nullptr);

    static QList<VornColumnCell> cells(const std::vector<VorndocRender::NativeColumnContent>& columns);
    void setColumns(std::vector<VorndocRender::NativeColumnContent> columns);

    static void registerIn(BlockRegistry& registry);

private:
    std::vector<VorndocRender::NativeColumnContent> columns_;
};

} // namespace VornDocKit
