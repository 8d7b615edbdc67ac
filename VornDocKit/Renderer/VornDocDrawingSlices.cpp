#include "VornDocKit/Renderer/VornDocDrawingSlices.h"

#include "VornDocKit/Renderer/VornDocRowChunks.h"

#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/WindowRepaint.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <climits>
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
    if (chunks_.isStopped()) return;
    QElapsedTimer clock;
    clock.start();
    {
        VornDocRowChunks::Edit edit(chunks_);
        // Rows of chunks behind are brought in line with their chunks: in a new palette first.
        const qint64 budget = lazyView_ && chunks_.anyBehind() ? 0 : Turns::ofThisThread().leftNs();
        children_->sync(*blocks_, environment,
                        std::max<std::size_t>(static_cast<std::size_t>(children_->count()), firstDrawn),
                        updatesWait_ ? BlockChildList::Until{&clock, budget} : BlockChildList::Until{});
    }
    Turns::ofThisThread().spend(clock.nsecsElapsed());
}

void VornDocDrawingSlices::drawUpTo(std::size_t count)
{
    if (chunks_.isStopped() || count <= rows_.drawn()) return;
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

bool VornDocDrawingSlices::done() const
{
    if (chunks_.isStopped()) return true;
    return rows_.drawn() >= rows_.count() && !(children_ && children_->isBehind()) && !(lazyView_ && chunks_.anyBehind());
}

// Watches the lazy view's window for the request that paints it: the chunks of the view on screen are
// brought in line before anything is painted. (The view's own paint event covers less than it shows: Qt
// leaves out what opaque children cover.)
class VornDocDrawingSlices::PaintWatch final : public QObject {
public:
    explicit PaintWatch(VornDocDrawingSlices& slices) : slices_(slices) {}

    void watch(QWidget* window)
    {
        if (window == window_) return;
        if (window_) window_->removeEventFilter(this);
        window_ = window;
        if (window_) window_->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::UpdateRequest && watched == window_ && slices_.lazyView_ && slices_.chunks_.anyBehind())
            slices_.catchUp(VornDocRowChunks::shownPart(slices_.lazyView_));
        return false;
    }

private:
    VornDocDrawingSlices& slices_;
    QPointer<QWidget> window_;
};

void VornDocDrawingSlices::followLazily(QWidget* view)
{
    Q_ASSERT(children_ && blocks_);
    lazyView_ = view;
    paintWatch_ = std::make_unique<PaintWatch>(*this);
    chunks_.followLazily([this] {
        if (lazyView_) paintWatch_->watch(lazyView_->window());
        drawLater();
    });
}

void VornDocDrawingSlices::catchUp(const QRegion& region)
{
    if (!lazyView_ || !chunks_.anyBehind() || chunks_.isStopped()) return;
    QElapsedTimer clock;
    clock.start();
    for (int index = 0; index < chunks_.chunkCount(); ++index) {
        const QWidget* chunk = chunks_.chunkAt(index);
        if (chunks_.isBehind(index) && chunk->parentWidget() == lazyView_ && region.intersects(chunk->geometry()))
            catchUpChunk(index);
    }
    Turns::ofThisThread().spend(clock.nsecsElapsed());
}

int VornDocDrawingSlices::nearestBehind() const
{
    const QRect shown = VornDocRowChunks::shownPart(lazyView_);
    int nearest = -1;
    int nearestDistance = INT_MAX;
    for (int index = 0; index < chunks_.chunkCount(); ++index) {
        if (!chunks_.isBehind(index)) continue;
        const QRect chunk = chunks_.chunkAt(index)->geometry();
        int distance = index;
        if (!shown.isEmpty())
            distance = chunk.intersects(shown) ? 0 : std::min(std::abs(chunk.top() - shown.bottom()), std::abs(shown.top() - chunk.bottom()));
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = index;
        }
    }
    return nearest;
}

void VornDocDrawingSlices::catchUpChunk(int index)
{
    VornDocRowChunks::Edit edit(chunks_);
    const bool told = chunks_.catchUp(index);
    QWidget* chunk = chunks_.chunkAt(index);
    // Each view hears of the change once: with its row's new environment, or told now.
    QList<QWidget*> heard;
    const std::size_t first = static_cast<std::size_t>(index) * VornDocRowChunks::rowsPerChunk;
    const std::size_t end = std::min(first + VornDocRowChunks::rowsPerChunk, static_cast<std::size_t>(children_->count()));
    for (std::size_t position = first; position < end; ++position)
        if (children_->bringInLineNow(position, *blocks_)) heard << children_->widgetAt(static_cast<int>(position));
    if (!told) return;
    QPointer<QWidget> alive(chunk);
    QEvent event(Platform::ViewKit::Environment::changeEventType());
    QCoreApplication::sendEvent(chunk, &event);
    if (!alive) return;
    Platform::ViewKit::repaintWhereShown(chunk);
    for (QWidget* child : chunk->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!heard.contains(child)) Platform::ViewKit::Environment::notify(child);
}

bool VornDocDrawingSlices::drawSlice(const QElapsedTimer& clock, qint64 untilNs)
{
    // The chunks behind first, the nearest to the screen first: the rows in them are stale.
    while (lazyView_ && chunks_.anyBehind() && clock.nsecsElapsed() < untilNs) {
        const int nearest = nearestBehind();
        if (nearest < 0) break;
        catchUpChunk(nearest);
    }
    if (lazyView_ && chunks_.anyBehind()) return false;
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
