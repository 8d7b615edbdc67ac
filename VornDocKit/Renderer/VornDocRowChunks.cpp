#include "VornDocKit/Renderer/VornDocRowChunks.h"

#include "VornDocKit/Primitives/VornDocTopColumn.h"
#include "VornDocKit/Renderer/VornDocLayoutBatch.h"

#include <QBoxLayout>
#include <QWidget>

#include <algorithm>

namespace VornDocKit {

namespace {

// A chunk keeps its place and height in the document while it is parked (VornDocChunkParking.h lays
// it out meanwhile).
class RowChunk final : public VornDocColumnWidget {
public:
    explicit RowChunk(QWidget* parent) : VornDocColumnWidget(parent)
    {
        QSizePolicy policy = sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        setSizePolicy(policy);
    }
};

} // namespace

bool VornDocRowChunks::isChunk(const QWidget* widget)
{
    return dynamic_cast<const RowChunk*>(widget) != nullptr;
}

bool VornDocRowChunks::isParked(const QWidget* chunk)
{
    return chunk->isHidden() && chunk->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

VornDocRowChunks::VornDocRowChunks(QBoxLayout* column, int firstIndex)
    : column_(column), content_(column->parentWidget()), firstIndex_(firstIndex)
{
}

VornDocRowChunks::~VornDocRowChunks() = default;

void VornDocRowChunks::begin()
{
    if (depth_++ == 0) columnBatch_ = std::make_unique<VornDocLayoutBatch>(content_);
}

void VornDocRowChunks::end()
{
    if (--depth_ > 0) return;
    // A suspended chunk's layout does not tell the top column that the chunk's height changed.
    for (const std::size_t index : touched_)
        if (index < chunks_.size()) chunks_[index].widget->updateGeometry();
    fitContent();
    // The top column first: it gives each chunk its place, which the chunk's own pass then fills.
    columnBatch_.reset();
    for (const std::size_t index : touched_)
        if (index < chunks_.size()) chunks_[index].batch.reset();
    touched_.clear();
}

void VornDocRowChunks::fitContent()
{
    // Grown to the column's height before the column is laid out: laid out in the old height, every
    // chunk was squeezed into it and moved back when the scroll area grew the content, two passes
    // over every row for each slice of a long document.
    if (!content_->isVisible()) return;
    const int needed = column_->hasHeightForWidth() ? column_->totalHeightForWidth(content_->width())
                                                    : column_->totalSizeHint().height();
    if (needed > content_->height()) content_->resize(content_->width(), needed);
}

VornDocRowChunks::Chunk& VornDocRowChunks::touch(std::size_t position)
{
    Q_ASSERT(depth_ > 0);
    const std::size_t index = position / rowsPerChunk;
    if (index == chunks_.size()) {
        auto* widget = new RowChunk(content_);
        widget->setObjectName(QStringLiteral("vorndoc.renderer.chunk"));
        auto* layout = new VornDocTopColumn(widget);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(column_->spacing());
        column_->insertWidget(firstIndex_ + static_cast<int>(index), widget);
        // Shown now, its column suspended, so that its rows show as they come without a pass each.
        if (content_->isVisible()) widget->show();
        index_.insert(widget, static_cast<int>(index));
        chunks_.push_back(Chunk{widget, nullptr});
    }
    Chunk& chunk = chunks_.at(index);
    if (!chunk.batch && isParked(chunk.widget) && content_->isVisible()) chunk.widget->show();
    if (!chunk.batch) {
        chunk.batch = std::make_unique<VornDocLayoutBatch>(chunk.widget);
        touched_.push_back(index);
    }
    return chunk;
}

QWidget* VornDocRowChunks::chunkFor(std::size_t position)
{
    return touch(position).widget;
}

QBoxLayout* VornDocRowChunks::layoutFor(std::size_t position)
{
    return static_cast<QBoxLayout*>(touch(position).widget->layout());
}

QWidget* VornDocRowChunks::parentFor(std::size_t position)
{
    return chunkFor(position);
}

void VornDocRowChunks::place(std::size_t position, QWidget* view, QWidget* replaced)
{
    Chunk& chunk = touch(position);
    auto* layout = static_cast<QBoxLayout*>(chunk.widget->layout());
    if (replaced) {
        const int at = layout->indexOf(replaced);
        VornDocLayoutBatch::removeAt(layout, at);
        layout->insertWidget(at, view);
    } else {
        layout->addWidget(view);
    }
    if (const QMargins margins = column_->contentsMargins();
        chunk.widget->isVisible() && content_->width() > margins.left() + margins.right()) {
        // At the width it will stand at before it shows: a row shown at a new widget's default width
        // broke all its text into lines for that width first, in its own layout's pass.
        const int width = content_->width() - margins.left() - margins.right();
        view->ensurePolished();
        const int height = view->hasHeightForWidth() ? view->heightForWidth(width) : view->sizeHint().height();
        view->resize(width, std::max(height, 0));
    }
    chunk.batch->show(view);
}

void VornDocRowChunks::remove(std::size_t position, QWidget* view)
{
    Chunk& chunk = touch(position);
    auto* layout = static_cast<QBoxLayout*>(chunk.widget->layout());
    VornDocLayoutBatch::removeAt(layout, layout->indexOf(view));
    if (position % rowsPerChunk != 0) return;
    // Its last row went: the chunk goes with whatever else stood in it.
    chunk.batch.reset();
    index_.remove(chunk.widget);
    const int at = firstIndex_ + static_cast<int>(chunks_.size()) - 1;
    if (column_->itemAt(at) && column_->itemAt(at)->widget() == chunk.widget) VornDocLayoutBatch::removeAt(column_, at);
    else VornDocLayoutBatch::removeAt(column_, column_->indexOf(chunk.widget));
    chunks_.pop_back();
}

} // namespace VornDocKit
