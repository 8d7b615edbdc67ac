#pragma once
// Where everything of the sheet grid lies, in content coordinates (origin at the top-left corner of the
// whole grid, y downward, points): the gutter and columns across, the letters and heading rows above
// the data rows. The header rows, the gutter and the frozen columns are pinned to the visible area on
// screen; the hit test takes the visible area's origin to account for that.
#include "VornDocKit/Profiles/Workbook/SheetSelection.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace VornDocKit {

// A half-open range of rows or columns.
struct SheetSpan {
    int lower = 0;
    int upper = 0;
    bool isEmpty() const { return upper <= lower; }
    friend constexpr bool operator==(SheetSpan, SheetSpan) = default;
};

struct SheetGridHit {
    enum class Kind { letter, heading, resize, rowNumber, cell, corner };
    Kind kind;
    int row = 0;    // rowNumber and cell
    int column = 0; // letter, heading, resize and cell
    friend constexpr bool operator==(SheetGridHit, SheetGridHit) = default;

    static constexpr SheetGridHit letter(int c) { return {Kind::letter, 0, c}; }
    static constexpr SheetGridHit heading(int c) { return {Kind::heading, 0, c}; }
    static constexpr SheetGridHit resize(int c) { return {Kind::resize, 0, c}; }
    static constexpr SheetGridHit rowNumber(int r) { return {Kind::rowNumber, r, 0}; }
    static constexpr SheetGridHit cell(SheetCell c) { return {Kind::cell, c.row, c.col}; }
    static constexpr SheetGridHit corner() { return {Kind::corner, 0, 0}; }
};

struct SheetGridGeometry {
    static constexpr qreal standardRowHeight = 32;
    static constexpr qreal standardGutterWidth = 56;
    static constexpr qreal standardLettersHeight = 20;
    static constexpr qreal standardHeadingHeight = 32;

    // Normalises: a negative row count is 0, the frozen columns lie within the widths, given row heights
    // are raised to `rowHeight` and padded or cut to the row count.
    explicit SheetGridGeometry(QList<qreal> widths = {}, int rowCount = 0, int frozenColumns = 0,
                               qreal rowHeight = standardRowHeight, qreal gutterWidth = standardGutterWidth,
                               qreal lettersHeight = standardLettersHeight, qreal headingHeight = standardHeadingHeight,
                               std::optional<QList<qreal>> rowHeights = std::nullopt);

    QList<qreal> widths;
    int rowCount = 0;
    int frozenColumns = 0;
    qreal rowHeight = standardRowHeight;
    qreal gutterWidth = standardGutterWidth;
    qreal lettersHeight = standardLettersHeight;
    qreal headingHeight = standardHeadingHeight;
    std::optional<QList<qreal>> rowHeights;
    // The top of each row relative to the first, rowCount + 1 entries; empty for uniform rows.
    QList<qreal> rowOffsets;

    friend bool operator==(const SheetGridGeometry&, const SheetGridGeometry&) = default;

    qreal headerHeight() const { return lettersHeight + headingHeight; }
    bool isUniform() const { return !rowHeights.has_value(); }
    int columnCount() const { return static_cast<int>(widths.size()); }
    qreal bodyHeight() const;
    QSizeF contentSize() const;
    qreal frozenWidth() const;

    qreal x(int column) const;
    qreal width(int column) const;
    qreal y(int row) const;
    qreal height(int row) const;
    QRectF rect(int row, int column) const;
    std::optional<int> row(qreal y) const;
    std::optional<int> column(qreal x) const;
    SheetSpan rows(const QRectF& rect) const;
    SheetSpan columns(const QRectF& rect) const;
    std::optional<SheetGridHit> hit(QPointF p, QPointF visibleOrigin, qreal handle) const;
};

}  // namespace VornDocKit
