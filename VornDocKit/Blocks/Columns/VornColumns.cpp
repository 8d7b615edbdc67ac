#include "VornDocKit/Blocks/Columns/VornColumns.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Primitives/VornDocAdaptiveGrid.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocGridOverflow.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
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
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The grid and its scroll area always fill the block, so the block's own width is the width offered
    // to the outermost of the two. The decision is taken again after the resize that reported it.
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
    layout()->addWidget(grid_);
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
        layout()->removeWidget(grid_);
        scroll_ = new QScrollArea;
        scroll_->setObjectName(QStringLiteral("columns.scroll"));
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scroll_->setWidgetResizable(true);
        scroll_->viewport()->setAutoFillBackground(false);
        scroll_->setWidget(grid_);
        layout()->addWidget(scroll_);
    } else if (!resolved.scrolls && scroll_) {
        scroll_->takeWidget();
        delete scroll_;
        scroll_ = nullptr;
        layout()->addWidget(grid_);
        grid_->show();
    }
    if (scroll_) {
        const int gridWidth = std::max(width(), grid_->minimumSizeHint().width());
        const int bar = scroll_->horizontalScrollBar()->sizeHint().height();
        scroll_->setFixedHeight(grid_->heightForWidth(gridWidth) + (gridWidth > width() ? bar : 0));
    }
    updateGeometry();
}

int VornColumns::heightForWidth(int width) const
{
    if (cells_.isEmpty() || !grid_) return 0;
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
