/*
 * Draws a table as one painted grid widget inside a horizontal scroll strip, with transparent
 * header buttons, an outline, a caption and a footer around it. New props, a header click or a new
 * reading style lead to refresh(), which resolves the style, picks and orders the rows shown,
 * counts the columns, reloads the grid and then calls fit() to place everything. The grid reads
 * its text straight from the table's props through the list of shown row indices, so that list and
 * the column count must be current before it reloads. Measuring and painting share the same cached
 * text layouts and column metrics, keyed by cell index or by width, and reload() empties them
 * because an index may then stand for another row.
 */
#include "VornDocKit/Blocks/DataTable/VornDataTable.h"

#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/Shapes.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocGridOverflow.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocInlineMarkdown.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QCollator>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace VornDocKit {

namespace TableM = VornDataTableMetrics;
using Platform::ViewKit::Shape;

namespace {

// Gives functions that return a reference something lasting to refer to when a row is shorter than
// the table is wide. The string is null as well as empty, a difference tableCellName() has to
// smooth over.
const QString& noCell()
{
    static const QString blank;
    return blank;
}

// The table's outline, drawn over the grid and the strip it scrolls in.
class DataTableOutline final : public QWidget {
public:
    explicit DataTableOutline(QWidget* parent) : QWidget(parent)
    {
        // The outline lies on top of the strip, so without this it would take the clicks meant for
        // the header buttons and the scroll bar.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("datatable.outline"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Shape::rounded(TableM::cornerRadius).strokeInside(painter, QRectF(rect()), vornSeparator.resolve(this), TableM::borderWidth);
    }
};

// The line width a cell of more characters than one layout holds asks for when its column is free.
constexpr double longCellWidth = 640;

// Lays `layout` out in lines `width` wide (unbounded for none); returns the height of its lines.
double layOutLines(QTextLayout& layout, std::optional<double> width)
{
    // Lines exist only between beginLayout() and endLayout(), and a new run discards the earlier
    // ones, so the layout keeps the lines of its latest width alone.
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // A column narrower than its padding would give a zero or negative line width; it is
        // raised to 1. Without a width, 1e7 is wide enough that only the line separators in the
        // text break it.
        line.setLineWidth(width ? std::max(1.0, *width) : 1e7);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

} // namespace

// --- sort buttons and footer ---

VornDataTableSortButton::VornDataTableSortButton(int column, const QString& header, QWidget* parent)
    : QAbstractButton(parent), column_(column)
{
    setObjectName(QStringLiteral("datatable.sort"));
    setAccessibleName(QStringLiteral("Sort by ") + header);
    setCursor(Qt::PointingHandCursor);
    // Reached with the Tab key but not focused by a click, so sorting with the mouse leaves the
    // keyboard focus where it was.
    setFocusPolicy(Qt::TabFocus);
}

VornDataTableFooter::VornDataTableFooter(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("datatable.footer"));
    install();
}

// An empty action makes the footer plain text: the arrow cursor stays and releases go on to
// QWidget. The geometry update is needed because new text or a new font can change the wrapped
// height.
void VornDataTableFooter::setContent(const QString& text, const QFont& font, std::function<void()> action)
{
    text_ = text;
    font_ = font;
    action_ = std::move(action);
    setCursor(action_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    updateGeometry();
    update();
}

int VornDataTableFooter::heightForWidth(int width) const
{
    const QFontMetricsF metrics(font_);
    // The box is 1e6 tall so that only the width limits the text; a width of 0 or less is measured
    // as 1.
    return static_cast<int>(std::ceil(metrics.boundingRect(QRectF(0, 0, std::max(1, width), 1e6), Qt::TextWordWrap, text_).height()));
}

QSize VornDataTableFooter::sizeHint() const
{
    const QFontMetricsF metrics(font_);
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text_))), static_cast<int>(std::ceil(metrics.height()))};
}

void VornDataTableFooter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font_);
    painter.setPen(inkColor(Ink::secondary, VornDocEnvironment::of(this)));
    painter.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text_);
}

void VornDataTableFooter::mouseReleaseEvent(QMouseEvent* event)
{
    if (action_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        // Runs a copy, because the action may set new props on the table, which comes back through
        // refresh() to setContent() and replaces action_ while it is still running. For the same
        // reason nothing of the footer is touched after the call.
        const auto action = action_;
        action();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

// --- the grid ---

class VornDataTableGrid::Cells final : public TableGridLayout::Subviews {
public:
    // Keeps a plain reference to the grid, which owns this object and so outlives it. The counts
    // are read at each call, so a reload needs no new adapter.
    explicit Cells(const VornDataTableGrid& grid) : grid_(grid) {}
    qsizetype count() const override { return grid_.rows_ * grid_.layout_.columnCount; }
    QSizeF sizeThatFits(qsizetype index, std::optional<double> width) const override { return grid_.measure(index, width); }

private:
    const VornDataTableGrid& grid_;
};

// Starts without a parent because the table hands it to the scroll area. Cells may be built from a
// grid still under construction since its constructor does no more than store the reference.
VornDataTableGrid::VornDataTableGrid(VornDataTable* table) : QWidget(nullptr), table_(table), cells_(std::make_unique<Cells>(*this))
{
    setObjectName(QStringLiteral("datatable.grid"));
    repaintOnSchemeChange(this);
    installPaintedTableAccessibility();
}

// Table rows are counted without the header, which is row -1, but with the total. A header, three
// shown rows and a total make rows_ 5 and this count 4, so the total is table row 3.
int VornDataTableGrid::tableRowCount() const { return rows_ > 0 ? static_cast<int>(rows_ - (hasHeader_ ? 1 : 0)) : 0; }

qsizetype VornDataTableGrid::tableCellCount(int row) const
{
    if (rows_ == 0 || (row < 0 && !hasHeader_)) return 0;
    return row < tableRowCount() ? layout_.columnCount : 0;
}

QString VornDataTableGrid::tableCellName(int row, qsizetype column) const
{
    // From table row to grid row: with a header, row -1 becomes 0 and row 0 becomes 1; without one
    // the two numbers agree and -1 fails the range check.
    const qsizetype gridRow = row + (hasHeader_ ? 1 : 0);
    if (gridRow < 0 || gridRow >= rows_ || column < 0 || column >= layout_.columnCount) return {};
    const QString& text = cellText(gridRow, column);
    // Null is kept for "no such cell", which tableCellRect() tests for. A blank cell, or one past
    // the end of a short row, must therefore come back empty but not null.
    return text.isNull() ? QStringLiteral("") : text;
}

QRect VornDataTableGrid::tableCellRect(int row, qsizetype column) const
{
    if (tableCellName(row, column).isNull()) return {};
    // Rounded outward to whole pixels, so the reported box covers the cell even when its column
    // starts at a fraction.
    const QRect box = cellRect(row + (hasHeader_ ? 1 : 0), column).toAlignedRect();
    return QRect(mapToGlobal(box.topLeft()), box.size());
}

QWidget* VornDataTableGrid::accessibleItemWidget(qsizetype item) const
{
    // The header cells come first; a sortable one is read as the button that sorts by it.
    if (!hasHeader_ || item < 0 || item >= static_cast<qsizetype>(buttons_.size())) return nullptr;
    // Button i serves column i, so the item number of a header cell is also its button's index.
    return buttons_[static_cast<size_t>(item)];
}

// With a header, three shown rows and a total, rows_ is 5: row 0 is the header, 1 to 3 are body
// and 4 is the total. When both flags are set rows_ is at least 2, so one row cannot be both.
VornDataTableGrid::Band VornDataTableGrid::band(qsizetype row) const
{
    if (hasHeader_ && row == 0) return Band::header;
    if (hasTotal_ && row == rows_ - 1) return Band::total;
    return Band::body;
}

// The reference points into the table's props or to the shared blank, so it must not be held
// across setProps(). The row has to be below rows_; the column may lie past the end of a short row
// and then reads as blank.
const QString& VornDataTableGrid::cellText(qsizetype row, qsizetype column) const
{
    const VornDataTable::Props& props = table_->props_;
    const auto pick = [column](const std::vector<QString>& cells) -> const QString& {
        return column < static_cast<qsizetype>(cells.size()) ? cells[static_cast<size_t>(column)] : noCell();
    };
    switch (band(row)) {
    case Band::header: return pick(props.headers);
    case Band::total: return pick(props.total);
    case Band::body: break;
    }
    const qsizetype shown = row - (hasHeader_ ? 1 : 0);
    // Two steps lead to the source: with a header and shown_ of {4, 0, 2}, grid row 1 is shown row
    // 0, which is props.rows[4].
    return pick(props.rows[static_cast<size_t>(table_->shown_[static_cast<size_t>(shown)])]);
}

const QFont& VornDataTableGrid::fontOf(Band band) const
{
    switch (band) {
    case Band::header: return headerFont_;
    case Band::total: return totalFont_;
    case Band::body: break;
    }
    return cellFont_;
}

// The extra width the sort chevron takes, zero except in the header cell of the sorted column.
// measure() and paintEvent() both subtract it from the line width, so they must go on using this
// one function or the text would wrap differently on screen than it was measured.
double VornDataTableGrid::chevronRoom(qsizetype index) const
{
    const qsizetype row = index / layout_.columnCount;
    const auto& sort = table_->sort_;
    if (band(row) != Band::header || !table_->style_.sortable || !sort || sort->column != index % layout_.columnCount) return 0;
    return TableM::sortGlyphSpacing + TableM::sortGlyphSize;
}

// Builds the cell's layout on first use and keeps it until reload(). It comes back without lines
// until measure() has laid it out, so a caller that draws it has to measure first.
QTextLayout* VornDataTableGrid::textLayout(qsizetype index) const
{
    auto found = layouts_.find(index);
    if (found == layouts_.end()) {
        const qsizetype row = index / layout_.columnCount;
        const QFont& font = fontOf(band(row));
        VornDocAttributedText text = VornDataTable::inlineAttributed(cellText(row, index % layout_.columnCount), font);
        // QTextLayout breaks at a line separator but not at a newline. One character replaces one,
        // so the positions in the formats still match the text.
        text.text.replace(u'\n', QChar::LineSeparator);
        auto layout = std::make_shared<QTextLayout>(text.text, font);
        layout->setFormats(text.formats);
        QTextOption option;
        // Breaks inside a word when it has to, which keeps a long unbroken string within a narrow
        // column.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout->setTextOption(option);
        found = layouts_.insert(index, std::move(layout));
    }
    return found->get();
}

// Null tells the caller that the cell is an ordinary one for textLayout(). Long cells are held by
// shared pointer, so the address returned stays good as more cells are added, until reload()
// clears them.
const VornDataTableGrid::LongCell* VornDataTableGrid::longCell(qsizetype index) const
{
    const qsizetype row = index / layout_.columnCount;
    const QString& text = cellText(row, index % layout_.columnCount);
    if (!VornDocProsePieces::needsPieces(text)) return nullptr;
    auto found = longCells_.find(index);
    if (found == longCells_.end()) {
        const QFont& font = fontOf(band(row));
        auto cell = std::make_shared<LongCell>();
        cell->text = VornDataTable::inlineAttributed(text, font);
        cell->pieces = std::make_unique<VornDocProsePieces>(cell->text, VornDocProsePieces::Style{font});
        found = longCells_.insert(index, std::move(cell));
    }
    return found->get();
}

// With no width the cell reports the width it would like; with one it returns that width unchanged
// and the height its text wraps to. Padding and chevron come off before wrapping, and go back on
// when the free width is reported. A blank cell still takes one line of its band's font, so a row
// of blanks keeps its height.
QSizeF VornDataTableGrid::measure(qsizetype index, std::optional<double> width) const
{
    const qsizetype row = index / layout_.columnCount;
    const double padH = 2 * TableM::cellPaddingHorizontal, padV = 2 * TableM::cellPaddingVertical;
    const double chevron = chevronRoom(index);
    if (cellText(row, index % layout_.columnCount).isEmpty())
        return {padH + chevron, std::ceil(QFontMetricsF(fontOf(band(row))).height()) + padV};
    // A cell of megabytes wants a reading column, not one line of millions of points: it wraps there.
    if (const LongCell* cell = longCell(index)) {
        const double lineWidth = width ? *width - padH - chevron : longCellWidth;
        return {width ? *width : longCellWidth + padH + chevron, std::ceil(cell->pieces->height(lineWidth)) + padV};
    }
    QTextLayout* text = textLayout(index);
    const double lineWidth = width ? *width - padH - chevron : -1;
    const double key = width ? lineWidth : -1;
    double height;
    // A layout holds the lines of one width at a time, and laidOutAt_ records which, with -1 for
    // unbounded. If the same width is asked again the height is read off the existing lines;
    // otherwise the text is laid out anew and the record updated.
    if (const auto at = laidOutAt_.constFind(index); at != laidOutAt_.cend() && *at == key) {
        height = text->boundingRect().height();
    } else {
        height = layOutLines(*text, width ? std::optional<double>(lineWidth) : std::nullopt);
        laidOutAt_.insert(index, key);
    }
    // The free width is rounded up so that the text still fits on its line when the column gets
    // just that width: 80.3 asks for 81 plus padding and chevron.
    return {width ? *width : std::ceil(text->maximumWidth()) + padH + chevron, std::ceil(height) + padV};
}

// Fonts, flags and counts are taken first, since band(), cellText() and the measuring done by
// placeButtons() depend on them. Must run after the table has set style_, shown_ and columnCount_.
void VornDataTableGrid::reload()
{
    const VornDataTableStyle& style = table_->style_;
    headerFont_ = style.headerFont();
    cellFont_ = style.cellFont();
    totalFont_ = style.totalFont();
    hasHeader_ = !table_->props_.headers.empty();
    hasTotal_ = style.showsTotal;
    layout_.columnCount = table_->columnCount_;
    // Without columns there are no rows either. Other methods test rows_ for 0 before measuring,
    // which also keeps them from dividing an index by a column count of 0.
    rows_ = layout_.columnCount > 0 ? (hasHeader_ ? 1 : 0) + static_cast<qsizetype>(table_->shown_.size()) + (hasTotal_ ? 1 : 0) : 0;
    ++generation_;
    // These caches are keyed by cell index, not by content, and after a sort the same index shows
    // another row's text.
    layouts_.clear();
    laidOutAt_.clear();
    longCells_.clear();
    TableGridLayout::updateCache(cache_);
    // Buttons are kept and renamed, never deleted under a click that re-sorts.
    const size_t wanted = style.sortable && hasHeader_ ? static_cast<size_t>(layout_.columnCount) : 0;
    // Surplus buttons go from the end, so the rest keep their columns. A re-sort can bring shorter
    // rows into view and so reach this from within a button's own click; deleteLater() lets that
    // click finish, and hiding takes the button off the screen at once.
    while (buttons_.size() > wanted) {
        buttons_.back()->hide();
        buttons_.back()->deleteLater();
        buttons_.pop_back();
    }
    for (size_t column = 0; column < wanted; ++column) {
        const QString& header = cellText(0, static_cast<qsizetype>(column));
        if (column < buttons_.size()) {
            buttons_[column]->setAccessibleName(QStringLiteral("Sort by ") + header);
            continue;
        }
        auto* button = new VornDataTableSortButton(static_cast<int>(column), header, this);
        VornDataTable* table = table_;
        connect(button, &QAbstractButton::clicked, table, [table, button] { table->clickHeader(button->column()); });
        button->show();
        buttons_.push_back(button);
    }
    updateGeometry();
    // Needed besides resizeEvent(), because a reload that leaves the grid's size as it was sends
    // no resize. It has to follow the clearing of the cache, or the buttons would take the old
    // widths.
    placeButtons();
    update();
}

// The cache holds metrics per width, so a new fit width needs no clearing.
void VornDataTableGrid::setFitWidth(std::optional<double> width)
{
    if (layout_.fitWidth == width) return;
    layout_.fitWidth = width;
    updateGeometry();
}

// The reference leads into the cache and is good until updateCache() runs.
const TableGridLayout::Metrics& VornDataTableGrid::metrics() const
{
    return layout_.metrics(*cells_, layout_.fitWidth ? layout_.fitWidth : std::optional<double>(width()), cache_);
}

// Measures at a trial width without changing the fit width or the widget, so layouts may ask about
// several widths before choosing.
double VornDataTableGrid::heightFor(double width) const
{
    if (rows_ == 0) return 0;
    const auto& grid = layout_.metrics(*cells_, width, cache_);
    return std::accumulate(grid.rowHeights.begin(), grid.rowHeights.end(), 0.0);
}

bool VornDataTableGrid::scrollsAt(std::optional<double> width) const
{
    if (rows_ == 0) return false;
    // Called for its effect, not its result: it fills in the ideal widths the next line reads.
    layout_.metrics(*cells_, width, cache_);
    return cache_.ideal && VornDataTableStyle::columns(*cache_.ideal, width).scrolls();
}

bool VornDataTableGrid::scrolls() const { return scrollsAt(layout_.fitWidth); }

// Sums what comes before the cell: with columns of 100, 80 and 120, column 2 starts at 180. The
// cell has to exist, as the sums do no range check.
QRectF VornDataTableGrid::cellRect(qsizetype row, qsizetype column) const
{
    const auto& grid = metrics();
    const double left = std::accumulate(grid.columnWidths.begin(), grid.columnWidths.begin() + column, 0.0);
    const double top = std::accumulate(grid.rowHeights.begin(), grid.rowHeights.begin() + row, 0.0);
    return {left, top, grid.columnWidths[static_cast<size_t>(column)], grid.rowHeights[static_cast<size_t>(row)]};
}

QColor VornDataTableGrid::cellFill(qsizetype row) const
{
    switch (band(row)) {
    case Band::header:
    case Band::total: return vornTertiaryBackground.resolve(this);
    case Band::body: break;
    }
    const qsizetype shown = row - (hasHeader_ ? 1 : 0);
    // Stripes count from the first body row, header or not: shown rows 0 and 2 stay clear, 1 and 3
    // are tinted.
    if (shown % 2 == 0) return Qt::transparent;
    QColor zebra = vornSecondaryBackground.resolve(this);
    zebra.setAlphaF(static_cast<float>(zebra.alphaF() * TableM::zebraAlpha));
    return zebra;
}

QSize VornDataTableGrid::sizeHint() const
{
    // No width is proposed, so the fit width decides if there is one; fit() therefore sets it
    // before asking for this hint.
    const QSizeF size = layout_.sizeThatFits(std::nullopt, *cells_, cache_);
    return {static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height()))};
}

void VornDataTableGrid::placeButtons()
{
    if (buttons_.empty() || rows_ == 0) return;
    const auto& grid = metrics();
    double x = 0;
    for (size_t column = 0; column < buttons_.size() && column < grid.columnWidths.size(); ++column) {
        const double w = grid.columnWidths[column];
        // Buttons exist only with a header, so grid row 0 is theirs. Rounding outward leaves no
        // gap between neighbours where a click would be lost.
        buttons_[column]->setGeometry(QRectF(x, 0, w, grid.rowHeights[0]).toAlignedRect());
        x += w;
    }
}

void VornDataTableGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeButtons();
}

void VornDataTableGrid::paintEvent(QPaintEvent* event)
{
    if (rows_ == 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The table's rounded corners, wherever the strip has scrolled it.
    if (QWidget* port = parentWidget())
        painter.setClipPath(Shape::rounded(TableM::cornerRadius).path(QRectF(QPointF(-pos()), QSizeF(port->size()))));
    const auto& grid = metrics();
    // One more entry than there are columns, the last being the right edge of the grid: widths
    // 100, 80 and 120 give 0, 100, 180, 300. The fill below needs that edge when the last column
    // is in view.
    std::vector<double> lefts(grid.columnWidths.size() + 1, 0.0);
    std::partial_sum(grid.columnWidths.begin(), grid.columnWidths.end(), lefts.begin() + 1);
    // The last column starting at or before the left of the area to paint. With edges 0, 100, 180,
    // 300 and a left of 120, the first larger edge is entry 2, so painting starts at column 1.
    const QRectF dirty(event->rect());
    // The columns in view only: a table of thousands of columns paints what the strip shows.
    const auto firstColumn = static_cast<qsizetype>(std::max<std::ptrdiff_t>(
        0, std::upper_bound(lefts.begin(), lefts.end(), dirty.left()) - lefts.begin() - 1));
    // One past the last column in view: for a right of 250 the first edge not below it is 300,
    // entry 3, so columns 1 and 2 are painted. A right beyond the grid is held to the column
    // count.
    const auto endColumn = static_cast<qsizetype>(
        std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(grid.columnWidths.size()),
                                 std::lower_bound(lefts.begin(), lefts.end(), dirty.right()) - lefts.begin()));
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    const QColor secondary = inkColor(Ink::secondary, environment), primary = inkColor(Ink::primary, environment);
    const QColor accent = inkColor(Ink::accent, environment);
    const auto& sort = table_->sort_;
    // A long cell's piece drawn for the first time may take another height than it was counted at.
    bool remeasure = false;
    double top = 0;
    for (qsizetype row = 0; row < rows_; ++row) {
        const double height = grid.rowHeights[static_cast<size_t>(row)];
        // Rows run downward, so the first one below the area to paint ends the loop.
        if (top > dirty.bottom()) break;
        if (top + height >= dirty.top()) {
            const Band kind = band(row);
            const QColor fill = cellFill(row);
            if (fill.alpha() > 0)
                painter.fillRect(QRectF(lefts[static_cast<size_t>(firstColumn)], top,
                                        lefts[static_cast<size_t>(endColumn)] - lefts[static_cast<size_t>(firstColumn)], height),
                                 fill);
            painter.setPen(kind == Band::header ? secondary : primary);
            for (qsizetype column = firstColumn; column < endColumn; ++column) {
                const double width = grid.columnWidths[static_cast<size_t>(column)];
                const qsizetype index = row * layout_.columnCount + column;
                const QRectF box(lefts[static_cast<size_t>(column)], top, width, height);
                // A blank header keeps this value, which puts its chevron where the text would
                // have begun.
                double textRight = box.left() + TableM::cellPaddingHorizontal;
                double textHeight = 0;
                if (const LongCell* cell = longCell(index)) {
                    const double lineWidth = std::max(1.0, width - 2 * TableM::cellPaddingHorizontal - chevronRoom(index));
                    textHeight = cell->pieces->height(lineWidth);
                    const QPointF at(box.left() + TableM::cellPaddingHorizontal, box.top() + (height - textHeight) / 2);
                    // draw() stands left of the || so that it runs for every long cell; the other
                    // way round, the first piece needing a remeasure would stop the later ones
                    // from being drawn.
                    remeasure = cell->pieces->draw(painter, at, lineWidth, dirty, -1, -1, {}) || remeasure;
                    textRight = at.x() + lineWidth;
                } else if (!cellText(row, column).isEmpty()) {
                    // The size is dropped. What counts is that the layout is left with lines for
                    // this column's width, since an earlier measurement may have used another.
                    measure(index, width);
                    QTextLayout* text = textLayout(index);
                    textHeight = text->boundingRect().height();
                    const QPointF at(box.left() + TableM::cellPaddingHorizontal, box.top() + (height - textHeight) / 2);
                    text->draw(&painter, at);
                    textRight = at.x() + text->maximumWidth();
                }
                if (kind == Band::header && table_->style_.sortable && sort && sort->column == column) {
                    const double side = TableM::sortGlyphSize;
                    const QRectF glyph(textRight + TableM::sortGlyphSpacing, box.center().y() - side / 2, side, side);
                    Platform::ViewKit::Symbols::draw(painter, glyph,
                                                     sort->ascending ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"),
                                                     accent);
                }
            }
        }
        top += height;
    }
    // Waits until the loop is over, because `grid` refers into the cache that is cleared here. The
    // geometry update lets the layouts ask for the new height, and update() paints again with
    // fresh metrics.
    if (remeasure) {
        TableGridLayout::updateCache(cache_);
        updateGeometry();
        update();
    }
}

// --- the table ---

VornDataTable::VornDataTable(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("datatable"));
    // Caption, frame and footer are placed by hand (no layout), so that the table's own height for a
    // width is what the layouts around it ask.
    frame_ = new QWidget(this);
    frame_->setObjectName(QStringLiteral("datatable.frame"));
    auto* frameLayout = new QVBoxLayout(frame_);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    strip_ = new QScrollArea;
    strip_->setObjectName(QStringLiteral("datatable.strip"));
    strip_->setFrameShape(QFrame::NoFrame);
    strip_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The strip is made as tall as the whole grid, so there is nothing to scroll vertically.
    strip_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // fit() sets the grid's size; a resizable widget would be stretched or shrunk by the scroll
    // area instead.
    strip_->setWidgetResizable(false);
    strip_->viewport()->setAutoFillBackground(false);
    strip_->setAutoFillBackground(false);
    grid_ = new VornDataTableGrid(this);
    // The scroll area takes ownership and switches on the grid's background fill, so the fill can
    // be turned off only after this call.
    strip_->setWidget(grid_);
    // The scroller fills what it holds with the window colour; the grid paints its own bands.
    grid_->setAutoFillBackground(false);
    frameLayout->addWidget(strip_);
    // A child of the frame rather than of the grid, so it stays in place while the columns scroll
    // beneath it.
    outline_ = new DataTableOutline(frame_);
    footer_ = new VornDataTableFooter(this);
    reading_ = VornDocEnvironment::of(this).readingStyle;
    // The table measures itself: once it knows its width it fits the columns to it, or scrolls them.
    auto* probe = new VornDocWidthProbe(&offeredWidth_, [this](double) {
        fit();
        updateGeometry();
    }, this);
    probe->watch(this);
    // Comes last, as it uses the frame, strip, grid, outline and footer made above, and reading_
    // through style().
    refresh();
    repaintOnSchemeChange(this);
}

// The sort picked by clicks outlives the old props. If the new rows lack that column, blanks are
// compared, everything ties and source order results.
void VornDataTable::setProps(Props props)
{
    props_ = std::move(props);
    refresh();
}

VornDataTableStyle VornDataTable::style() const
{
    // An empty caption counts as none. refresh() dereferences props_.caption whenever the style
    // shows a caption, so the style must not ask for one when this is false.
    const bool hasCaption = props_.caption && !props_.caption->isEmpty();
    return VornDataTableStyle::resolve(reading_, hasCaption, !props_.total.empty(), props_.sortable,
                                       static_cast<qsizetype>(props_.rows.size()));
}

int VornDataTable::columnCount() const { return columnCount_; }

// Built once on first use and shared by every table, so a later change of the system locale does
// not alter the order.
const QCollator& VornDataTable::collator()
{
    static const QCollator collator = [] {
        // The C locale's collation is plain code-point order, with no natural order of numbers: tables
        // under it sort as English does.
        const QLocale system = QLocale::system();
        QCollator made(system.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : system);
        // Digits compare as numbers, so "item 2" comes before "item 10". With case ignored,
        // "apple" and "Apple" tie and keep their source order.
        made.setNumericMode(true);
        made.setCaseSensitivity(Qt::CaseInsensitive);
        return made;
    }();
    return collator;
}

// Negative, zero or positive for a before, level with or after b. Two blanks tie; a descending
// sort turns the result round, so blanks then come last.
int VornDataTable::compareCells(const QString& a, const QString& b)
{
    // A blank sorts before any text, whatever the collation makes of it.
    if (a.isEmpty() || b.isEmpty()) return a.isEmpty() == b.isEmpty() ? 0 : (a.isEmpty() ? -1 : 1);
    return collator().compare(a, b);
}

namespace {
const QString& sortKey(const std::vector<QString>& row, int column)
{
    return column >= 0 && column < static_cast<int>(row.size()) ? row[static_cast<size_t>(column)] : noCell();
}

// Source order breaks ties, which makes the order total: the first rows of it are a stable sort's.
auto rowOrder(const std::vector<std::vector<QString>>& rows, const VornDataTable::Sort& sort)
{
    // Holds the rows by reference and the sort by value, so the comparator must not outlive the
    // rows.
    return [&rows, sort](qsizetype a, qsizetype b) {
        const int order = VornDataTable::compareCells(sortKey(rows[static_cast<size_t>(a)], sort.column),
                                                      sortKey(rows[static_cast<size_t>(b)], sort.column));
        // Descending tests for a positive result instead of negating the whole comparison, so ties
        // still reach the index check and keep source order in both directions.
        if (order != 0) return sort.ascending ? order < 0 : order > 0;
        return a < b;
    };
}
}  // namespace

// Works on row indices, so no row is copied. For rows b, c, a sorted ascending with a limit of 2,
// the indices 0, 1, 2 become 2, 0.
std::vector<qsizetype> VornDataTable::sortedFirst(const std::vector<std::vector<QString>>& rows, const std::optional<Sort>& sort,
                                                  qsizetype limit)
{
    const auto count = static_cast<qsizetype>(rows.size());
    // partial_sort needs its middle within the range, so a negative limit becomes 0 and one past
    // the end the row count.
    limit = std::clamp<qsizetype>(limit, 0, count);
    std::vector<qsizetype> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), qsizetype{0});
    if (!sort) {
        order.resize(static_cast<size_t>(limit));
        return order;
    }
    // Orders just the first `limit` places, which costs less than a full sort when a short preview
    // is taken from many rows.
    std::partial_sort(order.begin(), order.begin() + limit, order.end(), rowOrder(rows, *sort));
    order.resize(static_cast<size_t>(limit));
    return order;
}

std::vector<std::vector<QString>> VornDataTable::sorted(const std::vector<std::vector<QString>>& rows, const std::optional<Sort>& sort)
{
    if (!sort) return rows;
    std::vector<qsizetype> order(rows.size());
    std::iota(order.begin(), order.end(), qsizetype{0});
    // std::sort promises nothing about equal elements, but the comparator settles ties by index,
    // so the result is that of a stable sort.
    std::sort(order.begin(), order.end(), rowOrder(rows, *sort));
    std::vector<std::vector<QString>> result;
    result.reserve(rows.size());
    for (qsizetype index : order) result.push_back(rows[static_cast<size_t>(index)]);
    return result;
}

VornDocAttributedText VornDataTable::inlineAttributed(const QString& text, const QFont& font)
{
    return VornDocAttributedText::of(VornDocInlineMarkdown::runs(text), VornDocTypography::monospaced(font));
}

// Clicks on one header go round in three steps: for column 2, none, ascending, descending, none. A
// click on another column starts that one ascending, whatever the direction was before.
std::optional<VornDataTable::Sort> VornDataTable::nextSort(const std::optional<Sort>& current, int column)
{
    if (!current || current->column != column) return Sort{column, true};
    if (current->ascending) return Sort{column, false};
    return std::nullopt;
}

void VornDataTable::clickHeader(int column)
{
    sort_ = nextSort(sort_, column);
    refresh();
}

// The order matters: the style gives the row limit, the rows shown give the column count, the grid
// reloads from both, and fit() comes last because it reads the grid's new size and whether the
// footer is hidden.
void VornDataTable::refresh()
{
    style_ = style();
    // A table that is not sortable ignores sort_ without clearing it, so the order returns if
    // sorting is allowed again.
    shown_ = sortedFirst(props_.rows, style_.sortable ? sort_ : std::nullopt, style_.visibleRowCount);
    // The header, the rows shown and the total decide the columns; rows past the preview do not.
    size_t columns = std::max(props_.headers.size(), props_.total.size());
    // Rows may differ in length, so a re-sort that brings other rows into the preview can change
    // the column count.
    for (qsizetype index : shown_) columns = std::max(columns, props_.rows[static_cast<size_t>(index)].size());
    columnCount_ = static_cast<int>(columns);
    const bool drawn = columnCount_ > 0;

    delete caption_;
    // fit() and heightForWidth() test this pointer, so it must not keep the deleted widget when no
    // new caption follows.
    caption_ = nullptr;
    if (drawn && style_.showsCaption) {
        caption_ = new VornDocProseText(inlineAttributed(*props_.caption, style_.captionFont()),
                                        {style_.captionFont(), VornDocProseText::Ink::secondary, 0, false});
        caption_->setObjectName(QStringLiteral("datatable.caption"));
        caption_->setParent(this);
        // A child added to a parent already on screen stays hidden until it is shown.
        caption_->show();
    }
    frame_->setVisible(drawn);
    grid_->reload();
    const bool footed = drawn && style_.footerText.has_value();
    footer_->setVisible(footed);
    if (footed) footer_->setContent(*style_.footerText, style_.footerFont(), props_.onOpenAsSpreadsheet);
    fit();
    updateGeometry();
}

int VornDataTable::stripHeight(double gridHeight, bool scrolls) const
{
    const int bar = scrolls ? strip_->horizontalScrollBar()->sizeHint().height() : 0;
    return static_cast<int>(std::ceil(gridHeight)) + bar;
}

void VornDataTable::fit()
{
    // The fit width goes in before the hint is read, and the grid is resized before its height is
    // used for the strip. A width not yet known leaves the columns unfitted.
    grid_->setFitWidth(offeredWidth_ > 0 ? std::optional<double>(offeredWidth_) : std::nullopt);
    grid_->resize(grid_->sizeHint());
    const int height = columnCount_ > 0 ? stripHeight(grid_->height(), grid_->scrolls()) : 0;
    strip_->setFixedHeight(height);
    int y = 0;
    if (caption_) {
        const int captionHeight = caption_->heightForWidth(width());
        caption_->setGeometry(0, 0, width(), captionHeight);
        y += captionHeight + static_cast<int>(TableM::captionSpacing);
    }
    frame_->setGeometry(0, y, width(), height);
    y += height + static_cast<int>(TableM::captionSpacing);
    // isHidden() rather than isVisible(): the latter is false until the table itself is on screen,
    // and the footer would be left out of the first layout.
    if (!footer_->isHidden()) footer_->setGeometry(0, y, width(), footer_->heightForWidth(width()));
    // In the frame's own coordinates, hence from 0, 0, and over the strip's full height with the
    // scroll bar included.
    outline_->setGeometry(0, 0, frame_->width(), height);
    outline_->raise();
}

// Adds up the same parts and spacings that fit() places, for a width the table need not have. The
// two must change together, or the table would be given a height its contents do not fill or do
// not fit.
int VornDataTable::heightForWidth(int width) const
{
    if (columnCount_ == 0) return 0;
    int height = 0;
    if (caption_) height += caption_->heightForWidth(width) + static_cast<int>(TableM::captionSpacing);
    height += stripHeight(grid_->heightFor(width), grid_->scrollsAt(width));
    if (!footer_->isHidden()) height += static_cast<int>(TableM::captionSpacing) + footer_->heightForWidth(width);
    return height;
}

QSize VornDataTable::sizeHint() const
{
    if (columnCount_ == 0) return {0, 0};
    // Until the table has been offered a width, it asks for the one its grid would like.
    const int width = offeredWidth_ > 0 ? static_cast<int>(offeredWidth_) : grid_->sizeHint().width();
    return {width, heightForWidth(width)};
}

// The width may shrink to nothing because the strip scrolls sideways; the height may not, as
// nothing scrolls vertically.
QSize VornDataTable::minimumSizeHint() const { return {0, sizeHint().height()}; }

bool VornDataTable::event(QEvent* event)
{
    // The reading style feeds style(), so fonts, row limit and footer may all differ. The event
    // still goes on to QWidget afterwards.
    if (takesNewReadingStyle(event, this, reading_)) refresh();
    return QWidget::event(event);
}

void VornDataTable::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout manages the caption, frame and footer, so they would keep their old places without
    // this.
    fit();
}

} // namespace VornDocKit
