#include "VornDocKit/Blocks/Columns/VornColumns.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Primitives/VornDocAdaptiveGrid.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocGridOverflow.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QEvent>
#include <QVBoxLayout>

namespace VornDocKit {

namespace ColumnsM = VornColumnsMetrics;

namespace {

// One fragment, padded, on a rounded card of the chrome's card fill.
class ColumnCard final : public QWidget {
public:
    explicit ColumnCard(const VornColumnCell& cell)
    {
        setObjectName(QStringLiteral("columns.card"));
        auto* layout = new QVBoxLayout(this);
        const int padding = static_cast<int>(ColumnsM::cardPadding);
        layout->setContentsMargins(padding, padding, padding, padding);
        // The card is as wide as its column: the fragment wraps to it and never holds it wider.
        layout->setSizeConstraint(QLayout::SetNoConstraint);
        if (cell.view) layout->addWidget(cell.view(this));
        layout->addStretch(1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Platform::ViewKit::Shape::rounded(ColumnsM::cardCornerRadius).fill(painter, QRectF(rect()), vornSecondaryBackground.resolve(this));
    }
};

} // namespace

VornColumns::VornColumns(QList<VornColumnCell> cells, QWidget* parent) : VornDocCollapsingView(parent), cells_(std::move(cells))
{
    setObjectName(QStringLiteral("columns"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The grid and its scroll area always fill the block, so the block's own width is the width offered
    // to the outermost of the two. The decision is taken again after the resize that reported it. They are
    // placed by hand rather than by a layout: a layout would answer the block's height for a width from
    // the scroll area, which has none, and a framed narrow block would measure 0 pt tall.
    probe_ = new VornDocWidthProbe(&availableWidth_, [this](double) { QMetaObject::invokeMethod(this, [this] { arrange(); }, Qt::QueuedConnection); },
                                   this);
    probe_->watch(this);
    rebuild();
}

void VornColumns::setCells(QList<VornColumnCell> cells)
{
    cells_ = std::move(cells);
    rebuild();
}

QList<QWidget*> VornColumns::cards() const { return grid_ ? grid_->cells() : QList<QWidget*>(); }

void VornColumns::rebuild()
{
    // The scroll area owns the grid it shows: take it back first so it goes exactly once.
    if (scroll_) scroll_->takeWidget();
    delete scroll_;
    scroll_ = nullptr;
    delete grid_;
    grid_ = new VornDocAdaptiveGrid({0, ColumnsM::cellsPerRow, ColumnsM::columnSpacing, ColumnsM::rowSpacing, 0});
    grid_->setObjectName(QStringLiteral("columns.grid"));
    QList<QWidget*> cards;
    for (const VornColumnCell& cell : cells_) cards << new ColumnCard(cell);
    grid_->setCells(cards);
    // A lone card takes the whole row rather than one column of two.
    if (cells_.size() == 1) grid_->setLook({0, 1, ColumnsM::columnSpacing, ColumnsM::rowSpacing, 0});
    grid_->setParent(this);
    grid_->show();
    place();
    followContent();
    arrange();
}

void VornColumns::arrange()
{
    if (!grid_) return;
    const VornColumnsStyle resolved = style();
    VornDocAdaptiveGrid::Look look = grid_->look();
    look.cellMinimum = resolved.cellWidth.value_or(0);
    grid_->setLook(look);
    if (resolved.scrolls && !scroll_) {
        scroll_ = new QScrollArea(this);
        scroll_->setObjectName(QStringLiteral("columns.scroll"));
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scroll_->setWidgetResizable(true);
        scroll_->viewport()->setAutoFillBackground(false);
        scroll_->setWidget(grid_);
        scroll_->show();
    } else if (!resolved.scrolls && scroll_) {
        scroll_->takeWidget();
        grid_->setParent(this);
        delete scroll_;
        scroll_ = nullptr;
        grid_->show();
    }
    if (scroll_) {
        const int gridWidth = std::max(width(), grid_->minimumSizeHint().width());
        const int bar = scroll_->horizontalScrollBar()->sizeHint().height();
        scroll_->setFixedHeight(grid_->heightForWidth(gridWidth) + (gridWidth > width() ? bar : 0));
    }
    place();
    updateGeometry();
}

void VornColumns::place()
{
    if (QWidget* outer = scroll_ ? static_cast<QWidget*>(scroll_) : grid_) outer->setGeometry(rect());
}

void VornColumns::resizeEvent(QResizeEvent* event)
{
    VornDocCollapsingView::resizeEvent(event);
    place();
}

bool VornColumns::event(QEvent* event)
{
    // A card that changed its height asks again through the grid: the block's own height moves with it.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        place();
    }
    return VornDocCollapsingView::event(event);
}

int VornColumns::heightForWidth(int width) const
{
    if (cells_.isEmpty() || !grid_) return 0;
    // A column may offer more than the block takes: the block is laid out at its own greatest width.
    width = std::min(width, maximumWidth());
    const VornColumnsStyle resolved = VornColumnsStyle::resolve(cellCount(), width);
    if (!resolved.scrolls) return grid_->heightForWidth(width);
    const int gridWidth = static_cast<int>(2 * ColumnsM::minColumnWidth + ColumnsM::columnSpacing);
    return grid_->heightForWidth(gridWidth) + (scroll_ ? scroll_->horizontalScrollBar()->sizeHint().height() : 0);
}

QSize VornColumns::sizeHint() const
{
    const int width = this->width() > 0 ? this->width() : 520;
    return {width, heightForWidth(width)};
}

} // namespace VornDocKit
