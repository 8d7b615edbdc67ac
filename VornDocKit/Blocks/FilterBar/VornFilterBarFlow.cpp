/*
 * Places items in wrapping rows and answers Qt's size questions from the same calculation. plan()
 * measures each item by its size hint and takes the rows from VornFilterBarStyle::wrap;
 * heightForWidth and setGeometry both read that plan, so the height reported for a width matches
 * the rows then laid out. Nothing is cached here, so plan() asks the items again on each call.
 */
#include "VornDocKit/Blocks/FilterBar/VornFilterBarFlow.h"

#include "VornDocKit/Blocks/FilterBar/VornFilterBarStyle.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace VornDocKit {

VornFilterBarFlow::VornFilterBarFlow(qreal spacing, qreal rowSpacing, qreal rowHeight, QWidget* parent)
    : QLayout(parent), spacing_(spacing), rowSpacing_(rowSpacing), rowHeight_(rowHeight)
{
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items; takeAt(0) returns null once the list is empty, which ends the loop.
VornFilterBarFlow::~VornFilterBarFlow()
{
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void VornFilterBarFlow::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* VornFilterBarFlow::itemAt(int index) const { return index >= 0 && index < items_.size() ? items_[index] : nullptr; }

QLayoutItem* VornFilterBarFlow::takeAt(int index) { return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr; }

VornFilterBarFlow::Plan VornFilterBarFlow::plan(qreal maxWidth) const
{
    Plan plan;
    // One line height serves all rows, so a single tall item raises every one of them. Two rows of
    // 28 with a row spacing of 6 come to 62.
    plan.lineHeight = rowHeight_;
    plan.widths.reserve(size_t(items_.size()));
    for (QLayoutItem* item : items_) {
        const QSize ideal = item->sizeHint();
        plan.widths.push_back(ideal.width());
        plan.lineHeight = std::max<qreal>(plan.lineHeight, ideal.height());
    }
    plan.rows = VornFilterBarStyle::wrap(plan.widths, maxWidth, spacing_);
    for (const auto& row : plan.rows) plan.width = std::max(plan.width, VornFilterBarStyle::rowWidth(row, plan.widths, spacing_));
    // An empty layout keeps height 0; size() - 1 is unsigned and would wrap round to a huge
    // number.
    if (!plan.rows.empty())
        plan.height = plan.lineHeight * qreal(plan.rows.size()) + rowSpacing_ * qreal(plan.rows.size() - 1);
    return plan;
}

std::vector<std::vector<int>> VornFilterBarFlow::rows(qreal width) const { return plan(width).rows; }

int VornFilterBarFlow::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    // Margins come off before wrapping and go back on afterwards. Rounding up keeps a fractional
    // height from cutting into the last row.
    return int(std::ceil(plan(width - margins.left() - margins.right()).height)) + margins.top() + margins.bottom();
}

QSize VornFilterBarFlow::sizeHint() const
{
    // A width of 0 means unbounded, so the preferred size is everything on one row.
    const Plan one = plan(0);
    const QMargins margins = contentsMargins();
    return QSize(int(std::ceil(one.width)), int(std::ceil(one.height))).grownBy(margins);
}

QSize VornFilterBarFlow::minimumSize() const
{
    // As narrow as the widest widget, and one row tall: the rows a width needs come from heightForWidth.
    // Giving the height at the narrowest width here would hold every host open that tall at any width,
    // every widget on a row of its own.
    qreal widest = 0;
    for (QLayoutItem* item : items_) widest = std::max<qreal>(widest, item->sizeHint().width());
    const QMargins margins = contentsMargins();
    return QSize(int(std::ceil(widest)), int(std::ceil(plan(0).height))).grownBy(margins);
}

void VornFilterBarFlow::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect bounds = rect.marginsRemoved(contentsMargins());
    const Plan laid = plan(bounds.width());
    qreal top = bounds.top();
    for (const auto& row : laid.rows) {
        qreal x = bounds.left();
        for (const int index : row) {
            if (index < 0 || index >= items_.size()) continue;
            const QSize ideal = items_[index]->sizeHint();
            // Centres the item on its row: one 20 tall in a row of 28 starts 4 lower. Positions
            // are rounded only here, so x and top do not gather rounding errors.
            items_[index]->setGeometry(QRect(QPoint(int(std::round(x)), int(std::round(top + (laid.lineHeight - ideal.height()) / 2))), ideal));
            x += ideal.width() + spacing_;
        }
        top += laid.lineHeight + rowSpacing_;
    }
}

} // namespace VornDocKit
