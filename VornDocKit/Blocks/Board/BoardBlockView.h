#pragma once
// The `::board` block as a document draws it: always the binding skeleton of the declared columns; the
// cards belong to the host that resolves the source.
#include "VornDocKit/Blocks/Board/VornBoard.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class BoardBlockView : public QWidget {
    Q_OBJECT
public:
    explicit BoardBlockView(const VorndocRender::block::Board& board, QWidget* parent = nullptr);

    void setBoard(const VorndocRender::block::Board& board);
    VornBoard* board() const { return board_; }

    static VornBoard::Props propsFor(const VorndocRender::block::Board& board);
    static void registerIn(BlockRegistry& registry);

private:
    VornBoard* board_;
    VorndocRender::block::Board shown_;
};

} // namespace VornDocKit
