/*
 * Draws the alternatives as one painted grid inside a horizontally scrollable strip, with a
 * rounded outline laid over it. New props go through refresh, which resolves the style, swaps the
 * placard in or out, hands the style to the grid to measure, and then calls fit. fit stretches the
 * grid to the table's width and sizes the strip and outline from the result, so measuring has to
 * come before fitting. Painting and the accessibility methods read the same grid geometry, where
 * row -1 stands for the header.
 */
#include "VornDocKit/Blocks/Alternatives/VornAlternatives.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <cmath>

namespace VornDocKit {

namespace AlternativesM = VornAlternativesMetrics;
using Platform::ViewKit::Shape;
using VerdictKind = VornAlternativesStyle::VerdictKind;

namespace {

// The table's outline, drawn over the grid and the strip it scrolls in.
class AlternativesOutline final : public QWidget {
public:
    explicit AlternativesOutline(QWidget* parent) : QWidget(parent)
    {
        // The outline lies on top of the strip, so without this it would take the mouse input
        // meant for the table.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("alternatives.outline"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Shape::rounded(AlternativesM::cornerRadius).strokeInside(painter, QRectF(rect()), vornSeparator.resolve(this), AlternativesM::hairline);
    }
};

} // namespace

// --- the grid ---

VornAlternativesGrid::VornAlternativesGrid(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("alternatives.grid"));
    regular_ = VornDocTypography::body();
    semibold_ = regular_;
    semibold_.setWeight(QFont::DemiBold);
    repaintOnSchemeChange(this);
}

void VornAlternativesGrid::setStyle(VornAlternativesStyle style)
{
    style_ = std::move(style);
    // One pass over the cells the table holds: a column is as wide as its widest cell.
    const QFontMetricsF regular(regular_), semibold(semibold_);
    // Headers and rows index this vector without a check, so columnCount must be at least the
    // length of the headers and of the longest row.
    std::vector<double> widths(static_cast<size_t>(style_.columnCount), 0.0);
    for (qsizetype column = 0; column < style_.headers.size(); ++column)
        widths[column] = std::max(widths[column], semibold.horizontalAdvance(style_.headers[column]));
    for (const QStringList& row : std::as_const(style_.rows))
        for (qsizetype column = 0; column < row.size(); ++column) {
            if (row[column].isEmpty()) continue;
            // Measured in the font paintEvent will draw with; measuring a verdict in the regular
            // weight could leave its column too narrow.
            const QFontMetricsF& metrics = isVerdictCell(column) ? semibold : regular;
            widths[column] = std::max(widths[column], metrics.horizontalAdvance(row[column]));
        }
    // One more edge than columns, so the last column's right side is also a lookup. With widths
    // 40.3 and 60 and a side padding of 10, the edges are 0, 61 and 141. Without columns only the
    // 0 remains.
    lefts_.assign(widths.size() + 1, 0.0);
    for (size_t column = 0; column < widths.size(); ++column)
        lefts_[column + 1] = lefts_[column] + std::ceil(widths[column]) + 2 * AlternativesM::cellPaddingHorizontal;
    natural_ = lefts_.back();
    rowHeight_ = std::ceil(std::max(regular.height(), semibold.height()) + 2 * AlternativesM::cellPaddingVertical);
    // The old share belonged to the old widths; the owner calls fitTo afterwards to work out a new
    // one.
    extraPerColumn_ = 0;
    updateGeometry();
    update();
}

void VornAlternativesGrid::fitTo(int width)
{
    // Spare width is split evenly: a natural width of 300 in 360 with three columns gives each 20
    // more. In a narrower space the extra is 0, and the grid keeps its natural width and scrolls.
    const double extra = std::max(0.0, width - natural_);
    extraPerColumn_ = style_.columnCount > 0 ? extra / static_cast<double>(style_.columnCount) : 0;
    resize(sizeHint());
    update();
}

double VornAlternativesGrid::columnLeft(qsizetype column) const
{
    return lefts_[static_cast<size_t>(column)] + extraPerColumn_ * static_cast<double>(column);
}

double VornAlternativesGrid::rowTop(int row) const
{
    // The header row, then each body row below a hairline (none above the first one without a header).
    const double header = hasHeaderRow() ? rowHeight_ : 0;
    if (row < 0) return 0;
    // With a header, a row height of 30 and a hairline of 1, row 0 starts at 31 and row 1 at 62;
    // without a header they start at 0 and 31.
    const double rulesAbove = hasHeaderRow() ? row + 1 : row;
    return header + row * rowHeight_ + rulesAbove * AlternativesM::hairline;
}

QRectF VornAlternativesGrid::cellRect(int row, qsizetype column) const
{
    const double left = columnLeft(column);
    return {left, rowTop(row), columnLeft(column + 1) - left, rowHeight_};
}

QSize VornAlternativesGrid::sizeHint() const
{
    const int rows = static_cast<int>(style_.rows.size());
    // No rule is drawn below the last row, so the height ends with that row; without rows it is
    // the header's height or 0.
    const double height = rows > 0 ? rowTop(rows - 1) + rowHeight_ : (hasHeaderRow() ? rowHeight_ : 0);
    return {static_cast<int>(std::ceil(natural_ + extraPerColumn_ * static_cast<double>(style_.columnCount))),
            static_cast<int>(std::ceil(height))};
}

QColor VornAlternativesGrid::cellColor(int row, qsizetype column) const
{
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    if (row < 0 || !isVerdictCell(column)) return inkColor(Ink::primary, environment);
    // A row with no verdict counts as open and falls through to the primary ink, like ordinary
    // cells and the header.
    switch (style_.verdicts.value(row).value_or(VerdictKind::open)) {
    case VerdictKind::selected: return environment.vornTheme.accent;
    case VerdictKind::rejected: return inkColor(Ink::secondary, environment);
    case VerdictKind::considered: return inkColor(Ink::orange, environment);
    case VerdictKind::open: break;
    }
    return inkColor(Ink::primary, environment);
}

void VornAlternativesGrid::paintEvent(QPaintEvent* event)
{
    if (style_.columnCount == 0 && !hasHeaderRow()) return;
    QPainter painter(this);
    // The table's rounded corners, wherever the strip has scrolled it.
    if (QWidget* port = parentWidget()) {
        // The clip is the viewport's rectangle in grid coordinates. Scrolled 50 to the right,
        // pos() is -50 and the clip starts at 50, so the rounded corners stay at the visible edges
        // instead of moving with the cells.
        QPainterPath clip = Shape::rounded(AlternativesM::cornerRadius).path(QRectF(QPointF(-pos()), QSizeF(port->size())));
        painter.setClipPath(clip);
    }
    const QRect dirty = event->rect();
    // The columns in view: binary search over the column edges.
    const auto firstColumn = [&](double x) {
        // Finds the first column whose right edge lies beyond x, or columnCount if there is none.
        // With edges 0, 100, 200 and 300, x = 150 gives column 1, and so does x = 100, since an
        // edge belongs to the column on its right.
        qsizetype lo = 0, hi = style_.columnCount;
        while (lo < hi) {
            const qsizetype mid = (lo + hi) / 2;
            if (columnLeft(mid + 1) <= x) lo = mid + 1;
            else hi = mid;
        }
        return lo;
    };
    const qsizetype fromColumn = firstColumn(dirty.left());
    // The end is exclusive, hence the + 1; the minimum caps it when the dirty area reaches past
    // the last column.
    const qsizetype toColumn = std::min(style_.columnCount, firstColumn(dirty.right()) + 1);
    const QColor rule = vornSeparator.resolve(this);
    const double pad = AlternativesM::cellPaddingHorizontal;
    const auto drawCell = [&](const QRectF& box, const QString& text, const QFont& font, const QColor& color) {
        if (text.isEmpty()) return;
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(box.adjusted(pad, 0, -pad, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    };
    if (hasHeaderRow() && dirty.top() < rowHeight_) {
        painter.fillRect(QRectF(0, 0, width(), rowHeight_), vornTertiaryBackground.resolve(this));
        const QColor ink = cellColor(-1, 0);
        for (qsizetype column = fromColumn; column < std::min(toColumn, style_.headers.size()); ++column)
            drawCell(cellRect(-1, column), style_.headers[column], semibold_, ink);
    }
    const double step = rowHeight_ + AlternativesM::hairline;
    // Chosen so that the rule above row r starts at bodyTop + r * step. Without a header, row 0
    // has no rule, so the origin moves up by one hairline and the row itself starts at 0.
    const double bodyTop = hasHeaderRow() ? rowHeight_ : -AlternativesM::hairline;
    const int rows = static_cast<int>(style_.rows.size());
    // Each step covers a row and the rule above it. With a header, rows of 30 and a hairline of 1,
    // a dirty top of 95 gives (95 - 30) / 31, rounded down to row 2, which starts at 93.
    const int firstRow = std::clamp(static_cast<int>(std::floor((dirty.top() - bodyTop) / step)), 0, std::max(0, rows - 1));
    const int lastRow = std::clamp(static_cast<int>(std::ceil((dirty.bottom() - bodyTop) / step)), 0, rows - 1);
    for (int row = firstRow; row <= lastRow && row < rows; ++row) {
        const double top = rowTop(row);
        if (row > 0 || hasHeaderRow()) painter.fillRect(QRectF(0, top - AlternativesM::hairline, width(), AlternativesM::hairline), rule);
        const QStringList& cells = style_.rows[row];
        // A row may hold fewer cells than there are columns; the places past its end stay
        // unpainted.
        for (qsizetype column = fromColumn; column < std::min(toColumn, cells.size()); ++column)
            drawCell(cellRect(row, column), cells[column], isVerdictCell(column) ? semibold_ : regular_, cellColor(row, column));
    }
}

// --- the table ---

VornAlternatives::VornAlternatives(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("alternatives"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    strip_ = new QScrollArea;
    strip_->setObjectName(QStringLiteral("alternatives.strip"));
    strip_->setFrameShape(QFrame::NoFrame);
    strip_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The grid sets its own size in fitTo; a resizable scroll area would override it.
    strip_->setWidgetResizable(false);
    strip_->viewport()->setAutoFillBackground(false);
    strip_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    grid_ = new VornAlternativesGrid;
    strip_->setWidget(grid_);
    // Has to follow setWidget, because QScrollArea turns the widget's autoFillBackground on when
    // it takes it over.
    grid_->setAutoFillBackground(false);
    column->addWidget(strip_);
    // Kept out of the layout, since it must cover the strip rather than sit below it; fit
    // positions it.
    outline_ = new AlternativesOutline(this);
    installPaintedTableAccessibility();
    // Runs after the strip, grid and outline exist, because refresh uses all three unchecked.
    refresh();
    repaintOnSchemeChange(this);
}

VornAlternatives::VornAlternatives(QWidget* parent) : VornAlternatives(Props{}, parent) {}

int VornAlternatives::tableRowCount() const { return static_cast<int>(std::min<qsizetype>(grid_->resolved().rows.size(), std::numeric_limits<int>::max())); }

qsizetype VornAlternatives::tableCellCount(int row) const
{
    const VornAlternativesStyle& style = grid_->resolved();
    if (row < 0) return style.headers.size();
    return row < style.rows.size() ? style.rows[row].size() : 0;
}

QString VornAlternatives::tableCellName(int row, qsizetype column) const
{
    const VornAlternativesStyle& style = grid_->resolved();
    const QStringList* cells = row < 0 ? &style.headers : (row < style.rows.size() ? &style.rows[row] : nullptr);
    if (!cells || column >= cells->size()) return {};
    const QString& cell = (*cells)[column];
    // A null string means there is no such cell, so a blank cell returns an empty but non-null one
    // to keep the two apart.
    return cell.isNull() ? QStringLiteral("") : cell;
}

QRect VornAlternatives::tableCellRect(int row, qsizetype column) const
{
    // Rounded outwards to whole pixels, then mapped through the grid to screen coordinates, so the
    // scroll position is included.
    const QRect box = grid_->cellRect(row, column).toAlignedRect();
    return QRect(grid_->mapToGlobal(box.topLeft()), box.size());
}

void VornAlternatives::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

void VornAlternatives::refresh()
{
    VornAlternativesStyle resolved = style();
    // The label and the empty flag are read before resolved is moved into the grid below.
    label_ = resolved.accessibilityLabel;
    ++generation_;
    // The placard is made anew on each empty refresh; deleting it also takes it out of the layout,
    // and on the first call it is null, which delete accepts.
    delete placard_;
    placard_ = nullptr;
    const bool empty = resolved.isEmpty;
    strip_->setVisible(!empty);
    outline_->setVisible(!empty);
    if (empty) {
        placard_ = new VornDocChromeEmptyState(VornAlternativesStyle::headSymbol(), VornAlternativesStyle::title(),
                                               VornAlternativesStyle::emptyDetail(), this);
        layout()->addWidget(placard_);
    }
    // Done for an empty style as well, so the row and cell queries stop answering from the
    // previous table.
    grid_->setStyle(std::move(resolved));
    fit();
}

void VornAlternatives::fit()
{
    // The strip spans the table's whole width; its viewport may not have taken a new width yet.
    grid_->fitTo(width());
    // Reads the height fitTo has just given the grid, so the two lines cannot be swapped. The
    // strip never scrolls vertically by itself; it is as tall as the table.
    strip_->setFixedHeight(grid_->height());
    outline_->setGeometry(strip_->geometry());
    outline_->raise();
}

void VornAlternatives::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new width changes each column's share of the spare space, so the grid is fitted again
    // without being measured again.
    fit();
}

} // namespace VornDocKit
