#include "VornDocKit/Renderer/VornDocRenderer.h"

#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Primitives/VornDocTopColumn.h"
#include "VornDocKit/Renderer/VornDocLayoutBatch.h"
#include "VornDocKit/Renderer/VornDocSlicedDeletion.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QElapsedTimer>
#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;

namespace {

// The blocks' column inside the scroll area, hinted as the column hints its host.
class DocumentContent final : public QWidget {
public:
    QSize sizeHint() const override
    {
        if (const auto* column = dynamic_cast<const VornDocTopColumn*>(layout())) return column->hostSizeHint(*this);
        return QWidget::sizeHint();
    }
};

QWidget* makeContent(QScrollArea* scroll)
{
    auto* content = new DocumentContent;
    content->setObjectName(QStringLiteral("vorndoc.renderer.content"));
    scroll->setWidget(content);
    return content;
}

QVBoxLayout* makeLayout(QWidget* content)
{
    auto* layout = new VornDocTopColumn(content);
    layout->setContentsMargins(VornDocRenderer::sidePadding, VornDocRenderer::verticalPadding,
                               VornDocRenderer::sidePadding, VornDocRenderer::verticalPadding);
    layout->setSpacing(VornDocRenderer::spacing);
    // The header's slot: hidden (and so without spacing) until a header is set.
    auto* headerSlot = new QWidget(content);
    headerSlot->setObjectName(QStringLiteral("vorndoc.renderer.headerSlot"));
    auto* slotLayout = new QVBoxLayout(headerSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    headerSlot->hide();
    layout->addWidget(headerSlot);
    return layout;
}

} // namespace

void applyAccentTint(QWidget* widget, const VornTheme& theme)
{
    QPalette palette = widget->palette();
    if (palette.color(QPalette::Highlight) == theme.accent && palette.color(QPalette::Link) == theme.accent) return;
    palette.setColor(QPalette::Highlight, theme.accent);
    palette.setColor(QPalette::Link, theme.accent);
    widget->setPalette(palette);
}

VornDocRenderer::VornDocRenderer(QWidget* parent, Seams seams, const BlockRegistry& registry)
    : QWidget(parent),
      seams_(std::move(seams)),
      scroll_(new QScrollArea(this)),
      content_(makeContent(scroll_)),
      layout_(makeLayout(content_)),
      children_(layout_, BlockChildList::Level::kept, 1, registry)
{
    scroll_->setObjectName(QStringLiteral("vorndoc.renderer.scroll"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll_);
    content_->installEventFilter(this);
    sync();
}

VornDocRenderer::~VornDocRenderer()
{
    // Out of the window first: what goes later is hidden and draws nothing; its pencils and editor
    // called back only through this renderer, which Qt disconnects as it goes.
    deleteInSlices(scroll_->takeWidget());
}

void VornDocRenderer::show(const std::vector<NativeBlock>& blocks, std::optional<VornTheme> theme)
{
    blocks_ = blocks;
    theme_ = std::move(theme);
    sync();
}

void VornDocRenderer::setHeader(QWidget* header)
{
    QWidget* slot = layout_->itemAt(0)->widget();
    if (header_ == header) return;
    delete header_;
    header_ = header;
    if (header_) {
        slot->layout()->addWidget(header_);
        header_->show();
    }
    slot->setVisible(header_ != nullptr);
}

void VornDocRenderer::refresh()
{
    syncRows();
}

VornDocPencilButton* VornDocRenderer::pencil(int index) const
{
    if (index < 0 || index >= static_cast<int>(pencils_.size())) return nullptr;
    return pencils_[static_cast<std::size_t>(index)];
}

QColor VornDocRenderer::pencilTint() const
{
    return seams_.pencilTint.value_or(QApplication::palette().color(QPalette::Highlight));
}

void VornDocRenderer::sync()
{
    // The blocks see the surroundings' environment (their depth too), with this renderer's theme.
    VornDocEnvironment environment = VornDocEnvironment::of(this);
    if (theme_) environment.vornTheme = *theme_;
    applyAccentTint(content_, environment.vornTheme);
    syncing_ = true;
    // The editor stands outside the child list's positions while the children are brought in line.
    if (editor_) layout_->removeWidget(editor_);
    // The first screens at once, every block already drawn kept in line; the rest of a long document
    // on the following turns, so its top is drawn at once and the loop keeps turning meanwhile.
    {
        VornDocLayoutBatch batch(content_);
        children_.sync(blocks_, environment, std::max<std::size_t>(static_cast<std::size_t>(children_.count()), firstDrawn));
        fitContent();
    }
    syncing_ = false;
    syncRows();
    drawLater();
}

QWidget* VornDocRenderer::blockView(int index) const
{
    if (index < 0 || index >= blockCount()) return nullptr;
    if (index >= children_.count()) {
        auto* self = const_cast<VornDocRenderer*>(this);
        // A screen's worth past it too: a reader walking the blocks one by one gets a layout pass a
        // screen, not one a block.
        self->drawUpTo(static_cast<std::size_t>(index) + firstDrawn);
        self->syncRows();
    }
    return children_.widgetAt(index);
}

void VornDocRenderer::drawUpTo(std::size_t count, bool fit)
{
    if (count <= static_cast<std::size_t>(children_.count())) return;
    VornDocLayoutBatch batch(content_);
    children_.extend(blocks_, count);
    if (fit) fitContent();
}

void VornDocRenderer::fitContent()
{
    // Grown to the column's height before the column is laid out: laid out in the old height, every
    // row was squeezed into it and moved back when the scroll area grew the content, two passes that
    // move every row for each slice of a long document.
    if (!content_->isVisible() || !layout_->hasHeightForWidth()) return;
    const int needed = layout_->totalHeightForWidth(content_->width());
    if (needed > content_->height()) content_->resize(content_->width(), needed);
}

void VornDocRenderer::drawLater()
{
    if (slicePending_ || children_.count() >= blockCount()) return;
    slicePending_ = true;
    QTimer::singleShot(0, this, [this] {
        slicePending_ = false;
        drawSlice();
    });
}

void VornDocRenderer::drawSlice()
{
    constexpr qint64 sliceNs = 30'000'000;
    constexpr std::size_t step = 16;
    // Each slice ends in a pass over every row drawn so far; a slice draws for at least three times
    // as long as the last pass took, so the passes cost a fraction of the drawing however long the
    // document, not a pass a few rows.
    const qint64 budget = std::max(sliceNs, 3 * lastPassNs_);
    QElapsedTimer clock;
    clock.start();
    qint64 drawn = 0;
    {
        // One layout pass for the whole slice.
        VornDocLayoutBatch batch(content_);
        while (children_.count() < blockCount() && clock.nsecsElapsed() < budget)
            drawUpTo(static_cast<std::size_t>(children_.count()) + step, false);
        // Measured once for the slice: each measure of a column just grown is a pass over every row.
        fitContent();
        drawn = clock.nsecsElapsed();
    }
    syncRows();
    lastPassNs_ = clock.nsecsElapsed() - drawn;
    drawLater();
}

std::optional<int> VornDocRenderer::activeRow() const
{
    if (!seams_.editing || !seams_.editing->activeIndex) return std::nullopt;
    const std::optional<int> index = seams_.editing->activeIndex();
    // An index past the end opens no editor.
    if (!index || *index < 0 || *index >= blockCount()) return std::nullopt;
    return index;
}

void VornDocRenderer::syncRows()
{
    // The block being edited is drawn, whether or not its turn came.
    if (const std::optional<int> active = activeRow()) drawUpTo(static_cast<std::size_t>(*active) + 1);
    showRows();
    const bool wantsPencils = seams_.editing.has_value() || static_cast<bool>(seams_.onEditBlock);
    const std::size_t wanted = wantsPencils ? static_cast<std::size_t>(children_.count()) : 0;
    while (pencils_.size() > wanted) {
        delete pencils_.back();
        pencils_.pop_back();
    }
    while (pencils_.size() < wanted) {
        const int index = static_cast<int>(pencils_.size());
        auto* pencil = new VornDocPencilButton(pencilTint(), content_);
        pencil->setObjectName(QStringLiteral("vorndoc.renderer.pencil.%1").arg(index));
        connect(pencil, &QAbstractButton::clicked, this, [this, index] { pencilPressed(index); });
        pencils_.push_back(pencil);
    }
    rowIndex_.clear();
    for (int i = 0; i < children_.count(); ++i) {
        QWidget* row = children_.widgetAt(i);
        row->installEventFilter(this);
        rowIndex_.insert(row, i);
    }
    placePencils();
}

void VornDocRenderer::showRows()
{
    // Every row shown or hidden, and the editor put in place, in one layout pass.
    VornDocLayoutBatch batch(content_);
    const std::optional<int> active = activeRow();
    if (editor_ && (!active || *active != editorIndex_)) closeEditor();
    if (editor_) layout_->removeWidget(editor_);
    for (int i = 0; i < children_.count(); ++i) {
        QWidget* row = children_.widgetAt(i);
        if (active && *active == i) row->hide();
        else row->show();
    }
    if (active) {
        if (!editor_) {
            const int index = *active;
            const NativeBlock block = blocks_[static_cast<std::size_t>(index)];
            const EditingBinding& editing = *seams_.editing;
            const QString source = editing.rawSliceFor ? editing.rawSliceFor(index, block) : QString();
            QPointer<VornDocRenderer> self(this);
            auto commit = [self, index, block](const QString& edited) {
                if (!self || !self->seams_.editing) return;
                const EditingBinding& binding = *self->seams_.editing;
                if (binding.commit) binding.commit(index, block, edited);
                if (!self) return;
                if (binding.setActiveIndex) binding.setActiveIndex(std::nullopt);
                if (self) self->syncRows();
            };
            auto cancel = [self] {
                if (!self || !self->seams_.editing) return;
                if (self->seams_.editing->setActiveIndex) self->seams_.editing->setActiveIndex(std::nullopt);
                if (self) self->syncRows();
            };
            editor_ = editing.editorBuilder ? editing.editorBuilder(block, source, commit, cancel, content_) : nullptr;
            if (!editor_) editor_ = new QWidget(content_);
            editorIndex_ = index;
        }
        layout_->insertWidget(layout_->indexOf(children_.widgetAt(*active)), editor_);
        editor_->show();
    }
}

void VornDocRenderer::placePencils()
{
    const std::optional<int> active = activeRow();
    for (std::size_t i = 0; i < pencils_.size(); ++i) placePencil(static_cast<int>(i), active);
}

void VornDocRenderer::placePencil(int index, std::optional<int> active)
{
    if (index < 0 || index >= static_cast<int>(pencils_.size())) return;
    VornDocPencilButton* pencil = pencils_[static_cast<std::size_t>(index)];
    const QWidget* view = children_.widgetAt(index);
    const bool editing = active && *active == index;
    pencil->setVisible(!editing);
    if (editing) return;
    const QSize size = pencil->sizeHint();
    pencil->setGeometry(view->geometry().right() + 1 - size.width(), view->geometry().top(), size.width(), size.height());
    pencil->raise();
}

void VornDocRenderer::pencilPressed(int index)
{
    if (index >= static_cast<int>(blocks_.size())) return;
    // The editing seam wins over the simple one. Another pencil while an editor is open moves the
    // editor; nothing is committed.
    if (seams_.editing) {
        if (seams_.editing->setActiveIndex) seams_.editing->setActiveIndex(index);
        syncRows();
        return;
    }
    if (seams_.onEditBlock) seams_.onEditBlock(index, blocks_[static_cast<std::size_t>(index)]);
}

void VornDocRenderer::closeEditor()
{
    if (!editor_) return;
    layout_->removeWidget(editor_);
    editor_->hide();
    // The editor may be the one whose commit or cancel is running: it goes once that returns.
    editor_->deleteLater();
    editor_ = nullptr;
    editorIndex_ = -1;
}

bool VornDocRenderer::event(QEvent* event)
{
    // A value changed above: hand the kept blocks their new copy.
    if (event->type() == Platform::ViewKit::Environment::changeEventType() && !syncing_) sync();
    return QWidget::event(event);
}

bool VornDocRenderer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == content_ && event->type() == QEvent::Move) {
        // The content's top measured from the scroll view's top: 0 at rest, lower as the person scrolls.
        const int offset = content_->y();
        if (offset != lastOffset_.value_or(0)) {
            lastOffset_ = offset;
            if (seams_.onScrollOffsetChange) seams_.onScrollOffsetChange(offset);
        }
    } else if (watched != content_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        // Only the row that moved: a layout pass moves every row, and each placing all the pencils made
        // the pass square in the rows.
        if (!pencils_.empty()) placePencil(rowIndex_.value(watched, -1), activeRow());
    }
    return QWidget::eventFilter(watched, event);
}

VornDocPencilButton::VornDocPencilButton(QColor tint, QWidget* parent) : QAbstractButton(parent), tint_(tint)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(QStringLiteral("Edit"));
    resize(sizeHint());
}

QSize VornDocPencilButton::sizeHint() const
{
    return {symbolSize + 2 * padding, symbolSize + 2 * padding};
}

void VornDocPencilButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF symbol(padding, padding, symbolSize, symbolSize);
    // "pencil.circle.fill": the circle in the tint, the pencil in white at 0.9.
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint_);
    painter.drawEllipse(symbol);
    QColor white(Qt::white);
    white.setAlphaF(0.9f);
    const qreal inset = symbolSize * 0.22;
    Platform::ViewKit::Symbols::draw(painter, symbol.adjusted(inset, inset, -inset, -inset), QStringLiteral("pencil"),
                                     white);
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
        painter.drawEllipse(symbol.adjusted(-1.5, -1.5, 1.5, 1.5));
    }
}

} // namespace VornDocKit
