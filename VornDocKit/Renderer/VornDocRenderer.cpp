#include "VornDocKit/Renderer/VornDocRenderer.h"

#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/FocusMark.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Primitives/VornDocTopColumn.h"
#include "VornDocKit/Renderer/VornDocChunkParking.h"
#include "VornDocKit/Renderer/VornDocRowChunks.h"
#include "VornDocKit/Renderer/VornDocSlicedDeletion.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QElapsedTimer>
#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;

namespace {

// The blocks' column inside the scroll area.
VornDocParkingColumn* makeContent(QScrollArea* scroll)
{
    auto* content = new VornDocParkingColumn;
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
      chunks_(std::make_unique<VornDocRowChunks>(layout_, 1)),
      parking_(std::make_unique<VornDocChunkParking>(*chunks_, scroll_, content_)),
      children_(*chunks_, BlockChildList::Level::kept, registry),
      slices_(this, children_, *chunks_, blocks_, [this] { syncRows(); })
{
    content_->setParking(parking_.get());
    // The top door comes before every block in the focus chain, being made before them; the end door
    // is moved after the last block each time blocks are drawn.
    for (VornDocFocusDoor*& door : doors_) {
        door = new VornDocFocusDoor(content_);
        door->setParking(parking_.get());
    }
    doors_[1]->setObjectName(QStringLiteral("vorndoc.renderer.endDoor"));
    scroll_->setObjectName(QStringLiteral("vorndoc.renderer.scroll"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll_);
    content_->installEventFilter(this);
    scroll_->viewport()->installEventFilter(this);
    sync();
}

QWidget* VornDocRenderer::content() const
{
    return content_;
}

void VornDocRenderer::placeEndDoor()
{
    // Widgets join the end of their window's focus chain as they are made: the newest, if it is a
    // block's, is the document's last, and a door made now follows it. (Qt moves no widget after one
    // that takes no focus, as most of a block's are.) A block drawn into a parked chunk is the
    // document's too, though it stands outside the content while the chunk rests.
    QWidget* newest = window()->previousInFocusChain();
    if (newest == doors_[1] || !chunks_->holds(newest)) return;
    auto* door = new VornDocFocusDoor(content_);
    door->setObjectName(doors_[1]->objectName());
    door->setParking(parking_.get());
    door->show();
    delete doors_[1];
    doors_[1] = door;
}

VornDocRenderer::~VornDocRenderer()
{
    QElapsedTimer clock;
    clock.start();
    // A host deleting all its children has let go of this renderer already.
    QWidget* host = parentWidget();
    if (host && !host->children().contains(this)) host = nullptr;
    content_->removeEventFilter(this);
    scroll_->viewport()->removeEventFilter(this);
    content_->setParking(nullptr);
    for (VornDocFocusDoor* door : doors_) door->setParking(nullptr);
    parking_.reset();
    // The focus goes with the document, as it goes with any widget deleted: Qt moving it on past the
    // hidden document walked the focus chain through every widget of it.
    if (QWidget* focus = QApplication::focusWidget(); focus && scroll_->isAncestorOf(focus)) focus->clearFocus();
    // What goes later draws nothing; its pencils and editor called back only through this renderer,
    // which Qt disconnects as it goes. The blocks go a row at a time, from the next turn on when this
    // took a slice's time already.
    QList<QWidget*> chunks;
    for (int i = 0; i < chunks_->chunkCount(); ++i) chunks << chunks_->chunkAt(i);
    // The chunks go on later turns, the column may stay until then: a layout pass of the scroll view
    // in between finds no berth of a chunk gone.
    chunks_->letGoOfBerths();
    if (!host) {
        // An ancestor is deleting its children (the window going, or a host deleting the document's
        // parent while the window stays): the scroll view leaves them whole, as one walk of its focus
        // chain, and so do the chunks resting aside, with it.
        scroll_->setObjectName(QString());
        scroll_->setParent(nullptr);
        QList<QWidget*> containers{content_};
        if (QWidget* rest = chunks_->letGoOfRest()) {
            rest->setParent(scroll_);
            containers << rest;
        }
        deleteInSlices(scroll_, containers + chunks, clock.nsecsElapsed(), letGoOfBlocks());
        return;
    }
    // The chunks far from the viewport rest parked outside the renderer's widgets already, in the same
    // window, and wait there to be deleted; only the chunks near the viewport (the parked ones' walk
    // was paid as they parked) step aside to join them, hidden as they go. The scroll view, left with
    // the header and the doors, goes with the renderer.
    deleteInSlices(chunks_->letGoOfChunks(), chunks, clock.nsecsElapsed(), letGoOfBlocks());
}

std::vector<std::vector<NativeBlock>> VornDocRenderer::letGoOfBlocks()
{
    std::vector<std::vector<NativeBlock>> blocks;
    blocks.push_back(std::move(blocks_));
    blocks.push_back(children_.letGo());
    blocks_.clear();
    return blocks;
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
    // What stands in the chunks of rows about to go goes first: a chunk goes with its last row.
    trimPencils(std::min(pencils_.size(), blocks_.size()));
    if (editor_ && editorIndex_ >= blockCount()) closeEditor();
    // The first screens at once, every block already drawn kept in line; the rest of a long document
    // on the following turns, so its top is drawn at once and the loop keeps turning meanwhile.
    slices_.sync(environment);
    syncing_ = false;
    syncRows();
    slices_.drawLater();
}

QWidget* VornDocRenderer::blockView(int index) const
{
    if (index < 0 || index >= blockCount()) return nullptr;
    if (index >= children_.count()) {
        auto* self = const_cast<VornDocRenderer*>(this);
        // A screen's worth past it too: a reader walking the blocks one by one gets a layout pass a
        // screen, not one a block.
        self->slices_.drawUpTo(static_cast<std::size_t>(index) + VornDocDrawingSlices::firstDrawn);
        self->syncRows();
    }
    return children_.widgetAt(index);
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
    if (const std::optional<int> active = activeRow()) slices_.drawUpTo(static_cast<std::size_t>(*active) + 1);
    showRows();
    const bool wantsPencils = seams_.editing.has_value() || static_cast<bool>(seams_.onEditBlock);
    const std::size_t wanted = wantsPencils ? static_cast<std::size_t>(children_.count()) : 0;
    trimPencils(wanted);
    if (pencils_.size() < wanted) {
        VornDocRowChunks::Edit edit(*chunks_);
        while (pencils_.size() < wanted) {
            const int index = static_cast<int>(pencils_.size());
            auto* pencil = new VornDocPencilButton(pencilTint(), chunks_->chunkFor(static_cast<std::size_t>(index)));
            pencil->setObjectName(QStringLiteral("vorndoc.renderer.pencil.%1").arg(index));
            connect(pencil, &QAbstractButton::clicked, this, [this, index] { pencilPressed(index); });
            pencils_.push_back(pencil);
        }
    }
    if (!pencils_.empty()) {
        // A row replaced since is watched too, so that its pencil follows it.
        for (int i = 0; i < children_.count(); ++i) children_.widgetAt(i)->installEventFilter(this);
        placePencils();
    }
    placeEndDoor();
    parking_->update();
}

void VornDocRenderer::showRows()
{
    // Every row shown or hidden, and the editor put in place, in one layout pass.
    VornDocRowChunks::Edit edit(*chunks_);
    const std::optional<int> active = activeRow();
    if (editor_ && (!active || *active != editorIndex_)) closeEditor();
    QWidget* activeView = active ? children_.widgetAt(*active) : nullptr;
    if (const int hidden = rowIndex(hiddenRow_); hidden >= 0 && hiddenRow_ != activeView) {
        chunks_->layoutFor(static_cast<std::size_t>(hidden));
        hiddenRow_->show();
    }
    hiddenRow_ = activeView;
    if (!active) return;
    QBoxLayout* chunk = chunks_->layoutFor(static_cast<std::size_t>(*active));
    activeView->hide();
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
        QWidget* parent = chunk->parentWidget();
        editor_ = editing.editorBuilder ? editing.editorBuilder(block, source, commit, cancel, parent) : nullptr;
        if (!editor_) editor_ = new QWidget(parent);
        editorIndex_ = index;
    }
    // In the row's place: just before the hidden row.
    chunk->removeWidget(editor_);
    chunk->insertWidget(chunk->indexOf(activeView), editor_);
    editor_->show();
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
    // The pencil and its row share their chunk.
    const QSize size = pencil->sizeHint();
    pencil->setGeometry(view->geometry().right() + 1 - size.width(), view->geometry().top(), size.width(), size.height());
    pencil->raise();
}

void VornDocRenderer::trimPencils(std::size_t count)
{
    while (pencils_.size() > count) {
        delete pencils_.back();
        pencils_.pop_back();
    }
}

int VornDocRenderer::rowIndex(const QObject* row) const
{
    const int chunk = row ? chunks_->chunkIndexOf(row->parent()) : -1;
    if (chunk < 0) return -1;
    const int first = chunk * VornDocRowChunks::rowsPerChunk;
    const int end = std::min(first + VornDocRowChunks::rowsPerChunk, children_.count());
    for (int i = first; i < end; ++i)
        if (children_.widgetAt(i) == row) return i;
    return -1;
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
    if (QLayout* chunk = editor_->parentWidget()->layout()) chunk->removeWidget(editor_);
    editor_->hide();
    // The editor may be the one whose commit or cancel is running: it goes once that returns, out of
    // its chunk, which may go with its last row before then.
    editor_->setParent(content_);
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
    // Scrolled, laid out again, shown or given another height: the chunks near the viewport now show
    // before it is painted.
    const bool moved = event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show;
    if ((watched == content_ || watched == scroll_->viewport()) && moved) parking_->update();
    if (watched == scroll_->viewport()) return QWidget::eventFilter(watched, event);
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
        if (!pencils_.empty()) placePencil(rowIndex(watched), activeRow());
    }
    return QWidget::eventFilter(watched, event);
}

VornDocPencilButton::VornDocPencilButton(QColor tint, QWidget* parent) : QAbstractButton(parent), tint_(tint)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    Platform::ViewKit::FocusMark::drawsOwnFocusRing(this);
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
