/*
 * Draws a sheet as one custom-painted grid and turns mouse and key input into callbacks for
 * selection, sorting, resizing and copying. Texts, geometry, sort, wrap and colours are handed in
 * through setters; painting and hit testing read that state in content coordinates. The scroll
 * view makes the grid its viewport and holds the scroll position, which the grid asks for whenever
 * it paints or maps a pointer. Scrolling comes back through scrollContentsBy, which repaints the
 * grid and checks whether more rows are wanted.
 */
#include "VornDocKit/Profiles/Workbook/SheetGridView.h"

#include "VornDocKit/Profiles/Workbook/SheetGridAccessibility.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornDocFonts.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace VornDocKit {

// The role is part of the key because it picks the font: the word "Total" as a cell and as a
// heading needs two laid-out forms.
size_t qHash(const SheetGridView::TextKey& key, size_t seed) { return qHashMulti(seed, key.text, quint8(key.role)); }

namespace {
constexpr qreal textInset = 8;
// Has to equal the size of cellFont_, which the constructor sets to 12: rows are measured with
// this size and drawn with that font, and a difference would cut lines or leave gaps.
constexpr qreal wrapFontSize = 12;
constexpr qreal wrapMinHeight = 32;
constexpr qreal wrapOneLine = 16;
constexpr qreal wrapTextCap = 96;
// The text cap plus an inset above and below: 96 + 2 × 8 = 112. drawText takes the insets off
// again, so the tallest row has 96 points for its lines.
constexpr qreal wrapMaxHeight = 112;

QColor replacedAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

// Shared by measuring and drawing so that both break lines at the same places. A word wider than
// its column is broken inside the word.
QTextOption wrapOption()
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

// Lays `text` out at `width`; the lines' total height with leading, stopping once past `limit`.
qreal layoutHeight(QTextLayout& layout, qreal width, qreal limit)
{
    layout.setCacheEnabled(true);
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        line.setPosition({0, height});
        height += line.height();
        // The line that passes the limit is still counted, so a result above the limit means "too
        // tall" and is not the text's full height.
        if (height > limit) break;
    }
    layout.endLayout();
    return height;
}
}  // namespace

SheetGridView::SheetGridView(QWidget* parent)
    : QWidget(parent), cellFont_(VornDocFonts::systemFont(12)), headingFont_(VornDocFonts::systemFont(11.5, QFont::DemiBold)),
      letterFont_(VornDocFonts::systemFont(10, QFont::Medium)), gutterFont_(VornDocFonts::tabularDigits(VornDocFonts::systemFont(10.5)))
{
    setFocusPolicy(Qt::StrongFocus);
    // Move events are needed with no button held, since the resize cursor is chosen while the
    // pointer merely hovers.
    setMouseTracking(true);
    // Qt no longer clears the background for this widget, so paintEvent has to cover the whole
    // exposed area itself, which its ground fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setObjectName(QStringLiteral("sheet.grid"));
    installSheetGridAccessibility();
}

void SheetGridView::setHeaders(QStringList headers)
{
    headers_ = std::move(headers);
    invalidateText();
}

void SheetGridView::setRows(SheetRows rows)
{
    rows_ = std::move(rows);
    invalidateText();
}

void SheetGridView::invalidateText()
{
    textCache_.clear();
    update();
}

// The scroll ranges come from setContentSize, so a geometry with a new total size needs that call
// as well. The text cache can stay, because a cached width is compared with its cell at drawing
// time.
void SheetGridView::setGridGeometry(SheetGridGeometry geometry)
{
    geometry_ = std::move(geometry);
    update();
}

void SheetGridView::setSort(std::optional<int> column, bool ascending)
{
    sortColumn_ = column;
    sortAscending_ = ascending;
    update();
}

void SheetGridView::setWrap(bool wrap)
{
    if (wrap_ == wrap) return;
    wrap_ = wrap;
    textCache_.clear();
    update();
}

void SheetGridView::setChrome(const VornChrome& chrome)
{
    chrome_ = chrome;
    update();
}

void SheetGridView::setScheme(Platform::ViewKit::Scheme scheme)
{
    scheme_ = scheme;
    update();
}

void SheetGridView::setContentSize(QSizeF size)
{
    if (contentSize_ == size) return;
    contentSize_ = size;
    if (scroller_) scroller_->updateRanges();
    update();
}

QRectF SheetGridView::visibleArea() const
{
    if (scroller_) return scroller_->visibleArea();
    return QRectF(QPointF(0, 0), QSizeF(size()));
}

QPointF SheetGridView::contentPoint(QPointF viewPoint) const { return viewPoint + visibleArea().topLeft(); }

// Ground, band, panel and line come from the theme if the chrome has one, otherwise from the
// scheme's system palette; selection and text colours come from the chrome palette in both cases.
SheetGridView::Colors SheetGridView::colors() const
{
    const VornChromePalette& palette = chrome_.chromePalette(scheme_);
    Colors c;
    if (chrome_.theme) {
        c.ground = chrome_.theme->field.color();
        c.band = replacedAlpha(chrome_.theme->docCard.color(), 0.6);
        c.panel = palette.surfaceSolid.color();
        c.line = palette.border.color();
    } else {
        const QPalette system = SystemChrome::palette(scheme_);
        c.ground = system.color(SystemChrome::textBackground);
        c.band = replacedAlpha(system.color(SystemChrome::windowBackground), 0.6);
        c.panel = system.color(SystemChrome::controlBackground);
        c.line = system.color(SystemChrome::separator);
    }
    c.selectionFill = replacedAlpha(palette.accent.color(), 0.16);
    c.selectionOutline = palette.accent.color();
    c.text = palette.text.color();
    c.heading = palette.muted.color();
    c.letter = replacedAlpha(palette.muted.color(), 0.75);
    return c;
}

// ---- wrapped heights --------------------------------------------------------------------------

QList<qreal> SheetGridView::wrappedRowHeights(const SheetRows& rows, const QList<qreal>& widths, int rowOffset, int rowCount)
{
    // The key covers every loaded row: a sort or a re-parse may change rows between the first and the
    // last, and heights measured for other texts would cut wrapped text or leave gaps.
    size_t key = qHashMulti(0, rows.size(), rowOffset, rowCount);
    for (const qreal w : widths) key = qHashMulti(key, w);
    for (const QStringList& row : rows) {
        key = qHashMulti(key, row.size());
        for (const QString& text : row) key = qHashMulti(key, text);
    }
    if (key == heightCacheKey_ && measuredHeights_.size() == rowCount) return measuredHeights_;

    QList<qreal> heights(std::max(rowCount, 0), wrapMinHeight);
    QHash<QString, qreal> memo;
    QFont font = VornDocFonts::systemFont(wrapFontSize);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // rows may be a window into the sheet that starts at rowOffset. Sheet rows outside it keep
        // the minimum height, and loaded rows outside the sheet are skipped rather than written
        // past the list.
        const qint64 r = qint64(rowOffset) + i;
        if (r < 0 || r >= rowCount) continue;
        qreal rowHeight = wrapMinHeight;
        const QStringList& row = rows[i];
        for (qsizetype j = 0; j < row.size() && j < widths.size(); ++j) {
            const QString& text = row[j];
            if (text.isEmpty()) continue;
            const qreal w = std::max(widths[j] - 2 * textInset, 1.0);
            // Equal texts in columns of the same whole-point width are measured once per call. The
            // control character ends the width, so width 12 with "3" and width 1 with "23" give
            // different keys.
            const QString memoKey = QString::number(static_cast<qint64>(w)) + QChar(0x1) + text;
            auto found = memo.constFind(memoKey);
            qreal cell = 0;
            if (found != memo.cend()) {
                cell = *found;
            } else {
                QTextLayout layout(text, font);
                layout.setTextOption(wrapOption());
                const qreal t = std::ceil(layoutHeight(layout, w, wrapTextCap));
                // A text of 15 points stays at the 32-point minimum, one of 30 gets 30 + 16 = 46,
                // and one of 96 or more gets the 112-point maximum. Rounding up beforehand keeps
                // the drawing area from being a fraction too low for the last line.
                cell = t < wrapOneLine ? wrapMinHeight : (t < wrapTextCap ? std::min(t + 2 * textInset, wrapMaxHeight) : wrapMaxHeight);
                memo.insert(memoKey, cell);
            }
            rowHeight = std::max(rowHeight, cell);
            if (rowHeight >= wrapMaxHeight) break;
        }
        heights[r] = rowHeight;
    }
    heightCacheKey_ = key;
    measuredHeights_ = heights;
    return heights;
}

// ---- drawing ------------------------------------------------------------------------------------

void SheetGridView::drawText(QPainter& painter, const QString& text, const QRectF& rect, Role role, const QColor& color)
{
    if (text.isEmpty() || rect.width() <= 4) return;
    const qreal width = std::max(rect.width() - 2 * textInset, 0.0);
    const QFont& font = role == Role::cell ? cellFont_ : role == Role::heading ? headingFont_ : role == Role::letter ? letterFont_ : gutterFont_;
    painter.setPen(color);
    painter.setFont(font);
    if (role == Role::cell && wrap_) {
        drawWrapped(painter, text, {rect.x() + textInset, rect.y() + textInset, width, std::max(rect.height() - 2 * textInset, 0.0)}, color);
        return;
    }
    const QFontMetricsF metrics(font);
    const qreal lineHeight = metrics.height();
    const qreal top = rect.y() + std::max((rect.height() - lineHeight) / 2, 0.0);
    const bool leftAligned = role == Role::cell || role == Role::heading;
    if (leftAligned) {
        // Left-aligned texts repeat (a column of the same words, the same headings on every scroll):
        // their laid-out form is kept, and only a text too wide for its cell is cut anew.
        if (textCache_.size() > textCacheLimit) textCache_.clear();
        auto it = textCache_.find({text, role});
        if (it == textCache_.end()) {
            CachedText made;
            made.text = QStaticText(text);
            made.text.setTextFormat(Qt::PlainText);
            made.text.setPerformanceHint(QStaticText::AggressiveCaching);
            made.text.prepare(QTransform(), font);
            made.width = metrics.horizontalAdvance(text);
            it = textCache_.insert({text, role}, std::move(made));
        }
        // The whole text fits, so the cached form is drawn. Otherwise control falls through to the
        // elided path, whose result depends on the current width and is not cached.
        if (it->width <= width) {
            painter.drawStaticText(QPointF(rect.x() + textInset, top), it->text);
            return;
        }
    }
    const QString shown = metrics.elidedText(text, Qt::ElideRight, width);
    if (shown.isEmpty()) return;
    const qreal advance = metrics.horizontalAdvance(shown);
    qreal x = rect.x() + textInset;
    if (role == Role::letter) x += (width - advance) / 2;
    else if (role == Role::gutter) x += width - advance;
    // QPainter places plain text by its baseline, unlike the static text above, hence the added
    // ascent.
    painter.drawText(QPointF(x, top + metrics.ascent()), shown);
}

void SheetGridView::drawWrapped(QPainter& painter, const QString& text, const QRectF& area, const QColor& color) const
{
    if (area.height() <= 0) return;
    QTextLayout layout(text, cellFont_);
    layout.setTextOption(wrapOption());
    layout.beginLayout();
    qreal y = 0;
    int shown = 0;
    bool more = false;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(area.width());
        // The first line is taken even if the area is too low for it, so the cell is not left
        // blank. A later line that would pass the bottom is not counted in shown.
        if (shown > 0 && y + line.height() > area.height()) {
            more = true;
            break;
        }
        line.setPosition({0, y});
        y += line.height();
        ++shown;
    }
    layout.endLayout();
    painter.setPen(color);
    for (int i = 0; i < shown; ++i) {
        const QTextLine line = layout.lineAt(i);
        if (i == shown - 1 && more) {
            // The last line that fits ends in an ellipsis for the text that does not.
            const QFontMetricsF metrics(cellFont_);
            // Takes all the text from this line on, not only the line's own, because a line that
            // fits the width by itself would get no ellipsis.
            const QString rest = text.mid(line.textStart());
            painter.drawText(QPointF(area.x(), area.y() + line.y() + line.ascent()),
                             metrics.elidedText(rest, Qt::ElideRight, area.width()));
        } else {
            line.draw(&painter, area.topLeft());
        }
    }
}

void SheetGridView::drawBand(QPainter& painter, int row, SheetSpan columns, const QRectF& dirty, const Colors& colors)
{
    if (row % 2 == 1) painter.fillRect(QRectF(dirty.left(), geometry_.y(row), dirty.width(), geometry_.height(row)), colors.band);
    // rows_ holds a window that starts at rowOffset_: with an offset of 200, sheet row 205 is
    // rows_[5]. Rows outside the window keep their band and lines but have no text.
    const qint64 index = qint64(row) - rowOffset_;
    if (index < 0 || index >= rows_.size()) return;
    const QStringList& cells = rows_[index];
    for (int c = columns.lower; c < columns.upper; ++c)
        drawText(painter, c < cells.size() ? cells[c] : QString(), geometry_.rect(row, c), Role::cell, colors.text);
}

// Expects a non-empty row range, since the vertical lines end at the bottom of row upper - 1;
// paintEvent checks this before the call.
void SheetGridView::drawLines(QPainter& painter, SheetSpan rows, SheetSpan columns, const Colors& colors) const
{
    QPainterPath path;
    const qreal right = geometry_.contentSize().width();
    for (int r = rows.lower; r < rows.upper; ++r) {
        const qreal y = geometry_.y(r) + geometry_.height(r) - 0.5;
        path.moveTo(0, y);
        path.lineTo(right, y);
    }
    const qreal top = geometry_.y(rows.lower);
    const qreal bottom = geometry_.y(rows.upper - 1) + geometry_.height(rows.upper - 1);
    for (int c = columns.lower; c < columns.upper; ++c) {
        const qreal x = geometry_.x(c) - 0.5;
        path.moveTo(x, top);
        path.lineTo(x, bottom);
    }
    painter.strokePath(path, QPen(colors.line, 1));
}

void SheetGridView::drawSelection(QPainter& painter, const Colors& colors) const
{
    if (headers_.isEmpty() || geometry_.rowCount <= 0) return;
    const SheetRect r = selection_.rect();
    // The selection can include the heading row, or columns and rows that a new geometry no longer
    // has. The box covers only the data part, and nothing is drawn if none is left.
    const int left = std::max(r.left, 0);
    const int right = std::min(r.right, geometry_.columnCount() - 1);
    const int top = std::max(r.top, 0);
    const int bottom = std::min(r.bottom, geometry_.rowCount - 1);
    if (right < left || bottom < top) return;
    qreal width = 0;
    for (int c = left; c <= right; ++c) width += geometry_.width(c);
    const qreal y = geometry_.y(top);
    const QRectF box(geometry_.x(left), y, width, geometry_.y(bottom) + geometry_.height(bottom) - y);
    painter.fillRect(box, colors.selectionFill);
    painter.setPen(QPen(colors.selectionOutline, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
}

// Horizontal positions count from the visible left edge, so the panel stays put sideways, while y
// is a content position, so its rows still scroll up and down. x(j) already includes the gutter,
// which puts the first frozen column just right of the row numbers.
void SheetGridView::drawPanel(QPainter& painter, const QRectF& v, const Colors& colors)
{
    const qreal frozenWidth = geometry_.frozenWidth();
    painter.fillRect(QRectF(v.left(), v.top(), frozenWidth, v.height()), colors.panel);
    const SheetSpan rows = geometry_.rows(v);
    QPainterPath path;
    path.moveTo(v.left() + frozenWidth - 0.5, v.top());
    path.lineTo(v.left() + frozenWidth - 0.5, v.bottom());
    for (int r = rows.lower; r < rows.upper; ++r) {
        const qreal y = geometry_.y(r);
        const qreal h = geometry_.height(r);
        drawText(painter, QString::number(qint64(r) + 1), {v.left(), y, geometry_.gutterWidth, h}, Role::gutter, colors.letter);
        const qint64 index = qint64(r) - rowOffset_;
        if (geometry_.frozenColumns > 0 && index >= 0 && index < rows_.size()) {
            const QStringList& cells = rows_[index];
            for (int j = 0; j < geometry_.frozenColumns; ++j)
                drawText(painter, cells.value(j), {v.left() + geometry_.x(j), y, geometry_.width(j), h}, Role::cell, colors.text);
        }
        path.moveTo(v.left(), y + h - 0.5);
        path.lineTo(v.left() + frozenWidth, y + h - 0.5);
    }
    painter.strokePath(path, QPen(colors.line, 1));
}

void SheetGridView::drawHeaderCells(QPainter& painter, int column, qreal x, const QRectF& v, const Colors& colors)
{
    const qreal w = geometry_.width(column);
    const QRectF letterCell(x, v.top(), w, geometry_.lettersHeight);
    painter.fillRect(letterCell, colors.panel);
    drawText(painter, SheetColumnLetters::letter(column), letterCell, Role::letter, colors.letter);
    const QRectF headingCell(x, v.top() + geometry_.lettersHeight, w, geometry_.headingHeight);
    painter.fillRect(headingCell, colors.panel);
    QString heading = headers_.value(column);
    // An empty sortColumn_ equals no column, so an unsorted sheet shows no arrow. The arrow is
    // part of the text, so the sorted heading gets its own cache entry.
    if (sortColumn_ == column) heading += sortAscending_ ? QStringLiteral("  ▲") : QStringLiteral("  ▼");
    drawText(painter, heading, headingCell, Role::heading, colors.heading);
    painter.setPen(QPen(colors.line, 1));
    painter.drawLine(QPointF(x + w - 0.5, v.top()), QPointF(x + w - 0.5, v.top() + geometry_.headerHeight()));
}

void SheetGridView::drawHeader(QPainter& painter, const QRectF& v, const Colors& colors)
{
    painter.fillRect(QRectF(v.left(), v.top(), v.width(), geometry_.headerHeight()), colors.panel);
    const SheetSpan columns = geometry_.columns(v);
    // The order of painting matters: the scrolled columns come first, the frozen ones cover those
    // that have slid beneath them, and the gutter fill then clears the corner.
    for (int c = columns.lower; c < columns.upper; ++c) drawHeaderCells(painter, c, geometry_.x(c), v, colors);
    for (int j = 0; j < geometry_.frozenColumns; ++j) drawHeaderCells(painter, j, v.left() + geometry_.x(j), v, colors);
    painter.fillRect(QRectF(v.left(), v.top(), geometry_.gutterWidth, geometry_.headerHeight()), colors.panel);
    QPainterPath path;
    for (const qreal y : {v.top() + geometry_.headerHeight() - 0.5, v.top() + geometry_.lettersHeight - 0.5}) {
        path.moveTo(v.left(), y);
        path.lineTo(v.right(), y);
    }
    painter.strokePath(path, QPen(colors.line, 1));
}

void SheetGridView::paintEvent(QPaintEvent* event)
{
    const QRectF v = visibleArea();
    // The exposed rectangle arrives in view coordinates; moved by the scroll position, it finds
    // rows and columns in content coordinates. The painter is shifted the opposite way, so the
    // drawing methods can work in content coordinates too.
    const QRectF dirty = QRectF(event->rect()).translated(v.topLeft());
    const Colors c = colors();
    QPainter painter(this);
    // Lines sit on half points (an edge − 0.5): antialiased, a 1-point line fills exactly one pixel row.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-v.topLeft());
    painter.fillRect(dirty, c.ground);
    const SheetSpan rows = geometry_.rows(dirty);
    const SheetSpan columns = geometry_.columns(dirty);
    if (!rows.isEmpty() && !columns.isEmpty()) {
        for (int r = rows.lower; r < rows.upper; ++r) drawBand(painter, r, columns, dirty, c);
        drawLines(painter, rows, columns, c);
    }
    drawSelection(painter, c);
    drawPanel(painter, v, c);
    drawHeader(painter, v, c);
}

// ---- input --------------------------------------------------------------------------------------

SheetGridBounds SheetGridView::selectionBounds() const
{
    // totalRows_ can exceed what is loaded, so the selection may reach rows still to come; the
    // loaded count is used if it is the larger one.
    return {std::max(totalRows_, static_cast<int>(rows_.size())), static_cast<int>(headers_.size()), pageRows()};
}

int SheetGridView::pageRows() const
{
    const QRectF v = visibleArea();
    if (!geometry_.isUniform()) {
        const SheetSpan rows = geometry_.rows(v);
        return std::max(rows.upper - rows.lower - 1, 1);
    }
    if (geometry_.rowHeight <= 0) return 1;
    // The header takes part of the view: 372 points with a 52-point header and 32-point rows make
    // (372 - 52) / 32 = 10 rows. The minimum of 1 keeps a page step from being zero in a very low
    // view.
    return std::max(static_cast<int>(std::floor((v.height() - geometry_.headerHeight()) / geometry_.rowHeight)), 1);
}

// Mouse and key handling both change the selection through here. The early return spares a repaint
// and a callback while a drag stays inside one cell.
void SheetGridView::select(const SheetSelection& selection)
{
    if (selection == selection_) return;
    selection_ = selection;
    update();
    if (onSelectionChange) onSelectionChange(selection_);
}

// Asks for more rows when the visible end comes within nearEndRows of the loaded end and the sheet
// has more. No request is remembered, so the callback can fire again on each scroll until rows are
// added.
void SheetGridView::noteNearEnd()
{
    if (!onNearEnd || rows_.isEmpty()) return;
    const int end = geometry_.rows(visibleArea()).upper;
    const qint64 loadedEnd = qint64(rowOffset_) + rows_.size();
    if (end >= loadedEnd - nearEndRows && loadedEnd < totalRows_) onNearEnd();
}

void SheetGridView::copySelection()
{
    const SheetTSV::Block block = SheetTSV::block(selection_.rect(), {headers_, rows_, rowOffset_});
    if (onCopy) onCopy(block);
}

bool SheetGridView::showsResizeCursor(QPointF viewPoint) const
{
    if (geometry_.columnCount() == 0) return false;
    const QRectF v = visibleArea();
    const QPointF p = contentPoint(viewPoint);
    if (p.y() < v.top() + geometry_.lettersHeight || p.y() >= v.top() + geometry_.headerHeight()) return false;
    const SheetSpan columns = geometry_.columns(v);
    for (int c = columns.lower; c < columns.upper; ++c) {
        const qreal edge = geometry_.x(c) + geometry_.width(c);
        if (p.x() >= edge - handle && p.x() < edge + handle) return true;
    }
    return false;
}

void SheetGridView::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton) return;
    const QRectF v = visibleArea();
    const QPointF p = contentPoint(event->position());
    const auto hit = geometry_.hit(p, v.topLeft(), handle);
    if (!hit) return;
    const int lastColumn = std::max(geometry_.columnCount() - 1, 0);
    switch (hit->kind) {
    case SheetGridHit::Kind::corner:
        // Select all ends at the last data row, or at the heading row of a sheet without rows: a
        // selection never names a row the sheet does not have.
        select({{SheetSelection::headerRow, 0}, {std::max(geometry_.rowCount - 1, SheetSelection::headerRow), lastColumn}});
        break;
    case SheetGridHit::Kind::letter: select(SheetSelection::column(hit->column, selectionBounds())); break;
    case SheetGridHit::Kind::heading:
        if (onSort) onSort(hit->column);
        break;
    case SheetGridHit::Kind::resize:
        resizingColumn_ = hit->column;
        // Position and width at the press are kept, and each move adds the total distance to that
        // width: a 120-point column dragged from 300 to 340 becomes 160.
        resizeStartX_ = p.x();
        resizeStartWidth_ = geometry_.width(hit->column);
        break;
    case SheetGridHit::Kind::rowNumber: select({{hit->row, 0}, {hit->row, lastColumn}}); break;
    case SheetGridHit::Kind::cell: {
        dragging_ = true;
        const SheetCell cell{hit->row, hit->column};
        select(event->modifiers() & Qt::ShiftModifier ? selection_.extended(cell, selectionBounds())
                                                      : SheetSelection::select(cell, selectionBounds()));
        break;
    }
    }
}

void SheetGridView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        if (showsResizeCursor(event->position())) setCursor(Qt::SplitHCursor);
        else unsetCursor();
        return;
    }
    const QPointF p = contentPoint(event->position());
    if (resizingColumn_) {
        // The new width is only reported here; the grid shows it once a geometry with that width
        // is set.
        if (onResize) onResize(*resizingColumn_, std::max(resizeStartWidth_ + (p.x() - resizeStartX_), minimumDragWidth));
        return;
    }
    if (!dragging_) return;
    const auto hit = geometry_.hit(p, visibleArea().topLeft(), handle);
    // Over the header, the gutter or empty space the drag keeps its last selection and stays
    // active, so it goes on when the pointer is back over a cell.
    if (!hit || hit->kind != SheetGridHit::Kind::cell) return;
    select(selection_.extended({hit->row, hit->column}, selectionBounds()));
    // A drag past the edge of the view brings the cell under the pointer into view.
    if (scroller_) scroller_->scrollToVisible(QRectF(p, QSizeF(1, 1)));
}

void SheetGridView::mouseReleaseEvent(QMouseEvent*)
{
    resizingColumn_.reset();
    dragging_ = false;
}

namespace {
std::optional<SheetMove> moveForKey(int key)
{
    switch (key) {
    case Qt::Key_Home: return SheetMove::home;
    case Qt::Key_PageUp: return SheetMove::pageUp;
    case Qt::Key_End: return SheetMove::end;
    case Qt::Key_PageDown: return SheetMove::pageDown;
    case Qt::Key_Left: return SheetMove::left;
    case Qt::Key_Right: return SheetMove::right;
    case Qt::Key_Down: return SheetMove::down;
    case Qt::Key_Up: return SheetMove::up;
    default: return std::nullopt;
    }
}

// Ctrl+C, with or without Shift; other shortcuts are left to the window.
bool isCopy(const QKeyEvent* event)
{
    const auto mods = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return event->key() == Qt::Key_C && mods == Qt::ControlModifier;
}
}  // namespace

bool SheetGridView::event(QEvent* event)
{
    // Qt offers a key as ShortcutOverride before it looks for shortcuts. Accepting it makes the
    // key arrive in keyPressEvent even where the window has a shortcut on it. The test has to
    // match keyPressEvent, or a key would be claimed and then not used.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const auto mods = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        if (isCopy(key) || (moveForKey(key->key()) && mods == Qt::NoModifier)) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void SheetGridView::keyPressEvent(QKeyEvent* event)
{
    if (isCopy(event)) {
        copySelection();
        return;
    }
    const auto move = moveForKey(event->key());
    // Arrow keys can carry the keypad modifier, so it is ignored, and Shift is read separately to
    // extend the selection. With Ctrl or Alt held, the key is left to the base class.
    const auto mods = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (!move || mods != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    select(selection_.moved(*move, selectionBounds(), event->modifiers() & Qt::ShiftModifier));
    // Grown by the pinned panel and the header, so the focus never ends up beneath them.
    const QRectF focus = geometry_.rect(selection_.focus.row, selection_.focus.col);
    const qreal frozen = geometry_.frozenWidth();
    const qreal header = geometry_.headerHeight();
    if (scroller_) scroller_->scrollToVisible(focus.adjusted(-frozen, -header, frozen, header));
    // Needed apart from scrolling: if the new focus was already in view, the scroll bars do not
    // move and scrollContentsBy is not called.
    noteNearEnd();
}

void SheetGridView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void SheetGridView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

// ---- scroll view ----------------------------------------------------------------------------------

SheetGridScrollView::SheetGridScrollView() : grid_(new SheetGridView)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The scroll area takes ownership of its viewport, so the grid is created without a parent.
    // Until scroller_ is set on the next line, visibleArea falls back to the grid's own size.
    setViewport(grid_);
    grid_->scroller_ = this;
    // The viewport already hands its focus to the scroll view (QAbstractScrollArea does): a proxy back
    // to it would close the chain, which Qt refuses.
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
    setObjectName(QStringLiteral("sheet.scroll"));
    updateRanges();
}

void SheetGridScrollView::apply(const VornChrome& chrome, Platform::ViewKit::Scheme scheme)
{
    grid_->setChrome(chrome);
    grid_->setScheme(scheme);
    // The scroll bars follow the scheme too.
    QPalette ground = SystemChrome::palette(scheme);
    // The grid's colours depend on the chrome and scheme set above, so those calls have to come
    // first.
    ground.setColor(QPalette::Window, grid_->colors().ground);
    ground.setColor(QPalette::Base, grid_->colors().ground);
    setPalette(ground);
}

QRectF SheetGridScrollView::visibleArea() const
{
    return {QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value()), QSizeF(viewport()->size())};
}

void SheetGridScrollView::scrollTo(QPointF origin)
{
    // The scroll bars hold whole points, so the origin is rounded. They also keep the value within
    // their range, so a caller may ask for a position past either end.
    horizontalScrollBar()->setValue(static_cast<int>(std::lround(origin.x())));
    verticalScrollBar()->setValue(static_cast<int>(std::lround(origin.y())));
}

void SheetGridScrollView::scrollToVisible(const QRectF& rect)
{
    const QRectF v = visibleArea();
    const auto axis = [](qreal low, qreal high, qreal viewLow, qreal viewSize) {
        // A part that starts before the view, or is larger than it, is aligned at its start; one
        // that ends beyond is moved just far enough. With a view from 300 to 700, a part from 650
        // to 750 gives 750 - 400 = 350.
        if (low < viewLow || high - low > viewSize) return low;
        if (high > viewLow + viewSize) return high - viewSize;
        return viewLow;
    };
    scrollTo({axis(rect.left(), rect.right(), v.left(), v.width()), axis(rect.top(), rect.bottom(), v.top(), v.height())});
}

void SheetGridScrollView::updateRanges()
{
    const QSize view = viewport()->size();
    const QSizeF content = grid_->contentSize();
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setPageStep(view.height());
    // The largest value puts the end of the content at the end of the view: 1000.4 points in a
    // 400-point view round up to 1001 and allow 0 to 601. Content smaller than the view gets the
    // range 0 to 0 and does not scroll.
    horizontalScrollBar()->setRange(0, std::max(0, static_cast<int>(std::ceil(content.width())) - view.width()));
    verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(std::ceil(content.height())) - view.height()));
}

bool SheetGridScrollView::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    // The grid draws and answers the mouse and keys itself; the scroll view keeps the wheel, gestures
    // and its own resizing.
    case QEvent::Paint:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::ContextMenu:
        // False means not consumed, so the event goes on to the grid's own handlers; the base
        // class would hand it to those of the scroll area instead.
        return false;
    default:
        return QAbstractScrollArea::viewportEvent(event);
    }
}

void SheetGridScrollView::scrollContentsBy(int, int)
{
    // The whole grid is repainted instead of shifting its pixels, because the header, the gutter
    // and the frozen columns have to stay where they are.
    grid_->update();
    grid_->noteNearEnd();
}

void SheetGridScrollView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateRanges();
}

}  // namespace VornDocKit
