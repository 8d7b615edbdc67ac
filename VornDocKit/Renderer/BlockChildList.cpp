#include "VornDocKit/Renderer/BlockChildList.h"

#include "VornDocKit/Renderer/VornDocLayoutBatch.h"
#include "VornDocKit/Renderer/VornDocRowChunks.h"

#include <QBoxLayout>
#include <QElapsedTimer>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace VornDocKit {

using VorndocRender::NativeBlock;

namespace {

// Shows at once what an update added to the layouts of a shown view. Qt shows a child a shown layout
// takes one event later, and that show lays out every layout above it up to the window: in a streamed
// answer it measured every row of the answer again, seconds a turn for half a megabyte. Shown now, with
// the view's layouts suspended (those around it are, for the sync), each layout is laid out once, the
// innermost first. Chunks of rows are left alone: their rows are shown as they are placed.
void showWhatAnUpdateAdded(QWidget* view)
{
    if (!view->isVisible()) return;
    std::vector<QWidget*> walked;
    std::vector<QWidget*> waiting;
    std::vector<QWidget*> open{view};
    while (!open.empty()) {
        QWidget* widget = open.back();
        open.pop_back();
        walked.push_back(widget);
        for (QObject* object : widget->children()) {
            if (!object->isWidgetType()) continue;
            auto* child = static_cast<QWidget*>(object);
            if (child->isWindow() || VornDocRowChunks::isChunk(child)) continue;
            if (child->isHidden()) {
                // Hidden on purpose, or never given to a layout: Qt would not show it either.
                if (child->testAttribute(Qt::WA_WState_ExplicitShowHide) || !child->testAttribute(Qt::WA_LaidOut)) continue;
                waiting.push_back(child);
                continue;
            }
            open.push_back(child);
        }
    }
    if (waiting.empty()) return;
    std::vector<std::unique_ptr<VornDocLayoutBatch>> batches;
    batches.reserve(walked.size());
    for (QWidget* widget : walked)
        if (widget->layout()) batches.push_back(std::make_unique<VornDocLayoutBatch>(widget));
    for (QWidget* child : waiting) child->show();
    while (!batches.empty()) batches.pop_back();
}

} // namespace

BlockChildList::BlockChildList(QBoxLayout* layout, Level level, int firstIndex, const BlockRegistry& registry)
    : layout_(layout), parent_(layout->parentWidget()), level_(level), firstIndex_(firstIndex), registry_(registry)
{
}

BlockChildList::BlockChildList(QWidget* parent, Level level, const BlockRegistry& registry)
    : layout_(nullptr), parent_(parent), level_(level), firstIndex_(0), registry_(registry)
{
}

BlockChildList::BlockChildList(BlockChildPlacement& placement, Level level, const BlockRegistry& registry)
    : layout_(nullptr), parent_(nullptr), placement_(&placement), level_(level), firstIndex_(0), registry_(registry)
{
}

QWidget* BlockChildList::parentFor(std::size_t position) const
{
    if (placement_) return placement_->parentFor(position);
    return layout_ ? layout_->parentWidget() : parent_;
}

QList<QWidget*> BlockChildList::widgets() const
{
    QList<QWidget*> views;
    views.reserve(qsizetype(children_.size()));
    for (const Child& child : children_) views << child.view;
    return views;
}

std::vector<NativeBlock> BlockChildList::letGo()
{
    std::vector<NativeBlock> blocks;
    blocks.reserve(children_.size());
    for (Child& child : children_) blocks.push_back(std::move(child.block));
    children_.clear();
    cursor_ = 0;
    behind_ = false;
    return blocks;
}

int BlockChildList::layoutIndex(std::size_t position) const
{
    // The children stand in order from the first index on, unless an owner slid something between them.
    const int expected = firstIndex_ + static_cast<int>(position);
    QLayoutItem* item = layout_->itemAt(expected);
    if (item && item->widget() == children_[position].view) return expected;
    return layout_->indexOf(children_[position].view);
}

bool BlockChildUntil::passed() const { return clock && clock->nsecsElapsed() >= ns; }

void BlockChildList::sync(const std::vector<NativeBlock>& blocks, const VornDocEnvironment& environment, std::size_t count,
                          Until until)
{
    count = std::min(count, blocks.size());
    VornDocEnvironment childEnvironment = environment;
    if (level_ == Level::raised) ++childEnvironment.dispatchLevel;
    if (!(childEnvironment == environment_))
        for (Child& child : children_) child.environmentStale = true;
    environment_ = childEnvironment;

    // The children the owner places itself are no layout's items here: only a layout of ours is
    // suspended while its children come and go.
    std::optional<VornDocLayoutBatch> batch;
    if (layout_) batch.emplace(layout_->parentWidget());
    if (placement_) placement_->begin();
    while (children_.size() > count) {
        const std::size_t last = children_.size() - 1;
        if (placement_) placement_->remove(last, children_.back().view);
        else if (layout_) VornDocLayoutBatch::removeAt(layout_, layoutIndex(last));
        else delete children_.back().view;
        children_.pop_back();
    }
    updateWithin(blocks, children_.size(), until, batch ? &*batch : nullptr);
    append(blocks, count, batch ? &*batch : nullptr);
    if (placement_) placement_->end();
}

bool BlockChildList::update(const std::vector<NativeBlock>& blocks, Until until)
{
    if (!behind_) return true;
    std::optional<VornDocLayoutBatch> batch;
    if (layout_) batch.emplace(layout_->parentWidget());
    if (placement_) placement_->begin();
    const bool done = updateWithin(blocks, std::min(children_.size(), blocks.size()), until, batch ? &*batch : nullptr);
    if (placement_) placement_->end();
    return done;
}

bool BlockChildList::updateWithin(const std::vector<NativeBlock>& blocks, std::size_t common, Until until,
                                  VornDocLayoutBatch* batch)
{
    behind_ = false;
    if (common == 0) return true;
    // The last first: a streamed answer grows there, under its reader's eyes. Then the others from
    // where the last pass stopped, so that no child waits behind the same ones at every new payload
    // (a streamed answer's tables of contents all change with each heading).
    bringInLine(common - 1, blocks[common - 1], batch);
    const std::size_t others = common - 1;
    if (cursor_ >= others) cursor_ = 0;
    for (std::size_t step = 0; step < others; ++step) {
        if (until.passed()) {
            cursor_ = (cursor_ + step) % others;
            behind_ = true;
            return false;
        }
        const std::size_t position = (cursor_ + step) % others;
        bringInLine(position, blocks[position], batch);
    }
    return true;
}

bool BlockChildList::bringInLineNow(std::size_t position, const std::vector<NativeBlock>& blocks)
{
    if (position >= children_.size() || position >= blocks.size()) return false;
    const Child& child = children_[position];
    QWidget* before = child.view;
    const bool told = child.environmentStale && !(VornDocEnvironment::of(child.view) == environment_);
    std::optional<VornDocLayoutBatch> batch;
    if (layout_) batch.emplace(layout_->parentWidget());
    if (placement_) placement_->begin();
    bringInLine(position, blocks[position], batch ? &*batch : nullptr);
    if (placement_) placement_->end();
    return told || children_[position].view != before;
}

void BlockChildList::bringInLine(std::size_t position, const NativeBlock& block, VornDocLayoutBatch* batch)
{
    Child& child = children_[position];
    const bool environmentStale = std::exchange(child.environmentStale, false);
    if (child.block.kind() == block.kind()) {
        const bool payloadChanged = !(child.block == block);
        if (!payloadChanged && !environmentStale) return;
        if (payloadChanged) child.block = block;
        // Its chunk suspended for the sync, so that what the update shows lays out no more than
        // the view, and the chunk is laid out once when the sync ends.
        if (placement_ && child.view->isVisible()) placement_->parentFor(position);
        if (registry_.update(child.view, child.block, environment_, environmentStale)) {
            showWhatAnUpdateAdded(child.view);
            return;
        }
    } else {
        child.block = block;
    }
    QWidget* replacement = registry_.create(child.block, environment_, parentFor(position));
    if (placement_) {
        placement_->place(position, replacement, child.view);
    } else if (layout_) {
        const int at = layoutIndex(position);
        VornDocLayoutBatch::removeAt(layout_, at);
        layout_->insertWidget(at, replacement);
        batch->show(replacement);
    } else {
        delete child.view;
    }
    child.view = replacement;
}

void BlockChildList::extend(const std::vector<NativeBlock>& blocks, std::size_t count)
{
    std::optional<VornDocLayoutBatch> batch;
    if (layout_) batch.emplace(layout_->parentWidget());
    if (placement_) placement_->begin();
    append(blocks, std::min(count, blocks.size()), batch ? &*batch : nullptr);
    if (placement_) placement_->end();
}

void BlockChildList::append(const std::vector<NativeBlock>& blocks, std::size_t count, VornDocLayoutBatch* batch)
{
    for (std::size_t i = children_.size(); i < count; ++i) {
        QWidget* view = registry_.create(blocks[i], environment_, parentFor(i));
        if (placement_) {
            placement_->place(i, view, nullptr);
        } else if (layout_) {
            layout_->insertWidget(firstIndex_ + static_cast<int>(i), view);
            batch->show(view);
        }
        children_.push_back(Child{blocks[i], view});
    }
}

} // namespace VornDocKit
