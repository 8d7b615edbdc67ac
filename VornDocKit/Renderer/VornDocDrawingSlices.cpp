#include "VornDocKit/Renderer/VornDocDrawingSlices.h"

#include "VornDocKit/Renderer/VornDocRowChunks.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <deque>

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

// The slicers waiting for a turn, in the order they asked, and the one turn posted for them all.
class VornDocDrawingSlices::Turns {
public:
    static Turns& ofThisThread()
    {
        thread_local Turns turns;
        return turns;
    }

    void wait(VornDocDrawingSlices* slicer)
    {
        waiting_.push_back(slicer);
        post();
    }

    bool ownRowsWait() const
    {
        return std::any_of(waiting_.begin(), waiting_.end(), [](const VornDocDrawingSlices* slicer) {
            return slicer && !slicer->children_ && slicer->owner_ && !slicer->done();
        });
    }

    void leave(VornDocDrawingSlices* slicer)
    {
        if (const auto it = std::find(waiting_.begin(), waiting_.end(), slicer); it != waiting_.end()) *it = nullptr;
    }

private:
    void post()
    {
        if (posted_) return;
        posted_ = true;
        QTimer::singleShot(0, [this] {
            posted_ = false;
            turn();
        });
    }

    void turn()
    {
        // The first in line draws until it is done or the budget is spent, then the next; one that is
        // not done keeps its place for the next turn. A slicer going meanwhile leaves a gap.
        QElapsedTimer clock;
        clock.start();
        while (!waiting_.empty() && clock.nsecsElapsed() < turnBudgetNs) {
            VornDocDrawingSlices* slicer = waiting_.front();
            if (!slicer) {
                waiting_.pop_front();
                continue;
            }
            if (!slicer->owner_ || slicer->done()) {
                waiting_.pop_front();
                slicer->pending_ = false;
                continue;
            }
            if (!slicer->drawSlice(clock, turnBudgetNs)) break;
            // Done: its owner may have asked again for it meanwhile, as it placed what follows.
            if (!waiting_.empty() && waiting_.front() == slicer) {
                waiting_.pop_front();
                slicer->pending_ = false;
            }
        }
        while (!waiting_.empty() && !waiting_.front()) waiting_.pop_front();
        if (!waiting_.empty()) post();
    }

    std::deque<VornDocDrawingSlices*> waiting_;
    bool posted_ = false;
};

VornDocDrawingSlices::~VornDocDrawingSlices()
{
    if (pending_) Turns::ofThisThread().leave(this);
}

bool VornDocDrawingSlices::ownRowsWait() { return Turns::ofThisThread().ownRowsWait(); }

void VornDocDrawingSlices::drawLater()
{
    if (pending_ || done() || !owner_) return;
    pending_ = true;
    Turns::ofThisThread().wait(this);
}

bool VornDocDrawingSlices::drawSlice(const QElapsedTimer& clock, qint64 untilNs)
{
    // The pass that ends a slice lays out the chunks it grew and walks the top column's chunks, a
    // fraction of the drawing however long the document.
    constexpr std::size_t step = 16;
    {
        // One layout pass for the whole slice.
        VornDocRowChunks::Edit edit(chunks_);
        while (!done() && clock.nsecsElapsed() < untilNs) drawUpTo(rows_.drawn() + step);
    }
    const bool finished = done();
    if (drawn_) drawn_();
    return finished;
}

} // namespace VornDocKit
