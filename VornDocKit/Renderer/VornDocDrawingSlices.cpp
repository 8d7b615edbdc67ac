#include "VornDocKit/Renderer/VornDocDrawingSlices.h"

#include "VornDocKit/Renderer/VornDocRowChunks.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace VornDocKit {

VornDocDrawingSlices::VornDocDrawingSlices(QObject* owner, BlockChildList& children, VornDocRowChunks& chunks,
                                           const std::vector<VorndocRender::NativeBlock>& blocks,
                                           std::function<void()> drawn)
    : owner_(owner),
      children_(&children),
      chunks_(chunks),
      blocks_(&blocks),
      rows_{[&blocks] { return blocks.size(); }, [&children] { return static_cast<std::size_t>(children.count()); },
            [&children, &blocks](std::size_t count) { children.extend(blocks, count); }},
      drawn_(std::move(drawn))
{
}

VornDocDrawingSlices::VornDocDrawingSlices(QObject* owner, VornDocRowChunks& chunks, Rows rows)
    : owner_(owner), chunks_(chunks), rows_(std::move(rows))
{
}

void VornDocDrawingSlices::sync(const VornDocEnvironment& environment)
{
    // Every block already drawn kept in line (a streamed answer's changed ones drawn again, the others
    // left alone), and the top of a new document drawn at once.
    Q_ASSERT(children_ && blocks_);
    VornDocRowChunks::Edit edit(chunks_);
    children_->sync(*blocks_, environment, std::max<std::size_t>(static_cast<std::size_t>(children_->count()), firstDrawn));
}

void VornDocDrawingSlices::drawUpTo(std::size_t count)
{
    if (count <= rows_.drawn()) return;
    VornDocRowChunks::Edit edit(chunks_);
    rows_.drawUpTo(count);
}

void VornDocDrawingSlices::drawLater()
{
    if (pending_ || done() || !owner_) return;
    pending_ = true;
    QTimer::singleShot(0, owner_, [this] {
        pending_ = false;
        drawSlice();
    });
}

void VornDocDrawingSlices::drawSlice()
{
    // Some 30 ms of blocks a turn of the loop. The pass that ends a slice lays out the chunks it grew
    // and walks the top column's chunks, a fraction of the drawing however long the document.
    constexpr qint64 sliceNs = 30'000'000;
    constexpr std::size_t step = 16;
    QElapsedTimer clock;
    clock.start();
    {
        // One layout pass for the whole slice.
        VornDocRowChunks::Edit edit(chunks_);
        while (!done() && clock.nsecsElapsed() < sliceNs) drawUpTo(rows_.drawn() + step);
    }
    if (drawn_) drawn_();
    drawLater();
}

} // namespace VornDocKit
