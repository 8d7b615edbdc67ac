#include "VornDocKit/Renderer/VornDocDrawingSlices.h"

#include "VornDocKit/Renderer/VornDocRowChunks.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QObject>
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

    // What is left of this turn's budget, and what a sync drew in it.
    qint64 leftNs() const { return std::max<qint64>(0, turnBudgetNs - spentNs_); }
    void spend(qint64 ns)
    {
        hook();
        spentNs_ += ns;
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

    // The budget is the loop's turn's: a sync of new blocks and the slices posted before it often run in
    // the same turn, each within the budget on its own, together twice it. The loop waking for its next
    // turn (or going to sleep) gives the budget back.
    void hook()
    {
        if (hooked_) return;
        QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance();
        if (!loop) return;
        hooked_ = true;
        QObject::connect(loop, &QAbstractEventDispatcher::awake, &guard_, [this] { spentNs_ = 0; });
        QObject::connect(loop, &QAbstractEventDispatcher::aboutToBlock, &guard_, [this] { spentNs_ = 0; });
    }

    void turn()
    {
        // The first in line draws until it is done or the budget is spent, then the next; one that is
        // not done keeps its place for the next turn. A slicer going meanwhile leaves a gap.
        hook();
        QElapsedTimer clock;
        clock.start();
        const qint64 budget = leftNs();
        while (!waiting_.empty() && clock.nsecsElapsed() < budget) {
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
            if (!slicer->drawSlice(clock, budget)) break;
            // Done: its owner may have asked again for it meanwhile, as it placed what follows.
            if (!waiting_.empty() && waiting_.front() == slicer) {
                waiting_.pop_front();
                slicer->pending_ = false;
            }
        }
        spentNs_ += clock.nsecsElapsed();
        while (!waiting_.empty() && !waiting_.front()) waiting_.pop_front();
        if (!waiting_.empty()) post();
    }

    std::deque<VornDocDrawingSlices*> waiting_;
    bool posted_ = false;
    qint64 spentNs_ = 0;
    bool hooked_ = false;
    QObject guard_;
};

void VornDocDrawingSlices::sync(const VornDocEnvironment& environment)
{
    // Every block already drawn kept in line (a streamed answer's changed ones drawn again, the others
    // left alone), and the top of a new document drawn at once.
    Q_ASSERT(children_ && blocks_);
    QElapsedTimer clock;
    clock.start();
    {
        VornDocRowChunks::Edit edit(chunks_);
        children_->sync(*blocks_, environment,
                        std::max<std::size_t>(static_cast<std::size_t>(children_->count()), firstDrawn),
                        updatesWait_ ? BlockChildList::Until{&clock, Turns::ofThisThread().leftNs()} : BlockChildList::Until{});
    }
    Turns::ofThisThread().spend(clock.nsecsElapsed());
}

void VornDocDrawingSlices::drawUpTo(std::size_t count)
{
    if (count <= rows_.drawn()) return;
    VornDocRowChunks::Edit edit(chunks_);
    rows_.drawUpTo(count);
}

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
        // What a sync left behind first: those blocks are drawn already, stale.
        if (children_ && children_->isBehind()) children_->update(*blocks_, {&clock, untilNs});
        while (rows_.drawn() < rows_.count() && clock.nsecsElapsed() < untilNs) drawUpTo(rows_.drawn() + step);
    }
    const bool finished = done();
    if (drawn_) drawn_();
    return finished;
}

} // namespace VornDocKit
