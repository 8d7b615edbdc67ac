#include "VornDocKit/Renderer/VornDocRowChunks.h"

#include "VornDocKit/Primitives/VornDocTopColumn.h"
#include "VornDocKit/Renderer/VornDocLayoutBatch.h"
#include "VornDocKit/Renderer/VornDocRowsAccessibility.h"

#include "Platform/ViewKit/Environment.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QLocale>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <utility>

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
        installRowChunkAccessibility();
    }

protected:
    bool event(QEvent* event) override
    {
        // The window's activation and deactivation go to every shown widget below it, each handing it on
        // to its children: with a megabyte of blocks shown (a screen reader listening keeps every chunk
        // shown) Settings' opening and closing walked some 100,000 widgets each, 90 ms on a core. A
        // chunk off screen keeps out of it: a view reads the window's state whenever it paints (a
        // widget's palette is the active or the inactive one as asked), and has nothing to repaint
        // meanwhile. The one holding the focus hears of it still.
        if ((event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) &&
            VornDocRowChunks::shownPart(this).isEmpty() && !isAncestorOf(QApplication::focusWidget()))
            return true;
        return VornDocColumnWidget::event(event);
    }
};

// A chunk's item in the column: it places the chunk wherever the chunk stands, and the column never
// takes the chunk for a widget of its own, so a chunk leaving the content does not take its item along.
class ChunkBerth final : public QWidgetItemV2 {
public:
    using QWidgetItemV2::QWidgetItemV2;

    QWidget* widget() const override { return nullptr; }
};

// Where a document's parked chunks rest: a hidden widget of the content's window (a chunk moved to
// another window would leave its place in the window's focus chain) that passes the chunks what they
// inherit from the content, now and as it changes, so that none of it changes as a chunk comes or goes:
// a change walks every widget below the chunk.
class ChunkRest final : public QWidget {
public:
    explicit ChunkRest(QWidget* content) : QWidget(content->window()), content_(content)
    {
        setObjectName(QStringLiteral("vorndoc.renderer.rest"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(0, 0, 0, 0);
        // Hidden on purpose: its window showing again does not show it.
        hide();
        follow();
        Platform::ViewKit::Environment::standFor(this, content);
        content->installEventFilter(this);
    }

    ~ChunkRest() override
    {
        // Deleted with its window before the document: the chunks go home, to go with the document.
        if (!content_) return;
        for (QWidget* chunk : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) chunk->setParent(content_);
    }

    const QWidget* content() const { return content_; }
    // The document is going: what rests here goes with this.
    void letGo()
    {
        if (content_) content_->removeEventFilter(this);
        content_ = nullptr;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::PaletteChange:
        case QEvent::FontChange:
        case QEvent::LocaleChange:
        case QEvent::LayoutDirectionChange:
        case QEvent::EnabledChange: follow(); break;
        default: break;
        }
        return false;
    }

private:
    void follow()
    {
        setPalette(content_->palette());
        setFont(content_->font());
        setLocale(content_->locale());
        setLayoutDirection(content_->layoutDirection());
        setEnabled(content_->isEnabled());
        setUpdatesEnabled(content_->updatesEnabled());
    }

    QPointer<QWidget> content_;
};

// Every colour of `from`, each set: a widget holding it takes nothing from its parent's palette, so
// that Qt's handing down of a new one stops at it.
QPalette heldCopy(const QPalette& from)
{
    QPalette held;
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        for (int role = 0; role < QPalette::NColorRoles; ++role)
            if (role != QPalette::NoRole) {
                const auto g = static_cast<QPalette::ColorGroup>(group);
                const auto r = static_cast<QPalette::ColorRole>(role);
                held.setBrush(g, r, from.brush(g, r));
            }
    return held;
}

// The documents of this thread by the widget their rows stand in.
QHash<const QWidget*, VornDocRowChunks*>& documents()
{
    thread_local QHash<const QWidget*, VornDocRowChunks*> byContent;
    return byContent;
}

} // namespace

// Hears of the content's new palettes for the chunks that hold their own.
class VornDocRowChunks::Follower final : public QObject {
public:
    explicit Follower(VornDocRowChunks& chunks) : chunks_(chunks) { chunks_.content_->installEventFilter(this); }
    ~Follower() override
    {
        if (content_) content_->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange)
            for (std::size_t index = 0; index < chunks_.chunks_.size(); ++index) chunks_.fallBehind(index, true, false);
        return false;
    }

private:
    VornDocRowChunks& chunks_;
    QPointer<QWidget> content_{chunks_.content_};
};

QRect VornDocRowChunks::shownPart(const QWidget* view)
{
    if (!view->isVisible()) return {};
    // Clipped by each ancestor in turn, in its coordinates, then brought back.
    QRect shown = view->rect();
    QPoint offset;
    for (const QWidget* at = view; !at->isWindow() && at->parentWidget(); at = at->parentWidget()) {
        offset += at->pos();
        shown = shown.translated(at->pos()) & at->parentWidget()->rect();
    }
    return shown.translated(-offset);
}

bool VornDocRowChunks::isChunk(const QWidget* widget)
{
    return dynamic_cast<const RowChunk*>(widget) != nullptr;
}

bool VornDocRowChunks::isParked(const QWidget* chunk)
{
    return chunk->isHidden() && chunk->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

const QWidget* VornDocRowChunks::homeOf(const QWidget* chunk)
{
    const QWidget* parent = chunk->parentWidget();
    if (const auto* rest = dynamic_cast<const ChunkRest*>(parent)) return rest->content();
    return parent;
}

VornDocRowChunks::VornDocRowChunks(QBoxLayout* column, int firstIndex)
    : column_(column), content_(column->parentWidget()), firstIndex_(firstIndex)
{
    documents().insert(content_, this);
}

VornDocRowChunks::~VornDocRowChunks()
{
    if (const auto it = documents().constFind(content_); it != documents().cend() && it.value() == this) documents().erase(it);
    // A chunk may stay a while after its document (deleted in slices): it hears of changes as any widget.
    for (const Chunk& chunk : chunks_)
        if (chunk.deferring) Platform::ViewKit::Environment::deferChanges(chunk.deferring, {});
}

void VornDocRowChunks::followLazily(std::function<void()> behind)
{
    behind_ = std::move(behind);
    if (follower_) return;
    follower_ = std::make_unique<Follower>(*this);
    for (std::size_t index = 0; index < chunks_.size(); ++index) follow(chunks_[index], static_cast<int>(index));
}

void VornDocRowChunks::follow(Chunk& chunk, int index)
{
    holdPalette(chunk);
    chunk.deferring = chunk.widget;
    QPointer<QWidget> widget(chunk.widget);
    Platform::ViewKit::Environment::deferChanges(chunk.widget, [this, widget, index] {
        if (widget && index < chunkCount() && chunks_[static_cast<std::size_t>(index)].widget == widget)
            fallBehind(static_cast<std::size_t>(index), false, true);
    });
}

void VornDocRowChunks::holdPalette(Chunk& chunk)
{
    chunk.paletteBehind = false;
    const QPalette held = heldCopy(content_->palette());
    if (chunk.widget->palette() != held || chunk.widget->palette().resolveMask() != held.resolveMask())
        chunk.widget->setPalette(held);
}

void VornDocRowChunks::fallBehind(std::size_t index, bool palette, bool environment)
{
    Chunk& chunk = chunks_.at(index);
    chunk.paletteBehind |= palette;
    chunk.environmentBehind |= environment;
    if (chunk.behind) return;
    chunk.behind = true;
    ++behindCount_;
    if (behind_) behind_();
}

bool VornDocRowChunks::catchUp(int index)
{
    Chunk& chunk = chunks_.at(static_cast<std::size_t>(index));
    if (chunk.paletteBehind) holdPalette(chunk);
    const bool told = std::exchange(chunk.environmentBehind, false);
    if (std::exchange(chunk.behind, false)) --behindCount_;
    return told;
}

VornDocRowChunks* VornDocRowChunks::of(const QWidget* content)
{
    return documents().value(content, nullptr);
}

QList<QPointer<QWidget>> VornDocRowChunks::stopEveryUnder(const QWidget* root)
{
    // The thread's documents are far fewer than the widgets under a long answer: each is looked at,
    // rather than every widget walked.
    QList<QPointer<QWidget>> outermost;
    for (auto it = documents().cbegin(); it != documents().cend(); ++it) {
        QWidget* content = it.value()->content_;
        if (!root->isAncestorOf(content)) continue;
        it.value()->stop();
        bool nested = false;
        for (const QWidget* above = content->parentWidget(); above && above != root && !nested; above = above->parentWidget())
            nested = isChunk(above);
        if (!nested) outermost << content;
    }
    return outermost;
}

bool VornDocRowChunks::setAsideOne()
{
    Q_ASSERT(stopped_);
    for (auto chunk = chunks_.rbegin(); chunk != chunks_.rend(); ++chunk)
        if (chunk->widget->parentWidget() == content_) {
            chunk->batch.reset();
            park(chunk->widget);
            return true;
        }
    return false;
}

void VornDocRowChunks::begin()
{
    if (depth_++ == 0) columnBatch_ = std::make_unique<VornDocLayoutBatch>(content_);
}

void VornDocRowChunks::end()
{
    if (--depth_ > 0) return;
    if (stopped_) {
        // What a stopped document's widgets still did is laid out by nobody: they are going.
        for (const std::size_t index : touched_)
            if (index < chunks_.size()) chunks_[index].batch.reset();
        touched_.clear();
        columnBatch_.reset();
        return;
    }
    // A suspended chunk's layout does not tell the top column that the chunk's height changed, nor does
    // a chunk resting aside.
    for (const std::size_t index : touched_) {
        if (index >= chunks_.size()) continue;
        chunks_[index].widget->updateGeometry();
        if (chunks_[index].widget->parentWidget() != content_) column_->invalidate();
    }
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
        auto* berth = new ChunkBerth(widget);
        column_->insertItem(firstIndex_ + static_cast<int>(index), berth);
        // Shown now, its column suspended, so that its rows show as they come without a pass each.
        if (content_->isVisible()) widget->show();
        index_.insert(widget, static_cast<int>(index));
        chunks_.push_back(Chunk{widget, berth, nullptr});
        if (follower_) follow(chunks_.back(), static_cast<int>(index));
    }
    Chunk& chunk = chunks_.at(index);
    // Rows come and go in the palette they will be painted in.
    if (chunk.paletteBehind) holdPalette(chunk);
    if (!stopped_ && !chunk.batch && isParked(chunk.widget) && content_->isVisible()) unpark(chunk.widget);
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
        // In the replaced row's place among the chunk's children too: a screen reader reads them in
        // that order, and a row drawn again as the stream grew was read after the rows below it.
        if (replaced->parentWidget() == view->parentWidget()) view->stackUnder(replaced);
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
    // Its hint measured now, into the item the chunk's pass reads it from: the slice that draws the row
    // counts that time against its own, where the pass that ended a slice ran as long again past it.
    if (chunk.widget->isVisible())
        if (QLayoutItem* item = layout->itemAt(layout->indexOf(view))) item->sizeHint();
}

void VornDocRowChunks::remove(std::size_t position, QWidget* view)
{
    Chunk& chunk = touch(position);
    auto* layout = static_cast<QBoxLayout*>(chunk.widget->layout());
    VornDocLayoutBatch::removeAt(layout, layout->indexOf(view));
    if (position % rowsPerChunk != 0) return;
    // Its last row went: the chunk goes with whatever else stood in it.
    chunk.batch.reset();
    if (chunk.behind) --behindCount_;
    index_.remove(chunk.widget);
    const int last = firstIndex_ + static_cast<int>(chunks_.size()) - 1;
    delete column_->takeAt(column_->itemAt(last) == chunk.berth ? last : column_->indexOf(chunk.berth));
    delete chunk.widget;
    chunks_.pop_back();
}

QWidget* VornDocRowChunks::rest()
{
    if (rest_ && rest_->window() != content_->window()) {
        // The document moved to another window: its resting chunks come home, to rest in the new one.
        for (const Chunk& chunk : chunks_)
            if (chunk.widget->parentWidget() == rest_) chunk.widget->setParent(content_);
        delete rest_;
    }
    if (!rest_) rest_ = new ChunkRest(content_);
    return rest_;
}

void VornDocRowChunks::park(QWidget* chunk)
{
    chunk->hide();
    if (QWidget* place = rest(); chunk->parentWidget() != place) chunk->setParent(place);
}

void VornDocRowChunks::unpark(QWidget* chunk)
{
    // Hidden on purpose still, and in the same window: its views keep their places in the focus chain.
    if (chunk->parentWidget() != content_) {
        chunk->setParent(content_);
        // Back before the chunks below it, in the order a screen reader reads them.
        const int at = index_.value(chunk, -1);
        for (std::size_t next = static_cast<std::size_t>(at) + 1; at >= 0 && next < chunks_.size(); ++next)
            if (chunks_[next].widget->parentWidget() == content_) {
                chunk->stackUnder(chunks_[next].widget);
                break;
            }
    }
    chunk->show();
}

bool VornDocRowChunks::holds(const QWidget* widget) const
{
    return content_->isAncestorOf(widget) || (rest_ && rest_->isAncestorOf(widget));
}

QWidget* VornDocRowChunks::letGoOfRest()
{
    if (!rest_) return nullptr;
    static_cast<ChunkRest*>(rest_.data())->letGo();
    return std::exchange(rest_, nullptr);
}

void VornDocRowChunks::letGoOfBerths()
{
    // The last first: each stands where the chunks' run ends, unless an owner slid something after it.
    for (auto chunk = chunks_.rbegin(); chunk != chunks_.rend(); ++chunk) {
        if (!chunk->berth) continue;
        const int expected = firstIndex_ + static_cast<int>(std::distance(chunk, chunks_.rend())) - 1;
        const int at = column_->itemAt(expected) == chunk->berth ? expected : column_->indexOf(chunk->berth);
        if (at >= 0) delete column_->takeAt(at);
        chunk->berth = nullptr;
    }
}

QWidget* VornDocRowChunks::letGoOfChunks()
{
    if (chunks_.empty()) return letGoOfRest();
    QWidget* place = rest();
    for (const Chunk& chunk : chunks_)
        if (chunk.widget->parentWidget() != place) chunk.widget->setParent(place);
    return letGoOfRest();
}

} // namespace VornDocKit
