/*
 * Maps a parsed board record to the props of one child board, created once and updated in place.
 * The last record is kept so that an equal one causes no work.
 */
#include "VornDocKit/Blocks/Board/BoardBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"

#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

BoardBlockView::BoardBlockView(const block::Board& board, QWidget* parent) : QWidget(parent), shown_(board)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    board_ = new VornBoard(propsFor(board), this);
    layout->addWidget(board_);
    // Maximum makes the size hint the tallest the view may grow, so spare height in a column is
    // not given to it.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void BoardBlockView::setBoard(const block::Board& board)
{
    if (board == shown_) return;
    shown_ = board;
    board_->setProps(propsFor(board));
}

VornBoard::Props BoardBlockView::propsFor(const block::Board& board)
{
    VornBoard::Props props{VornBoardStyle::skeletonLanes(QStringList(board.columns.begin(), board.columns.end()))};
    props.source = board.source;
    props.cardTemplate = board.cardTemplate;
    props.preload = board.preload;
    props.skeleton = true;
    return props;
}

// Both lambdas dereference get_if, which finds a value only in a board record, so they depend on
// being registered under the board case. The update also casts to the type the first lambda
// creates.
void BoardBlockView::registerIn(BlockRegistry& registry)
{
    registry.add(NativeBlock::Case::board,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      return new BoardBlockView(*parsed.get_if<block::Board>(), parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      static_cast<BoardBlockView*>(view)->setBoard(*parsed.get_if<block::Board>());
                  }});
}

} // namespace VornDocKit
